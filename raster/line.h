#pragma once

#include <cstdint>

// A one-pixel line from (x0, y0) to (x1, y1), every point through PutPixel.
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g, uint8_t b);
