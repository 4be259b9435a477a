// Tic-tac-toe: the rules, the computer's choice, and the game on the screen.
#include "TicTac.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "AccessoryKit.h"
#include "DeskKit.h"
#include "Screens.h"
#include "Text.h"
#include "TicTacRules.h"
#include "WidgetSupport.h"

namespace {

// A board from three rows of "X", "O" and "." characters.
Board BoardOf(const char* row1, const char* row2, const char* row3) {
  // Braces start every cell at 0, the value for an empty cell; the loops then store 1 for X and 2
  // for O. Indices here run from 0, while Cell values in the tests count rows and columns from 1.
  Board board{};
  const char* rows[3] = {row1, row2, row3};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      board[r][c] = rows[r][c] == 'X' ? 1 : rows[r][c] == 'O' ? 2 : 0;
    }
  }
  return board;
}

// Gives the values it was made with, in order, and notes every reseed; a test
// that needs more values than it gave fails instead of hanging.
class ListedRandom : public RandomSource {
 public:
  explicit ListedRandom(std::deque<double> values) : values_(std::move(values)) {}
  void Reseed(double timeOfDay) override { reseeds.push_back(timeOfDay); }
  double Next() override {
    if (values_.empty()) throw std::runtime_error("the random values ran out");
    // The value is copied out before pop_front, which destroys the front element.
    const double r = values_.front();
    values_.pop_front();
    return r;
  }
  // Public so that tests can check both how often the code reseeds and the time it passes.
  std::vector<double> reseeds;

 private:
  std::deque<double> values_;
};

// ---- Rules ------------------------------------------------------------------

TEST(TicTacRulesTest, EveryLineOfThreeWinsAndNothingElse) {
  struct Case {
    Board board;
    bool xWins, oWins;
  };
  // The first eight boards give X each row, each column and each diagonal once. The rest cover a
  // line for O, two marks in a row beside an empty cell, a full board without a line, and an empty
  // board, whose rows of equal zeros must not count as a win.
  const Case cases[] = {
      {BoardOf("XXX", "OO.", "..."), true, false},  {BoardOf("OO.", "XXX", "..."), true, false},
      {BoardOf("...", "OO.", "XXX"), true, false},  {BoardOf("XO.", "XO.", "X.."), true, false},
      {BoardOf("OX.", "OX.", ".X."), true, false},  {BoardOf("O.X", "O.X", "..X"), true, false},
      {BoardOf("XO.", "OX.", "..X"), true, false},  {BoardOf("O.X", ".X.", "XO."), true, false},
      {BoardOf("OOO", "XX.", "X.."), false, true},  {BoardOf("XX.", "OO.", "..."), false, false},
      {BoardOf("XOX", "XOO", "OXX"), false, false}, {BoardOf("...", "...", "..."), false, false},
  };
  for (const Case& c : cases) {
    // Both players are asked about each board, so a line of one that was also credited to the
    // other would fail.
    EXPECT_EQ(HasWon(c.board, 1), c.xWins);
    EXPECT_EQ(HasWon(c.board, 2), c.oWins);
  }
}

TEST(TicTacRulesTest, TheComputerCompletesItsOwnLineBeforeBlockingAndInReadingOrder) {
  struct Case {
    const char* what;
    Board board;
    Cell cell;
  };
  // Most boards offer one cell; the ordering cases offer several. In "columns before diagonals" O
  // can finish column 1 at (2, 1) or the diagonal at (3, 3), and the column must win. In "a full
  // line is no pattern" row 1 has no gap to fill, so the choice falls to blocking row 2 at (2, 3).
  const Case cases[] = {
      {"own row before a block", BoardOf("OO.", "XX.", "..."), {1, 3}},
      {"block", BoardOf("XO.", ".X.", "..."), {3, 3}},
      {"A B _", BoardOf("...", "...", "OO."), {3, 3}},
      {"A _ C", BoardOf("...", "...", "O.O"), {3, 2}},
      {"_ B C", BoardOf("...", "...", ".OO"), {3, 1}},
      {"column", BoardOf("O..", "O..", "..."), {3, 1}},
      {"diagonal", BoardOf("O..", "...", "..O"), {2, 2}},
      {"other diagonal", BoardOf("...", ".O.", "O.."), {1, 3}},
      {"rows before columns", BoardOf("O.O", "O..", "..."), {1, 2}},
      {"row 1 before row 3", BoardOf(".OO", "...", "OO."), {1, 1}},
      {"columns before diagonals", BoardOf("O.X", ".OX", "O.."), {2, 1}},
      {"a full line is no pattern", BoardOf("OOO", "XX.", "X.."), {2, 3}},
  };
  for (const Case& c : cases) {
    // With no values to give, a single draw would throw, so these cases also prove that a pattern
    // decides without chance.
    ListedRandom random({});
    EXPECT_EQ(ComputerChoice(c.board, random, 100), c.cell) << c.what;
    EXPECT_TRUE(random.reseeds.empty()) << c.what;
  }
}

TEST(TicTacRulesTest, WithoutPatternsTheComputerDrawsAColumnThenARowUntilACellIsEmpty) {
  // Column 2, row 2 is taken; column 3 (0.7), row 1 (0.2) is free.
  ListedRandom random({0.5, 0.4, 0.7, 0.2});
  // The expected cells fit int(3 * r) + 1: 0.5 and 0.4 give column 2, row 2, which is taken; 0.7
  // gives column 3 and 0.2 gives row 1. The column is drawn first, but Cell names the row first,
  // hence {1, 3}.
  EXPECT_EQ(ComputerChoice(BoardOf("...", ".X.", "..."), random, 1234.5), (Cell{1, 3}));
  // One reseed serves the whole choice, although two pairs were drawn.
  EXPECT_EQ(random.reseeds, std::vector<double>{1234.5});
  // The ends of the range must stay on the board: 0.0 gives column 1, and a value just below 1
  // gives row 3, not 4.
  ListedRandom edges({0.0, 0.9999999999});
  EXPECT_EQ(ComputerChoice(BoardOf("...", "...", "..."), edges, 0), (Cell{3, 1}));
  ListedRandom none({});
  // On a full board no draw could ever hit an empty cell, so the answer must come before the first
  // draw; the empty list would throw otherwise.
  EXPECT_EQ(ComputerChoice(BoardOf("XOX", "XOO", "OXX"), none, 0), std::nullopt);
}

TEST(TicTacRulesTest, ThePauseLastsFrom550To1099Milliseconds) {
  struct Case {
    double r, seconds;
  };
  // The results fit 550 + int(550 * r) milliseconds: 0.5 adds 275 and gives 825, while a value
  // just below 1 adds 549 and gives 1099.
  const Case cases[] = {{0.0, 0.550}, {0.5, 0.825}, {0.9999999, 1.099}};
  for (const Case& c : cases) {
    ListedRandom random({c.r});
    EXPECT_DOUBLE_EQ(ComputerPause(random, 43200), c.seconds) << c.r;
    EXPECT_EQ(random.reseeds, std::vector<double>{43200});
  }
  // The shell's source: values in [0, 1), the same after a reseed at the same
  // tick.
  TickSeededRandom shell;
  shell.Reseed(43200);
  std::vector<double> first;
  for (int i = 0; i < 100; ++i) {
    first.push_back(shell.Next());
    EXPECT_GE(first.back(), 0.0);
    EXPECT_LT(first.back(), 1.0);
  }
  shell.Reseed(43200);
  // The second run must repeat all 100 values exactly, which shows that a reseed restarts the
  // sequence instead of continuing it.
  for (double r : first) EXPECT_EQ(shell.Next(), r);
}

// How many pixels of two areas differ.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // A count is never negative, so -1 makes a comparison with 0 fail when the sizes differ. Two
  // empty areas still count as equal.
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// ---- On the screen ----------------------------------------------------------

class TicTacScreenTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ShowDesktop({MakeLink("Tic-tac-toe", 20, 360, "", "\rTICTAC", "TICTAC")});
    SaveScreen("DESKTOP");
    // Taken right after the same picture was saved as "DESKTOP"; each closed game must bring back
    // exactly these pixels.
    desktop = Pixels();
  }

  // Plays script with the computer drawing the given random values, takes a
  // picture (kept for review under the name given), closes with "c"; gives
  // the picture.
  std::vector<uint8_t> Played(const std::string& script, std::deque<double> values = {},
                              const std::string& review = "") {
    // The order of the script matters: the moves, then the picture, then the closing key. A
    // picture queued after "key c" would no longer show the game.
    Script(script);
    const size_t shot = review.empty() ? Mark() : Snap(review);
    Script("key c");
    // With the default empty list, any draw by the computer throws, so two-player scripts also
    // check that it stays out of the game.
    ListedRandom random(std::move(values));
    EXPECT_EQ(Run([&] {
                RunTicTacToe(random);
                GiveBackDesktop(false);
              }),
              -1)
        << script;
    EXPECT_EQ(ScreenDiff(Pixels(), desktop), "") << script;
    // The picture exists only once Run has played the script, so it is fetched here by the number
    // kept in shot.
    return Snapped(shot);
  }

  // The mode button's pixels in a picture, and as they are with a caption.
  static std::vector<uint8_t> ModePixels(const std::vector<uint8_t>& s) {
    // Row by row, 26 rows of 101 pixels, 2626 values in all. The bounds are written out here and
    // don't follow LayoutTicTacToe, so a change to the button's place must be made here too.
    std::vector<uint8_t> area;
    for (int y = 186; y <= 211; ++y) {
      for (int x = 376; x <= 476; ++x) area.push_back(static_cast<uint8_t>(Pixel(s, x, y)));
    }
    return area;
  }
  std::vector<uint8_t> ModeShowing(const std::string& caption) {
    // The caption is set on a copy of the laid-out button, which is then drawn over whatever the
    // screen holds. Call this only after Played has taken its picture.
    ButtonRecord mode = LayoutTicTacToe().mode;
    mode.caption.Set(caption);
    DrawButton(mode);
    return ModePixels(Pixels());
  }
  static std::string Keys(const std::string& keys) {
    // Each character becomes a line of its own: "pn7" gives "key p", "key n" and "key 7".
    std::string script;
    for (const char k : keys) script += std::string("key ") + k + "\n";
    return script;
  }

  std::vector<uint8_t> desktop;
};

TEST_F(TicTacScreenTest, TheFirstGameStartsEmptyWithXToMoveInOnePlayerMode) {
  const std::vector<uint8_t> s = Played("", {}, "tictac-start");
  // Stops the test here, because the pixel reads below need a picture.
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(BoardIn(ShotOf(s)), ".../.../...");
  EXPECT_EQ(Differing(ShotOf(s).At(StatusArea), StatusShowing(Status::Turn, "X")), 0);
  // The button names the mode it switches to, so "2 players" is what one-player mode shows.
  EXPECT_EQ(Differing(ModePixels(s), ModeShowing("2 players")), 0);
  // The window and the sunken cells.
  const TicTacLayout l = LayoutTicTacToe();
  EXPECT_EQ(Pixel(s, 146, 119), ThemeColors.Clr3DLight);
  for (const auto& row : l.cells) {
    for (const TextBoxRecord& cell : row) {
      // The edge colours are read at opposite corners, 60 pixels apart; offset 30 lies in the
      // middle of the cell, where the tests also click.
      EXPECT_EQ(Pixel(s, cell.x, cell.y), 0);
      EXPECT_EQ(Pixel(s, cell.x + 60, cell.y + 60), 15);
      EXPECT_EQ(Pixel(s, cell.x + 30, cell.y + 30), ThemeColors.ClrTextbox);
    }
  }
}

TEST_F(TicTacScreenTest, CellKeysAndClicksAreLaidOutLikeTheKeypad) {
  const TicTacLayout l = LayoutTicTacToe();
  struct Case {
    char key;
    int row, column;
  };
  const Case cases[] = {{'7', 1, 1}, {'8', 1, 2}, {'9', 1, 3}, {'4', 2, 1}, {'5', 2, 2},
                        {'6', 2, 3}, {'1', 3, 1}, {'2', 3, 2}, {'3', 3, 3}};
  for (const Case& c : cases) {
    std::string expected = ".../.../...";
    // Each row takes four characters with its slash, so key 6 at row 2, column 3 changes index 1 *
    // 4 + 2 = 6.
    expected[(c.row - 1) * 4 + (c.column - 1)] = 'O';
    // Two players, O to open.
    EXPECT_EQ(BoardIn(ShotOf(Played("key p\nkey " + std::string(1, c.key)))), expected) << c.key;
    const TextBoxRecord& cell = l.cells[c.row - 1][c.column - 1];
    const std::string click =
        "click " + std::to_string(cell.x + 30) + " " + std::to_string(cell.y + 30);
    EXPECT_EQ(BoardIn(ShotOf(Played("key p\n" + click))), expected) << c.key;
  }
}

TEST_F(TicTacScreenTest, TheComputerAnswersAndBlocks) {
  struct Case {
    const char* what;
    std::string script;
    std::deque<double> random;
    std::string board;
  };
  // Each computer turn uses one value for the pause, then a column and a row if no pattern
  // decides. In "block", 0.0 is the pause, 0.4 and 0.1 give column 2, row 1, and 0.5 is the pause
  // before the block, which draws no cell.
  const Case cases[] = {
      // X takes the centre; one O in answer, drawn at random (column 1, row 1).
      {"answer", "key 5", {0.0, 0.0, 0.0}, "O../.X./..."},
      // X on (1, 1) and (2, 2): the O at (1, 2) blocks at (3, 3).
      {"block", "key 7\nkey 5", {0.0, 0.4, 0.1, 0.5}, "XO./.X./..O"},
      // O on (1, 1) and (2, 1) completes its column instead of blocking
      // (3, 2).
      {"own-line", "key 3\nkey 8\nkey 5", {0.0, 0.0, 0.0, 0.0, 0.0, 0.4, 0.0}, "OX./OX./O.X"},
      // O starts the second game without any input.
      {"opening", "key n", {0.3, 0.9, 0.9}, ".../.../..O"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> s =
        Played(c.script, c.random, std::string("tictac-computer-") + c.what);
    EXPECT_EQ(BoardIn(ShotOf(s)), c.board) << c.what;
    // Only the "own-line" board ends the game; after the others it is X's turn.
    const bool won = c.board == "OX./OX./O.X";
    EXPECT_EQ(Differing(ShotOf(s).At(StatusArea),
                        won ? StatusShowing(Status::Win, "O") : StatusShowing(Status::Turn, "X")),
              0)
        << c.what;
  }
}

TEST_F(TicTacScreenTest, TwoPlayersAlternateUntilAWinOrADraw) {
  struct Case {
    const char* what;
    std::string keys;
    std::string board;
    Status status;
    std::string letter;
  };
  // Every new game changes the opener, whoever won: the first is X's, "p" starts one for O and "n"
  // one for X again. An occupied cell leaves the turn as it was, so "pn55" still waits for O. In
  // "win-last-cell" the ninth mark completes the diagonal 7-5-3, so a win must take precedence
  // over a draw on a full board.
  const Case cases[] = {
      {"mid-game", "pn75", "X../.O./...", Status::Turn, "X"},
      {"alternation", "pn753", "X../.O./..X", Status::Turn, "O"},
      {"occupied-cell", "pn55", ".../.X./...", Status::Turn, "O"},
      {"win", "pn74859", "XXX/OO./...", Status::Win, "X"},
      {"win-last-cell", "pn789456213", "XOX/OXO/OXX", Status::Win, "X"},
      {"draw", "pn789546213", "XOX/XOO/OXX", Status::Draw, ""},
      {"after-win", "pn748593", "XXX/OO./...", Status::Win, "X"},
      {"new-after-win", "pn74859n", ".../.../...", Status::Turn, "O"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> s = Played(Keys(c.keys), {}, std::string("tictac-") + c.what);
    EXPECT_EQ(BoardIn(ShotOf(s)), c.board) << c.what;
    EXPECT_EQ(Differing(ShotOf(s).At(StatusArea), StatusShowing(c.status, c.letter)), 0) << c.what;
  }
  // After a win a click on an empty cell does nothing either.
  const TextBoxRecord free = LayoutTicTacToe().cells[2][2];
  const std::vector<uint8_t> s = Played(Keys("pn74859") + "click " + std::to_string(free.x + 30) +
                                        " " + std::to_string(free.y + 30));
  EXPECT_EQ(BoardIn(ShotOf(s)), "XXX/OO./...");
}

TEST_F(TicTacScreenTest, SwitchingTheModeStartsANewGameWithTheOtherPlayer) {
  // One player: X in the centre, the computer answers; then two players.
  const std::vector<uint8_t> two = Played(Keys("5p"), {0.0, 0.0, 0.0});
  EXPECT_EQ(BoardIn(ShotOf(two)), ".../.../...");
  EXPECT_EQ(Differing(ShotOf(two).At(StatusArea), StatusShowing(Status::Turn, "O")), 0);
  EXPECT_EQ(Differing(ModePixels(two), ModeShowing("1 player")), 0);
  // Back to one player, the computer opens when its turn comes.
  const std::vector<uint8_t> one = Played(Keys("pp"), {0.0, 0.0, 0.0});
  // The first "p" gives O the opening and the second gives it back to X, so the computer waits and
  // the board stays empty.
  EXPECT_EQ(BoardIn(ShotOf(one)), ".../.../...");
  EXPECT_EQ(Differing(ShotOf(one).At(StatusArea), StatusShowing(Status::Turn, "X")), 0);
  EXPECT_EQ(Differing(ModePixels(one), ModeShowing("2 players")), 0);
  const std::vector<uint8_t> opened = Played(Keys("ppn"), {0.0, 0.0, 0.0});
  // The "n" passes the opening to O, now the computer: after the pause value, two zeros give
  // column 1, row 1.
  EXPECT_EQ(BoardIn(ShotOf(opened)), "O../.../...");
  EXPECT_EQ(Differing(ModePixels(opened), ModeShowing("2 players")), 0);
}

TEST_F(TicTacScreenTest, TheButtonsAndCellsWorkWithTheMouseAlone) {
  const TicTacLayout l = LayoutTicTacToe();
  // Aims at the middle of a control; the line break at the end lets the clicks be joined into one
  // script.
  auto click = [](const RectRecord& r) {
    return "click " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2) +
           "\n";
  };
  // Two players, a new game (X to open), X in the centre, a click on the
  // occupied centre, O top left.
  const std::vector<uint8_t> s = Played(click(l.mode) + click(l.newGame) + click(l.cells[1][1]) +
                                        click(l.cells[1][1]) + click(l.cells[0][0]));
  // The second click on the centre must not cost O its turn; otherwise the top left cell would get
  // an X.
  EXPECT_EQ(BoardIn(ShotOf(s)), "O../.X./...");
  EXPECT_EQ(Differing(ShotOf(s).At(StatusArea), StatusShowing(Status::Turn, "X")), 0);
  EXPECT_EQ(Differing(ModePixels(s), ModeShowing("1 player")), 0);
}

TEST_F(TicTacScreenTest, CloseOrCRestoreTheDesktopAndEscapeDoesNothing) {
  const TicTacLayout l = LayoutTicTacToe();
  const std::string closers[] = {
      "key c", "key C",
      "click " + std::to_string(l.close.x + 50) + " " + std::to_string(l.close.y + 12),
      "key p\nkey 5\nkey c"};
  for (const std::string& script : closers) {
    Script(script);
    // None of the closing scripts gives the computer a turn: the only move, "key 5", comes after
    // "key p" has switched to two players.
    ListedRandom random({});
    ASSERT_EQ(Run([&] {
                RunTicTacToe(random);
                GiveBackDesktop(false);
              }),
              -1)
        << script;
    EXPECT_EQ(ScreenDiff(Pixels(), desktop), "") << script;
  }
  // None of these keys closes the game, so Run does not end with the -1 of the closed games above.
  Script("key Esc\nkey x\nkey 0");
  ListedRandom random({});
  EXPECT_EQ(Run([&] {
              RunTicTacToe(random);
              GiveBackDesktop(false);
            }),
            3);
}

}  // namespace
