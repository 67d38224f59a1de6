#include "app/scene.h"

#include "app/scene_random.h"
#include "raster/framebuffer.h"

Vertex* VertexStore = nullptr;
ScreenOffset ScreenCenter = {0, 0};

// Neither buffer is cleared here: ClearFrame fills the image every frame, and
// every field of a live vertex is written before it is read.
void AllocateBuffers() {
  FrameBuffer = new uint8_t[kFrameBytes];
  VertexStore = new Vertex[kVertexStoreSize];
}

void FreeBuffers() {
  delete[] FrameBuffer;
  FrameBuffer = nullptr;
  delete[] VertexStore;
  VertexStore = nullptr;
}

// Vertices 0..3 go once around the face z = -50 and 4..7 around z = +50 in
// the same order, so vertex k + 4 lies behind vertex k; the edge list of the
// frame relies on this numbering.
void BuildCube() {
  static const float corners[kCubeVertexCount][3] = {
      {-50.0f, 50.0f, -50.0f}, {50.0f, 50.0f, -50.0f}, {50.0f, -50.0f, -50.0f}, {-50.0f, -50.0f, -50.0f},
      {-50.0f, 50.0f, 50.0f},  {50.0f, 50.0f, 50.0f},  {50.0f, -50.0f, 50.0f},  {-50.0f, -50.0f, 50.0f},
  };
  for (int32_t v = 0; v < kCubeVertexCount; ++v) {
    Vertex& corner = SlotVertex(kCubeSlot, v);
    corner.x = corners[v][0];
    corner.y = corners[v][1];
    corner.z = corners[v][2];
  }
}

// A coordinate from the generator: a whole number from -half to half - 1.
static float RandomCoordinate(int32_t extent) {
  return static_cast<float>(NextRandom() % extent) - static_cast<float>(extent / 2);
}

static void BuildStarCloud(const VertexRun& run, int32_t extent) {
  ForEachVertexOf(run, [extent](int32_t slot, int32_t index) {
    Vertex& star = SlotVertex(slot, index);
    star.x = RandomCoordinate(extent);
    star.y = RandomCoordinate(extent);
    star.z = RandomCoordinate(extent);
  });
}

// Both clouds come from one sequence seeded with 0, so every run places the
// stars identically: 300 draws for the near stars, then 750 for the far.
void BuildStarFields() {
  SeedRandom(0);
  BuildStarCloud(kNearStarRun, 100);
  BuildStarCloud(kFarStarRun, 500);
}
