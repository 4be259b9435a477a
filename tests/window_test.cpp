// The shell in a real window under an X server of the test's own: keys and a
// quick click sent with xdotool, screenshots with ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WindowTest : public XServerTest {};

TEST_F(WindowTest, ShellOpensItsWindowReactsToKeysAndExits) {
  fs::copy_file(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = SpawnProcess({Host("TARVO100.EXE"), "/BOOT"},
                                   {{"DISPLAY", display},
                                    {"TARVO100", root},
                                    {"TARVO_SCALE", "1"},
                                    {"SDL_AUDIODRIVER", "dummy"}},
                                   "/dev/null", log);
  Own(shell);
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
  EXPECT_EQ(WaitForExit(shell, 10s), 1) << FileText(log);
  EXPECT_FALSE(fs::exists(Host("DATA/TEMP/RUNSTAT.TMP")));
}

}  // namespace
