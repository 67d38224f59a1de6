// PNG output for builds made without libpng (a cross build that has no
// libpng for its target): the format is refused and the others still work.
#include <cstdio>

#include "tools/render/image_files.h"

bool PngOutputAvailable() { return false; }

bool WritePngImage(std::FILE*, int32_t, char* error, size_t errorSize) {
  std::snprintf(error, errorSize, "this build has no PNG support; use --format ppm");
  return false;
}
