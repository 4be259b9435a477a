// The shell in a real window under an X server of the test's own: keys and a
// quick click sent with xdotool, screenshots with ImageMagick; at scale 1 and
// 2, through Alt+Enter and back, with and without a window manager.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <thread>

#include "Process.h"
#include "ShippedLinks.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WindowTest : public XServerTest {};

TEST_F(WindowTest, ShellOpensItsWindowReactsToKeysAndExits) {
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartShell(1, log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "window_desktop")) << FileText(log);
  // A quick click, press and release in one go, on "About..." opens the box;
  // its white panel covers the middle of the window.
  MoveTo(window, 490, 12);
  X({"xdotool", "click", "1"});
  EXPECT_TRUE(WaitUntil(
      [&] {
        return PixelOf(Screenshot(window, "window_about"), 320, 190).find("255,255,255") !=
               std::string::npos;
      },
      5s));
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(300ms);
  // Escape on the desktop asks whether to leave; "y" answers it.
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  Screenshot(window, "window_exit_question");
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitForExit(shell, 10s), 0) << FileText(log);
  EXPECT_FALSE(fs::exists(Host("DATA/TEMP/RUNSTAT.TMP")));
}

// A scale larger than the screen allows is brought down to the largest that
// fits (1 on this 800x600 screen), with one line saying so.
// When the X server ends under it, the shell ends too (with Xlib's code 1),
// also with the viewer open, rather than wait on the broken connection for
// ever.
TEST_F(WindowTest, TheShellEndsWhenItsDisplayGoes) {
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartShell(1, log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "window_display_goes")) << FileText(log);
  // The "Read me" link's Open/run shows the read-me in the viewer.
  const ScreenPoint readMe = ShippedLinkMiddle("Read me");
  ASSERT_TRUE(OpenLinkMenu(window, readMe.x, readMe.y, "window_display_goes_menu"))
      << FileText(log);
  Keys({"o"});
  ASSERT_FALSE(ViewerShown(window, "window_display_goes_viewer").empty()) << FileText(log);
  SignalProcess(xvfb, SIGTERM);
  WaitProcess(xvfb);
  xvfb = -1;
  EXPECT_EQ(WaitForExit(shell, 10s), 1) << FileText(log);
}

TEST_F(WindowTest, ATooLargeScaleIsReducedToOneThatFits) {
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartTarvo({{"TARVO_SCALE", "3"}}, "/dev/null", log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "window_scale_clamped")) << FileText(log);
  const std::string geometry = X({"xdotool", "getwindowgeometry", window}).out;
  EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
  EXPECT_NE(FileText(log).find("TARVO_SCALE=3 does not fit the screen (800x600), using 1\n"),
            std::string::npos)
      << FileText(log);
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitForExit(shell, 10s), 0) << FileText(log);
}

// How the picture stands in the window at each step: a whole scale, centred
// in the area the window really has.
struct PathCase {
  int scale;
  bool manager;
};

class WindowPathTest : public XServerTest, public testing::WithParamInterface<PathCase> {
 protected:
  WindowPathTest() { screen = "1600x1200x24"; }

  // Width and height of a screenshot.
  static std::pair<int, int> SizeOf(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return {0, 0};
    const std::pair<int, int> size{image.width, image.height};
    png_image_free(&image);
    return size;
  }

  // Waits until the window has this size and shows the desktop at its fit;
  // then checks the pointer, moved over the desktop, and a click on
  // "About..." there, which opens the box.
  void ExpectDesktopIn(const std::string& window, int width, int height, const std::string& name) {
    const PictureFit fit = FitPicture(width, height);
    std::string shot;
    EXPECT_TRUE(WaitUntil(
        [&] {
          shot = Screenshot(window, name);
          return SizeOf(shot) == std::pair{width, height};
        },
        10s))
        << name << ": the window is " << SizeOf(shot).first << "x" << SizeOf(shot).second;
    ASSERT_TRUE(DesktopShown(window, name, fit)) << name;
    if (fit.x > 0) {
      EXPECT_EQ(PixelOf(shot, 0, 0), "srgb(0,0,0)") << name << ": a black border";
    }
    // The pointer on two bare spots of the desktop in turn: drawn at the
    // second, and gone from the first.
    int ax, ay;
    for (const auto& [x, y] : {std::pair{560, 300}, {560, 400}}) {
      CanvasToArea(fit, x, y, ax, ay);
      MoveTo(window, ax, ay);
      // A lambda takes the place by value: C++20 lets it capture the
      // binding, compilers before it do not.
      EXPECT_TRUE(WaitUntil(
          [&, px = x, py = y] {
            shot = Screenshot(window, name + "_pointer");
            return CanvasPixelOf(shot, fit, px, py) == "srgb(0,0,0)" &&
                   CanvasPixelOf(shot, fit, px + 1, py + 2) == "srgb(255,255,255)";
          },
          5s))
          << name << ": the pointer's outline and body at " << x << "," << y;
    }
    EXPECT_EQ(CanvasPixelOf(shot, fit, 561, 302), "srgb(0,170,170)") << name << ": a trail";
    CanvasToArea(fit, 490, 12, ax, ay);
    MoveTo(window, ax, ay);
    HeldClick();
    EXPECT_TRUE(WaitUntil(
        [&] {
          return CanvasPixelOf(Screenshot(window, name + "_about"), fit, 320, 190) ==
                 "srgb(255,255,255)";
        },
        5s))
        << name << ": the About box";
    X({"xdotool", "key", "Escape"});
  }
};

TEST_P(WindowPathTest, TheDesktopFitsTheWindowItReallyHasThroughAltEnterAndBack) {
  const PathCase c = GetParam();
  if (c.manager && !StartWindowManager()) {
    GTEST_SKIP() << "evilwm is not installed or did not start: no check with a window manager";
  }
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartShell(c.scale, log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  const std::string name =
      "window_scale" + std::to_string(c.scale) + (c.manager ? "_managed" : "_unmanaged");
  const int width = ScreenWidth * c.scale, height = ScreenHeight * c.scale;
  ExpectDesktopIn(window, width, height, name);
  // Full screen where a window manager grants it; without one the window
  // keeps its size, and the picture stays where it was.
  X({"xdotool", "key", "alt+Return"});
  if (c.manager) {
    ExpectDesktopIn(window, 1600, 1200, name + "_full");
  } else {
    ExpectDesktopIn(window, width, height, name + "_full");
  }
  X({"xdotool", "key", "alt+Return"});
  ExpectDesktopIn(window, width, height, name + "_back");
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitForExit(shell, 10s), 0) << FileText(log);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndManagers, WindowPathTest,
                         testing::Values(PathCase{1, false}, PathCase{2, false}, PathCase{1, true},
                                         PathCase{2, true}),
                         [](const testing::TestParamInfo<PathCase>& info) {
                           return "Scale" + std::to_string(info.param.scale) +
                                  (info.param.manager ? "Managed" : "Unmanaged");
                         });

}  // namespace
