/*
 * Runs a private X server for each test, starts the shell or other programs on it, and drives them
 * through X clients run as separate processes. SetUp stores the server's number in display, which
 * the clients and the started shells receive as DISPLAY, so it has to run before the other
 * members. Input goes in through xdotool; what the program shows comes back as a PNG whose single
 * pixels are compared as colour text, polled until they match or time runs out. Started processes
 * are collected in owned, and TearDown ends them before the server.
 */
#include "XServer.h"

#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "MenuLayout.h"
#include "Process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The name is pasted into a shell command, so it must be a plain program name without spaces or
// shell characters. The shell's built-in lookup answers through its exit code.
bool OnPath(const std::string& program) {
  return RunChild({"/bin/sh", "-c", "command -v " + program}, {}, "/").code == 0;
}

// Both output streams share one log, so a failure message can print everything the program said.
// The group of its own lets TearDown kill the program together with what it started.
pid_t SpawnProcess(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& env, const std::string& input,
                   const std::string& log) {
  ProcessOptions options;
  options.env = env;
  options.input = input;
  options.output = log;
  options.errors = log;
  options.searchPath = true;
  options.ownGroup = true;
  return StartProcess(argv, options);
}

int WaitForExit(pid_t pid, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // The child is asked before the clock is, so a deadline of 0 ms still makes one check.
    // TearDown relies on this to tell ended processes from running ones.
    if (const std::optional<int> code = ProcessEnded(pid)) return *code;
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(20ms);
  }
}

// The condition is tested at least once, and the deadline is looked at only between tests. A slow
// condition, such as one taking a screenshot, can therefore run past the deadline and still count.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A skip or a failed assertion here leaves this function only. A derived SetUp has to check for
// both before it uses the display.
void XServerTest::SetUp() {
  ShellTest::SetUp();
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("import")) {
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is not installed: no real-window check";
  }
  // Xvfb picks a free display itself and writes its number into the pipe.
  // It does not reset when its last client leaves: a shell that hands off
  // and restarts would otherwise connect while the server resets, and fail
  // to find it (a desktop's server always has other clients).
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  ProcessOptions options;
  options.output = tempRoot + "/xvfb.log";
  options.errors = options.output;
  options.searchPath = true;
  options.ownGroup = true;
  xvfb = StartProcess({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                       "-nolisten", "tcp", "-noreset"},
                      options);
  // The parent must give up its copy of the write end. Otherwise the read below would wait
  // forever, rather than see the end of the pipe, if the server died without writing a number.
  close(pipeFds[1]);
  // Collects the digits up to the newline: "99" and a newline give display ":99". If the pipe ends
  // first, the text stays empty and the assertion shows the server's log.
  std::string number;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << FileText(tempRoot + "/xvfb.log");
  display = ":" + number;
}

void XServerTest::TearDown() {
  for (pid_t pid : owned) {
    if (WaitForExit(pid, 0ms) < 0) {
      SignalProcess(pid, SIGKILL, true);
      WaitProcess(pid);
    }
  }
  // The pid is still -1 when the test was skipped before the server started.
  if (xvfb > 0) {
    SignalProcess(xvfb, SIGTERM);
    WaitProcess(xvfb);
  }
  ShellTest::TearDown();
}

bool XServerTest::StartWindowManager() {
  if (!OnPath("evilwm")) return false;
  // Xvfb has no font of evilwm's default name; "fixed" is built in.
  Own(SpawnProcess({"evilwm", "-fn", "fixed"}, {{"DISPLAY", display}}, "/dev/null",
                   tempRoot + "/wm.log"));
  // The manager names the current desktop once it runs.
  return WaitUntil([&] { return X({"xdotool", "get_desktop"}).code == 0; }, 10s);
}

// RunChild wants a host path as its program, so env goes in front and looks the client up on the
// PATH.
ChildResult XServerTest::X(std::vector<std::string> argv) {
  argv.insert(argv.begin(), "/usr/bin/env");
  return RunChild(argv, {{"DISPLAY", display}}, tempRoot);
}

std::string XServerTest::ViewerShown(const std::string& window, const std::string& name) {
  MoveTo(window, 620, 460);
  std::string shot;
  const bool shown = WaitUntil(
      [&] {
        shot = Screenshot(window, name);
        return CanvasPixelOf(shot, {}, 600, 200).find("255,255,255") != std::string::npos &&
               CanvasPixelOf(shot, {}, 20, 12).find("0,0,0") != std::string::npos;
      },
      20s);
  return shown ? shot : "";
}

std::map<std::string, std::string> XServerTest::ShellEnvironment() const {
  // Options from the caller's environment are kept. The leak setting is appended after them
  // because the last value given for an option wins.
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {{"DISPLAY", display},
          {"TARVO100", root},
          {"TARVO_SCALE", "1"},
          {"SDL_AUDIODRIVER", "dummy"},
          // In a sanitizer build the display libraries' own leaks at exit
          // would turn the shell's exit code into a failure.
          {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
}

pid_t XServerTest::StartTarvo(const std::map<std::string, std::string>& extra,
                              const std::string& input, const std::string& log) {
  std::map<std::string, std::string> env = ShellEnvironment();
  for (const auto& [name, value] : extra) env[name] = value;
  const pid_t pid = SpawnProcess({BinDir() + "/tarvo"}, env, input, log);
  Own(pid);
  return pid;
}

pid_t XServerTest::StartShell(int scale, const std::string& log) {
  // A link left by an earlier start in the same test is no error: the failure lands in this unused
  // code and the existing link is used.
  std::error_code exists;
  std::filesystem::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"), exists);
  std::map<std::string, std::string> env = ShellEnvironment();
  env["TARVO_SCALE"] = std::to_string(scale);
  const pid_t pid = SpawnProcess({Host("TARVO100.EXE"), "/BOOT"}, env, "/dev/null", log);
  Own(pid);
  return pid;
}

std::string XServerTest::FindWindow() {
  // The sync option waits for a matching window, and timeout bounds that wait, ending with a
  // nonzero code after 20 s. Several matches are printed one per line; the first is taken.
  const ChildResult found = X({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                               "--name", "The Tarvo Graphical Shell"});
  if (found.code != 0) return "";
  std::string window = found.out.substr(0, found.out.find('\n'));
  X({"xdotool", "windowfocus", "--sync", window});
  return window;
}

void XServerTest::MoveTo(const std::string& window, int x, int y) {
  X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
}

void XServerTest::HeldClick() {
  X({"xdotool", "mousedown", "1"});
  // The pause keeps the button down long enough for a program that polls the mouse to notice it.
  std::this_thread::sleep_for(150ms);
  X({"xdotool", "mouseup", "1"});
}

void XServerTest::Keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    X({"xdotool", "key", key});
    std::this_thread::sleep_for(150ms);
  }
}

std::string XServerTest::Screenshot(const std::string& window, const std::string& name) {
  std::string shot = tempRoot + "/" + name + ".png";
  X({"import", "-window", window, shot});
  const fs::path shots = fs::path(BinDir()).parent_path() / "shots";
  fs::create_directories(shots);
  // The kept copy is a convenience, so a failed copy does not fail the test. Polling callers reuse
  // one name, and each new picture replaces the last.
  std::error_code ignored;
  fs::copy_file(shot, shots / (name + ".png"), fs::copy_options::overwrite_existing, ignored);
  return shot;
}

std::string XServerTest::CanvasPixelOf(const std::string& png, const PictureFit& fit, int x,
                                       int y) {
  int ax, ay;
  CanvasToArea(fit, x, y, ax, ay);
  return PixelOf(png, ax, ay);
}

bool XServerTest::DesktopShown(const std::string& window, const std::string& name,
                               const PictureFit& fit) {
  return WaitUntil(
      [&] {
        const std::string shot = Screenshot(window, name);
        return CanvasPixelOf(shot, fit, 545, 2).find("255,255,255") != std::string::npos &&
               CanvasPixelOf(shot, fit, 520, 440).find("0,170,170") != std::string::npos;
      },
      20s);
}

bool XServerTest::OpenLinkMenu(const std::string& window, int x, int y, const std::string& name) {
  MoveTo(window, x, y);
  HeldClick();
  // The panel's face, right of the item texts, in the window colour.
  const MenuPlace place = PlaceMenu(x, y);
  return WaitUntil(
      [&] {
        return CanvasPixelOf(Screenshot(window, name), {}, place.left + 90, place.top + 34)
                   .find("170,170,170") != std::string::npos;
      },
      20s);
}

// The words returned for a bad file or position contain no colour, so a caller that polls simply
// tries again.
std::string PixelOf(const std::string& png, int x, int y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png.c_str())) return "unreadable";
  // The format must be set before the buffer is sized, since it fixes three bytes per pixel
  // whatever the file holds.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return "unreadable";
  if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height)) {
    return "outside";
  }
  // Rows are packed without padding: in a picture 800 wide, pixel (20, 12) starts at byte (12 *
  // 800 + 20) * 3 = 28860.
  const unsigned char* p = &rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  return "srgb(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
         ")";
}
