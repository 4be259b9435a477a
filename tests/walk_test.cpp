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
#include "DesktopRules.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "Fixture.h"
#include "LinkEditor.h"
#include "Links.h"
#include "MenuLayout.h"
#include "ShippedLinks.h"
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
  const LinkTable ran = ParseLinks(ReadText("RAN.DAT"));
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

// The top-left corner of a link's icon in the link file.
struct IconCorner {
  int16_t x, y;
};
// The place where "Add link" puts a new link, and the place the walk moves it
// to; the middles of their icons.
constexpr IconCorner AddPlace{NewLinkPlace.x, NewLinkPlace.y}, MovePlace{184, 184};
const ScreenPoint AddedLink = LinkMiddle(AddPlace.x, AddPlace.y),
                  MovedLink = LinkMiddle(MovePlace.x, MovePlace.y);

// The middle of item (1 = "Open/run" ... 4 = "Remove") of the menu of the link
// whose icon holds at.
ScreenPoint MenuItem(ScreenPoint at, int item) {
  const MenuPoint p = MenuItemPoint(PlaceMenu(at.x, at.y), item);
  return ScreenPoint{p.x, p.y};
}

// What the shell has done once a step of the mouse walk is through; a driver
// that cannot see the simulated clock waits for it before the next step.
enum class WalkState { Unchanged, MenuOpen, Added, Customized, Moved, Back, Removed, Left };

// What a step does with the pointer.
enum class Aim { Look, Move, Click };

// One step of the mouse walk: a click on (or a move to) a control, the
// simulated time the shell gets after it, and a review shot.
struct WalkStep {
  const char* control;  // what a user aims at
  Aim aim;
  ScreenPoint at;    // where the control is (unused for Aim::Look)
  double settle;     // seconds of the simulated clock after the step
  const char* shot;  // the review shot after the step, or ""
  WalkState after;
};

// The mouse walk: add a link with the next image and the pause, customize it
// (one more image), move it, start it through "Open/run" (the hand-off runs
// its empty command with the pause and the shell comes back), remove it and
// leave. Without a keyboard nothing can be typed, so the new link keeps its
// empty command. The new link at the "Add link" place lies over "Read me" and,
// later in the order, wins the click.
std::vector<WalkStep> MouseWalk() {
  const MenuBarLayout bar = LayoutMenuBar();
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Add);
  const MessageBoxLayout question = TwoLineQuestion();
  const ScreenPoint between{(AddedLink.x + MovedLink.x) / 2, (AddedLink.y + MovedLink.y) / 2};
  using S = WalkState;
  constexpr Aim Look = Aim::Look, Move = Aim::Move, Click = Aim::Click;
  return {
      {"the desktop", Look, {0, 0}, 0.5, "desktop", S::Unchanged},
      {"Add link", Click, Middle(bar.addLink), 0.5, "add", S::Unchanged},
      {"the next image", Click, Middle(editor.next), 0, "", S::Unchanged},
      {"the pause box", Click, Middle(editor.pause), 0, "", S::Unchanged},
      {"Add link (the editor's)", Click, Middle(editor.ok), 0.5, "added", S::Added},
      {"the new link", Click, AddedLink, 0.3, "", S::MenuOpen},
      {"Customize", Move, MenuItem(AddedLink, 2), 0, "menu", S::Unchanged},
      {"Customize", Click, MenuItem(AddedLink, 2), 0.3, "customize", S::Unchanged},
      {"the next image", Click, Middle(editor.next), 0, "", S::Unchanged},
      {"Save", Click, Middle(editor.ok), 0.5, "", S::Customized},
      {"the link", Click, AddedLink, 0.3, "", S::MenuOpen},
      {"Move", Click, MenuItem(AddedLink, 3), 0.3, "", S::Unchanged},
      {"on the way", Move, between, 0, "", S::Unchanged},
      {"the new place", Move, MovedLink, 0.3, "move", S::Unchanged},
      {"the new place", Click, MovedLink, 0.5, "moved", S::Moved},
      {"the moved link", Click, MovedLink, 0.3, "", S::MenuOpen},
      {"Open/run", Click, MenuItem(MovedLink, 1), 0.5, "back", S::Back},
      {"the moved link", Click, MovedLink, 0.3, "", S::MenuOpen},
      {"Remove", Click, MenuItem(MovedLink, 4), 0.3, "remove", S::Unchanged},
      {"Yes", Click, Middle(question.first), 0.5, "removed", S::Removed},
      {"Exit", Click, Middle(bar.exit), 0.3, "exit", S::Unchanged},
      {"Yes", Click, Middle(question.first), 0, "", S::Left},
  };
}

// The headless driver: the walk as script lines on the simulated clock.
std::string WalkScript(const std::vector<WalkStep>& steps,
                       const std::function<std::string(const std::string&)>& shot) {
  std::string script;
  for (const WalkStep& step : steps) {
    if (step.aim == Aim::Click) script += ClickLine(step.at);
    if (step.aim == Aim::Move) script += MoveLine(step.at);
    if (step.settle > 0) {
      std::ostringstream wait;
      wait << "wait " << step.settle << "\n";
      script += wait.str();
    }
    if (*step.shot) script += shot(step.shot);
  }
  return script;
}

TEST_F(WalkTest, MouseAlone) {
  ClearShots("walk-mouse-");
  const std::string shippedLinks = ReadText("DATA\\CONFIG\\DESKLINK.DAT");
  const std::string script =
      WalkScript(MouseWalk(), [&](const std::string& name) { return Shot("walk-mouse-" + name); });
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
  LinkTable Links() const { return ParseLinks(ReadText("DATA\\CONFIG\\DESKLINK.DAT")); }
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

  // The real-window driver: each step as a hand does it, and where the step
  // changes what the shell holds, a wait for that before the next one acts.
  LinkRecord link;
  std::string addedImage;
  for (const WalkStep& step : MouseWalk()) {
    SCOPED_TRACE(step.control);
    if (step.aim == Aim::Click && step.after == WalkState::MenuOpen) {
      // A click on a link: its menu's panel on the screen before an item is
      // aimed at.
      ASSERT_TRUE(OpenLinkMenu(window, step.at.x, step.at.y, "window_walk_menu_open"))
          << "no link menu";
    } else if (step.aim == Aim::Click) {
      Click(step.at);
    } else if (step.aim == Aim::Move) {
      Move(step.at);
    }
    switch (step.after) {
      case WalkState::Unchanged:
      case WalkState::MenuOpen:
        break;
      case WalkState::Added:
        ASSERT_TRUE(WaitUntil([&] { return LinkAt(AddPlace.x, AddPlace.y, link); }, 5000ms))
            << "no link was added";
        EXPECT_EQ(Field(link.Image), ImageAfterProgram());
        EXPECT_EQ(int{link.PauseAfter}, -1);
        addedImage = Field(link.Image);
        break;
      case WalkState::Customized:
        ASSERT_TRUE(WaitUntil(
            [&] { return LinkAt(AddPlace.x, AddPlace.y, link) && Field(link.Image) != addedImage; },
            5000ms))
            << "the link was not customized";
        break;
      case WalkState::Moved:
        ASSERT_TRUE(WaitUntil([&] { return LinkAt(MovePlace.x, MovePlace.y, link); }, 5000ms))
            << "not moved";
        break;
      case WalkState::Back:
        // The hand-off runs the empty command with its pause, and the shell
        // starts again in a new window.
        ASSERT_TRUE(WaitUntil(
            [&] {
              return ReadHostFile(log).find("Press any key to continue . . .") != std::string::npos;
            },
            10000ms))
            << ReadHostFile(log);
        ASSERT_TRUE(FindShellWindow()) << "the shell did not come back";
        ASSERT_TRUE(DesktopShown(window, "window_walk_desktop_again")) << ReadHostFile(log);
        break;
      case WalkState::Removed:
        EXPECT_TRUE(
            WaitUntil([&] { return ReadText("DATA\\CONFIG\\DESKLINK.DAT") == shipped; }, 5000ms))
            << "the link was not removed";
        break;
      case WalkState::Left:
        EXPECT_EQ(WaitForExit(tarvo, 10000ms), 0) << ReadHostFile(log);
        break;
    }
    if (*step.shot && step.after != WalkState::Left) {
      KeepShot(std::string("window_walk_") + step.shot);
    }
  }
  EXPECT_EQ(Count(ReadHostFile(log), "  The Tarvo Graphical Shell"), 1u) << ReadHostFile(log);
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
}

}  // namespace
