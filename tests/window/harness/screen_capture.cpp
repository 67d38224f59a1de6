/*
 * Copies a rectangle of the root window into packed RGB bytes and saves such images as PPM files.
 * The capture takes the channel positions from the colour masks of the fetched image, so it does
 * not depend on the server's channel order. Both functions report failure by returning false.
 */
#include "tests/window/harness/screen_capture.h"

#include <X11/Xutil.h>

#include <cstdio>

// The shift that brings a colour mask's lowest set bit to bit 0.
static int MaskShift(unsigned long mask) {
  int shift = 0;
  // The mask 0xff0000 gives 16; an empty mask gives 0 instead of looping forever.
  while (mask != 0 && (mask & 1ul) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

bool CaptureScreenArea(Display* display, const WindowGeometry& area, RgbImage& image) {
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  // XGetImage answers an area beyond the screen with a BadMatch error, which Xlib's default
  // handler turns into the end of the process. The caller's image stays untouched here.
  if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 || area.x + area.width > screenWidth ||
      area.y + area.height > screenHeight) {
    return false;
  }
  XImage* shot = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                           static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (shot == nullptr) return false;
  // An 8-bit-per-channel visual: each channel's mask is 0xff somewhere.
  const int redShift = MaskShift(shot->red_mask);
  const int greenShift = MaskShift(shot->green_mask);
  const int blueShift = MaskShift(shot->blue_mask);
  image.width = area.width;
  image.height = area.height;
  image.pixels.resize(static_cast<size_t>(area.width) * area.height * 3);
  uint8_t* out = image.pixels.data();
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      *out++ = static_cast<uint8_t>((pixel & shot->red_mask) >> redShift);
      *out++ = static_cast<uint8_t>((pixel & shot->green_mask) >> greenShift);
      *out++ = static_cast<uint8_t>((pixel & shot->blue_mask) >> blueShift);
    }
  }
  // Frees the pixel data along with the structure.
  XDestroyImage(shot);
  return true;
}

bool WritePpm(const std::string& path, const RgbImage& image) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
  const bool written = std::fwrite(image.pixels.data(), 1, image.pixels.size(), file) == image.pixels.size();
  // fclose comes first so that the file is closed even after a short write; it also reports errors
  // in flushing buffered bytes.
  return std::fclose(file) == 0 && written;
}
