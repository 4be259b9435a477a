#include "Calc.h"

#include "Screens.h"

// The calculator is not built yet: it closes at once and gives the desktop back.
void RunCalculator() {
  RestoreScreen("DESKTOP");
}
