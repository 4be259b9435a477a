// The rules of tic-tac-toe and the computer's choice of cell, apart from any
// drawing. The random source and the time of day come in from outside, so
// that the choice can be fixed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The cells' marks: 0 empty, 1 X, 2 O; Board[row - 1][column - 1], row 1 at
// the top, column 1 at the left.
using Board = std::array<std::array<int, 3>, 3>;

// A cell by row and column, 1 to 3 each.
struct Cell {
  int row = 0;
  int column = 0;
  bool operator==(const Cell&) const = default;
};

// True when the three cells of a row, column or diagonal all hold player.
bool HasWon(const Board& board, int player);

// The lines in the order the computer reads them: rows 1 to 3 (left to right),
// columns 1 to 3 (top to bottom), the diagonal from (1, 1), the diagonal from
// (1, 3). In each line the patterns A B _, A _ C, _ B C; the empty cell of the
// first line and pattern whose two other cells hold value, or nothing.
std::optional<Cell> LineToComplete(const Board& board, int value);

// A uniform random source on [0, 1) that is reseeded from the time of day.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Reseed(double timeOfDay) = 0;
  virtual double Next() = 0;
};

// The shell's random source: the same sequence after every reseed at the same
// clock tick.
class TickSeededRandom : public RandomSource {
 public:
  void Reseed(double timeOfDay) override;
  double Next() override;

 private:
  uint64_t state_ = 0;
};

// Reseeds from timeOfDay and gives the computer's pause before its move:
// (floor(r * 550) + 550) / 1000 seconds, 0.550 to 1.099.
double ComputerPause(RandomSource& random, double timeOfDay);
// The computer's cell: its own line completed, else the opponent's blocked,
// else (reseeded from timeOfDay once) random draws of a column, then a row,
// until the cell is empty. Nothing when the board is full.
std::optional<Cell> ComputerChoice(const Board& board, RandomSource& random, double timeOfDay);
