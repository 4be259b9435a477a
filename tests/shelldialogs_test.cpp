// The About box, the Run dialog and the exit question.
#include "ShellDialogs.h"

#include <gtest/gtest.h>

#include "Backend.h"
#include "Controls.h"
#include "DeskKit.h"
#include "Desktop.h"
#include "Devices.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "Screen.h"
#include "Screens.h"
#include "SettingsTable.h"

namespace {

class ShellDialogsTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "EDITOR")});
    before = Pixels();
  }
  std::vector<uint8_t> before;
};

// ---- About -----------------------------------------------------------------

TEST_F(ShellDialogsTest, AboutClosesOnEnterEscapeCOrTheButtonOnly) {
  const ScreenPoint close = Middle(LayoutAbout().close);
  struct Case {
    std::string script;
    bool closes;
  };
  const Case cases[] = {
      {"key Enter", true},
      {"key Esc", true},
      {"key c", true},
      {"key C", true},
      {ClickLine(close), true},
      {"key x", false},
      {"key Space", false},
      {"key o", false},
      {RightClickLine(close), false},
      // Pressed on the button, released off it.
      {MoveLine(close) + "down left\nmove " + std::to_string(close.x) + " 450\nup left", false},
  };
  for (const Case& c : cases) {
    Script(c.script);
    EXPECT_EQ(Run(ShowAbout), c.closes ? -1 : 3) << c.script;
    ClearKeys();
    DriverButtons(0);
  }
}

TEST_F(ShellDialogsTest, AboutBoxLayoutKeepsTheNoticeInsideThePanel) {
  const size_t shown = Snap("about");
  Script("key Esc");
  ASSERT_EQ(Run(ShowAbout), -1);
  const std::vector<uint8_t> s = Snapped(shown);
  ASSERT_FALSE(s.empty());
  // The white panel inside the etched frame, its right column left blank.
  EXPECT_EQ(Pixel(s, 160, 104), 8);
  EXPECT_EQ(Pixel(s, 481, 340), 15);
  for (int y = 106; y <= 338; ++y) {
    ASSERT_EQ(Pixel(s, 479, y), 15) << "row " << y;
    ASSERT_EQ(Pixel(s, 162, y), 15) << "row " << y;
  }
  // Every notice line is drawn, in black, between x = 168 and the panel's edge.
  for (int y : {153, 167, 195, 223, 237, 251, 279, 293, 307, 321}) {
    EXPECT_GT(CountColour(s, 168, y, 478, y + 11, 0), 20) << "line at " << y;
    EXPECT_EQ(CountColour(s, 163, y, 167, y + 11, 0), 0) << "line at " << y;
  }
  // Nothing between the blocks.
  for (int y : {186, 214, 270}) EXPECT_EQ(CountColour(s, 163, y, 478, y + 1, 0), 0) << y;
  // The logo at (168, 111) and the Close button.
  EXPECT_LT(CountColour(s, 168, 111, 199, 142, 15), 32 * 32);
  EXPECT_EQ(Pixel(s, 274, 348), 15);
  EXPECT_EQ(Pixel(s, 366, 370), 0);
}

// ---- Run -------------------------------------------------------------------

TEST_F(ShellDialogsTest, RunUnchangedEmptiedOrCancelledDoesNothing) {
  const char* const scripts[] = {
      "key Enter",
      "key o",
      "key n\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\nkey Enter",
      "key n\ntype EDIT\nkey Esc\nkey Enter",  // the edit is undone: "C:\" again
      "key Esc",
      "key n\ntype EDIT\nkey Enter\nkey c",
  };
  for (const char* script : scripts) {
    Script(script);
    ASSERT_EQ(Run(RunCommand), -1) << script;
    EXPECT_FALSE(Exists("DATA\\TEMP\\RUN.BAT")) << script;
    EXPECT_FALSE(Exists("DATA\\TEMP\\DESKTOP.INT")) << script;
    EXPECT_EQ(Pixels(), before) << script;
  }
}

TEST_F(ShellDialogsTest, RunHandsATypedCommandOffWithAPause) {
  Script("key n\nkey Backspace\nkey Backspace\nkey Backspace\ntype EDIT README.TXT\nkey Enter");
  Snap("run-dialog");
  Script("key Enter");
  ASSERT_EQ(Run(RunCommand), 2);
  EXPECT_EQ(ReadText("DATA\\TEMP\\RUN.BAT"),
            "@ECHO OFF\r\nEDIT README.TXT\r\nPAUSE\r\nC:\r\nCD C:\\TARVO\r\n");
  // The desktop was saved after the dialog had closed.
  ResetCanvas();
  RestoreScreen("DESKTOP");
  EXPECT_EQ(Pixels(), before);
}

// With today's habits Execute takes the command as it is typed, in place of
// the "C:\" it offers, and Enter starts it.
TEST_F(ShellDialogsTest, RunTakesATypedCommandAtOnceWithTodaysHabits) {
  WriteSetting(Setting::TodaysHabits, "1");
  Script("type xcalc\nkey Enter");
  ASSERT_EQ(Run(RunCommand), 2);
  EXPECT_EQ(ReadText("DATA\\TEMP\\RUN.BAT"),
            "@ECHO OFF\r\nxcalc\r\nPAUSE\r\nC:\r\nCD C:\\TARVO\r\n");
  // Escape, or Enter on what it offers, starts nothing.
  for (const char* script : {"type xcalc\nkey Esc", "key Enter"}) {
    std::filesystem::remove(Host("DATA\\TEMP\\RUN.BAT"));
    Script(script);
    ASSERT_EQ(Run(RunCommand), -1) << script;
    EXPECT_FALSE(Exists("DATA\\TEMP\\RUN.BAT")) << script;
  }
}

TEST_F(ShellDialogsTest, RunOpensADocumentOfTheShellItself) {
  // TXT is associated with the shell: the built-in viewer takes the document
  // and the desktop shows again as it was, without a hand-off.
  WriteText("DATA\\CONFIG\\FILETYPE.CFG", "$TXT,\"TARVO100\"\r\n");
  Script(
      "key n\nkey Backspace\nkey Backspace\nkey Backspace\ntype README.TXT\nkey Enter\n"
      "key Enter");
  ASSERT_EQ(Run(RunCommand), -1);
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUN.BAT"));
  EXPECT_EQ(Pixels(), before);
}

// ---- Exit ------------------------------------------------------------------

TEST_F(ShellDialogsTest, ExitAsksOnlyWhenConfirmExitIsExactlyOne) {
  // The question's box has two lines.
  const MessageBoxLayout question = LayoutMessageBox("?\r?", MessageKind::Question);
  struct Case {
    const char* setting;
    std::string script;
    int code;  // 0 the shell ended, -1 AskExit returned
  };
  const Case cases[] = {
      {"1", "key y", 0},  {"1", "key Enter", 0}, {"1", ClickLine(question.first), 0},
      {"1", "key n", -1}, {"1", "key Esc", -1},  {"1", ClickLine(question.second), -1},
      {"0", "", 0},       {"1.0", "", 0},        {"yes", "", 0},
      {" 1", "", 0},
  };
  for (const Case& c : cases) {
    // A fresh screen and script for each case: the shell may have ended.
    if (GraphicsOpen()) SetTextMode();
    InstallBackend(std::make_unique<SnappingBackend>());
    OpenShell();
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "EDITOR")});
    SetSetting("TARVO.CFG", "ConfirmExit", c.setting);
    WriteText("DATA\\TEMP\\SCRATCH.TMP", "x");
    if (!c.script.empty()) Script(c.script);
    const int64_t start = Headless().Now();
    EXPECT_EQ(Run(AskExit), c.code) << c.setting << ": " << c.script;
    EXPECT_EQ(Headless().NextEvent(), Headless().EventCount()) << c.setting << ": " << c.script;
    if (c.code == 0) {
      EXPECT_FALSE(GraphicsOpen());
      EXPECT_FALSE(Exists("DATA\\TEMP\\SCRATCH.TMP")) << "the scratch files are deleted";
      EXPECT_LT(TheMouseDriver().visibility, 0) << "the pointer is hidden";
      if (c.script.empty()) {
        EXPECT_GE(Headless().Now() - start, 800) << "the 0.8 s pause";
      }
    } else {
      EXPECT_EQ(Pixels(), before) << c.script;
      EXPECT_TRUE(Exists("DATA\\TEMP\\SCRATCH.TMP"));
    }
  }
}

// The window's close button asks the exit question as "Exit" does; No goes
// back to the desktop, Yes ends the shell with code 0, and without the
// question the close ends it at once.
TEST_F(ShellDialogsTest, ClosingTheWindowAsksTheExitQuestion) {
  SetWindowCloseAction(AskExitOnClose);
  auto closeAt = [&](const std::string& event) {
    Snapper().actions[Headless().EventCount()] = [] { WindowClosed(); };
    Script(event);
  };
  SetSetting("TARVO.CFG", "ConfirmExit", "1");
  ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "EDITOR")});
  const size_t desktop = Mark();
  closeAt("move 300 300");
  const size_t asked = Mark();
  Script("key n");
  const size_t declined = Mark();
  closeAt("move 310 310");
  Script("key y");
  EXPECT_EQ(Run([] { RunDesktop(); }), 0);
  const MessageBoxLayout question = LayoutMessageBox("?\r?", MessageKind::Question);
  ASSERT_FALSE(Snapped(asked).empty());
  EXPECT_NE(Snapped(asked), Snapped(desktop));
  EXPECT_EQ(Snapped(asked)[question.first.y * 640 + question.first.x],
            Snapped(asked)[question.second.y * 640 + question.second.x]);
  EXPECT_EQ(Snapped(declined), Snapped(desktop));

  if (GraphicsOpen()) SetTextMode();
  InstallBackend(std::make_unique<SnappingBackend>());
  OpenShell();
  SetSetting("TARVO.CFG", "ConfirmExit", "0");
  ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "EDITOR")});
  closeAt("move 300 300");
  EXPECT_EQ(Run([] { RunDesktop(); }), 0);
}

TEST_F(ShellDialogsTest, ExitQuestionScreen) {
  Snap("exit-question");
  Script("key n");
  ASSERT_EQ(Run(AskExit), -1);
}

}  // namespace
