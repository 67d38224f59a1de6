// What one frame's drawing costs, whole and step by step. Each piece runs on
// a scene in the state the frame loop would leave it: built, turned by the
// angles of a cursor near the centre, and projected.
#include <benchmark/benchmark.h>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "app/scene.h"
#include "raster/framebuffer.h"
#include "text/labels.h"

static void PrepareScene() {
  if (FrameBuffer == nullptr) StartScene();
  mouseX = 171;
  mouseY = 97;
  ViewAngles.spinAngle = 44.0f;
  ClearFrame();
  UpdateViewAngles();
  TransformScene();
}

static void BM_DrawFrame(benchmark::State& state) {
  PrepareScene();
  for (auto _ : state) {
    DrawFrame();
    benchmark::DoNotOptimize(FrameBuffer[0]);
  }
}
BENCHMARK(BM_DrawFrame);

static void BM_ClearFrame(benchmark::State& state) {
  PrepareScene();
  for (auto _ : state) {
    ClearFrame();
    benchmark::DoNotOptimize(FrameBuffer[kFrameBytes - 1]);
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_ClearFrame);

// 358 rotations and 358 projections.
static void BM_TransformScene(benchmark::State& state) {
  PrepareScene();
  for (auto _ : state) {
    TransformScene();
    benchmark::DoNotOptimize(VertexStore[0].sx);
  }
  state.SetItemsProcessed(state.iterations() * 358);
}
BENCHMARK(BM_TransformScene);

static void BM_DrawCubeEdges(benchmark::State& state) {
  PrepareScene();
  for (auto _ : state) {
    DrawCubeEdges();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_DrawCubeEdges);

static void BM_DrawStars(benchmark::State& state) {
  PrepareScene();
  for (auto _ : state) {
    DrawStars();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawStars);

static void BM_DrawLabels(benchmark::State& state) {
  PrepareScene();
  for (auto _ : state) {
    DrawLabels();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawLabels);
