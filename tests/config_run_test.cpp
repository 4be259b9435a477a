// The configuration accessory started from the shipped "Configuration" link
// in the built programs: headless with input scripts, and in a real window.
// Each change is seen where it takes effect: the desktop's colours, a document
// opened through a saved association, the exit without its question.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Settings.h"
#include "SettingsTable.h"
#include "ShippedLinks.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The shipped link's icon and the places its changes show at.
// Opens the shipped "Configuration" link.
std::string OpenConfiguration() {
  return ClickLine(ShippedLinkMiddle("Configuration")) + "key o\n";
}
constexpr int BlankX = 520, BlankY = 440;  // a point of bare desktop
constexpr const char* ForestDesktop = "srgb(0,170,0)";

// A program on the PATH, named in small letters as Linux programs are (the
// association editor keeps the name as typed), that notes the file it was
// asked to open.
void WriteViewer(const std::string& dir) {
  const std::string viewer = dir + "/myview";
  std::ofstream(viewer) << "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/OPENED.TXT\"\n";
  chmod(viewer.c_str(), 0755);
}

// Opening a .LOG file from the Run dialog after the association was saved.
std::string AssociateAndRun() {
  std::string script = "key f\nkey f\ntype log\nkey Enter\nkey o\ntype myview\nkey Enter\n";
  script += "key s\nkey Enter\nkey c\nkey c\n";
  script += "key x\nkey n\nkey Backspace\nkey Backspace\nkey Backspace\ntype NOTES.LOG\n";
  return script + "key Enter\nkey Enter\n";
}

std::string WithViewerOnPath(const std::string& dir) {
  const char* path = std::getenv("PATH");
  return dir + ":" + (path ? path : "/usr/bin:/bin");
}

class ConfigRunTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    WriteViewer(root);
  }
  ChildResult Tarvo(const std::string& script) {
    const std::string file = tempRoot + "/script.txt";
    std::ofstream(file) << script;
    return RunChild(
        {BinDir() + "/tarvo"},
        {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", file}, {"PATH", WithViewerOnPath(root)}},
        tempRoot);
  }
  std::string Shot(const std::string& name) const { return tempRoot + "/" + name + ".png"; }
};

TEST_F(ConfigRunTest, TheNextThemeSavedRepaintsTheDesktop) {
  const ChildResult result =
      Tarvo(OpenConfiguration() + "key t\nkey Right\nkey s\nkey c\nshot " + Shot("forest") + "\n");
  EXPECT_EQ(result.code, 3) << result.err;
  EXPECT_EQ(ReadSetting(Setting::ThemeFile), "Forest");
  EXPECT_EQ(PixelOf(Shot("forest"), BlankX, BlankY), ForestDesktop);
}

TEST_F(ConfigRunTest, ASavedAssociationOpensATypedDocumentWithItsProgram) {
  const ChildResult result = Tarvo(OpenConfiguration() + AssociateAndRun());
  EXPECT_EQ(result.code, 3) << result.err;
  EXPECT_EQ(ReadSetting("DATA\\CONFIG\\FILETYPE.CFG", "LOG", ""), "myview");
  EXPECT_NE(ReadText("DATA\\TEMP\\RUN.BAT").find("\r\nmyview NOTES.LOG\r\n"), std::string::npos)
      << ReadText("DATA\\TEMP\\RUN.BAT");
  EXPECT_EQ(ReadText("OPENED.TXT"), "NOTES.LOG\n");
}

TEST_F(ConfigRunTest, ExitConfirmationSwitchedOffLetsEscapeLeaveAtOnce) {
  WriteSetting(Setting::ConfirmExit, "1");
  // With the question on, Escape waits for an answer the script never gives.
  EXPECT_EQ(Tarvo("key Esc\n").code, 3);
  const ChildResult result = Tarvo(OpenConfiguration() + "key o\nkey x\nkey s\nkey c\nkey Esc\n");
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(ReadSetting(Setting::ConfirmExit), "0");
}

class ConfigWindowTest : public XServerTest {
 protected:
  void OpenConfigurationLink(const std::string& window) {
    const ScreenPoint link = ShippedLinkMiddle("Configuration");
    ASSERT_TRUE(OpenLinkMenu(window, link.x, link.y, "config_window_menu"));
    Keys({"o"});
    std::this_thread::sleep_for(300ms);
  }
};

TEST_F(ConfigWindowTest, AllThreeChangesTakeEffectInARealWindow) {
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  WriteViewer(root);
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartTarvo({{"PATH", WithViewerOnPath(root)}}, "/dev/null", log);
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "config_window_desktop")) << FileText(log);

  // An association for LOG, then NOTES.LOG from the Run dialog: the hand-off
  // runs the viewer and the desktop comes back.
  OpenConfigurationLink(window);
  Keys({"f", "f", "l", "o", "g", "Return", "o", "m", "y", "v", "i", "e", "w", "Return", "s",
        "Return", "c", "c"});
  Keys({"x", "n", "BackSpace", "BackSpace", "BackSpace", "N", "O", "T", "E", "S", "period", "L",
        "O", "G", "Return", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Host("OPENED.TXT")); }, 20s))
      << "the viewer did not run\n"
      << FileText(log);
  EXPECT_EQ(FileText(Host("OPENED.TXT")), "NOTES.LOG\n");
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "the desktop did not come back\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "config_window_back")) << FileText(log);

  // The next theme, saved: the desktop is repainted in it.
  OpenConfigurationLink(window);
  Screenshot(window, "config_window_hub");
  Keys({"t", "Right"});
  Screenshot(window, "config_window_next_theme");
  Keys({"s", "c"});
  EXPECT_TRUE(WaitUntil(
      [&] {
        return PixelOf(Screenshot(window, "config_window_forest"), BlankX, BlankY) == ForestDesktop;
      },
      20s))
      << FileText(log);

  // The exit confirmation switched off: Escape ends the shell at once.
  OpenConfigurationLink(window);
  Keys({"o", "x", "s", "c"});
  std::this_thread::sleep_for(500ms);
  Keys({"Escape"});
  EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
  EXPECT_EQ(ReadSetting(Setting::ConfirmExit), "0");
}

}  // namespace
