// tarvo with the shell in a real window: an X server of its own (Xvfb), the
// mouse and keys through xdotool, screenshots with ImageMagick. The shipped
// "Command prompt" link hands over to the user's shell, which reads its
// commands from tarvo's standard input here, and the desktop comes back.
// Skipped, with a message, where those programs are not installed.
#include <filesystem>
#include <fstream>
#include <thread>

#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TarvoWindowTest : public XServerTest {};

TEST_F(TarvoWindowTest, TheCommandPromptLinkHandsOverAndTheDesktopComesBack) {
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string input = tempRoot + "/commands.txt";
  std::ofstream(input) << "echo typed at the prompt > PROMPT.TXT\n";
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({{"SHELL", "/bin/sh"}}, input, log);

  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_desktop")) << FileText(log);
  // A press held as a hand holds it, on the "Command prompt" icon; then
  // "Open/run" from its menu.
  MoveTo(window, 36, 184);
  HeldClick();
  std::this_thread::sleep_for(300ms);
  X({"xdotool", "key", "o"});

  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Host("PROMPT.TXT")); }, 20s))
      << "the prompt did not run\n"
      << FileText(log);
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "the desktop did not come back\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_back")) << FileText(log);

  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitForExit(tarvo, 15s), 1) << FileText(log);
}

}  // namespace
