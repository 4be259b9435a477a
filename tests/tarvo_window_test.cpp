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
  ASSERT_TRUE(OpenLinkMenu(window, 36, 184, "tarvo_window_menu")) << FileText(log);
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

// The shipped "Read me" link in a real window: the viewer shows the read-me,
// the wheel scrolls it down and back, Escape gives the desktop back.
TEST_F(TarvoWindowTest, TheReadMeOpensInTheViewerAndTheWheelScrollsIt) {
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  fs::copy_file(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT", Host("DATA/CONFIG/DESKLINK.DAT"),
                fs::copy_options::overwrite_existing);
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({}, "/dev/null", log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_viewer_desktop")) << FileText(log);
  ASSERT_TRUE(OpenLinkMenu(window, 36, 120, "tarvo_window_viewer_menu")) << FileText(log);
  X({"xdotool", "key", "o"});
  MoveTo(window, 620, 460);  // the pointer stays there, apart from the text

  // The viewer: a black title bar over the white text area.
  std::string first;
  ASSERT_TRUE(WaitUntil(
      [&] {
        first = Screenshot(window, "tarvo_window_viewer");
        return CanvasPixelOf(first, {}, 600, 200).find("255,255,255") != std::string::npos &&
               CanvasPixelOf(first, {}, 20, 12).find("0,0,0") != std::string::npos;
      },
      20s))
      << FileText(log);
  const std::string shown = FileText(first);
  X({"xdotool", "click", "5"});
  EXPECT_TRUE(WaitUntil(
      [&] { return FileText(Screenshot(window, "tarvo_window_viewer_wheel")) != shown; }, 20s))
      << "the wheel did not scroll";
  X({"xdotool", "click", "4"});
  EXPECT_TRUE(WaitUntil(
      [&] { return FileText(Screenshot(window, "tarvo_window_viewer_back")) == shown; }, 20s))
      << "the wheel did not scroll back";

  X({"xdotool", "key", "Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_viewer_closed")) << FileText(log);
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitForExit(tarvo, 15s), 1) << FileText(log);
}

}  // namespace
