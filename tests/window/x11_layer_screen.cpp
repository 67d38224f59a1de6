// GoogleTest before Xlib, whose None macro would break its headers.
#include <gtest/gtest.h>

#include "tests/window/x11_layer_screen.h"

#include <cstdlib>

#include "platform/x11/x11_display.h"
#include "tests/window/harness/child_process.h"

LayerScreen StartLayerScreen(const std::string& folderPrefix, int width, int height) {
  LayerScreen layer = {MakeWorkDirectory(folderPrefix), {{-1, false, -1, "", "", ""}, nullptr, "", 0, 0, ""}, ""};
  if (layer.workDirectory.empty()) {
    layer.error = "cannot make a directory for the test's files";
    return layer;
  }
  layer.screen = StartDrivenScreen(width, height, layer.workDirectory);
  if (layer.screen.display == nullptr) {
    layer.error = layer.screen.error;
    return layer;
  }
  // The final 1 overwrites a DISPLAY inherited from the environment, which would otherwise be the
  // one the layer opens.
  setenv("DISPLAY", layer.screen.name.c_str(), 1);
  // The screen already runs by now, so a failed open has to stop it here; the work folder stays.
  if (!OpenX11Display(layer.error)) StopVirtualScreen(layer.screen);
  return layer;
}

void StopLayerScreen(LayerScreen& layer) {
  // The connection is finished while its server still runs.
  if (X11.display != nullptr) FinishX11Display();
  StopVirtualScreen(layer.screen);
  if (!::testing::Test::HasFailure()) RemoveWorkDirectory(layer.workDirectory);
}
