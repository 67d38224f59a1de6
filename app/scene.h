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
constexpr int32_t kFirstNearStarSlot = 10;
constexpr int32_t kLastNearStarSlot = 109;
constexpr int32_t kFirstFarStarSlot = 200;
constexpr int32_t kLastFarStarSlot = 449;

struct ScreenOffset {
  int32_t x;
  int32_t y;
};

extern Vertex* VertexStore;
// Added to every projected offset when it is drawn: the frame's centre.
extern ScreenOffset ScreenCenter;

inline Vertex& SlotVertex(int32_t slot, int32_t index) {
  return VertexStore[slot * kVerticesPerSlot + index];
}

void AllocateBuffers();
void FreeBuffers();
void BuildCube();
void BuildStarFields();
