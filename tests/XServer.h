// Real-window tests: an X server of the test's own (Xvfb on a display it picks
// itself), programs started in the background, X clients (xdotool, ImageMagick)
// run against it. A test of this kind is skipped, with a message, only where
// those programs are not installed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Fixture.h"
#include "WindowPicture.h"

// True when a program of that name is on the PATH.
bool OnPath(const std::string& program);

// Starts a program (looked up on the PATH) in a process group of its own, with
// extra environment variables, standard input from a file and its output into
// a log file.
pid_t SpawnProcess(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& env, const std::string& input,
                   const std::string& log);
// The exit code of a child once it ends within the deadline; -1 while it runs.
int WaitForExit(pid_t pid, std::chrono::milliseconds deadline);
// True once done() holds; false when it still does not after the deadline.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline);
// The whole content of a text file ("" when there is none).
std::string FileText(const std::string& path);

// The colour of one pixel of a PNG screenshot, written "srgb(0,170,170)".
std::string PixelOf(const std::string& png, int x, int y);

class XServerTest : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a small window manager (evilwm) on the test's server and waits
  // until it manages windows; false when it is not installed or did not come.
  bool StartWindowManager();
  // Runs an X client found on the PATH against the test's server.
  ChildResult X(std::vector<std::string> argv);
  // The shell's window once it is there (within 20 s), focused; "" otherwise.
  std::string FindWindow();
  // Moves the pointer to (x, y) of the window.
  void MoveTo(const std::string& window, int x, int y);
  // Presses and releases the left button, held as a hand holds it.
  void HeldClick();
  // Types keys (xdotool key names) into the focused window, a short while
  // apart, as a hand types them.
  void Keys(const std::vector<std::string>& keys);
  // A screenshot of the window (or of the whole screen for "root"), kept in
  // <build>/shots/<name>.png; returns its path in the test tree.
  std::string Screenshot(const std::string& window, const std::string& name);
  // The colour of the canvas pixel (x, y) in a screenshot of a picture that
  // stands at fit in the window.
  std::string CanvasPixelOf(const std::string& png, const PictureFit& fit, int x, int y);
  // Waits (20 s at most) until the desktop is up and polling: its menu bar,
  // drawn last before the loop starts, is on the screen (the "Exit" button's
  // white edge) over the Default desktop colour, in a picture that stands at
  // fit in the window. Keeps the last screenshot under name.
  bool DesktopShown(const std::string& window, const std::string& name, const PictureFit& fit = {});
  // Opens the menu of the link whose icon holds (x, y) with a held click there
  // and waits (20 s at most) until the menu's panel is on the screen, so that
  // a key typed next reaches the menu and not the desktop loop before it.
  // Keeps the last screenshot under name.
  bool OpenLinkMenu(const std::string& window, int x, int y, const std::string& name);
  // Waits (20 s at most) until the viewer is on the screen, a black title bar
  // over the white text area, with the pointer moved out of the text; its
  // screenshot, "" when it did not come.
  std::string ViewerShown(const std::string& window, const std::string& name);
  // Starts tarvo with the install tree in a window of the test's server at
  // scale 1, its standard input from a file and its output into a log;
  // extra adds or replaces environment variables. Killed when the test ends.
  pid_t StartTarvo(const std::map<std::string, std::string>& extra, const std::string& input,
                   const std::string& log);
  // Starts the shell itself (TARVO100.EXE /BOOT, without the outer loop) of
  // the install tree in a window of the test's server at that scale, its
  // output into a log. Killed when the test ends.
  pid_t StartShell(int scale, const std::string& log);
  // A process to kill (with its group) when the test ends.
  void Own(pid_t pid) { owned.push_back(pid); }

  // What a shell started by the test finds in its environment.
  std::map<std::string, std::string> ShellEnvironment() const;

  std::string screen = "800x600x24";  // the server's screen, set before SetUp
  std::string display;
  pid_t xvfb = -1;
  std::vector<pid_t> owned;
};
