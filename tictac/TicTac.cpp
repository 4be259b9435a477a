#include "TicTac.h"

#include "Screens.h"

// The game is not built yet: it closes at once and gives the desktop back.
void RunTicTacToe() {
  RestoreScreen("DESKTOP");
}
