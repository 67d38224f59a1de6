// GIF output for builds made without giflib (a cross build that has no
// giflib for its target): the format is refused up front.
#include "tools/render/image_files.h"

bool GifOutputAvailable() { return false; }

static bool Unavailable(std::string& error) {
  error = "this build has no GIF support";
  return false;
}

bool StartGifImage(std::FILE*, int32_t, std::string& error) { return Unavailable(error); }
bool AddGifFrame(int32_t, int32_t, std::string& error) { return Unavailable(error); }
bool FinishGifImage(std::string&) { return true; }
