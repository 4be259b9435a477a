// The text viewer in a real window (an X server of its own, keys through
// xdotool, screenshots with ImageMagick): End on a large file reaches the end
// with no further input, although the window's polls sleep while nothing
// happens. Skipped, with a message, where those programs are not installed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TextViewWindowTest : public XServerTest {
 protected:
  void TearDown() override {
    std::error_code ignored;
    if (!outside.empty()) fs::remove(outside, ignored);
    XServerTest::TearDown();
  }
  fs::path outside;  // the large file, made outside the tree
};

// The shipped "Read me" link shows a large file put in the read-me's place:
// zeros (rows of placeholder boxes), then one line. End waits for the whole
// file and shows the last page: that line, an empty row and the end line.
TEST_F(TextViewWindowTest, EndReachesTheEndOfALargeFileWithNoFurtherInput) {
  const std::string tail = "\nThe last line.\r\n";
  const uintmax_t length = uintmax_t{8} << 30;
  outside = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(tempRoot);
  outside /= "tarvo-" + std::to_string(getpid()) + "-BIG.TXT";
  std::ofstream(outside).close();
  fs::resize_file(outside, length);
  {
    std::fstream out(outside, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(length - tail.size()));
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  }
  fs::remove(Host("README.TXT"));
  fs::create_symlink(outside, Host("README.TXT"));
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  fs::copy_file(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT", Host("DATA/CONFIG/DESKLINK.DAT"),
                fs::copy_options::overwrite_existing);
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t shell = StartTarvo({}, "/dev/null", log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "textview_window_desktop")) << FileText(log);
  ASSERT_TRUE(OpenLinkMenu(window, 36, 120, "textview_window_menu")) << FileText(log);
  Keys({"o"});
  // The second last row: a box's left edge at its first column on the first
  // page (text colour), the empty line of the last page (text box colour).
  const int x = 9, y = 71 + 15 * 25 + 5;
  const bool first = WaitUntil(
      [&] {
        return CanvasPixelOf(Screenshot(window, "textview_window_first"), {}, x, y) ==
               CanvasPixelOf(Screenshot(window, "textview_window_first"), {}, 20, 12);
      },
      20s);
  ASSERT_TRUE(first) << "the first page did not show\n" << FileText(log);
  // Before the file is indexed to its end, and once the window's polls have
  // gone idle.
  MoveTo(window, 620, 460);
  std::this_thread::sleep_for(300ms);
  Keys({"End"});
  const bool end = WaitUntil(
      [&] {
        return CanvasPixelOf(Screenshot(window, "textview_window_end"), {}, x, y) ==
               CanvasPixelOf(Screenshot(window, "textview_window_end"), {}, 600, 200);
      },
      60s);
  EXPECT_TRUE(end) << "End did not reach the end\n" << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "textview_window_closed")) << FileText(log);
  Keys({"Escape"});
  std::this_thread::sleep_for(500ms);
  Keys({"y"});
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

}  // namespace
