// The scene: a cube and two star clouds in one flat store of vertices.
#pragma once

#include <cstdint>

// One point of the scene: model coordinates, set once at start-up; the
// rotated coordinates and the projected offsets, set anew in every frame.
struct Vertex {
  float x;
  float y;
  float z;
  float tx;
  float ty;
  float tz;
  int32_t sx;
  int32_t sy;
};

// The store is addressed as object slots of ten records: vertex v of slot s
// is record s * 10 + v.
constexpr int32_t kVertexStoreSize = 6000;
constexpr int32_t kVerticesPerSlot = 10;

constexpr int32_t kCubeSlot = 0;
constexpr int32_t kCubeVertexCount = 8;

// A run of live records: slots firstSlot..lastSlot, the first
// verticesPerSlot records of each. The rest of the store is never touched.
struct VertexRun {
  int32_t firstSlot;
  int32_t lastSlot;
  int32_t verticesPerSlot;
};

constexpr VertexRun kCubeRun = {kCubeSlot, kCubeSlot, kCubeVertexCount};
constexpr VertexRun kNearStarRun = {10, 109, 1};
constexpr VertexRun kFarStarRun = {200, 449, 1};
constexpr VertexRun kLiveVertexRuns[] = {kCubeRun, kNearStarRun, kFarStarRun};

// Each run a real range of slots with room for its records in a slot, all
// inside the store, and each starting after the one before ends: a run
// that overlapped another would be moved and drawn twice in every frame.
constexpr bool IsWellFormedRun(const VertexRun& run) {
  return run.firstSlot >= 0 && run.firstSlot <= run.lastSlot && run.verticesPerSlot >= 1 &&
         run.verticesPerSlot <= kVerticesPerSlot && (run.lastSlot + 1) * kVerticesPerSlot <= kVertexStoreSize;
}
constexpr bool RunsAreApartInOrder() {
  constexpr int32_t kRunCount = sizeof kLiveVertexRuns / sizeof kLiveVertexRuns[0];
  for (int32_t i = 0; i < kRunCount; ++i) {
    if (!IsWellFormedRun(kLiveVertexRuns[i])) return false;
    if (i > 0 && kLiveVertexRuns[i].firstSlot <= kLiveVertexRuns[i - 1].lastSlot) return false;
  }
  return true;
}
static_assert(RunsAreApartInOrder(), "the live runs must lie inside the store, in order, without sharing a slot");

struct ScreenOffset {
  int32_t x;
  int32_t y;
};

extern Vertex* VertexStore;
// Added to every projected offset when it is drawn: the frame's centre.
extern ScreenOffset ScreenCenter;

inline Vertex& SlotVertex(int32_t slot, int32_t index) { return VertexStore[slot * kVerticesPerSlot + index]; }

// Calls visit(slot, index) for every record of the run, slot by slot.
template <typename Visit>
void ForEachVertexOf(const VertexRun& run, Visit visit) {
  for (int32_t slot = run.firstSlot; slot <= run.lastSlot; ++slot) {
    for (int32_t index = 0; index < run.verticesPerSlot; ++index) visit(slot, index);
  }
}

// The same for every live record: the cube, then the near and the far stars.
template <typename Visit>
void ForEachLiveVertex(Visit visit) {
  for (const VertexRun& run : kLiveVertexRuns) ForEachVertexOf(run, visit);
}

void AllocateBuffers();
void FreeBuffers();
void BuildCube();
void BuildStarFields();
