// The built-in tic-tac-toe game.
#pragma once

void RunTicTacToe();
