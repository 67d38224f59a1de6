// The png and gif writers on frames the demo does not draw: any number of
// colours, frames like the one before, a change in one corner. Driven
// in-process, with the FrameBuffer filled by the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "raster/framebuffer.h"
#include "tests/support/frame_fixture.h"
#include "tests/tools/image_decoding.h"
#include "tools/render/image_files.h"

namespace {

constexpr size_t kRawBytes = 320 * 240 * 3;

// Colour number c of a test frame: distinct for every c below 65536.
void PutColour(std::string& raw, size_t pixel, int c) {
  raw[pixel * 3] = static_cast<char>(c & 0xFF);
  raw[pixel * 3 + 1] = static_cast<char>(c >> 8);
  raw[pixel * 3 + 2] = static_cast<char>(0xFF - (c & 0xFF));
}

// A frame of exactly `count` colours, in stripes, the last colour met only
// in the last pixel stored.
std::string FrameOfColours(int count, int offset = 0) {
  std::string raw(kRawBytes, '\0');
  for (size_t pixel = 0; pixel < kRawBytes / 3; ++pixel) PutColour(raw, pixel, offset + (pixel / 7) % count);
  if (count > 1) {
    for (size_t pixel = 0; pixel < kRawBytes / 3; ++pixel) {
      if ((pixel / 7) % count == static_cast<size_t>(count - 1)) PutColour(raw, pixel, offset);
    }
    PutColour(raw, kRawBytes / 3 - 1, offset + count - 1);
  }
  return raw;
}

class PaletteImagesTest : public FrameBufferTest {
 protected:
  void SetUp() override {
    FrameBufferTest::SetUp();
    NewFile();
  }
  void TearDown() override {
    FrameBufferTest::TearDown();
    if (file_ != nullptr) std::fclose(file_);
  }

  void NewFile() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
  }

  void Show(const std::string& raw) { std::copy(raw.begin(), raw.end(), image_.begin()); }

  // Everything written to the file so far.
  std::string Written() {
    std::fflush(file_);
    std::rewind(file_);
    std::string data;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) data.append(buffer, got);
    return data;
  }

  std::FILE* file_ = nullptr;
};

TEST_F(PaletteImagesTest, PngHoldsAnyNumberOfColoursAtTheFewestBits) {
  const struct {
    int colours;
    int bitDepth;
    int colourType;  // 3 palette, 2 RGB
  } kCases[] = {
      {1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {4, 2, 3}, {5, 4, 3}, {16, 4, 3}, {17, 8, 3}, {256, 8, 3}, {257, 8, 2},
  };
  for (const auto& test : kCases) {
    for (const int scale : {1, 3}) {
      SCOPED_TRACE(std::to_string(test.colours) + " colours at scale " + std::to_string(scale));
      NewFile();
      const std::string raw = FrameOfColours(test.colours);
      Show(raw);
      std::string error;
      ASSERT_TRUE(WritePngImage(file_, scale, false, error)) << error;
      const DecodedPng png = DecodePng(Written());
      EXPECT_EQ(png.bitDepth, test.bitDepth);
      EXPECT_EQ(png.colourType, test.colourType);
      EXPECT_EQ(png.width, 320u * scale);
      EXPECT_TRUE(png.pixels == ShownPixels(raw, scale));
    }
  }
}

// Each frame drawn over the one before must give exactly the frame, however
// little or much changed.
TEST_F(PaletteImagesTest, GifFramesShowExactlyWhatWasDrawnWhateverChanged) {
  const std::string first = FrameOfColours(4);
  std::string corners = first, topLeft = first;
  PutColour(corners, 0, 900);                  // stored first: the shown bottom-left
  PutColour(corners, kRawBytes / 3 - 1, 901);  // stored last: the shown top-right
  PutColour(topLeft, 239 * 320, 902);          // the shown top-left
  const std::vector<std::string> frames = {
      first,
      first,    // no change: still one image
      corners,  // two opposite corners changed
      topLeft,
      topLeft,
      FrameOfColours(5, 1000),    // every pixel new
      FrameOfColours(256, 2000),  // a full palette, and no room for transparency
      FrameOfColours(256, 2000),
      first,
  };
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    NewFile();
    std::string error;
    ASSERT_TRUE(StartGifImage(file_, scale, error)) << error;
    for (const std::string& raw : frames) {
      Show(raw);
      ASSERT_TRUE(AddGifFrame(scale, 40, error)) << error;
    }
    ASSERT_TRUE(FinishGifImage(error)) << error;
    const DecodedGif gif = DecodeGif(Written());
    EXPECT_TRUE(gif.firstCoversScreen);
    EXPECT_TRUE(gif.keepsEveryImage);
    ASSERT_EQ(gif.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_TRUE(gif.frames[i] == ShownPixels(frames[i], scale)) << "frame " << i;
    }
  }
}

TEST_F(PaletteImagesTest, GifRefusesAFrameOfMoreColoursThanAPaletteHolds) {
  std::string error;
  ASSERT_TRUE(StartGifImage(file_, 1, error)) << error;
  Show(FrameOfColours(257));
  EXPECT_FALSE(AddGifFrame(1, 40, error));
  EXPECT_NE(error.find("more than 256 colours"), std::string::npos) << error;
  FinishGifImage(error);
}

}  // namespace
