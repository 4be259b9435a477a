// A bad disk in a real window (Xvfb, xdotool, ImageMagick): a link file that
// cannot be read is said at the start and never written over, and a link
// added on a full disk is said not saved and stays on the desktop. Skipped,
// with a message, where those programs are not installed or no file system
// can be mounted.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "DesktopRules.h"
#include "DialogLayout.h"
#include "Dialogs.h"
#include "OwnedFiles.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const LinkFile = "C:\\TARVO\\DATA\\CONFIG\\DESKLINK.DAT";

class BadDiskWindowTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped()) return;
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  }
  // Waits until the error box of notice is on the screen: its black title bar
  // and its grey face at their places (the desktop there is neither).
  bool NoticeShown(const std::string& window, const FileNotice& notice, const std::string& name) {
    const MessageBoxLayout box = LayoutMessageBox(notice.message, MessageKind::Error);
    const int x = box.window.x + box.window.width / 2;
    return WaitUntil(
        [&] {
          const std::string shot = Screenshot(window, name);
          return CanvasPixelOf(shot, {}, x, box.window.y + 8) == "srgb(0,0,0)" &&
                 CanvasPixelOf(shot, {}, x, box.first.y - 6) == "srgb(170,170,170)";
        },
        20s);
  }
  // The desktop's pixel in the middle of the new link's icon place.
  std::string NewLinkPixel(const std::string& window, const std::string& name) {
    return CanvasPixelOf(Screenshot(window, name), {}, NewLinkPlace.x + 16, NewLinkPlace.y + 16);
  }
  void Leave(pid_t tarvo, const std::string& log) {
    Keys({"Escape"});
    std::this_thread::sleep_for(500ms);
    Keys({"y"});
    EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
  }
};

TEST_F(BadDiskWindowTest, AnUnreadableLinkFileIsSaidAndNeverWrittenOver) {
  // A folder where the link file should be: there, and not readable as one.
  fs::remove(Host("DATA/CONFIG/DESKLINK.DAT"));
  fs::create_directory(Host("DATA/CONFIG/DESKLINK.DAT"));
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({}, "/dev/null", log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(NoticeShown(window, UnreadableFileNotice(LinkFile, EISDIR), "baddisk_unreadable"))
      << FileText(log);
  Keys({"Return"});
  ASSERT_TRUE(DesktopShown(window, "baddisk_unreadable_desktop")) << FileText(log);
  Keys({"l"});
  std::this_thread::sleep_for(500ms);
  Keys({"Return"});
  ASSERT_TRUE(NoticeShown(window, RefusedSaveNotice(LinkFile), "baddisk_refused")) << FileText(log);
  Keys({"Return"});
  ASSERT_TRUE(DesktopShown(window, "baddisk_refused_desktop")) << FileText(log);
  EXPECT_NE(NewLinkPixel(window, "baddisk_kept"), "srgb(0,170,170)") << "the link is shown";
  Leave(tarvo, log);
  EXPECT_TRUE(fs::is_directory(Host("DATA/CONFIG/DESKLINK.DAT")));
  EXPECT_TRUE(fs::is_empty(Host("DATA/CONFIG/DESKLINK.DAT")));
}

TEST_F(BadDiskWindowTest, ALinkAddedOnAFullDiskIsSaidAndKept) {
  const std::string before = FileText(Host("DATA/CONFIG/DESKLINK.DAT"));
  FullDisk disk(Host("DATA/CONFIG"));
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({}, "/dev/null", log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "baddisk_full_desktop")) << FileText(log);
  Keys({"l"});
  std::this_thread::sleep_for(500ms);
  Keys({"Return"});
  ASSERT_TRUE(NoticeShown(window, FailedSaveNotice(LinkFile, ENOSPC), "baddisk_full"))
      << FileText(log);
  Keys({"Return"});
  ASSERT_TRUE(DesktopShown(window, "baddisk_full_kept")) << FileText(log);
  EXPECT_NE(NewLinkPixel(window, "baddisk_full_link"), "srgb(0,170,170)") << "the link is shown";
  Leave(tarvo, log);
  EXPECT_EQ(FileText(Host("DATA/CONFIG/DESKLINK.DAT")), before);
}

}  // namespace
