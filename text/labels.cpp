#include "text/labels.h"

#include <cstdio>

#include "app/frame_state.h"
#include "text/draw_string.h"

// The label text goes into TextBuffer as plain text, never as a format.
static void DrawLabel(const char* text, int32_t x, int32_t y) {
  std::snprintf(TextBuffer, sizeof TextBuffer, "%s", text);
  DrawString(x, y, 0, 0, 255);
}

void DrawLabels() {
  // The cursor label's ink spreads around the cursor, serving as the pointer
  // while the system cursor is hidden.
  DrawLabel("KYT Cube", mouseX - 15, mouseY - 3);
  DrawLabel("Press F1-F5, ESC, MOU-LR, or M.", 25, 210);
  DrawLabel("KYTCUBER001", 25, 20);
  DrawLabel("MERILO", 266, 20);
}
