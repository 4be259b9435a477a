// Two walks through a whole shell run with the built programs, one with the
// keyboard alone and one with the mouse alone: add a link, customize it, move
// it, start it through the hand-off, come back, remove it and leave the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Controls.h"
#include "DeskKit.h"
#include "Desktop.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "Fixture.h"
#include "LinkEditor.h"
#include "Links.h"
#include "MenuLayout.h"
#include "XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The image after PROGRAM in the editor's list: the shipped images in the
// order of the directory listing.
std::string ImageAfterProgram() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TemplateDir() + "/DATA/IMAGES")) {
    const std::string name = entry.path().filename().string();
    if (WildcardMatch("*.BIF", name)) names.push_back(name.substr(0, name.size() - 4));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ToLower(a) < ToLower(b); });
  const auto it = std::find(names.begin(), names.end(), "PROGRAM");
  return it + 1 == names.end() ? names.front() : *(it + 1);
}

// The box of a two-line question ("Yes" and "No" at the same place for any two
// lines).
MessageBoxLayout TwoLineQuestion() {
  return LayoutMessageBox("?\r?", MessageKind::Question);
}

// A tree copied from the shipped template with its links and settings, and a
// TARVO100.EXE beside it; tarvo runs with a headless screen and a script.
class WalkTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    shots = fs::path(BinDir()).parent_path() / "shots";
    fs::create_directories(shots);
  }
  ChildResult Tarvo(const std::string& script) {
    const std::string file = tempRoot + "/walk.txt";
    std::ofstream(file) << script;
    return RunChild({BinDir() + "/tarvo"}, {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", file}},
                    tempRoot);
  }
  // A script line that writes the review shot <build>/shots/<name>.png.
  std::string Shot(const std::string& name) const {
    return "shot " + (shots / (name + ".png")).string() + "\n";
  }
  bool HasShot(const std::string& name) const { return fs::exists(shots / (name + ".png")); }
  // Removes the shots a walk writes, so that the test sees this run's.
  void ClearShots(const std::string& prefix) const {
    for (const auto& entry : fs::directory_iterator(shots)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path());
    }
  }
  static std::string Keys(const std::string& key, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += "key " + key + "\n";
    return out;
  }
  fs::path shots;
};

TEST_F(WalkTest, KeyboardAlone) {
  ClearShots("walk-keys-");
  const std::string shippedLinks = ReadText("DATA\\CONFIG\\DESKLINK.DAT");
  // The new link lies at (25, 53), right of the shipped links at x = 20 and
  // left of the one in the second column, so it is the last but one in the
  // order and Shift+Tab twice selects it. Its command copies
  // the link file, which shows what the add, the customizing and the move
  // saved before the hand-off.
  const std::string script =
      "wait 0.5\n" + Shot("walk-keys-desktop") +
      // Add: caption, program and path (the path gets its "\").
      "key l\nwait 0.5\n" + Shot("walk-keys-add") + "key d\n" + Keys("Backspace", 12) +
      "type Marker\nkey Enter\nkey p\ntype cp DATA/CONFIG/DESKLINK.DAT RAN.DAT\nkey Enter\n"
      "key t\ntype C:\\TARVO\nkey Enter\n" +
      Shot("walk-keys-add-filled") + "key a\nwait 0.5\n" + Shot("walk-keys-added") +
      // Customize: a new caption, the next image, the pause on.
      "key ShiftTab\nkey ShiftTab\n" + Shot("walk-keys-selected") + "key Enter\nwait 0.3\n" +
      Shot("walk-keys-menu") + "key c\nwait 0.3\nkey d\n" + Keys("Backspace", 6) +
      "type Walker\nkey Enter\nkey Right\nkey x\n" + Shot("walk-keys-customize") +
      "key s\nwait 0.5\n" +
      // Move: two steps right, one down.
      "key ShiftTab\nkey ShiftTab\nkey Enter\nwait 0.3\nkey m\nwait 0.3\nkey Right\nkey Right\nkey "
      "Down\n"
      "wait 0.3\n" +
      Shot("walk-keys-move") + "key Enter\nwait 0.5\n" + Shot("walk-keys-moved") +
      // Start it: the hand-off, the command, the restart.
      "key ShiftTab\nkey ShiftTab\nkey Enter\nwait 0.3\nkey o\nwait 0.5\n" +
      Shot("walk-keys-back") +
      // Remove it and leave.
      "key ShiftTab\nkey ShiftTab\nkey Enter\nwait 0.3\nkey r\nwait 0.3\n" +
      Shot("walk-keys-remove") + "key y\nwait 0.5\n" + Shot("walk-keys-removed") +
      "key e\nwait 0.3\n" + Shot("walk-keys-exit") + "key y\n";
  const ChildResult result = Tarvo(script);
  EXPECT_EQ(result.code, 0) << result.err;

  // The link as it was saved when it started.
  ASSERT_TRUE(Exists("RAN.DAT")) << "the link's command ran\n" << result.out << result.err;
  const std::vector<LinkRecord> ran = ParseLinks(ReadText("RAN.DAT"));
  ASSERT_EQ(ran.size(), ParseLinks(shippedLinks).size() + 1);
  const LinkRecord& walker = ran[ran.size() - 2];
  EXPECT_EQ(Field(walker.Description), "Walker");
  EXPECT_EQ(Field(walker.Program), "cp DATA/CONFIG/DESKLINK.DAT RAN.DAT");
  EXPECT_EQ(Field(walker.Path), "C:\\TARVO\\");
  EXPECT_EQ(Field(walker.Parameters), "");
  EXPECT_EQ(Field(walker.Image), ImageAfterProgram());
  EXPECT_EQ(int{walker.PauseAfter}, -1);
  EXPECT_EQ(int{walker.X}, 55);
  EXPECT_EQ(int{walker.Y}, 68);
  EXPECT_NE(result.out.find("Press any key to continue . . ."), std::string::npos);

  // One shell run: the banner once, the restart straight to the desktop.
  EXPECT_EQ(Count(result.out, "  The Tarvo Graphical Shell"), 1u) << result.out;
  // Removed again: the shipped links as they were, byte for byte.
  EXPECT_EQ(ReadText("DATA\\CONFIG\\DESKLINK.DAT"), shippedLinks);
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
  for (const char* shot : {"desktop", "add", "add-filled", "added", "selected", "menu", "customize",
                           "move", "moved", "back", "remove", "removed", "exit"}) {
    EXPECT_TRUE(HasShot(std::string("walk-keys-") + shot)) << shot;
  }
}

TEST_F(WalkTest, MouseAlone) {
  ClearShots("walk-mouse-");
  const std::string shippedLinks = ReadText("DATA\\CONFIG\\DESKLINK.DAT");
  // Without a keyboard nothing can be typed: the new link keeps its empty
  // command, so the hand-off runs an empty command line; the pause, ticked
  // with the mouse, shows that the batch file ran. The new link at (25, 53)
  // lies over "Read me" and, later in the order, wins the click.
  const MenuBarLayout bar = LayoutMenuBar();
  const LinkEditorLayout editor = LayoutLinkEditor(-1);
  const MessageBoxLayout question = TwoLineQuestion();
  const ScreenPoint added = LinkMiddle(25, 53), moved = LinkMiddle(184, 184);
  auto item = [](ScreenPoint at, int16_t item) {
    const MenuPoint p = MenuItemPoint(PlaceMenu(at.x, at.y), item);
    return ScreenPoint{p.x, p.y};
  };
  const std::string script =
      "wait 0.5\n" + Shot("walk-mouse-desktop") +
      // Add: the next image, the pause box, "Add link".
      ClickLine(bar.addLink) + "wait 0.5\n" + Shot("walk-mouse-add") + ClickLine(editor.next) +
      ClickLine(editor.pause) + ClickLine(editor.ok) + "wait 0.5\n" + Shot("walk-mouse-added") +
      // Customize: one more image, "Save".
      ClickLine(added) + "wait 0.3\n" + MoveLine(item(added, 2)) + Shot("walk-mouse-menu") +
      ClickLine(item(added, 2)) + "wait 0.3\n" + Shot("walk-mouse-customize") +
      ClickLine(editor.next) + ClickLine(editor.ok) + "wait 0.5\n" +
      // Move: drag the icon to (184, 184) and click to drop it.
      ClickLine(added) + "wait 0.3\n" + ClickLine(item(added, 3)) + "wait 0.3\n" +
      "move 120 120\n" + MoveLine(moved) + "wait 0.3\n" + Shot("walk-mouse-move") +
      ClickLine(moved) + "wait 0.5\n" + Shot("walk-mouse-moved") +
      // Start it through the menu's "Open/run".
      ClickLine(moved) + "wait 0.3\n" + ClickLine(item(moved, 1)) + "wait 0.5\n" +
      Shot("walk-mouse-back") +
      // Remove it ("Yes"), then "Exit" and "Yes".
      ClickLine(moved) + "wait 0.3\n" + ClickLine(item(moved, 4)) + "wait 0.3\n" +
      Shot("walk-mouse-remove") + ClickLine(question.first) + "wait 0.5\n" +
      Shot("walk-mouse-removed") + ClickLine(bar.exit) + "wait 0.3\n" + Shot("walk-mouse-exit") +
      ClickLine(question.first);
  const ChildResult result = Tarvo(script);
  EXPECT_EQ(result.code, 0) << result.err;

  // The hand-off of the empty command with its pause.
  EXPECT_EQ(ReadText("DATA\\TEMP\\RUN.BAT"), "@ECHO OFF\r\n\r\nPAUSE\r\nC:\r\nCD C:\\TARVO\r\n");
  EXPECT_NE(result.out.find("Press any key to continue . . ."), std::string::npos) << result.out;
  EXPECT_EQ(Count(result.out, "  The Tarvo Graphical Shell"), 1u) << result.out;
  EXPECT_EQ(ReadText("DATA\\CONFIG\\DESKLINK.DAT"), shippedLinks);
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
  for (const char* shot : {"desktop", "add", "added", "menu", "customize", "move", "moved", "back",
                           "remove", "removed", "exit"}) {
    EXPECT_TRUE(HasShot(std::string("walk-mouse-") + shot)) << shot;
  }
}

// ---- The mouse walk in a real window ---------------------------------------

// tarvo and the shell in an X server of their own, driven by xdotool as a
// person would: pointer moves and clicks held for a moment.
class WindowWalkTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  }
  // The shell's window (a new one after every restart).
  bool FindShellWindow() {
    window = FindWindow();
    return !window.empty();
  }
  void Move(ScreenPoint p) {
    MoveTo(window, p.x, p.y);
    std::this_thread::sleep_for(300ms);
  }
  void Click(ScreenPoint p) {
    Move(p);
    HeldClick();
    std::this_thread::sleep_for(500ms);
  }
  void KeepShot(const std::string& name) { Screenshot(window, name); }
  std::vector<LinkRecord> Links() const {
    return ParseLinks(ReadText("DATA\\CONFIG\\DESKLINK.DAT"));
  }
  // The link file once it holds a link at (x, y), else nothing.
  bool LinkAt(int16_t x, int16_t y, LinkRecord& found) const {
    for (const LinkRecord& link : Links()) {
      if (link.X == x && link.Y == y && Field(link.Description) == "Unnamed link") {
        found = link;
        return true;
      }
    }
    return false;
  }
  std::string window;
};

TEST_F(WindowWalkTest, MouseAlone) {
  const std::string shipped = ReadText("DATA\\CONFIG\\DESKLINK.DAT");
  const std::string log = tempRoot + "/tarvo.log";
  // In a sanitized build the window's system libraries (the desktop bus behind
  // SDL) leave allocations that are not the shell's; a leak report would turn
  // the hand-off's exit code into the sanitizer's.
  const pid_t tarvo = SpawnProcess({BinDir() + "/tarvo"},
                                   {{"DISPLAY", display},
                                    {"TARVO_SCALE", "1"},
                                    {"SDL_AUDIODRIVER", "dummy"},
                                    {"ASAN_OPTIONS", "detect_leaks=0"}},
                                   "/dev/null", log);
  Own(tarvo);
  ASSERT_TRUE(FindShellWindow()) << "no window appeared";
  ASSERT_TRUE(DesktopShown(window, "window_walk_desktop")) << ReadHostFile(log);

  const MenuBarLayout bar = LayoutMenuBar();
  const LinkEditorLayout editor = LayoutLinkEditor(-1);
  const MessageBoxLayout question = TwoLineQuestion();
  const ScreenPoint added = LinkMiddle(25, 53), moved = LinkMiddle(184, 184);
  auto item = [](ScreenPoint at, int16_t item) {
    const MenuPoint p = MenuItemPoint(PlaceMenu(at.x, at.y), item);
    return ScreenPoint{p.x, p.y};
  };

  // Add: the next image, the pause box, "Add link".
  Click(Middle(bar.addLink));
  Click(Middle(editor.next));
  Click(Middle(editor.pause));
  KeepShot("window_walk_add");
  Click(Middle(editor.ok));
  LinkRecord link;
  ASSERT_TRUE(WaitUntil([&] { return LinkAt(25, 53, link); }, 5000ms)) << "no link was added";
  EXPECT_EQ(Field(link.Image), ImageAfterProgram());
  EXPECT_EQ(int{link.PauseAfter}, -1);
  const std::string addedImage = Field(link.Image);

  // Customize: one image further, "Save".
  Click(added);
  Move(item(added, 2));
  KeepShot("window_walk_menu");
  Click(item(added, 2));
  Click(Middle(editor.next));
  Click(Middle(editor.ok));
  ASSERT_TRUE(
      WaitUntil([&] { return LinkAt(25, 53, link) && Field(link.Image) != addedImage; }, 5000ms))
      << "the link was not customized";

  // Move: drag the icon's copy to (184, 184) and drop it there.
  Click(added);
  Move(item(added, 3));
  Click(item(added, 3));
  Move({120, 120});
  Move(moved);
  KeepShot("window_walk_move");
  Click(moved);
  ASSERT_TRUE(WaitUntil([&] { return LinkAt(184, 184, link); }, 5000ms)) << "not moved";

  // Open/run: the hand-off runs the empty command with its pause, and the
  // shell starts again in a new window.
  Click(moved);
  Move(item(moved, 1));
  Click(item(moved, 1));
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ReadHostFile(log).find("Press any key to continue . . .") != std::string::npos;
      },
      10000ms))
      << ReadHostFile(log);
  ASSERT_TRUE(FindShellWindow()) << "the shell did not come back";
  ASSERT_TRUE(DesktopShown(window, "window_walk_desktop_again")) << ReadHostFile(log);
  KeepShot("window_walk_back");

  // Remove it ("Yes"), then "Exit" and "Yes".
  Click(moved);
  Move(item(moved, 4));
  Click(item(moved, 4));
  KeepShot("window_walk_remove");
  Click(Middle(question.first));
  EXPECT_TRUE(WaitUntil([&] { return ReadText("DATA\\CONFIG\\DESKLINK.DAT") == shipped; }, 5000ms))
      << "the link was not removed";
  Click(Middle(bar.exit));
  KeepShot("window_walk_exit");
  Click(Middle(question.first));
  EXPECT_EQ(WaitForExit(tarvo, 10000ms), 0) << ReadHostFile(log);
  EXPECT_EQ(Count(ReadHostFile(log), "  The Tarvo Graphical Shell"), 1u) << ReadHostFile(log);
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
}

}  // namespace
