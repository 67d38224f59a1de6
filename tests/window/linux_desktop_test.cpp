// The native program on the desktops people have: two monitors, a tiling
// window manager, one that refuses to move windows, keyboard layouts of one
// and of two groups, and what a dock reads to tie the window to its menu
// entry and its icon.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/refusing_window_manager.h"
#include "tests/window/harness/wine_session.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/harness/x_windows.h"
#include "tests/window/linux_window_fixture.h"
#include "tests/window/window_test_settings.h"

// A tool such as xrandr or setxkbmap, run on the display to its end; empty
// when it succeeded, else what it said.
static std::string RunOnDisplay(const std::vector<std::string>& argv, const std::string& displayName,
                                const std::string& logStem) {
  ChildProcess tool = StartProgram(argv, EnvironmentWith({"DISPLAY=" + displayName}), logStem);
  if (tool.pid < 0) return tool.error + " (tools/packages.sh test installs it)";
  if (!WaitForExit(tool, DeadlineIn(kWindowOpensMilliseconds))) {
    KillProgram(tool);
    return argv[0] + " did not end";
  }
  return tool.exitStatus == 0 ? "" : argv[0] + " failed: " + ReadProgramErrors(tool);
}

static WindowGeometry CentredOn(const WindowGeometry& area, int scale) {
  const int width = 320 * scale;
  const int height = 240 * scale;
  return {area.x + area.width / 2 - width / 2, area.y + area.height / 2 - height / 2, width, height};
}

struct MonitorLayout {
  const char* name;
  int screenWidth;
  int screenHeight;
  WindowGeometry primary;
  WindowGeometry other;
  bool primaryListedFirst;
};

class LinuxMonitorsTest : public LinuxWindowTest, public ::testing::WithParamInterface<MonitorLayout> {
 protected:
  LinuxMonitorsTest() : LinuxWindowTest(GetParam().screenWidth, GetParam().screenHeight) {}

  // The first monitor set takes the screen's one output, so that the
  // server lists the two monitors alone. A 1:1 millimetre size will do.
  void SetMonitors() {
    const MonitorLayout& layout = GetParam();
    const std::vector<std::pair<std::string, WindowGeometry>> monitors =
        layout.primaryListedFirst
            ? std::vector<std::pair<std::string, WindowGeometry>>{{"*primary", layout.primary}, {"other", layout.other}}
            : std::vector<std::pair<std::string, WindowGeometry>>{{"other", layout.other},
                                                                  {"*primary", layout.primary}};
    bool first = true;
    for (const auto& monitor : monitors) {
      const WindowGeometry& area = monitor.second;
      const std::string geometry = std::to_string(area.width) + "/" + std::to_string(area.width) + "x" +
                                   std::to_string(area.height) + "/" + std::to_string(area.height) + "+" +
                                   std::to_string(area.x) + "+" + std::to_string(area.y);
      ASSERT_EQ(RunOnDisplay({"xrandr", "--setmonitor", monitor.first, geometry, first ? "screen" : "none"},
                             screen.name, workDirectory + "/xrandr"),
                "");
      first = false;
    }
  }
};

// The window opens centred on the primary monitor, whichever it is, and the
// cursor on the other monitor maps as on Windows, where that monitor's
// pixels lie left of 0 or beyond the primary's width: the label clamps to
// the window's edge. M then puts the window on the other monitor.
TEST_P(LinuxMonitorsTest, OpensCentredOnThePrimaryAndMapsTheOtherMonitor) {
  const MonitorLayout& layout = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetMonitors());
  const WindowGeometry centred = CentredOn(layout.primary, 3);
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(centred.x + 480, centred.y + 360));
  WindowGeometry geometry;
  ASSERT_TRUE(ReadWindowGeometry(screen.display, window, geometry));
  EXPECT_EQ(Describe(geometry), Describe(centred));

  const bool otherOnTheLeft = layout.other.x < layout.primary.x;
  ExpectFramesAtCursors({
      {"the window's centre", centred.x + 480, centred.y + 360, {160, 120}},
      {"the other monitor, level with the window's centre",
       layout.other.x + layout.other.width / 2,
       centred.y + 360,
       {otherOnTheLeft ? 0 : 320, 120}},
      {"the other monitor's top corner away from the primary",
       otherOnTheLeft ? layout.other.x : layout.other.x + layout.other.width - 1,
       0,
       {otherOnTheLeft ? 0 : 320, 0}},
  });

  const WindowGeometry moved = {layout.other.x + 100, layout.other.y + 50, 960, 720};
  MoveCursor(screen.display, moved.x, moved.y);
  ASSERT_NE(HoldMoveKeyUntilAt(moved), None)
      << "M did not move the window to " << Describe(moved) << "; " << ProgramReport(program);
  ExpectFramesAtCursors({{"the centre of the window where M put it", moved.x + 480, moved.y + 360, {160, 120}}});
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, LinuxMonitorsTest,
    ::testing::Values(
        MonitorLayout{"LeftPrimary", 3840, 1080, {0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, true},
        MonitorLayout{"RightPrimary", 3840, 1080, {1920, 0, 1920, 1080}, {0, 0, 1920, 1080}, false},
        MonitorLayout{"PrimaryRightOfATallerMonitor", 3840, 1200, {1920, 60, 1920, 1080}, {0, 0, 1920, 1200}, true}),
    [](const ::testing::TestParamInfo<MonitorLayout>& info) { return std::string(info.param.name); });

// Without RandR the screen is the whole X screen, as before monitors.
class LinuxWithoutRandrTest : public LinuxWindowTest {
 protected:
  void SetUp() override {
    workDirectory = MakeWorkDirectory(settings.folderPrefix);
    ASSERT_FALSE(workDirectory.empty());
    screen = StartDrivenScreen(settings.screenWidth, settings.screenHeight, workDirectory, {"-extension", "RANDR"});
    ASSERT_NE(screen.display, nullptr) << screen.error;
  }
};

TEST_F(LinuxWithoutRandrTest, OpensCentredOnTheWholeScreen) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  WindowGeometry geometry;
  ASSERT_TRUE(ReadWindowGeometry(screen.display, window, geometry));
  EXPECT_EQ(Describe(geometry), Describe(CentredWindow(3)));
  ASSERT_TRUE(ExpectFrame(3).matched);
}

// Waits until the program's one window has the size of `scale`, wherever a
// window manager put it; None at the deadline.
static Window WaitForWindowOfScale(Display* display, int scale, Deadline deadline) {
  for (;;) {
    const std::vector<Window> found = FindTopLevelWindows(display, "KYT");
    WindowGeometry geometry;
    if (found.size() == 1 && ReadWindowGeometry(display, found[0], geometry) && geometry.width == 320 * scale &&
        geometry.height == 240 * scale) {
      return found[0];
    }
    if (HasPassed(deadline)) return None;
    PauseBriefly(20);
  }
}

// i3 tiles every window but those whose least and largest sizes are the
// same. The window must float at its exact size at each scale, in a frame of
// i3's no larger than itself, and show the exact frame for the cursor
// wherever i3 put it.
TEST_F(LinuxWindowTest, FloatsAtItsExactSizeUnderATilingWindowManager) {
  const std::string config = workDirectory + "/i3.config";
  std::ofstream(config) << "# i3 config file (v4)\nfont pango:monospace 8\n";
  windowManager = StartWindowManager(screen.display, screen.name, workDirectory + "/i3",
                                     DeadlineIn(kWindowOpensMilliseconds), {"i3", "-c", config});
  ASSERT_EQ(windowManager.error, "");
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  for (const int scale : {3, 1, 5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    if (scale != 3) {
      const KeySym key = XK_F1 + static_cast<KeySym>(scale - 1);
      PressKey(screen.display, key);
      const Window reopened = WaitForWindowOfScale(screen.display, scale, DeadlineIn(kWindowOpensMilliseconds));
      ReleaseKey(screen.display, key);
      ASSERT_NE(reopened, None) << "no window of the size for scale " << scale << "; " << ProgramReport(program);
    }
    const ShownFrame shown = ExpectFrame(scale);
    ASSERT_TRUE(shown.matched);
    std::printf("scale %d: i3 shows the window at %s\n", scale, Describe(shown.geometry).c_str());
    // No border or title: i3's frame is the window's own rectangle.
    WindowGeometry frame;
    ASSERT_TRUE(ReadFrameGeometry(screen.display, FindWindowByTitle(screen.display, "KYT", Deadline()), frame));
    EXPECT_EQ(Describe(frame), Describe(shown.geometry));
    if (scale == 3) {
      const WindowGeometry& at = shown.geometry;
      ExpectFramesAtCursors({{"the window's top-left pixel", at.x, at.y, {0, 0}},
                             {"its last column and row", at.x + 959, at.y + 719, {319, 240}}});
    }
  }
}

// After M the window stays where it was, and nothing says so: the cursor
// must still map onto the window where the server has it.
class LinuxRefusedMoveTest : public LinuxWindowTest {
 protected:
  void EndProgram() override {
    LinuxWindowTest::EndProgram();
    StopRefusingWindowManager(manager);
  }
  RefusingWindowManager manager = {-1, ""};
};

TEST_F(LinuxRefusedMoveTest, MapsTheCursorOnTheWindowWhereItStayed) {
  manager = StartRefusingWindowManager(screen.display, screen.name, DeadlineIn(kWindowOpensMilliseconds));
  ASSERT_EQ(manager.error, "");
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  MoveCursor(screen.display, 300, 200);
  PressKey(screen.display, XK_m);
  WaitForNewFrames(3);
  ReleaseKey(screen.display, XK_m);
  WindowGeometry geometry;
  ASSERT_TRUE(ReadWindowGeometry(screen.display, window, geometry));
  ASSERT_EQ(Describe(geometry), Describe(CentredWindow(3))) << "the window manager let the window move";
  // The window spans 544..1503 x 408..1127.
  ExpectFramesAtCursors({
      {"where M was pressed, above and left of the window", 300, 200, {0, 0}},
      {"the window's centre", 1024, 768, {160, 120}},
      {"its last column and row", 1503, 1127, {319, 240}},
  });
}

// A layout, the active group, the key that must move the window and one
// that must not, by their XKB names: AB07 is M on a US keyboard, AC10 its
// semicolon, which is M on a French one.
struct LayoutCase {
  const char* name;
  std::vector<std::string> layout;  // setxkbmap's arguments
  int group;
  const char* moveKey;
  const char* otherKey;
};

class LinuxLayoutTest : public LinuxWindowTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetLayout(const std::vector<std::string>& layout) {
    std::vector<std::string> argv = {"setxkbmap"};
    argv.insert(argv.end(), layout.begin(), layout.end());
    ASSERT_EQ(RunOnDisplay(argv, screen.name, workDirectory + "/setxkbmap"), "");
  }

  // Holds the key through frames of the program and expects the window to
  // stay where it is.
  void ExpectKeyLeavesWindow(KeyCode key, const WindowGeometry& where) {
    PressKeyCode(screen.display, key);
    WaitForNewFrames(3);
    ReleaseKeyCode(screen.display, key);
    WaitForNewFrames(2);
    WindowGeometry geometry;
    ASSERT_TRUE(ReadWindowGeometry(screen.display, window, geometry));
    EXPECT_EQ(Describe(geometry), Describe(where)) << "a key that is not M moved the window";
  }

  KeyCode Named(const char* name) {
    const KeyCode code = KeyCodeNamed(screen.display, name);
    EXPECT_NE(code, 0) << "no key named " << name;
    return code;
  }
};

TEST_P(LinuxLayoutTest, TheKeyOfTheLetterMMovesTheWindow) {
  const LayoutCase& layout = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetLayout(layout.layout));
  LockKeyboardGroup(screen.display, layout.group);
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  MoveCursor(screen.display, 300, 200);
  ASSERT_NO_FATAL_FAILURE(ExpectKeyLeavesWindow(Named(layout.otherKey), CentredWindow(3)));
  const WindowGeometry moved = {300, 200, 960, 720};
  EXPECT_NE(HoldMoveKeyUntilAt(moved, Named(layout.moveKey)), None)
      << layout.moveKey << " did not move the window; " << ProgramReport(program);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LinuxLayoutTest,
    ::testing::Values(LayoutCase{"UsOfUsAndFrench", {"-layout", "us,fr"}, 0, "AB07", "AC10"},
                      LayoutCase{"FrenchOfUsAndFrench", {"-layout", "us,fr"}, 1, "AC10", "AB07"},
                      LayoutCase{"RussianWithoutLatinLetters", {"-layout", "ru"}, 0, "AB07", "AC10"},
                      LayoutCase{"German", {"-layout", "de"}, 0, "AB07", "AC10"},
                      LayoutCase{"UsDvorak", {"-layout", "us", "-variant", "dvorak"}, 0, "AB07", "AC10"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A switch to the second group while the program runs moves M to AZERTY's
// key, and back.
TEST_F(LinuxLayoutTest, FollowsASwitchOfGroupWhileRunning) {
  ASSERT_NO_FATAL_FAILURE(SetLayout({"-layout", "us,fr"}));
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  const KeyCode usM = Named("AB07");
  const KeyCode frenchM = Named("AC10");
  const WindowGeometry first = {300, 200, 960, 720};
  MoveCursor(screen.display, first.x, first.y);
  ASSERT_NE(HoldMoveKeyUntilAt(first, usM), None) << "US M did not move the window; " << ProgramReport(program);

  struct GroupSwitch {
    const char* what;
    int group;
    WindowGeometry to;
    KeyCode staleKey;  // M's key before the switch, which must no longer move the window
    KeyCode moveKey;
  };
  WindowGeometry at = first;
  for (const GroupSwitch& step : {GroupSwitch{"to French", 1, {400, 250, 960, 720}, usM, frenchM},
                                  GroupSwitch{"back to US", 0, {200, 100, 960, 720}, frenchM, usM}}) {
    SCOPED_TRACE(step.what);
    LockKeyboardGroup(screen.display, step.group);
    MoveCursor(screen.display, step.to.x, step.to.y);
    ASSERT_NO_FATAL_FAILURE(ExpectKeyLeavesWindow(step.staleKey, at));
    ASSERT_NE(HoldMoveKeyUntilAt(step.to, step.moveKey), None)
        << "M did not move the window after the switch " << step.what << "; " << ProgramReport(program);
    at = step.to;
  }
}

// The pixels of a PNG as 0xAARRGGBB, decoded by ImageMagick; empty when it
// cannot be read.
static std::vector<unsigned long> IconPixels(const std::string& png, const std::string& work) {
  const std::string raw = work + "/icon.rgba";
  ChildProcess convert =
      StartProgram({"convert", png, "-depth", "8", "rgba:" + raw}, EnvironmentWith({}), work + "/convert");
  std::vector<unsigned long> pixels;
  if (convert.pid < 0 || !WaitForExit(convert, DeadlineIn(kWindowOpensMilliseconds)) || convert.exitStatus != 0) {
    return pixels;
  }
  const std::string bytes = ReadWholeFile(raw);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    const auto byte = [&](size_t k) { return static_cast<unsigned long>(static_cast<unsigned char>(bytes[i + k])); };
    pixels.push_back(byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
  }
  return pixels;
}

// The value of `key` in the desktop entry, or empty.
static std::string DesktopEntryValue(const std::string& entry, const std::string& key) {
  const std::string text = ReadWholeFile(entry);
  const size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  const size_t start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

// A dock ties the window to the menu entry by WM_CLASS's instance name and
// to the process by _NET_WM_PID, and shows _NET_WM_ICON: the icon the build
// drew for the package, at each size the window gives.
TEST_F(LinuxWindowTest, TellsTheDesktopItsProgramItsEntryAndItsIcon) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  EXPECT_EQ(WindowInstanceName(screen.display, window), "kytcube");
  EXPECT_EQ(WindowClassName(screen.display, window), "OpenGL");
  EXPECT_EQ(DesktopEntryValue(KYTCUBE_DESKTOP_ENTRY, "StartupWMClass"), WindowInstanceName(screen.display, window));
  EXPECT_EQ(WindowNumbers(screen.display, window, "_NET_WM_PID"),
            std::vector<unsigned long>{static_cast<unsigned long>(program.pid)});

  const std::vector<unsigned long> icon = WindowNumbers(screen.display, window, "_NET_WM_ICON");
  std::vector<unsigned long> sizes;
  for (size_t at = 0; at + 2 <= icon.size();) {
    const unsigned long width = icon[at];
    const unsigned long height = icon[at + 1];
    ASSERT_EQ(width, height) << "an icon that is not square at item " << at;
    ASSERT_LE(at + 2 + width * height, icon.size()) << "the icon of " << width << " pixels runs past the property";
    sizes.push_back(width);
    const std::string png =
        std::string(KYTCUBE_ICONS_DIR) + "/" + std::to_string(width) + "x" + std::to_string(width) + "/kytcube.png";
    const std::vector<unsigned long> shown(icon.begin() + static_cast<long>(at + 2),
                                           icon.begin() + static_cast<long>(at + 2 + width * height));
    const std::vector<unsigned long> drawn = IconPixels(png, workDirectory);
    ASSERT_EQ(drawn.size(), width * height) << png << " cannot be read";
    EXPECT_TRUE(shown == drawn) << "the window's icon of " << width << " pixels is not " << png
                                << ": its first pixel is " << std::hex << shown[0] << ", the drawn one's " << drawn[0];
    at += 2 + width * height;
  }
  EXPECT_EQ(sizes, (std::vector<unsigned long>{16, 32, 48}));
}
