// What a test of the Linux layer, called directly, starts from: a driven
// virtual screen in a fresh work folder, and the layer's one connection
// opened to it. That connection lasts as long as the process, so each such
// test has a program of its own.
#pragma once

#include <string>

#include "tests/window/harness/virtual_screen.h"

struct LayerScreen {
  std::string workDirectory;
  VirtualScreen screen;
  std::string error;  // why it could not be started; empty when it was
};

// Points DISPLAY at the new screen, for the layer to open it.
LayerScreen StartLayerScreen(const std::string& folderPrefix, int width, int height);

// Lets the layer finish what it asked and stops the screen; the work folder
// goes too, unless the test failed and it is worth a look.
void StopLayerScreen(LayerScreen& layer);
