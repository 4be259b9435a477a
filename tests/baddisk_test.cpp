// A bad disk loses nothing: a link or settings file that exists but cannot be
// read is never written over (the shell says so, and refuses to save over it),
// and a save that fails (here: a full disk) is said with the file and the
// reason while the change stays in the shell, so that a later save writes it.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Canvas.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "DialogLayout.h"
#include "Dialogs.h"
#include "Dos.h"
#include "OwnedFiles.h"
#include "Screens.h"

namespace fs = std::filesystem;

namespace {

const char* const LinkFile = "C:\\TARVO\\DATA\\CONFIG\\DESKLINK.DAT";
const char* const Settings = "C:\\TARVO\\DATA\\CONFIG\\TARVO.CFG";

class BadDiskTest : public DeskTest {
 protected:
  LinkTable SevenLinks() const {
    LinkTable links;
    links.reserve(7);
    for (int i = 0; i < 7; ++i) {
      links.push_back(MakeLink("Link " + std::to_string(i), static_cast<int16_t>(20 + 60 * i), 60,
                               "PROG" + std::to_string(i) + ".EXE"));
    }
    return links;
  }
  // Whether the picture shows the error message box of notice, face and text.
  static bool ShowsNotice(const std::vector<uint8_t>& picture, const FileNotice& notice) {
    return ShowsMessageBox(picture, notice, MessageKind::Error);
  }
  // Pixels of the link place that are not the desktop's colour.
  static int DrawnAt(const std::vector<uint8_t>& picture, int x, int y) {
    int n = 0;
    for (int dy = 0; dy < 32; ++dy) {
      for (int dx = 0; dx < 32; ++dx)
        n += picture[(y + dy) * ScreenWidth + x + dx] != ThemeColors.ClrDesktop;
    }
    return n;
  }
  std::string ConfigDir() const { return Host("DATA/CONFIG"); }
};

TEST_F(BadDiskTest, AnUnreadableLinkFileIsSaidAndNeverWrittenOver) {
  WriteLinkFile(SevenLinks());
  const std::string before = LinkFileBytes();
  chmod(Host("DATA/CONFIG/DESKLINK.DAT").c_str(), 0);
  size_t notice = 0, refused = 0, after = 0;
  {
    AsUnprivileged anyone(tempRoot);
    if (ReadFile(LinkFile)) GTEST_SKIP() << "this user reads a file without read permission";
    notice = Snap("unreadable_link_file");
    Script("key Enter\nkey l\nkey Enter");
    refused = Snap("link_not_saved");
    Script("key Enter");
    after = Mark();
    EXPECT_EQ(Run([] { RunDesktop(); }), 3);
  }
  EXPECT_TRUE(ShowsNotice(Snapped(notice), UnreadableFileNotice(LinkFile, EACCES)));
  EXPECT_TRUE(ShowsNotice(Snapped(refused), RefusedSaveNotice(LinkFile)));
  // The link added is on the desktop, and the file is as it was.
  EXPECT_GT(DrawnAt(Snapped(after), NewLinkPlace.x, NewLinkPlace.y), 0);
  chmod(Host("DATA/CONFIG/DESKLINK.DAT").c_str(), 0644);
  EXPECT_EQ(LinkFileBytes(), before);
}

TEST_F(BadDiskTest, ALinkAddedOnAFullDiskIsSaidKeptAndSavedLater) {
  WriteLinkFile({MakeLink("Old", 300, 300, "OLD.EXE")});
  const std::string before = LinkFileBytes();
  FullDisk disk(ConfigDir());
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
  Script("key l\nkey Enter");
  const size_t failed = Snap("link_not_saved_full_disk");
  Script("key Enter");
  const size_t kept = Mark();
  AtThisPoint([&] { disk.Free(); });
  // Another change saves the table the shell holds, the kept link with it.
  Script("key l\nkey Enter");
  EXPECT_EQ(Run([] { RunDesktop(); }), 3);
  EXPECT_TRUE(ShowsNotice(Snapped(failed), FailedSaveNotice(LinkFile, ENOSPC)));
  EXPECT_GT(DrawnAt(Snapped(kept), NewLinkPlace.x, NewLinkPlace.y), 0);
  EXPECT_NE(LinkFileBytes(), before);
  EXPECT_EQ(ReadLinkFile().size(), 3u);
}

TEST_F(BadDiskTest, SettingsAreNotWrittenOverOrLostWithoutAWord) {
  const std::string before = ReadText("DATA\\CONFIG\\TARVO.CFG");
  {
    // A settings file in the way that cannot be read: a folder of its name.
    fs::rename(Host("DATA/CONFIG/TARVO.CFG"), Host("DATA/CONFIG/TARVO.OLD"));
    fs::create_directory(Host("DATA/CONFIG/TARVO.CFG"));
    ReadSetting(Settings, "ConfirmExit", "1");
    const size_t notice = Snap("unreadable_settings");
    Script("key Enter");
    const size_t refused = Snap("settings_not_saved");
    Script("key Enter");
    bool written = true;
    EXPECT_EQ(Run([&] {
                ShowFileNotices();
                written = WriteSetting(Settings, "ConfirmExit", "0");
              }),
              -1);
    EXPECT_FALSE(written);
    EXPECT_TRUE(ShowsNotice(Snapped(notice), UnreadableFileNotice(Settings, EISDIR)));
    EXPECT_TRUE(ShowsNotice(Snapped(refused), RefusedSaveNotice(Settings)));
    EXPECT_TRUE(fs::is_directory(Host("DATA/CONFIG/TARVO.CFG")));
    fs::remove(Host("DATA/CONFIG/TARVO.CFG"));
    fs::rename(Host("DATA/CONFIG/TARVO.OLD"), Host("DATA/CONFIG/TARVO.CFG"));
  }
  FullDisk disk(ConfigDir());
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
  const size_t failed = Snap("settings_not_saved_full_disk");
  Script("key Enter");
  bool written = true;
  EXPECT_EQ(Run([&] { written = WriteSetting(Settings, "ConfirmExit", "0"); }), -1);
  EXPECT_FALSE(written);
  EXPECT_TRUE(ShowsNotice(Snapped(failed), FailedSaveNotice(Settings, ENOSPC)));
  EXPECT_EQ(ReadText("DATA\\CONFIG\\TARVO.CFG"), before);
  disk.Free();
  EXPECT_TRUE(WriteSetting(Settings, "ConfirmExit", "0"));
  EXPECT_EQ(ReadSetting(Settings, "ConfirmExit", "1"), "0");
}

TEST_F(BadDiskTest, EachNoticeNamesTheFileAndTheReason) {
  const std::string file = "C:\\TARVO\\DATA\\CONFIG\\DESKLINK.DAT";
  for (const FileNotice& notice :
       {UnreadableFileNotice(file, EACCES), FailedSaveNotice(file, ENOSPC),
        FailedSaveNotice(file, EROFS), RefusedSaveNotice(file)}) {
    EXPECT_EQ(notice.message.rfind(file + "\r", 0), 0u) << notice.message;
  }
  EXPECT_NE(UnreadableFileNotice(file, EACCES).message.find(std::strerror(EACCES)),
            std::string::npos);
  EXPECT_NE(FailedSaveNotice(file, ENOSPC).message.find(std::strerror(ENOSPC)), std::string::npos);
  EXPECT_NE(FailedSaveNotice(file, EROFS).message.find(std::strerror(EROFS)), std::string::npos);
}

}  // namespace
