// The "DOS settings" page in a real window (Xvfb, xdotool, ImageMagick):
// the speed typed and a CD image chosen for a DOS program's link, and the next
// start of the link runs in DOSBox, in a window of its own, with both.
// Skipped, with a message, where those programs are not installed.
#include <filesystem>
#include <fstream>
#include <thread>

#include "Controls.h"
#include "DeskKit.h"
#include "DosSettingsPage.h"
#include "HostCommands.h"
#include "LinkEditor.h"
#include "Settings.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DosSettingsWindowTest : public XServerTest {};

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
  ASSERT_EQ(RunChild({*FindProgram("genisoimage"), "-quiet", "-o", Host("GAMES/KEEN/KEEN.ISO"),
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
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({{"HOME", tempRoot}}, "/dev/null", log);
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "dossettings_window_desktop")) << FileText(log);

  const ScreenPoint keen = LinkMiddle(20, 40);
  ASSERT_TRUE(OpenLinkMenu(window, keen.x, keen.y, "dossettings_window_menu")) << FileText(log);
  Keys({"c"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "dossettings_window_editor");
  Keys({"o"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "dossettings_window_page");
  const DosSettingsLayout page = LayoutDosSettings();
  const ScreenPoint speed = {page.speedBox.x + 30, page.speedBox.y + 9};
  MoveTo(window, speed.x, speed.y);
  HeldClick();
  Keys({"BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  X({"xdotool", "type", "--delay", "100", "3000"});
  Keys({"Return", "b"});
  std::this_thread::sleep_for(800ms);
  X({"xdotool", "type", "--delay", "100", "keen.i"});
  Keys({"Return"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "dossettings_window_filled");
  Keys({"o"});
  std::this_thread::sleep_for(500ms);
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
