// A cleared FrameBuffer for the drawing tests, and ways to read it back: the
// lit pixels as a list, their bounding box, or a region as text art in which
// '#' is a lit pixel and '.' a black one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "raster/framebuffer.h"

struct FramePoint {
  int32_t x;
  int32_t y;
};

inline bool operator==(FramePoint a, FramePoint b) { return a.x == b.x && a.y == b.y; }
inline bool operator<(FramePoint a, FramePoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
inline std::ostream& operator<<(std::ostream& out, FramePoint p) { return out << "(" << p.x << "," << p.y << ")"; }

struct FrameColour {
  uint8_t r;
  uint8_t g;
  uint8_t b;
};

inline bool operator==(FrameColour a, FrameColour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline std::ostream& operator<<(std::ostream& out, FrameColour c) {
  return out << "rgb(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

// Reads the pixel through the stored layout (rows bottom-up), independently
// of PutPixel.
inline FrameColour PixelAt(int32_t x, int32_t y) {
  const uint8_t* pixel = FrameBuffer + ((kFrameHeight - 1 - y) * kFrameWidth + x) * kBytesPerPixel;
  return {pixel[0], pixel[1], pixel[2]};
}

inline bool IsLit(int32_t x, int32_t y) { return !(PixelAt(x, y) == FrameColour{0, 0, 0}); }

struct InkBox {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

inline bool operator==(const InkBox& a, const InkBox& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const InkBox& box) {
  return out << "columns " << box.left << ".." << box.right << ", rows " << box.top << ".." << box.bottom;
}

// Every pixel of the region that is not black, top row first, left to right.
inline std::vector<FramePoint> LitPixelsIn(const InkBox& region) {
  std::vector<FramePoint> lit;
  for (int32_t y = region.top; y <= region.bottom; ++y) {
    for (int32_t x = region.left; x <= region.right; ++x) {
      if (IsLit(x, y)) lit.push_back({x, y});
    }
  }
  return lit;
}

inline std::vector<FramePoint> LitPixels() { return LitPixelsIn({0, 0, kFrameWidth - 1, kFrameHeight - 1}); }

// The smallest box holding every point; the points must not be empty.
inline InkBox BoundingBox(const std::vector<FramePoint>& points) {
  InkBox box = {points.front().x, points.front().y, points.front().x, points.front().y};
  for (const FramePoint& p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

// Rows top to bottom of the region from (left, top) to (right, bottom), both
// corners included.
inline std::vector<std::string> InkArt(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::vector<std::string> art;
  for (int32_t y = top; y <= bottom; ++y) {
    std::string row;
    for (int32_t x = left; x <= right; ++x) row += IsLit(x, y) ? '#' : '.';
    art.push_back(row);
  }
  return art;
}

// Points the FrameBuffer at a black image of its own for each test.
class FrameBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.assign(kFrameBytes, 0);
    FrameBuffer = image_.data();
  }
  void TearDown() override { FrameBuffer = nullptr; }

  std::vector<uint8_t> image_;
};
