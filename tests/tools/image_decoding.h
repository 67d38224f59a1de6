// The renderer's png and gif files decoded back to RGB pixels, and the
// pixels a raw frame stands for, so that tests compare what a viewer shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pixels of a PNG as 8-bit RGB, top row first; empty when it does not
// decode. `bitDepth` and `colourType` are its header's.
struct DecodedPng {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;  // 2 RGB, 3 palette
  std::string pixels;
};
DecodedPng DecodePng(const std::string& data);

// Every frame of an animated GIF as a viewer shows it: each image drawn
// over the frame before, its transparent pixels leaving what was there.
struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<std::string> frames;  // RGB, top row first, the whole screen
  std::vector<int> delays;          // hundredths of a second
  bool loopsForever = false;
  bool firstCoversScreen = false;  // the first image is whole and opaque
  bool keepsEveryImage = true;     // no image asks to be disposed of
};
DecodedGif DecodeGif(std::string data);

// The raw frame's rows in the order they are shown, each pixel repeated
// `scale` times in both directions.
std::string ShownPixels(const std::string& raw, int scale);
