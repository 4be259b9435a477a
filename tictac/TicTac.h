// The built-in tic-tac-toe game: a 3x3 board in a fixed window over the
// desktop, for two people taking turns or one (X) against the computer (O).
// Cells are chosen with the mouse or with the digit keys laid out like the
// numeric keypad; who starts alternates from game to game.
#pragma once

#include <array>

#include "TicTacRules.h"
#include "Widgets.h"

// The window, the nine cells and the three buttons.
struct TicTacLayout {
  WindowRecord window;
  std::array<std::array<TextBoxRecord, 3>, 3> cells;  // [row - 1][column - 1]
  ButtonRecord newGame, mode, close;
};
// The records at their fixed places, the mode button captioned for the
// one-player start.
TicTacLayout LayoutTicTacToe();

// Where the status line's texts start: the line's top and the left edges of
// the player to move's letter and "'s turn", of the winner's letter and "wins
// the game!", and of "It's a draw!".
struct StatusPlaces {
  int y;
  int turnLetter, turnText;
  int winLetter, winText;
  int drawText;
};
inline constexpr StatusPlaces TicTacStatus{271, 400, 408, 377, 388, 393};

// Draws the mark of player (1 X, any other O) in the cell whose top-left corner
// is (a, b), in ClrTextboxText.
void DrawMark(int a, int b, int player);

// Runs the game until "Close" or "c", over the desktop; the caller gives the
// desktop back (RunAccessory). The computer draws from random.
void RunTicTacToe(RandomSource& random);
// The same with the shell's random source.
void RunTicTacToe();
