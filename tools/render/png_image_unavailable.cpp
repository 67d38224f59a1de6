// PNG output for builds made without libpng (a cross build that has no
// libpng for its target): the format is refused up front.
#include "tools/render/image_files.h"

bool PngOutputAvailable() { return false; }

bool WritePngImage(std::FILE*, int32_t, std::string& error) {
  error = "this build has no PNG support";
  return false;
}
