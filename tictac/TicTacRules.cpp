/*
 * Tests a tic-tac-toe board for a win and picks the computer's cell. Both the win test and the
 * search for a line to complete scan one table of eight lines, whose order settles which of
 * several completing cells is returned. The computer's choice runs that search for mark 2, then
 * for mark 1, and falls back on random draws.
 */
#include "TicTacRules.h"

#include <algorithm>
#include <cmath>

namespace {

using Line = std::array<Cell, 3>;

// Every line, its cells in reading order.
constexpr std::array<Line, 8> Lines = {{
    {{{1, 1}, {1, 2}, {1, 3}}},
    {{{2, 1}, {2, 2}, {2, 3}}},
    {{{3, 1}, {3, 2}, {3, 3}}},
    {{{1, 1}, {2, 1}, {3, 1}}},
    {{{1, 2}, {2, 2}, {3, 2}}},
    {{{1, 3}, {2, 3}, {3, 3}}},
    {{{1, 1}, {2, 2}, {3, 3}}},
    {{{1, 3}, {2, 2}, {3, 1}}},
}};

int At(const Board& board, const Cell& cell) {
  return board[cell.row - 1][cell.column - 1];
}

// floor(r * 3) + 1, kept to 1..3.
int OneToThree(double r) {
  // For example, 0.5 gives floor(1.5) + 1 = 2; the clamp keeps even a draw of exactly 1.0 at 3.
  return std::clamp(static_cast<int>(std::floor(r * 3)), 0, 2) + 1;
}

}  // namespace

bool HasWon(const Board& board, int player) {
  return std::any_of(Lines.begin(), Lines.end(), [&](const Line& line) {
    return std::all_of(line.begin(), line.end(),
                       [&](const Cell& cell) { return At(board, cell) == player; });
  });
}

std::optional<Cell> LineToComplete(const Board& board, int value) {
  // Which two cells hold the value, and which one is taken.
  constexpr int patterns[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
  for (const Line& line : Lines) {
    for (const auto& p : patterns) {
      if (At(board, line[p[0]]) == value && At(board, line[p[1]]) == value &&
          At(board, line[p[2]]) == 0) {
        return line[p[2]];
      }
    }
  }
  return std::nullopt;
}

void TickSeededRandom::Reseed(double timeOfDay) {
  // Times that round to the same whole number give the same seed, hence the same draws.
  state_ = static_cast<uint64_t>(std::llround(timeOfDay * 65536.0 / 3600.0));
}

double TickSeededRandom::Next() {
  // splitmix64: well spread values even from neighbouring seeds.
  uint64_t z = state_ += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits fill a double's precision exactly, so the result stays below 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double ComputerPause(RandomSource& random, double timeOfDay) {
  random.Reseed(timeOfDay);
  return (std::floor(random.Next() * 550) + 550) / 1000;
}

std::optional<Cell> ComputerChoice(const Board& board, RandomSource& random, double timeOfDay) {
  if (auto win = LineToComplete(board, 2)) return win;
  if (auto block = LineToComplete(board, 1)) return block;
  const bool anyEmpty = std::any_of(board.begin(), board.end(), [](const auto& row) {
    return std::find(row.begin(), row.end(), 0) != row.end();
  });
  // Without an empty cell the loop below would never end.
  if (!anyEmpty) return std::nullopt;
  random.Reseed(timeOfDay);
  for (;;) {
    // Swapping these two draws would change the cell chosen for a given seed.
    const int column = OneToThree(random.Next());
    const int row = OneToThree(random.Next());
    if (board[row - 1][column - 1] == 0) return Cell{row, column};
  }
}
