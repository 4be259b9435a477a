// The "DOS settings" page in a real window (Xvfb, xdotool, ImageMagick):
// the speed typed and a CD image chosen for a DOS program's link, and the next
// start of the link runs in DOSBox with both.
// Skipped, with a message, where those programs are not installed.
#include <filesystem>
#include <fstream>

#include "Controls.h"
#include "DeskKit.h"
#include "DosSettingsPage.h"
#include "FileWindow.h"
#include "HostCommands.h"
#include "LinkEditor.h"
#include "Settings.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DosSettingsWindowTest : public XServerTest {
 protected:
  // Waits until the title bar of a window drawn at rect is on the screen
  // (Default's black, where the desktop is not black), keeping its
  // screenshot under name; whether it came.
  bool TitleShown(const std::string& window, const RectRecord& rect, const std::string& name) {
    return WaitUntil(
        [&] {
          return CanvasPixelOf(Screenshot(window, name), {}, rect.x + 8, rect.y + 8) ==
                 "srgb(0,0,0)";
        },
        20s);
  }
  // Waits until the title bar is gone again.
  bool TitleGone(const std::string& window, const RectRecord& rect, const std::string& name) {
    return WaitUntil(
        [&] {
          return CanvasPixelOf(Screenshot(window, name), {}, rect.x + 8, rect.y + 8) !=
                 "srgb(0,0,0)";
        },
        20s);
  }
};

TEST_F(DosSettingsWindowTest, TheSpeedAndTheCdImageSetOnThePageReachTheNextStart) {
  for (const char* tool : {"xdotool", "import", "dosbox", "genisoimage"}) {
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (./setup.sh test installs it)";
  }
  // START.BAT writes what DOSBox runs with and a file of its CD.
  fs::create_directories(tempRoot + "/cd");
  std::ofstream(tempRoot + "/cd/DATA.TXT") << "from the CD";
  WriteText("GAMES/KEEN/START.BAT",
            "@ECHO OFF\r\nCONFIG -get \"cpu cycles\" > CYCLES.TXT\r\nCOPY D:\\DATA.TXT CD.TXT > "
            "NUL\r\n");
  ASSERT_EQ(RunChild({*FindProgram("genisoimage"), "-quiet", "-o", Host("GAMES/KEEN/GAME.ISO"),
                      tempRoot + "/cd"},
                     {}, tempRoot)
                .code,
            0);
  LinkRecord link = MakeLink("Keen", 20, 40, "START.BAT", "C:\\TARVO\\GAMES\\KEEN\\", "PROGRAM");
  int16_t count = 1;
  WriteText("DATA/CONFIG/DESKLINK.DAT",
            std::string(reinterpret_cast<const char*>(&count), 2) +
                std::string(reinterpret_cast<const char*>(&link), sizeof link));
  WriteSetting("DATA\\CONFIG\\TARVO.CFG", "ConfirmExit", "0");
  WriteSetting("DATA\\CONFIG\\TARVO.CFG", "TodaysHabits", "1");
  // DOSBox draws nowhere: what is on trial in this window is the page, and
  // a second client of the test's X server can be refused when the machine
  // is busy.
  WriteSetting("DATA\\CONFIG\\TARVO.CFG", "DosEmulator", "env SDL_VIDEODRIVER=dummy dosbox");
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({{"HOME", tempRoot}}, "/dev/null", log);
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "dossettings_window_desktop")) << FileText(log);

  const ScreenPoint keen = LinkMiddle(20, 40);
  ASSERT_TRUE(OpenLinkMenu(window, keen.x, keen.y, "dossettings_window_menu")) << FileText(log);
  Keys({"c"});
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Customize);
  ASSERT_TRUE(TitleShown(window, editor.window, "dossettings_window_editor")) << FileText(log);
  Keys({"o"});
  const DosSettingsLayout page = LayoutDosSettings();
  ASSERT_TRUE(TitleShown(window, page.window, "dossettings_window_page")) << FileText(log);
  MoveTo(window, page.speedBox.x + 30, page.speedBox.y + 9);
  HeldClick();
  Keys({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  X({"xdotool", "type", "--delay", "100", "3000"});
  Keys({"Tab", "b"});
  const FileWindowLayout picker = LayoutFileWindow(FileWindowMode::PickFile);
  ASSERT_TRUE(TitleShown(window, picker.window, "dossettings_window_picker")) << FileText(log);
  // One letter: the name the list types ahead to is not cut by a slow hand.
  X({"xdotool", "type", "g"});
  Keys({"Return"});
  ASSERT_TRUE(TitleGone(window, picker.window, "dossettings_window_filled")) << FileText(log);
  Keys({"o"});
  ASSERT_TRUE(TitleGone(window, page.window, "dossettings_window_saved")) << FileText(log);
  Keys({"s"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Host("GAMES/KEEN/START.CONF")); }, 20s))
      << FileText(log);

  // The next start: DOSBox reads the profile, and the desktop comes back.
  ASSERT_TRUE(OpenLinkMenu(window, keen.x, keen.y, "dossettings_window_menu_again"))
      << FileText(log);
  Keys({"o"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Host("GAMES/KEEN/CD.TXT")); }, 30s))
      << FileText(log);
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "dossettings_window_back")) << FileText(log);
  EXPECT_EQ(ReadText("GAMES/KEEN/CYCLES.TXT"), "fixed 3000");
  EXPECT_EQ(ReadText("GAMES/KEEN/CD.TXT"), "from the CD");
  Keys({"Escape"});
  EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
}

}  // namespace
