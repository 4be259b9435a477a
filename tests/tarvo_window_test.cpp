// tarvo with the shell in a real window: an X server of its own (Xvfb), the
// mouse and keys through xdotool, screenshots with ImageMagick. The shipped
// "Command prompt" link hands over to the user's shell, which reads its
// commands from tarvo's standard input here, and the desktop comes back.
// Skipped, with a message, where those programs are not installed.
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "DeskKit.h"
#include "Desktop.h"
#include "DialogLayout.h"
#include "Dialogs.h"
#include "FileWindow.h"
#include "LinkEditor.h"
#include "MenuLayout.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShippedLinks.h"
#include "Strings.h"
#include "TextView.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TarvoWindowTest : public XServerTest {
 protected:
  // Waits until the screenshot shows the same as the one at shown.
  bool ShowsAgain(const std::string& window, const std::string& name, const std::string& shown) {
    const std::string expected = FileText(shown);
    return WaitUntil([&] { return FileText(Screenshot(window, name)) == expected; }, 20s);
  }
  // Types the read-me's full path into an input box whose field holds n
  // characters, and confirms it.
  void AnswerReadMe(int n) {
    Keys({"n"});
    for (int i = 0; i < n; ++i) Keys({"BackSpace"});
    X({"xdotool", "type", "--delay", "100", "C:\\TARVO\\README.TXT"});
    Keys({"Return", "Return"});
  }
  void StartWithShippedLinks(const std::string& log,
                             const std::map<std::string, std::string>& extra = {}) {
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    fs::copy_file(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT", Host("DATA/CONFIG/DESKLINK.DAT"),
                  fs::copy_options::overwrite_existing);
    shell = StartTarvo(extra, "/dev/null", log);
  }
  // Starts tarvo on the test's tree with the user's shell reading its
  // commands from tarvo's standard input: the "Command prompt" link's shell
  // then writes PROMPT.TXT and ends, and the desktop comes back.
  pid_t StartWithPrompt(const std::string& log, std::map<std::string, std::string> extra = {}) {
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    const std::string input = tempRoot + "/commands.txt";
    std::ofstream(input) << "echo typed at the prompt > PROMPT.TXT\n";
    extra.emplace("SHELL", "/bin/sh");
    return StartTarvo(extra, input, log);
  }
  // Runs the "Command prompt" link from its menu (its screenshot under name
  // + "_menu"): the prompt writes PROMPT.TXT and ends, and the desktop comes
  // back (under name + "_back") in a new window, which window then names.
  testing::AssertionResult HandOverToThePromptAndBack(std::string& window, const std::string& log,
                                                      const std::string& name) {
    const ScreenPoint prompt = ShippedLinkMiddle("Command prompt");
    if (!OpenLinkMenu(window, prompt.x, prompt.y, name + "_menu")) {
      return testing::AssertionFailure() << "no link menu\n" << FileText(log);
    }
    X({"xdotool", "key", "o"});
    if (!WaitUntil([&] { return fs::exists(home + "/PROMPT.TXT"); }, 20s)) {
      return testing::AssertionFailure() << "the prompt did not run\n" << FileText(log);
    }
    window = FindWindow();
    if (window.empty() || !DesktopShown(window, name + "_back")) {
      return testing::AssertionFailure() << "the desktop did not come back\n" << FileText(log);
    }
    return testing::AssertionSuccess();
  }
  // The settings the template ships (today's habits among them) in place of
  // the tree's classic ones.
  void UseTemplateSettings() {
    fs::copy_file(TemplateDir() + "/DATA/CONFIG/TARVO.CFG", Host("DATA/CONFIG/TARVO.CFG"),
                  fs::copy_options::overwrite_existing);
  }
  // Leaves the desktop through the exit question.
  void ExitShell() {
    Keys({"Escape"});
    std::this_thread::sleep_for(500ms);
    Keys({"y"});
  }
  pid_t shell = -1;
};

TEST_F(TarvoWindowTest, TheCommandPromptLinkHandsOverAndTheDesktopComesBack) {
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartWithPrompt(log);

  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_desktop")) << FileText(log);
  // A press held as a hand holds it, on the "Command prompt" icon; then
  // "Open/run" from its menu.
  ASSERT_TRUE(HandOverToThePromptAndBack(window, log, "tarvo_window"));
  ExitShell();
  EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
}

// A message to a destroyed window that fails while the window library closes
// (its wake-up of the window it has just destroyed may, under load) does not
// end the shell: the hand-off still restarts it and the exit is still clean.
TEST_F(TarvoWindowTest, AFailedMessageToTheClosedWindowEndsNeitherHandOffNorExit) {
  if (!fs::exists(BinDir() + "/late_x_error.so")) {
    GTEST_SKIP() << "no late_x_error.so (built where Xlib's development files are)";
  }
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartWithPrompt(
      log, {{"LD_PRELOAD", BinDir() + "/late_x_error.so"},
            {"ASAN_OPTIONS", ShellEnvironment().at("ASAN_OPTIONS") + ":verify_asan_link_order=0"}});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "late_error_desktop")) << FileText(log);
  ASSERT_TRUE(HandOverToThePromptAndBack(window, log, "late_error"));
  ExitShell();
  EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
  // Both windows' closing went through the failing message.
  const std::string text = FileText(log);
  size_t passed = 0;
  for (size_t at = text.find("late X error passed"); at != std::string::npos;
       at = text.find("late X error passed", at + 1)) {
    ++passed;
  }
  EXPECT_EQ(passed, 2u) << text;
}

// Full screen chosen with Alt+Enter (under a window manager, which grants it)
// is kept across the hand-off: the restarted shell's window fills the screen.
TEST_F(TarvoWindowTest, FullScreenIsKeptAcrossTheHandOff) {
  StartWindowManager();  // where there is one, as a desktop has
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = StartWithPrompt(log);
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_full_desktop")) << FileText(log);
  auto fillsTheScreen = [&] {
    return X({"xdotool", "getwindowgeometry", window}).out.find("Geometry: 800x600") !=
           std::string::npos;
  };
  X({"xdotool", "key", "alt+Return"});
  ASSERT_TRUE(WaitUntil(fillsTheScreen, 10s)) << X({"xdotool", "getwindowgeometry", window}).out;
  const PictureFit full = FitPicture(800, 600);
  ASSERT_TRUE(DesktopShown(window, "tarvo_full_screen", full)) << FileText(log);
  // The "Command prompt" link, its picture centred in the full screen.
  MoveTo(window, full.x + 36, full.y + 184);
  HeldClick();
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "o"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(home + "/PROMPT.TXT"); }, 20s))
      << "the prompt did not run\n"
      << FileText(log);
  std::this_thread::sleep_for(500ms);
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "the desktop did not come back\n" << FileText(log);
  EXPECT_TRUE(WaitUntil(fillsTheScreen, 10s)) << X({"xdotool", "getwindowgeometry", window}).out;
  EXPECT_TRUE(DesktopShown(window, "tarvo_full_back", full)) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
}

// The shipped "Read me" link in a real window: the viewer shows the read-me,
// the wheel scrolls it down and back, Escape gives the desktop back.
TEST_F(TarvoWindowTest, TheReadMeOpensInTheViewerAndTheWheelScrollsIt) {
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_viewer_desktop")) << FileText(log);
  ASSERT_TRUE(OpenLinkMenu(window, ShippedLinkMiddle("Read me").x, ShippedLinkMiddle("Read me").y,
                           "tarvo_window_viewer_menu"))
      << FileText(log);
  Keys({"o"});

  const std::string first = ViewerShown(window, "tarvo_window_viewer");
  ASSERT_FALSE(first.empty()) << FileText(log);
  const std::string shown = FileText(first);
  X({"xdotool", "click", "5"});
  EXPECT_TRUE(WaitUntil(
      [&] { return FileText(Screenshot(window, "tarvo_window_viewer_wheel")) != shown; }, 20s))
      << "the wheel did not scroll";
  X({"xdotool", "click", "4"});
  EXPECT_TRUE(ShowsAgain(window, "tarvo_window_viewer_back", first))
      << "the wheel did not scroll back";

  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_viewer_closed")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// The "Text viewer" link with "Open file..." and a path typed into the Run
// dialog show the read-me as its own link does. The install directory is
// given as a DOS path, so that every way names the read-me alike.
TEST_F(TarvoWindowTest, TheTextViewerLinkAndTheRunDialogOpenTheReadMe) {
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"TARVO100", "C:\\TARVO"}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_open_desktop")) << FileText(log);
  ASSERT_TRUE(OpenLinkMenu(window, ShippedLinkMiddle("Read me").x, ShippedLinkMiddle("Read me").y,
                           "tarvo_window_open_menu"))
      << FileText(log);
  Keys({"o"});
  const std::string readme = ViewerShown(window, "tarvo_window_open_readme");
  ASSERT_FALSE(readme.empty()) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_open_desktop")) << FileText(log);

  ASSERT_TRUE(OpenLinkMenu(window, ShippedLinkMiddle("Text viewer").x,
                           ShippedLinkMiddle("Text viewer").y, "tarvo_window_open_menu"))
      << FileText(log);
  Keys({"o"});
  ASSERT_FALSE(ViewerShown(window, "tarvo_window_open_empty").empty()) << FileText(log);
  Keys({"o"});
  std::this_thread::sleep_for(300ms);
  AnswerReadMe(0);
  EXPECT_TRUE(ShowsAgain(window, "tarvo_window_open_file", readme)) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_open_desktop")) << FileText(log);

  Keys({"x"});
  std::this_thread::sleep_for(300ms);
  AnswerReadMe(3);  // erases the field's "C:\" first
  EXPECT_TRUE(ShowsAgain(window, "tarvo_window_open_run", readme)) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_open_desktop")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// Letters typed through the window's text input reach the shell in the PC
// character set and the host in UTF-8: the Run dialog opens Käyttöohje.txt,
// typed with its ä and ö, in the viewer (a letter lost would name no file and
// bring the "File not found" message instead).
TEST_F(TarvoWindowTest, TypedAccentedLettersNameTheFile) {
  std::ofstream(tempRoot + "/C/TARVO/K\xC3\xA4ytt\xC3\xB6ohje.txt") << "K\xC3\xA4ytt\xC3\xB6ohje\n";
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"TARVO100", "C:\\TARVO"}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_typed_desktop")) << FileText(log);
  Keys({"x"});
  std::this_thread::sleep_for(300ms);
  Keys({"n", "BackSpace", "BackSpace", "BackSpace"});
  X({"xdotool", "type", "--delay", "100", "C:\\TARVO\\K\xC3\xA4ytt\xC3\xB6ohje.txt"});
  Keys({"Return", "Return"});
  EXPECT_FALSE(ViewerShown(window, "tarvo_window_typed_viewer").empty()) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_typed_desktop")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// With the template's settings (today's habits) Execute takes typing at
// once: X, "xcalc" typed straight after it and Enter start xcalc, whose
// window appears. xcalc has no desktop entry, but it links a toolkit: it
// starts beside the desktop, which stays usable (its About box opens) while
// the calculator is open, and is there still once it is closed.
TEST_F(TarvoWindowTest, WithTodaysHabitsExecuteStartsTheTypedCommandBesideTheDesktop) {
  if (!OnPath("xcalc")) GTEST_SKIP() << "xcalc is not installed (x11-apps; ./setup.sh test)";
  UseTemplateSettings();
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log);
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "habits_window_desktop")) << FileText(log);
  // No pause for the prompt to open: what is typed meanwhile waits for it.
  Keys({"x"});
  X({"xdotool", "type", "--delay", "100", "xcalc"});
  Keys({"Return"});
  std::string calculator;
  ASSERT_TRUE(WaitUntil(
      [&] {
        calculator = X({"xdotool", "search", "--onlyvisible", "--class", "XCalc"}).out;
        return !calculator.empty();
      },
      20s))
      << "no calculator window\n"
      << FileText(log);
  Screenshot("root", "habits_window_xcalc");
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "the shell's window is gone\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "habits_window_beside_xcalc")) << FileText(log);
  Keys({"a"});
  EXPECT_TRUE(WaitUntil(
      [&] {
        return CanvasPixelOf(Screenshot(window, "habits_window_about"), {}, 320, 190) ==
               "srgb(255,255,255)";
      },
      20s))
      << "no About box\n"
      << FileText(log);
  EXPECT_EQ(X({"xdotool", "search", "--onlyvisible", "--class", "XCalc"}).out, calculator)
      << "the calculator is still open";
  Keys({"Escape"});
  X({"xdotool", "windowkill", calculator.substr(0, calculator.find('\n'))});
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "the shell did not come back\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "habits_window_back")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// With today's habits the viewer's Open takes a host path typed over the name
// it offers, and Enter opens that file: its first row of full blocks shows.
TEST_F(TarvoWindowTest, WithTodaysHabitsATypedPathOpensInTheViewer) {
  const std::string notes = tempRoot + "/notes.txt";
  std::ofstream(notes) << "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\nsecond line\n";
  UseTemplateSettings();
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "habits_window_viewer_desktop")) << FileText(log);
  ASSERT_TRUE(OpenLinkMenu(window, ShippedLinkMiddle("Text viewer").x,
                           ShippedLinkMiddle("Text viewer").y, "habits_window_viewer_menu"))
      << FileText(log);
  Keys({"o"});
  const std::string empty = ViewerShown(window, "habits_window_viewer_empty");
  ASSERT_FALSE(empty.empty()) << FileText(log);
  const int x = TextRowX() + 3, y = TextRowY(0) + 6;
  ASSERT_EQ(CanvasPixelOf(empty, {}, x, y), "srgb(255,255,255)");
  Keys({"o"});
  X({"xdotool", "type", "--delay", "100", notes});
  Keys({"Return"});
  EXPECT_TRUE(WaitUntil(
      [&] {
        return CanvasPixelOf(Screenshot(window, "habits_window_viewer_file"), {}, x, y) ==
               "srgb(0,0,0)";
      },
      20s))
      << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "habits_window_viewer_closed")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// The keyboard alone in a real window: Shift+Tab selects the "File browser"
// link (the last in the order), its menu opens it; typing "no" jumps to
// notes.txt in the home folder, Tab steps to "Make link", Enter opens the
// "Add desktop link" editor and Enter adds the link.
TEST_F(TarvoWindowTest, TheFileBrowserMakesALinkWithTheKeyboardAlone) {
  const std::string home = tempRoot + "/C/HOME";
  fs::create_directories(home + "/music");
  std::ofstream(home + "/notes.txt") << "notes\n";
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"HOME", home}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_files_desktop")) << FileText(log);
  MoveTo(window, 620, 460);
  Keys({"shift+Tab", "Return"});
  std::this_thread::sleep_for(500ms);
  Keys({"o"});
  std::string shot;
  ASSERT_TRUE(WaitUntil(
      [&] {
        shot = Screenshot(window, "tarvo_window_files_browser");
        return CanvasPixelOf(shot, {}, 600, 300).find("255,255,255") != std::string::npos;
      },
      20s))
      << FileText(log);
  Keys({"n", "o"});
  std::this_thread::sleep_for(300ms);
  Keys({"Tab", "Tab", "Tab", "Tab", "Return"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "tarvo_window_files_editor");
  Keys({"Return"});
  std::this_thread::sleep_for(800ms);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_files_linked")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
  const std::string links = FileText(Host("DATA/CONFIG/DESKLINK.DAT"));
  EXPECT_NE(links.find("notes.txt"), std::string::npos) << "the new link is saved";
}

// The mouse alone in a real window: the "File browser" link's menu opens it;
// a click selects notes.txt, "Make link" opens the editor, "Add link" adds
// the link, "Close" closes; the menu bar's Exit and the question's Yes end
// the shell.
TEST_F(TarvoWindowTest, TheFileBrowserMakesALinkWithTheMouseAlone) {
  const std::string home = tempRoot + "/C/HOME";
  fs::create_directories(home + "/music");
  std::ofstream(home + "/notes.txt") << "notes\n";
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"HOME", home}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_mouse_desktop")) << FileText(log);
  ASSERT_TRUE(OpenLinkMenu(window, 164, 120, "tarvo_window_mouse_menu")) << FileText(log);
  auto clickAt = [&](int x, int y) {
    MoveTo(window, x, y);
    HeldClick();
    std::this_thread::sleep_for(600ms);
  };
  const MenuPoint open = MenuItemPoint(PlaceMenu(164, 120), 1);
  clickAt(open.x, open.y);
  ASSERT_TRUE(WaitUntil(
      [&] {
        return CanvasPixelOf(Screenshot(window, "tarvo_window_mouse_browser"), {}, 600, 300)
                   .find("255,255,255") != std::string::npos;
      },
      20s))
      << FileText(log);
  const FileWindowLayout browser = LayoutFileWindow(FileWindowMode::Browse);
  const RectRecord notes = FileRowRect(2);  // .. music notes.txt
  clickAt(notes.x + 40, notes.y + notes.height / 2);
  clickAt(browser.makeLink.x + 46, browser.makeLink.y + 11);
  Screenshot(window, "tarvo_window_mouse_editor");
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Add);
  clickAt(editor.ok.x + 42, editor.ok.y + 11);
  clickAt(browser.close.x + 46, browser.close.y + 11);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_mouse_linked")) << FileText(log);
  const MenuBarLayout bar = LayoutMenuBar();
  clickAt(bar.exit.x + 46, bar.exit.y + 11);
  const MessageBoxLayout question =
      LayoutMessageBox("This will exit Tarvo and return you to the DOS\rprompt. Are you sure?",
                       MessageKind::Question);
  clickAt(question.first.x + 40, question.first.y + 11);
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
  const std::string links = FileText(Host("DATA/CONFIG/DESKLINK.DAT"));
  EXPECT_NE(links.find("notes.txt"), std::string::npos) << "the new link is saved";
}

}  // namespace

namespace {

// Docks and task bars group the window under the desktop entry "tarvo" by its
// class, and show its icon.
TEST_F(TarvoWindowTest, TheWindowSaysWhoItIs) {
  if (!OnPath("xprop")) GTEST_SKIP() << "xprop (x11-utils) is not installed";
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_class")) << FileText(log);
  const ChildResult props = X({"xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"});
  EXPECT_NE(props.out.find("WM_CLASS(STRING) = \"tarvo\", \"tarvo\""), std::string::npos)
      << props.out;
  // The icon: 128 x 128 pixels, the logo four times its size.
  EXPECT_NE(props.out.find("Icon (128 x 128)"), std::string::npos) << props.out.substr(0, 200);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// The drives page in a real window, with the keyboard and one click: the
// configuration's fourth page adds a drive for a folder the picker chooses.
TEST_F(TarvoWindowTest, TheDrivesPageAddsADriveInARealWindow) {
  const std::string home = tempRoot + "/C/HOME";
  fs::create_directories(home + "/Documents");
  WriteSetting(Setting::TodaysHabits, "1");
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"HOME", home}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_drives_desktop")) << FileText(log);
  const ScreenPoint config = ShippedLinkMiddle("Configuration");
  ASSERT_TRUE(OpenLinkMenu(window, config.x, config.y, "tarvo_window_drives_menu"))
      << FileText(log);
  Keys({"o"});
  std::this_thread::sleep_for(800ms);
  Keys({"d"});
  std::this_thread::sleep_for(800ms);
  Keys({"a"});
  std::this_thread::sleep_for(800ms);
  // Into Documents by its first letters, then the picker's OK.
  Keys({"D", "o", "c", "Return"});
  std::this_thread::sleep_for(800ms);
  const FileWindowLayout picker = LayoutFileWindow(FileWindowMode::PickFolder);
  MoveTo(window, picker.open.x + picker.open.width / 2, picker.open.y + picker.open.height / 2);
  HeldClick();
  ASSERT_TRUE(WaitUntil(
      [&] {
        return FileText(Host("DATA/CONFIG/DRIVES.CFG")) == "$D,\"" + home + "/Documents\"\r\n";
      },
      20s))
      << FileText(log);
  std::this_thread::sleep_for(500ms);
  Screenshot(window, "tarvo_window_drives");
  Keys({"Escape"});
  std::this_thread::sleep_for(500ms);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_drives_back")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// A new user's home folder of 200 characters, in a real window with today's
// habits: a picture opens from the browser at once, without a drive, and the
// browser is back on its row; Make link offers a drive for the text file,
// Yes maps it and adds the link; the link opens the file in the viewer.
TEST_F(TarvoWindowTest, AFileUnderAHomeOf200CharactersOpensAndIsLinked) {
  const std::string home = DeepFolder(tempRoot + "/C/HOME/Client Reports", 200);
  Touch(home + "/picture.png", "not really");
  Touch(home + "/quarterly.txt", "The quarter in figures\n");
  const std::string bin = tempRoot + "/bin";
  // The desktop's opener, and xdg-mime naming for every type a program with
  // no desktop entry here, so that the opener is waited for.
  Touch(bin + "/xdg-open", "#!/bin/sh\necho \"$(pwd)|$*\" > \"" + tempRoot + "/opened\"\n");
  Touch(bin + "/xdg-mime", "#!/bin/sh\necho elsewhere.desktop\n");
  for (const char* name : {"xdg-open", "xdg-mime"})
    fs::permissions(bin + "/" + name, fs::perms::owner_all);
  WriteSetting(Setting::TodaysHabits, "1");
  WriteSetting(Paths::FileTypeCfg, "TXT", "TARVO100");
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"HOME", home}, {"PATH", bin + ":" + GetEnv("PATH")}});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_deep_desktop")) << FileText(log);
  const ScreenPoint files = ShippedLinkMiddle("File browser");
  const auto browserShown = [&](const std::string& name) {
    return WaitUntil(
        [&] {
          const std::string shot = Screenshot(window, name);
          return CanvasPixelOf(shot, {}, 600, 300).find("255,255,255") != std::string::npos;
        },
        20s);
  };
  ASSERT_TRUE(OpenLinkMenu(window, files.x, files.y, "tarvo_window_deep_menu")) << FileText(log);
  Keys({"o"});
  ASSERT_TRUE(browserShown("tarvo_window_deep_browser")) << FileText(log);

  // The picture: the opener runs in its folder, and the browser comes back.
  Keys({"p", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(tempRoot + "/opened"); }, 20s)) << FileText(log);
  EXPECT_EQ(FileText(tempRoot + "/opened"), home + "|" + home + "/picture.png\n");
  EXPECT_FALSE(fs::exists(Host("DATA/CONFIG/DRIVES.CFG"))) << "no drive was needed";
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << FileText(log);
  ASSERT_TRUE(browserShown("tarvo_window_deep_back")) << FileText(log);

  // Make link on the text file: the offer, Yes, then the editor's Add.
  Keys({"q", "Tab", "Tab", "Tab", "Tab", "Return"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "tarvo_window_deep_offer");
  Keys({"y"});
  std::this_thread::sleep_for(800ms);
  Keys({"Return"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        return FileText(Host("DATA/CONFIG/DESKLINK.DAT")).find("quarterly.txt") !=
               std::string::npos;
      },
      20s))
      << FileText(log);
  EXPECT_EQ(FileText(Host("DATA/CONFIG/DRIVES.CFG")), "$D,\"" + home + "\"\r\n");
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_deep_linked")) << FileText(log);

  // The new link opens the file in the viewer.
  const LinkTable links = ParseLinks(FileText(Host("DATA/CONFIG/DESKLINK.DAT")));
  const auto link = std::find_if(links.begin(), links.end(), [](const LinkRecord& l) {
    return Field(l.Program) == "quarterly.txt";
  });
  ASSERT_NE(link, links.end());
  EXPECT_EQ(Field(link->Path), "D:\\");
  const ScreenPoint middle = LinkMiddle(link->X, link->Y);
  ASSERT_TRUE(OpenLinkMenu(window, middle.x, middle.y, "tarvo_window_deep_link_menu"))
      << FileText(log);
  Keys({"o"});
  const std::string viewer = ViewerShown(window, "tarvo_window_deep_viewer");
  ASSERT_FALSE(viewer.empty()) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_deep_closed")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// A file dropped on the window from a home of 200 characters, as a file
// manager drops it (through XDND): the shell offers a drive, Yes maps it and
// the editor's Add makes the link through it.
TEST_F(TarvoWindowTest, AFileDroppedFromAHomeOf200CharactersIsLinkedThroughADrive) {
  const std::string dropper = BinDir() + "/xdnd_drop";
  if (!fs::exists(dropper)) GTEST_SKIP() << "xdnd_drop was not built (no X11 headers)";
  const std::string home = DeepFolder(tempRoot + "/C/HOME/Music", 200);
  const std::string file = home + "/Track 01 - Allegro.flac";
  Touch(file, "la");
  WriteSetting(Setting::TodaysHabits, "1");
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"HOME", home}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_drop_desktop")) << FileText(log);
  MoveTo(window, 400, 300);
  const ChildResult dropped = X({dropper, window, file});
  ASSERT_EQ(dropped.code, 0) << dropped.err << FileText(log);
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "tarvo_window_drop_offer");
  Keys({"y"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "tarvo_window_drop_editor");
  Keys({"Return"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        return FileText(Host("DATA/CONFIG/DESKLINK.DAT")).find("Allegro.flac") != std::string::npos;
      },
      20s))
      << FileText(log);
  EXPECT_EQ(FileText(Host("DATA/CONFIG/DRIVES.CFG")), "$D,\"" + home + "\"\r\n");
  const LinkTable links = ParseLinks(FileText(Host("DATA/CONFIG/DESKLINK.DAT")));
  const auto link = std::find_if(links.begin(), links.end(), [](const LinkRecord& l) {
    return Field(l.Program).find("Allegro.flac") != std::string::npos;
  });
  ASSERT_NE(link, links.end());
  EXPECT_EQ(Field(link->Path), "D:\\");
  EXPECT_EQ(Field(link->Image), "MUSIC");
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_drop_linked")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

// With today's habits the file browser, which has no text field, takes
// Alt with a hot-key letter as it takes Ctrl with it: Alt+L on a file's row
// presses "Make link", and the editor's Add puts the link on the desktop.
TEST_F(TarvoWindowTest, WithTodaysHabitsAltWithALetterPressesTheBrowsersButton) {
  StartWindowManager();  // where there is one, as a desktop has
  const std::string home = tempRoot + "/C/HOME";
  Touch(home + "/notes.txt", "notes\n");
  UseTemplateSettings();
  const std::string log = tempRoot + "/tarvo.log";
  StartWithShippedLinks(log, {{"HOME", home}});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "habits_window_alt_desktop")) << FileText(log);
  const ScreenPoint files = ShippedLinkMiddle("File browser");
  ASSERT_TRUE(OpenLinkMenu(window, files.x, files.y, "habits_window_alt_menu")) << FileText(log);
  Keys({"o"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string shot = Screenshot(window, "habits_window_alt_browser");
        return CanvasPixelOf(shot, {}, 600, 300).find("255,255,255") != std::string::npos;
      },
      20s))
      << FileText(log);
  Keys({"n", "alt+l"});
  std::this_thread::sleep_for(800ms);
  Screenshot(window, "habits_window_alt_editor");
  Keys({"Return"});
  EXPECT_TRUE(WaitUntil(
      [&] {
        return FileText(Host("DATA/CONFIG/DESKLINK.DAT")).find("notes.txt") != std::string::npos;
      },
      20s))
      << "Alt+L made no link\n"
      << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "habits_window_alt_back")) << FileText(log);
  ExitShell();
  EXPECT_EQ(WaitForExit(shell, 15s), 0) << FileText(log);
}

}  // namespace
