// The calculator and tic-tac-toe started through the shipped desktop links,
// with the built programs: headless under a script, and in a real window
// driven by xdotool with the keypad and the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "AccessoryKit.h"
#include "Fixture.h"
#include "ShippedLinks.h"
#include "XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The middles of the shipped "Calculator" and "Tic-tac-toe" icons.
ScreenPoint CalcIcon() {
  return ShippedLinkMiddle("Calculator");
}
ScreenPoint TicTacIcon() {
  return ShippedLinkMiddle("Tic-tac-toe");
}

// Opens the shell on the tree, so that the references are drawn in the
// shipped fonts and colours.
class AccessoryLinksTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    OpenShell();
  }
};

TEST_F(AccessoryLinksTest, BothAccessoriesPlayHeadlessFromTheirLinks) {
  auto shot = [&](const std::string& name) { return "shot " + tempRoot + "/" + name + ".png\n"; };
  auto open = [&](int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.3\nkey o\nwait 0.5\n";
  };
  const std::string script =
      "wait 0.5\n" + open(CalcIcon().x, CalcIcon().y) + "type 2+3*4=\n" + shot("twenty") +
      "key e\ntype 1/3\nkey Enter\n" + shot("third") + "key Esc\nwait 0.5\n" + shot("desktop") +
      open(TicTacIcon().x, TicTacIcon().y) + "key 5\nwait 1.5\n" + shot("answer") +
      "type pn74859\n" + shot("won") + "key c\nwait 0.5\nkey Esc\nwait 0.3\nkey y\n";
  const std::string file = tempRoot + "/links.txt";
  std::ofstream(file) << script;
  const ChildResult result = RunChild(
      {BinDir() + "/tarvo"}, {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", file}}, tempRoot);
  ASSERT_EQ(result.code, 0) << result.err;

  auto read = [&](const std::string& name) { return ReadRgbShot(tempRoot + "/" + name + ".png"); };
  EXPECT_EQ(read("twenty").At(DisplayArea), DisplayShowing("20"));
  EXPECT_EQ(read("third").At(DisplayArea), DisplayShowing(".3333"));
  // Back on the desktop: no calculator in the picture.
  EXPECT_NE(read("desktop").At(DisplayArea), DisplayShowing(".3333"));
  // X in the centre and one O in answer somewhere.
  const std::string answer = BoardIn(read("answer"));
  EXPECT_EQ(answer[5], 'X') << answer;
  EXPECT_EQ(std::count(answer.begin(), answer.end(), 'O'), 1) << answer;
  EXPECT_EQ(std::count(answer.begin(), answer.end(), '.'), 7) << answer;
  // Two players: X wins the top row.
  const RgbShot won = read("won");
  EXPECT_EQ(BoardIn(won), "XXX/OO./...");
  EXPECT_EQ(won.At(StatusArea), StatusShowing(Status::Win, "X"));
}

// ---- In a real window -------------------------------------------------------

class AccessoryWindowTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    OpenShell();
  }
  void Open(int x, int y) {
    ASSERT_TRUE(OpenLinkMenu(window, x, y, "accessory_window_menu"));
    Keys({"o"});
  }
  // Waits (10 s at most) until the window shows what looks() accepts.
  bool Shows(const std::string& name, const std::function<bool(const RgbShot&)>& looks) {
    return WaitUntil([&] { return looks(ReadRgbShot(Screenshot(window, name))); }, 10s);
  }
  bool DisplayShows(const std::string& name, const std::string& text) {
    const std::vector<uint8_t> expected = DisplayShowing(text);
    return Shows(name, [&](const RgbShot& s) { return s.At(DisplayArea) == expected; });
  }
  std::string window;
};

TEST_F(AccessoryWindowTest, BothAccessoriesPlayFromTheirLinksWithTheKeypadAndTheClipboard) {
  const std::string log = tempRoot + "/tarvo.log";
  const pid_t tarvo = SpawnProcess({BinDir() + "/tarvo"},
                                   {{"DISPLAY", display},
                                    {"TARVO100", root},
                                    {"TARVO_SCALE", "1"},
                                    {"SDL_AUDIODRIVER", "dummy"},
                                    {"ASAN_OPTIONS", "detect_leaks=0"}},
                                   "/dev/null", log);
  Own(tarvo);
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "accessory_window_desktop")) << FileText(log);

  // The calculator: the main keys, then the keypad (Num Lock is off here).
  Open(CalcIcon().x, CalcIcon().y);
  Keys({"2", "plus", "3", "asterisk", "4", "equal"});
  EXPECT_TRUE(DisplayShows("accessory_window_calc_twenty", "20")) << FileText(log);
  Keys({"e", "KP_1", "KP_Divide", "KP_3", "KP_Enter"});
  EXPECT_TRUE(DisplayShows("accessory_window_calc_third", ".3333")) << FileText(log);
  // Copied, cleared and pasted back: the point before the digits makes "0.".
  Keys({"ctrl+c", "e", "ctrl+v"});
  EXPECT_TRUE(DisplayShows("accessory_window_calc_pasted", "0.3333")) << FileText(log);
  // With Num Lock on, each keypad digit still gives one character.
  Keys({"e", "Num_Lock", "KP_1", "KP_2", "KP_Decimal", "KP_5", "Num_Lock"});
  EXPECT_TRUE(DisplayShows("accessory_window_calc_num_lock", "12.5")) << FileText(log);
  // The mouse: every click counts, whichever button the pass asks last.
  Keys({"e"});
  const CalcLayout calc = LayoutCalculator();
  for (const ButtonRecord* b :
       {&calc.digits[1], &calc.digits[3], &calc.digits[1], &calc.digits[3], &calc.digits[9],
        &calc.multiply, &calc.digits[3], &calc.digits[1], &calc.equals}) {
    MoveTo(window, b->x + b->width / 2, b->y + 11);
    std::this_thread::sleep_for(200ms);
    HeldClick();
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(DisplayShows("accessory_window_calc_clicked", "407,309")) << FileText(log);
  Keys({"Escape"});
  ASSERT_TRUE(DesktopShown(window, "accessory_window_back")) << FileText(log);

  // Tic-tac-toe: X in the centre from the keypad, one O in answer.
  Open(TicTacIcon().x, TicTacIcon().y);
  Keys({"KP_5"});
  EXPECT_TRUE(Shows("accessory_window_tictac_answer", [](const RgbShot& s) {
    const std::string board = BoardIn(s);
    return board[5] == 'X' && std::count(board.begin(), board.end(), 'O') == 1 &&
           std::count(board.begin(), board.end(), '.') == 7;
  })) << FileText(log);
  // Two players: X wins the top row.
  Keys({"p", "n", "7", "4", "8", "5", "9"});
  const std::vector<uint8_t> win = StatusShowing(Status::Win, "X");
  EXPECT_TRUE(Shows("accessory_window_tictac_won", [&](const RgbShot& s) {
    return BoardIn(s) == "XXX/OO./..." && s.At(StatusArea) == win;
  })) << FileText(log);
  Keys({"c"});
  ASSERT_TRUE(DesktopShown(window, "accessory_window_back_again")) << FileText(log);

  Keys({"Escape"});
  std::this_thread::sleep_for(500ms);
  Keys({"y"});
  EXPECT_EQ(WaitForExit(tarvo, 15s), 0) << FileText(log);
}

}  // namespace
