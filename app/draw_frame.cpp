#include "app/draw_frame.h"

#include "app/frame_state.h"
#include "app/scene.h"
#include "geometry/project_vertex.h"
#include "geometry/rotate_point.h"
#include "geometry/rotation_work.h"
#include "raster/framebuffer.h"
#include "raster/line.h"
#include "text/labels.h"

int32_t mouseX = 0;
int32_t mouseY = 0;
ViewAngleSet ViewAngles = {0.0f, 0.0f, 0.0f};

// Far stars at this depth or beyond are not plotted.
constexpr float kFarStarDepthLimit = 100.0f;
constexpr int32_t kSpinCycle = 361;

void StartScene() {
  AllocateBuffers();
  BuildCube();
  BuildStarFields();
  ViewAngles = {0.0f, 0.0f, 0.0f};
  ScreenCenter = {kFrameWidth / 2, kFrameHeight / 2};
}

void UpdateViewAngles() {
  ViewAngles.yawAngle = static_cast<float>(mouseX) / static_cast<float>(kFrameWidth) * 360.0f;
  ViewAngles.pitchAngle = static_cast<float>(mouseY) / static_cast<float>(kFrameHeight) * 360.0f;
  ViewAngles.spinAngle = ViewAngles.spinAngle + 1.0f;
  if (ViewAngles.spinAngle > 360.0f) ViewAngles.spinAngle = 0.0f;
}

float SpinAngleAfter(int64_t frames) { return static_cast<float>(frames % kSpinCycle); }

// Every frame turns the model from scratch, so rounding never accumulates.
static void RotateVertex(Vertex& vertex) {
  RotatePoint(vertex.x, vertex.y, vertex.z, ViewAngles.yawAngle, ViewAngles.pitchAngle, ViewAngles.spinAngle);
  vertex.tx = RotationWork.px;
  vertex.ty = RotationWork.py;
  vertex.tz = RotationWork.pz;
}

void TransformScene() {
  ForEachLiveVertex([](int32_t slot, int32_t index) { RotateVertex(SlotVertex(slot, index)); });
  ForEachLiveVertex(ProjectVertex);
}

// A projected offset moved by the frame's centre. Offsets near the ends of
// the 32-bit range (points close to the projection centre) saturate instead
// of overflowing; they stay far outside the frame either way.
static int32_t AddCentre(int32_t centre, int32_t offset) {
  const int64_t position = int64_t{centre} + offset;
  if (position > INT32_MAX) return INT32_MAX;
  if (position < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(position);
}

// Edges 1-4 close the face z = -50, 5-8 the face z = +50, 9-12 join them.
void DrawCubeEdges() {
  static const int32_t edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                       {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& edge : edges) {
    const Vertex& a = SlotVertex(kCubeSlot, edge[0]);
    const Vertex& b = SlotVertex(kCubeSlot, edge[1]);
    DrawLine(AddCentre(ScreenCenter.x, a.sx), AddCentre(ScreenCenter.y, a.sy), AddCentre(ScreenCenter.x, b.sx),
             AddCentre(ScreenCenter.y, b.sy), 0, 255, 0);
  }
}

// A point that failed projection holds INT32_MIN: far outside the frame,
// where PutPixel drops it.
void DrawStars() {
  ForEachVertexOf(kNearStarRun, [](int32_t slot, int32_t index) {
    const Vertex& star = SlotVertex(slot, index);
    PutPixel(AddCentre(ScreenCenter.x, star.sx), AddCentre(ScreenCenter.y, star.sy), 255, 255, 255);
  });
  ForEachVertexOf(kFarStarRun, [](int32_t slot, int32_t index) {
    const Vertex& star = SlotVertex(slot, index);
    if (star.tz < kFarStarDepthLimit)
      PutPixel(AddCentre(ScreenCenter.x, star.sx), AddCentre(ScreenCenter.y, star.sy), 0, 0, 255);
  });
}

// Later drawing lies on top: edges, then stars, then labels.
void DrawFrame() {
  ClearFrame();
  UpdateViewAngles();
  TransformScene();
  DrawCubeEdges();
  DrawStars();
  DrawLabels();
}
