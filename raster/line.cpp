#include "raster/line.h"

#include <cstdlib>

#include "raster/framebuffer.h"

static int32_t Direction(int32_t from, int32_t to) { return to > from ? 1 : (to < from ? -1 : 0); }

// Integer stepping along the major axis. The error term starts at the minor
// extent rather than at zero, and the minor axis steps only when the term
// is strictly greater than the major extent. Geometrically, the pixel drawn
// k steps along is the ideal line's minor coordinate one step further on,
// (k + 1) * minor / major, rounded down (and one less where that is whole),
// where the midpoint rule rounds k * minor / major to nearest. The drawn
// line is the ideal one moved by its slope less half a pixel: a diagonal
// takes each minor step about half a pixel early, a flat line about half a
// pixel late. The lit pixels therefore depend on the direction the line is
// drawn in, and the frames rely on exactly these.
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g, uint8_t b) {
  // Extents and error term in 64 bits, so that endpoints far outside the
  // frame cannot overflow them.
  const int64_t dx = std::llabs(int64_t{x1} - x0);
  const int64_t dy = std::llabs(int64_t{y1} - y0);
  int32_t x = x0;
  int32_t y = y0;
  PutPixel(x, y, r, g, b);
  const int32_t stepX = Direction(x0, x1);
  const int32_t stepY = Direction(y0, y1);
  if (dx > dy) {
    int64_t error = dy;
    for (int64_t i = 1; i <= dx; ++i) {
      error += dy;
      if (error > dx) {
        error -= dx;
        y += stepY;
      }
      x += stepX;
      PutPixel(x, y, r, g, b);
    }
  } else {
    int64_t error = dx;
    for (int64_t i = 1; i <= dy; ++i) {
      error += dx;
      if (error > dy) {
        error -= dy;
        x += stepX;
      }
      y += stepY;
      PutPixel(x, y, r, g, b);
    }
  }
}
