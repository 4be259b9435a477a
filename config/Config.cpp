#include "Config.h"

#include "Screens.h"

// The configuration pages are not built yet: the hub closes at once and gives
// the desktop back as it was.
void ConfigurationHub() {
  RestoreScreen("DESKTOP");
}
