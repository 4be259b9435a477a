#include "TicTac.h"

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "HiddenPointer.h"
#include "Input.h"
#include "Modal.h"
#include "Screens.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The status line's top, and the lowest row its fonts reach (descenders end
// 13 rows below the top), down to which every erase goes, so that no part of
// an earlier status stays behind.
constexpr int StatusY = TicTacStatus.y;
constexpr int StatusBottom = StatusY + 13;

// The cell keys in the order a pass asks the cells, and their cells.
constexpr std::array<std::pair<char, Cell>, 9> CellKeys = {{{'7', {1, 1}},
                                                            {'8', {1, 2}},
                                                            {'9', {1, 3}},
                                                            {'4', {2, 1}},
                                                            {'5', {2, 2}},
                                                            {'6', {2, 3}},
                                                            {'1', {3, 1}},
                                                            {'2', {3, 2}},
                                                            {'3', {3, 3}}}};

const char* ModeCaption(bool onePlayerMode) {
  return onePlayerMode ? "2 &players" : "1 &player";
}

std::string Letter(int player) {
  return player == 1 ? "X" : "O";
}

void EraseStatus(int x1, int x2) {
  HiddenPointer hidden;
  FillBox(x1, StatusY, x2, StatusBottom, ThemeColors.ClrWindow);
}

// The letter of the player to move, beside the "'s turn" that stays.
void ShowTurnLetter(int player) {
  EraseStatus(TicTacStatus.turnLetter, TicTacStatus.turnLetter + 5);
  HiddenPointer hidden;
  DrawText(Letter(player), TicTacStatus.turnLetter, StatusY, ThemeColors.ClrWindowText,
           Font::System);
}

void ShowWin(int player) {
  EraseStatus(376, 476);
  HiddenPointer hidden;
  DrawText(Letter(player), TicTacStatus.winLetter, StatusY, ThemeColors.ClrWindowText,
           Font::System);
  DrawText("wins the game!", TicTacStatus.winText, StatusY, ThemeColors.ClrWindowText,
           Font::Normal);
}

void ShowDraw() {
  EraseStatus(376, 476);
  HiddenPointer hidden;
  DrawText("It's a draw!", TicTacStatus.drawText, StatusY, ThemeColors.ClrWindowText, Font::Normal);
}

// One run of the game: the board, whose turn it is and the mode.
struct Game {
  TicTacLayout& l;
  RandomSource& random;
  Board board{};
  int CurrentPlayer = 1;
  int Starter = 2;
  int MoveCount = 0;
  bool OnePlayerMode = true;

  void Mark(const Cell& cell) {
    board[cell.row - 1][cell.column - 1] = CurrentPlayer;
    const TextBoxRecord& box = l.cells[cell.row - 1][cell.column - 1];
    DrawMark(box.x, box.y, CurrentPlayer);
    ++MoveCount;
  }

  // After a mark: the win, the draw, or false when play goes on.
  bool Ended() {
    if (HasWon(board, CurrentPlayer)) {
      ShowWin(CurrentPlayer);
      MoveCount = 9;
      return true;
    }
    if (MoveCount == 9) {
      ShowDraw();
      return true;
    }
    return false;
  }

  void ComputerTurn() {
    Pause(static_cast<float>(ComputerPause(random, TimeOfDay())));
    const std::optional<Cell> cell = ComputerChoice(board, random, TimeOfDay());
    if (!cell) return;
    Mark(*cell);
    if (Ended()) return;
    CurrentPlayer = 1;
    ShowTurnLetter(CurrentPlayer);
  }

  void NewGame() {
    board = Board{};
    for (auto& row : l.cells) {
      for (TextBoxRecord& cell : row) DrawTextBox(cell, "");
    }
    MoveCount = 0;
    Starter = Starter == 1 ? 2 : 1;
    CurrentPlayer = Starter;
    EraseStatus(376, 476);
    {
      HiddenPointer hidden;
      DrawText(Letter(CurrentPlayer), TicTacStatus.turnLetter, StatusY, ThemeColors.ClrWindowText,
               Font::System);
      DrawText("'s turn", TicTacStatus.turnText, StatusY, ThemeColors.ClrWindowText, Font::Normal);
    }
    if (OnePlayerMode && CurrentPlayer == 2) ComputerTurn();
  }

  // A cell chosen by key or click: the move and what follows it.
  void Choose(const Cell& cell) {
    if (board[cell.row - 1][cell.column - 1] != 0) return;
    Mark(cell);
    if (Ended()) return;
    CurrentPlayer = CurrentPlayer == 1 ? 2 : 1;
    ShowTurnLetter(CurrentPlayer);
    if (OnePlayerMode && MoveCount < 9 && CurrentPlayer == 2) ComputerTurn();
  }
};

}  // namespace

TicTacLayout LayoutTicTacToe() {
  TicTacLayout l;
  SetRect(l.window, 146, 119, 348, 242);
  l.window.caption.Set("Tic Tac Toe for Tarvo");
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      SetRect(l.cells[row][column], 156 + 70 * column, 151 + 70 * row, 60, 60);
    }
  }
  SetButton(l.newGame, 376, 151, 100, 25, "&New game");
  SetButton(l.mode, 376, 186, 100, 25, ModeCaption(true));
  SetButton(l.close, 376, 221, 100, 25, "&Close");
  return l;
}

void DrawMark(int a, int b, int player) {
  const int colour = ThemeColors.ClrTextboxText;
  HiddenPointer hidden;
  if (player == 1) {
    // Two bundles of four lines along the diagonals.
    constexpr int lines[8][4] = {{11, 12, 48, 49}, {11, 13, 47, 49}, {12, 12, 49, 49},
                                 {13, 12, 49, 48}, {11, 48, 47, 12}, {11, 49, 48, 12},
                                 {12, 49, 49, 12}, {13, 49, 49, 13}};
    for (const auto& p : lines) DrawLine(a + p[0], b + p[1], a + p[2], b + p[3], colour);
    return;
  }
  // Three rings, then the pixels and short lines that close the gaps between
  // them.
  for (int radius : {19, 18, 17}) DrawCircle(a + 30, b + 30, radius, colour);
  constexpr int pixels[16][2] = {{14, 23}, {15, 21}, {21, 15}, {23, 14}, {14, 37}, {15, 39},
                                 {21, 45}, {23, 46}, {37, 46}, {39, 45}, {45, 39}, {46, 37},
                                 {46, 23}, {45, 21}, {39, 15}, {37, 14}};
  for (const auto& p : pixels) SetPixel(a + p[0], b + p[1], colour);
  constexpr int shortLines[4][4] = {
      {16, 18, 18, 16}, {42, 16, 44, 18}, {44, 42, 42, 44}, {16, 42, 18, 44}};
  for (const auto& p : shortLines) DrawLine(a + p[0], b + p[1], a + p[2], b + p[3], colour);
}

namespace {

// The buttons, or a cell: its place in CellKeys.
enum class TicAction : int { NewGame = -3, Close = -2, Mode = -1 };

}  // namespace

void RunTicTacToe(RandomSource& random) {
  TicTacLayout l = LayoutTicTacToe();
  // The buttons ("n", "c" and "p", their hot keys), then the cells in the
  // order of their keys.
  ControlList<TicAction> controls = {ButtonControl(l.newGame, TicAction::NewGame),
                                     ButtonControl(l.close, TicAction::Close),
                                     ButtonControl(l.mode, TicAction::Mode)};
  for (size_t i = 0; i < CellKeys.size(); ++i) {
    const auto& [key, cell] = CellKeys[i];
    controls.Add(AreaControl(l.cells[cell.row - 1][cell.column - 1], static_cast<TicAction>(i))
                     .Key(std::string(1, key)));
  }
  DrawWindow(l.window);
  controls.Draw();
  Game game{l, random};
  game.NewGame();

  RunModal(controls, [&](const ModalEvent<TicAction>& event) -> std::optional<int> {
    if (!event.action) return std::nullopt;
    switch (*event.action) {
      case TicAction::NewGame:
        game.NewGame();
        break;
      case TicAction::Close:
        return 0;
      case TicAction::Mode:
        game.OnePlayerMode = !game.OnePlayerMode;
        SetCaption(l.mode, ModeCaption(game.OnePlayerMode));
        DrawButton(l.mode);
        game.NewGame();
        break;
      default:
        if (game.MoveCount < 9) game.Choose(CellKeys[static_cast<size_t>(*event.action)].second);
        break;
    }
    return std::nullopt;
  });
}

void RunTicTacToe() {
  TickSeededRandom random;
  RunTicTacToe(random);
}
