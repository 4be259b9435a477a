// The shell's window on Wayland: weston, with its X11 backend, runs as a
// compositor in a window of the test's own X server, so that xdotool's keys
// and clicks on that window reach the shell through the compositor's seat and
// ImageMagick's screenshots of it show what the compositor shows. The shell
// talks only Wayland (SDL_VIDEODRIVER=wayland, no DISPLAY). Skipped, with a
// message, where weston is not installed.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "MenuLayout.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where the canvas stands in a screenshot, at scale 1: found from the
// desktop's colour, which fills the canvas's left and bottom edges.
std::optional<PictureFit> CanvasIn(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  int left = width, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      if (p[0] == 0 && p[1] == 170 && p[2] == 170) {
        left = std::min(left, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (bottom < 479) return std::nullopt;
  return PictureFit{1, left, bottom - 479};
}

class WaylandTest : public XServerTest {
 protected:
  void SetUp() override {
    screen = "1024x768x24";
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!OnPath("weston")) GTEST_SKIP() << "weston is not installed: no Wayland check";
    runtimeDir = tempRoot + "/run";
    fs::create_directories(runtimeDir);
    chmod(runtimeDir.c_str(), 0700);
    socket = "tarvo-wayland-" + std::to_string(getpid());
    // No panel: nothing of the compositor's own to click by mistake.
    const std::string config = tempRoot + "/weston.ini";
    std::ofstream(config) << "[core]\nidle-time=0\n[shell]\npanel-position=none\n";
    Own(SpawnProcess(
        {"weston", "--backend=x11-backend.so", "--socket=" + socket, "--width=800", "--height=600",
         "--config=" + config},
        {{"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtimeDir}, {"WAYLAND_DISPLAY", ""}},
        "/dev/null", tempRoot + "/weston.log"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(runtimeDir + "/" + socket); }, 20s))
        << "weston did not start\n"
        << FileText(tempRoot + "/weston.log");
    const ChildResult found =
        X({"timeout", "20", "xdotool", "search", "--sync", "--class", "Weston Compositor"});
    ASSERT_EQ(found.code, 0) << FileText(tempRoot + "/weston.log");
    output = found.out.substr(0, found.out.find('\n'));
    // The pointer starts inside the compositor's window, which then never
    // sees it enter: it is taken outside, so that each move in is an entry.
    LeavePointer();
  }
  // Moves the pointer to the X screen beside the compositor's window.
  void LeavePointer() {
    X({"xdotool", "mousemove", "1010", "760"});
    std::this_thread::sleep_for(100ms);
  }
  std::map<std::string, std::string> WaylandEnvironment() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {{"DISPLAY", ""},
            {"WAYLAND_DISPLAY", socket},
            {"XDG_RUNTIME_DIR", runtimeDir},
            {"SDL_VIDEODRIVER", "wayland"},
            {"TARVO100", root},
            {"TARVO_SCALE", "1"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
  }
  pid_t StartShell(const std::string& log) {
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    fs::copy_file(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT", Host("DATA/CONFIG/DESKLINK.DAT"),
                  fs::copy_options::overwrite_existing);
    const pid_t pid =
        SpawnProcess({Host("TARVO100.EXE"), "/BOOT"}, WaylandEnvironment(), "/dev/null", log);
    Own(pid);
    return pid;
  }
  // Waits until the desktop stands in the compositor's output (20 s at most)
  // and returns where; with a fit given, only there.
  std::optional<PictureFit> DesktopAt(const std::string& name,
                                      std::optional<PictureFit> at = std::nullopt,
                                      std::chrono::milliseconds deadline = 20s) {
    std::optional<PictureFit> fit;
    WaitUntil(
        [&] {
          const std::string shot = Screenshot(output, name);
          fit = at ? at : CanvasIn(shot);
          return fit &&
                 CanvasPixelOf(shot, *fit, 545, 2).find("255,255,255") != std::string::npos &&
                 CanvasPixelOf(shot, *fit, 520, 440).find("0,170,170") != std::string::npos;
        },
        deadline);
    return fit && DesktopShownAt(name, *fit) ? fit : std::nullopt;
  }
  bool DesktopShownAt(const std::string& name, const PictureFit& fit) {
    const std::string shot = tempRoot + "/" + name + ".png";
    return CanvasPixelOf(shot, fit, 545, 2).find("255,255,255") != std::string::npos &&
           CanvasPixelOf(shot, fit, 520, 440).find("0,170,170") != std::string::npos;
  }
  // Waits until the canvas pixel (x, y) has the colour (an "r,g,b" part).
  bool PixelBecomes(const PictureFit& fit, int x, int y, const std::string& colour,
                    const std::string& name, std::chrono::milliseconds deadline = 20s) {
    return WaitUntil(
        [&] {
          return CanvasPixelOf(Screenshot(output, name), fit, x, y).find(colour) !=
                 std::string::npos;
        },
        deadline);
  }
  // A held click at canvas (x, y), given again (three times at most) while
  // done() does not hold after it: on a busy machine the compositor may not
  // yet have taken the pointer's arrival when the button goes down.
  bool ClickUntil(const PictureFit& fit, int x, int y, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) LeavePointer();
      MoveToCanvas(fit, x, y);
      HeldClick();
      if (done()) return true;
    }
    return false;
  }
  // Moves the pointer there, in two steps a moment apart, so that the
  // compositor has seen it arrive before a click.
  void MoveToCanvas(const PictureFit& fit, int x, int y) {
    int ax, ay;
    CanvasToArea(fit, x, y, ax, ay);
    MoveTo(output, ax + 1, ay + 1);
    std::this_thread::sleep_for(100ms);
    MoveTo(output, ax, ay);
    std::this_thread::sleep_for(100ms);
  }
  ChildResult Wayland(const std::vector<std::string>& argv) {
    std::vector<std::string> command = {"/usr/bin/env", "timeout", "10"};
    command.insert(command.end(), argv.begin(), argv.end());
    return RunChild(command, {{"WAYLAND_DISPLAY", socket}, {"XDG_RUNTIME_DIR", runtimeDir}},
                    tempRoot);
  }

  std::string runtimeDir, socket;
  std::string output;  // the compositor's window on the X server
};

// The first picture, a click, keys, Alt+Enter to full screen and back, and
// the exit, all through the compositor.
TEST_F(WaylandTest, TheWindowShowsReactsAndGoesFullScreenAndBack) {
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartShell(log);
  const std::optional<PictureFit> fit = DesktopAt("wayland_desktop");
  ASSERT_TRUE(fit) << "no desktop on Wayland\n" << FileText(log);

  // A held click on "About..." opens the box; Escape closes it.
  EXPECT_TRUE(ClickUntil(*fit, 490, 12, [&] {
    return PixelBecomes(*fit, 320, 190, "255,255,255", "wayland_about", 5s);
  })) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopAt("wayland_about_closed", *fit)) << FileText(log);

  // Full screen fills the compositor's 800x600 output, the picture centred.
  Keys({"alt+Return"});
  const PictureFit full = FitPicture(800, 600);
  EXPECT_TRUE(DesktopAt("wayland_full_screen", full)) << FileText(log);
  Keys({"alt+Return"});
  const std::optional<PictureFit> back = DesktopAt("wayland_windowed_again");
  ASSERT_TRUE(back) << FileText(log);

  // Escape asks whether to leave; "y" answers it.
  MoveToCanvas(*back, 320, 300);
  Keys({"Escape"});
  std::this_thread::sleep_for(500ms);
  Keys({"y"});
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// The calculator types what the Wayland clipboard holds (Ctrl+V) and puts its
// number there (Ctrl+C).
TEST_F(WaylandTest, TheClipboardGoesBothWays) {
  if (!OnPath("wl-copy") || !OnPath("wl-paste")) {
    GTEST_SKIP() << "wl-clipboard is not installed: no Wayland clipboard check";
  }
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartShell(log);
  const std::optional<PictureFit> fit = DesktopAt("wayland_clip_desktop");
  ASSERT_TRUE(fit) << "no desktop on Wayland\n" << FileText(log);
  // wl-copy takes the keyboard focus for a moment to set the selection; the
  // click that follows gives it back to the shell.
  ASSERT_EQ(Wayland({"wl-copy", "21"}).code, 0);
  // The shipped "Calculator" link's menu, then "o" opens it.
  const MenuPlace place = PlaceMenu(36, 312);
  ASSERT_TRUE(ClickUntil(*fit, 36, 312, [&] {
    return PixelBecomes(*fit, place.left + 90, place.top + 34, "170,170,170", "wayland_menu", 5s);
  })) << FileText(log);
  Keys({"o"});
  std::this_thread::sleep_for(1s);
  // The pasted number with a digit typed after it is the number copied.
  Keys({"ctrl+v", "1", "ctrl+c"});
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Wayland({"wl-paste", "--no-newline"}).out == "211";
      },
      10s))
      << Wayland({"wl-paste"}).out << FileText(log);
  Screenshot(output, "wayland_calculator");
  // wl-paste, too, took the focus: a click on the desktop beside the
  // calculator gives it back, and Escape closes the calculator.
  ASSERT_TRUE(ClickUntil(*fit, 600, 440, [&] {
    std::this_thread::sleep_for(300ms);
    Keys({"Escape"});
    return DesktopAt("wayland_clip_back", *fit, 5s).has_value();
  })) << FileText(log);
  Keys({"Escape"});
  std::this_thread::sleep_for(500ms);
  Keys({"y"});
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

}  // namespace
