// kytcube-render run as a user runs it: its files, its standard output, its
// refusals, and whole-frame golden checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/image_decoding.h"
#include "tests/tools/render_fixture.h"

namespace {

// Three bytes a pixel without any header: 230,400 bytes.
constexpr size_t kRawBytes = 320 * 240 * 3;

using RenderCliTest = RenderTest;

TEST_F(RenderCliTest, ImagesShowTheStoredFrameTopRowFirstAtEveryScale) {
  const std::string raw = RawFrame("45", "50,200");
  ASSERT_EQ(raw.size(), kRawBytes);

  for (int scale : {1, 3, 5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const std::string scaleText = std::to_string(scale);
    const std::string shown = ShownPixels(raw, scale);
    const std::string ppm =
        RenderToOutput({"--frame", "45", "--mouse", "50,200", "--format", "ppm", "--scale", scaleText});
    const std::string header = "P6\n" + std::to_string(320 * scale) + " " + std::to_string(240 * scale) + "\n255\n";
    ASSERT_EQ(ppm.substr(0, header.size()), header);
    EXPECT_TRUE(ppm.substr(header.size()) == shown);

    for (const char* compress : {"fast", "smallest"}) {
      SCOPED_TRACE(compress);
      const DecodedPng png = DecodePng(
          RenderToOutput({"--frame", "45", "--mouse", "50,200", "--scale", scaleText, "--compress", compress}));
      EXPECT_EQ(png.width, 320u * scale);
      EXPECT_EQ(png.height, 240u * scale);
      // The frame's four colours: a palette of 2-bit indices.
      EXPECT_EQ(png.colourType, 3);
      EXPECT_EQ(png.bitDepth, 2);
      EXPECT_TRUE(png.pixels == shown);
    }
  }
}

TEST_F(RenderCliTest, DefaultsAreFrameOneWithTheCursorInTheMiddleAsPng) {
  ASSERT_EQ(Render({"--out", "default.png"}).exitStatus, 0);
  // Spells out the value each option should default to, so a changed default shows up as differing
  // bytes. It also gives --out in its joined form, with an equals sign.
  ASSERT_EQ(Render({"--frame", "1", "--count", "1", "--mouse", "160,120", "--scale", "1", "--format", "png",
                    "--out=explicit.png"})
                .exitStatus,
            0);
  const std::string png = WorkFile("default.png");
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png, WorkFile("explicit.png"));
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"default.png", "explicit.png"}));
}

TEST_F(RenderCliTest, VertexListHasOneLinePerLiveVertexThatMatchesThePicture) {
  const std::string raw = RawFrame("30", "200,80");
  std::istringstream lines(RenderToOutput({"--frame", "30", "--mouse", "200,80", "--format", "vertices"}));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line[0], '#');

  // The order the list must keep: slot 0 with its indices 0 to 7, then slots 10 to 109 and 200 to
  // 449 with index 0 alone. That makes 8 + 100 + 250 = 358 lines.
  std::vector<std::pair<int, int>> expectedOrder;
  for (int v = 0; v < 8; ++v) expectedOrder.push_back({0, v});
  for (int s = 10; s <= 109; ++s) expectedOrder.push_back({s, 0});
  for (int s = 200; s <= 449; ++s) expectedOrder.push_back({s, 0});

  size_t count = 0;
  while (std::getline(lines, line)) {
    // Stops a list with too many lines before it indexes past the end of expectedOrder.
    ASSERT_LT(count, expectedOrder.size());
    std::istringstream fields(line);
    int slot = -1, index = -1, sx = 0, sy = 0;
    std::string tx, ty, tz, rest;
    // The three t fields are read as text, since only tz is needed as a number, further down. A
    // line has exactly these seven fields, so reading an eighth must fail.
    ASSERT_TRUE(fields >> slot >> index >> tx >> ty >> tz >> sx >> sy) << line;
    EXPECT_FALSE(fields >> rest) << line;
    EXPECT_EQ(std::make_pair(slot, index), expectedOrder[count]) << line;
    // A star that the frame plots inside the picture has lit its pixel;
    // later drawing may recolour it but never blacks it out.
    const bool plotted = slot >= 10 && (slot <= 109 || std::strtof(tz.c_str(), nullptr) < 100.0f);
    // sx and sy count from the middle of the picture, with y growing downwards, and may lie
    // outside it; the bounds test below drops those before raw is touched.
    const int x = 160 + sx, y = 120 + sy;
    if (plotted && x >= 0 && x < 320 && y >= 0 && y < 240) {
      // Rows are stored bottom first, so the shown top row is stored row 239. For sx -160 and sy
      // -120, x and y are both 0 and the offset is 239 * 320 * 3 = 229,440.
      const size_t offset = (static_cast<size_t>(239 - y) * 320 + static_cast<size_t>(x)) * 3;
      EXPECT_NE(raw.substr(offset, 3), std::string(3, '\0')) << line;
    }
    ++count;
  }
  // The loop catches a line too many or out of place, but only this catches a list that ends
  // early.
  EXPECT_EQ(count, 358u);
}

TEST_F(RenderCliTest, CountWritesEveryFrameUnderItsNumber) {
  // The run passes from 361 to 362, where the spin starts again, and each file must equal the same
  // frame rendered on its own. The names still carry the frame number, not its place in the cycle.
  ASSERT_EQ(Render({"--frame", "359", "--count", "4", "--format", "raw", "--out", "f%03d.raw"}).exitStatus, 0);
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"f359.raw", "f360.raw", "f361.raw", "f362.raw"}));
  for (const char* frame : {"359", "360", "361", "362"}) {
    EXPECT_TRUE(WorkFile(std::string("f") + frame + ".raw") == RawFrame(frame)) << frame;
  }
}

// The png encoder keeps its tables from frame to frame; what it writes for
// a frame must not depend on the frames written before it.
TEST_F(RenderCliTest, APngFrameIsTheSameAloneAndWithinARun) {
  for (const char* scale : {"1", "3"}) {
    for (const char* compress : {"fast", "smallest"}) {
      SCOPED_TRACE(std::string("scale ") + scale + ", " + compress);
      ASSERT_EQ(Render({"--frame", "40", "--count", "3", "--scale", scale, "--compress", compress, "--out", "f%d.png"})
                    .exitStatus,
                0);
      EXPECT_TRUE(WorkFile("f42.png") == RenderToOutput({"--frame", "42", "--scale", scale, "--compress", compress}));
    }
  }
}

TEST_F(RenderCliTest, ReplacesAnExistingFile) {
  WriteWholeFile(work_ + "/frame.raw", "old contents");
  ASSERT_EQ(Render({"--format", "raw", "--out", "frame.raw"}).exitStatus, 0);
  EXPECT_TRUE(WorkFile("frame.raw") == RawFrame("1"));
  // The listing also shows that no helper file is left beside the replaced one.
  EXPECT_EQ(ListFolder(work_), std::vector<std::string>{"frame.raw"});
}

// Only the spin angle depends on the frames before, in a cycle of 361.
TEST_F(RenderCliTest, FramesRepeatEvery361AndAnyFrameNumberIsCheap) {
  const std::string frame7 = RawFrame("7", "90,30");
  EXPECT_TRUE(RawFrame("368", "90,30") == frame7);
  // Without this, a renderer that ignored the frame number would pass the check above, where 368
  // is 7 + 361.
  EXPECT_FALSE(RawFrame("8", "90,30") == frame7);
  // 1 + 361 * 25,000,000,000,000,000: only a spin angle computed from the
  // number can reach it.
  EXPECT_TRUE(RawFrame("9025000000000000001") == RawFrame("1"));
}

TEST_F(RenderCliTest, HelpAndVersionGoToStandardOutput) {
  const ProcessResult help = Render({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the usage line.
  EXPECT_EQ(help.out.rfind("usage: kytcube-render", 0), 0u);
  EXPECT_NE(help.out.find("(default 40)"), std::string::npos) << "the default gif delay";
  EXPECT_EQ(help.err, "");
  // --version wins over a valid --out: the run succeeds, yet the folder must stay empty.
  const ProcessResult version = Render({"--out", "ignored.png", "--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "kytcube-render " KYTCUBE_VERSION "\n");
  EXPECT_TRUE(ListFolder(work_).empty());
}

// A text that cannot be written is a failure like any other.
TEST_F(RenderCliTest, HelpOrVersionIntoAFullOutputFails) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    // Writes to /dev/full fail with ENOSPC, the error whose text is looked for below. The
    // program's path and the option reach bash as $0 and $1, which keeps the path out of the
    // script text.
    const ProcessResult result =
        RunProgram({"bash", "-c", "\"$0\" $1 >/dev/full", KYTCUBE_RENDER_PATH, option}, work_, capture_);
    EXPECT_EQ(result.exitStatus, 2);
    ExpectOneMessageLine(result);
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
  }
}

// A reader that stops early ends the run with a line that says so.
TEST_F(RenderCliTest, StandardOutputClosedEarlyIsReported) {
  // PIPESTATUS[0] hands back the renderer's status; the pipeline's own would be that of head. A
  // raw frame of 230,400 bytes is larger than a pipe's usual 64 KiB buffer, so the writer cannot
  // finish before the reader has gone.
  const ProcessResult result = RunProgram(
      {"bash", "-c", "\"$0\" --format raw --out - | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}", KYTCUBE_RENDER_PATH},
      work_, capture_);
  EXPECT_EQ(result.exitStatus, 2);
  ExpectOneMessageLine(result);
  EXPECT_NE(result.err.find("standard output was closed"), std::string::npos) << result.err;
}

// Every decoded frame, each image drawn over the ones before, is exactly
// the raw frame it stands for, also from the spin's last frame to its first.
TEST_F(RenderCliTest, GifHoldsEveryFrameOfTheRunExactlyAndLoopsForever) {
  ASSERT_EQ(Render({"--frame", "359", "--count", "4", "--mouse", "50,200", "--scale", "2", "--format", "gif", "--delay",
                    "70", "--out", "spin.gif"})
                .exitStatus,
            0);
  EXPECT_EQ(ListFolder(work_), std::vector<std::string>{"spin.gif"});
  const DecodedGif spin = DecodeGif(WorkFile("spin.gif"));
  EXPECT_EQ(spin.width, 640);
  EXPECT_EQ(spin.height, 480);
  EXPECT_TRUE(spin.loopsForever);
  // Shown again from the start, the first frame must not depend on the last.
  EXPECT_TRUE(spin.firstCoversScreen);
  // Images are drawn over the ones before, so a picture cleared after its turn would take away
  // pixels that the next image relies on.
  EXPECT_TRUE(spin.keepsEveryImage);
  ASSERT_EQ(spin.frames.size(), 4u);
  const char* const kFrames[] = {"359", "360", "361", "362"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(spin.frames[i] == ShownPixels(RawFrame(kFrames[i], "50,200"), 2)) << "frame " << kFrames[i];
    // GIF counts delays in hundredths of a second, so 70 milliseconds are stored as 7 and the
    // default 40 as 4.
    EXPECT_EQ(spin.delays[i], 7);
  }
  // The default delay, and standard output as the one file.
  const DecodedGif piped = DecodeGif(RenderToOutput({"--count", "2", "--format", "gif"}));
  ASSERT_EQ(piped.frames.size(), 2u);
  EXPECT_EQ(piped.delays, (std::vector<int>{4, 4}));
  // Without --frame the run starts at 1, so index 1 holds frame 2.
  EXPECT_TRUE(piped.frames[1] == ShownPixels(RawFrame("2"), 1));
}

// Over a longer run each frame's rectangle meets every case of the encoder:
// unchanged pixels in long runs and short, either index starting a string,
// and the spin's wrap in the middle.
TEST_F(RenderCliTest, GifFramesDrawnOverEachOtherMatchTheRawFramesOfALongerRun) {
  // Frames 340 to 379, with the wrap from 361 to 362 among them. The raw run below must take the
  // same frames and cursor, as its files are the expected pictures.
  ASSERT_EQ(Render({"--frame", "340", "--count", "40", "--mouse", "90,30", "--format", "gif", "--out", "spin.gif"})
                .exitStatus,
            0);
  ASSERT_EQ(
      Render({"--frame", "340", "--count", "40", "--mouse", "90,30", "--format", "raw", "--out", "%d.raw"}).exitStatus,
      0);
  const DecodedGif spin = DecodeGif(WorkFile("spin.gif"));
  ASSERT_EQ(spin.frames.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    // The raw files carry the frame number, so image 0 of the gif belongs to 340.raw.
    const std::string frame = std::to_string(340 + i);
    EXPECT_TRUE(spin.frames[static_cast<size_t>(i)] == ShownPixels(WorkFile(frame + ".raw"), 1)) << "frame " << frame;
  }
}

TEST_F(RenderCliTest, BadInputIsOneLineOnStandardErrorWithStatus2AndNoFile) {
  std::filesystem::create_directory(work_ + "/taken");
  const std::vector<std::vector<std::string>> kCases = {
      {"--bogus", "--out", "a.png"},
      {"stray", "--out", "a.png"},
      {"--frame", "0", "--out", "a.png"},
      {"--frame", "-1", "--out", "a.png"},
      {"--frame", "12x", "--out", "a.png"},
      {"--frame", "99999999999999999999", "--out", "a.png"},
      {"--frame", "9223372036854775807", "--count", "2", "--out", "a%d.png"},
      {"--count", "0", "--out", "a%d.png"},
      {"--mouse", "321,0", "--out", "a.png"},
      {"--mouse", "0,241", "--out", "a.png"},
      {"--mouse", "-1,5", "--out", "a.png"},
      {"--mouse", "5", "--out", "a.png"},
      {"--mouse", "1,2,3", "--out", "a.png"},
      {"--scale", "0", "--out", "a.png"},
      {"--scale", "6", "--out", "a.png"},
      {"--format", "jpg", "--out", "a.png"},
      {"--format", "p\nng", "--out", "a.png"},
      {"--format", "gif", "--delay", "15", "--out", "a.gif"},
      {"--format", "gif", "--delay", "45", "--out", "a.gif"},
      {"--format", "gif", "--delay", "655360", "--out", "a.gif"},
      {"--delay", "-", "--out", "a.gif"},
      {"--compress", "best", "--out", "a.png"},
      {"--compress", "", "--out", "a.png"},
      {"--out", "a%i.png"},
      {"--bogus\r\n", "--out", "a.png"},
      {"--frame"},
      {"--out", "--frame", "2"},
      {"--frame", "2"},
      {"--out", ""},
      {"--count", "2", "--out", "a.png"},
      {"--count", "2", "--out", "a%d%d.png"},
      {"--count", "2", "--out", "-"},
      {"--out", "a%s.png"},
      {"--out", "a%.png"},
      {"--out", std::string(5000, 'a')},
      {"--out", "missing/a.png"},
      {"--out", "/proc/kytcube.png"},
      {"--out", "taken"},
  };
  for (const auto& arguments : kCases) {
    std::string shown;
    for (const std::string& argument : arguments) shown += "[" + argument + "] ";
    SCOPED_TRACE(shown);
    const ProcessResult result = Render(arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    ExpectOneMessageLine(result);
    EXPECT_EQ(ListFolder(work_), std::vector<std::string>{"taken"});
    EXPECT_TRUE(ListFolder(work_ + "/taken").empty());
  }
}

// An option that a format has no use for is refused, even at its default
// value, with one line naming the option and the format.
TEST_F(RenderCliTest, AnOptionThatDoesNotApplyToTheFormatIsRefused) {
  const struct {
    const char* option;
    const char* value;
    const char* format;
  } kRefused[] = {
      {"--scale", "3", "raw"},  {"--scale", "1", "raw"},  {"--scale", "5", "vertices"},  {"--delay", "70", "png"},
      {"--delay", "40", "ppm"}, {"--delay", "20", "raw"}, {"--delay", "70", "vertices"},
      {"--compress", "smallest", "gif"}, {"--compress", "fast", "ppm"}, {"--compress", "smallest", "raw"},
  };
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(std::string(refused.option) + " " + refused.value + " with " + refused.format);
    for (const bool optionFirst : {true, false}) {
      std::vector<std::string> arguments = {"--format", refused.format, "--out", "a.out"};
      const std::vector<std::string> option = {refused.option, refused.value};
      arguments.insert(optionFirst ? arguments.begin() : arguments.end(), option.begin(), option.end());
      const ProcessResult result = Render(arguments);
      EXPECT_EQ(result.exitStatus, 2);
      ExpectOneMessageLine(result);
      EXPECT_NE(result.err.find(refused.option), std::string::npos) << result.err;
      EXPECT_NE(result.err.find(std::string("--format ") + refused.format), std::string::npos) << result.err;
      EXPECT_TRUE(ListFolder(work_).empty());
    }
  }
  // The format is png when none is given.
  const ProcessResult implied = Render({"--delay", "70", "--out", "a.png"});
  EXPECT_EQ(implied.exitStatus, 2);
  EXPECT_NE(implied.err.find("--delay does not apply to --format png"), std::string::npos) << implied.err;
  // Where they apply, both are taken.
  for (const char* format : {"png", "ppm", "gif"}) {
    EXPECT_EQ(Render({"--scale", "2", "--format", format, "--out", std::string("a.") + format}).exitStatus, 0)
        << format;
  }
  EXPECT_EQ(Render({"--delay", "70", "--format", "gif", "--out", "b.gif"}).exitStatus, 0);
  EXPECT_EQ(Render({"--compress", "smallest", "--format", "png", "--out", "c.png"}).exitStatus, 0);
}

// Frames 5 and 6 could be written, frame 7 cannot: none of them is kept.
TEST_F(RenderCliTest, AFrameThatCannotBeWrittenLeavesNoFrameBehind) {
  std::filesystem::create_directory(work_ + "/d5");
  std::filesystem::create_directory(work_ + "/d6");
  // The number is in the folder's name: d5 and d6 exist, d7 does not, so only the third frame
  // fails. The listing below also shows that d7 was not created.
  const ProcessResult result = Render({"--frame", "5", "--count", "3", "--format", "ppm", "--out", "d%d/f.ppm"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.err.find("d7/f.ppm"), std::string::npos) << result.err;
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"d5", "d6"}));
  EXPECT_TRUE(ListFolder(work_ + "/d5").empty());
  EXPECT_TRUE(ListFolder(work_ + "/d6").empty());
}

// Taken from the renderer once its pictures had been looked at; a change
// here means the picture changed.
TEST_F(RenderCliTest, GoldenFrames) {
  struct Golden {
    const char* frame;
    const char* mouse;
    const char* format;
    const char* sha256;
  };
  // Two raw entries put the cursor in opposite corners of its range. Frame 45 and the vertex list
  // of frame 30 are the ones the tests above compare with, so those references are pinned here
  // too.
  static const Golden kGoldens[] = {
      {"1", "160,120", "raw", "e7908bed406f63c50b21fa47f5b29c88153386841726afeba1914e346bde8b7f"},
      {"100", "0,0", "raw", "177043e549727498e69562e5ffb82b5d5698fdd78c424e542629df538a30ead4"},
      {"361", "320,240", "raw", "98fe9c81b60d950a7fc65d79d8a470b49a6424594e32ef758afd90dc3c06831a"},
      {"45", "50,200", "raw", "a615c1b30eb16a95b710ca7fc21e773873f8b3cc523f1f41d123ecdded5e7d12"},
      {"30", "200,80", "vertices", "0fae39ecdd3c7f98910936255761d4e91ea91a5238b9430feac51088acb7a63d"},
  };
  for (const Golden& golden : kGoldens) {
    SCOPED_TRACE(std::string("frame ") + golden.frame + " mouse " + golden.mouse + " " + golden.format);
    // Every entry writes to the same name, replacing the one before, so the hash must be taken
    // before the next render.
    ASSERT_EQ(Render({"--frame", golden.frame, "--mouse", golden.mouse, "--format", golden.format, "--out", "golden"})
                  .exitStatus,
              0);
    const ProcessResult hash = RunProgram({"sha256sum", "golden"}, work_, capture_);
    ASSERT_EQ(hash.exitStatus, 0) << hash.err;
    // sha256sum prints the file's name after the digest; 256 bits are 64 hex digits.
    EXPECT_EQ(hash.out.substr(0, 64), golden.sha256);
  }
}

// The files' sizes are held, so that a change that makes them larger (a
// weaker deflate, a filter that does not pay, a gif image that grew) fails
// here rather than passing unnoticed. Each budget is the size once
// measured, with a little room; a change that makes files smaller should
// lower it.
TEST_F(RenderCliTest, FilesStayWithinTheirSizeBudgets) {
  const struct {
    const char* frame;
    const char* mouse;
    const char* scale;
    size_t fast;      // --compress fast, the default
    size_t smallest;  // --compress smallest
  } kPngBudgets[] = {
      {"1", "160,120", "1", 988, 972},     {"1", "160,120", "3", 1826, 1706},   {"1", "160,120", "5", 2892, 2662},
      {"100", "0,0", "1", 1237, 1209},     {"100", "0,0", "3", 2308, 2162},     {"100", "0,0", "5", 3661, 3457},
      {"250", "213,77", "1", 1157, 1107},  {"250", "213,77", "3", 2130, 1975},  {"250", "213,77", "5", 3296, 2993},
  };
  for (const auto& frame : kPngBudgets) {
    SCOPED_TRACE(std::string("png frame ") + frame.frame + " mouse " + frame.mouse + " scale " + frame.scale);
    for (const char* compress : {"fast", "smallest"}) {
      SCOPED_TRACE(compress);
      const std::string data = RenderToOutput(
          {"--frame", frame.frame, "--mouse", frame.mouse, "--scale", frame.scale, "--compress", compress});
      ASSERT_FALSE(data.empty());
      EXPECT_LE(data.size(), compress[0] == 'f' ? frame.fast : frame.smallest);
    }
  }
  const struct {
    const char* scale;
    size_t budget;
  } kGifBudgets[] = {{"1", 99800}, {"3", 380600}};
  for (const auto& run : kGifBudgets) {
    SCOPED_TRACE(std::string("gif of 90 frames at scale ") + run.scale);
    const std::string data =
        RenderToOutput({"--format", "gif", "--count", "90", "--mouse", "37,211", "--scale", run.scale});
    ASSERT_FALSE(data.empty());
    EXPECT_LE(data.size(), run.budget);
  }
}

}  // namespace
