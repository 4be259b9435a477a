#include "TextView.h"

#include "Screens.h"

// The viewer is not built yet: it closes at once and gives the desktop back.
void RunTextViewer(const std::string&) {
  RestoreScreen("DESKTOP");
}
