#include "ProcessState.h"

#include <vector>

namespace {

// Built on first use, so that registrations made while other files' objects
// are constructed find it.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

StateReset::StateReset(void (*reset)()) {
  Resets().push_back(reset);
}

void ResetProcessState() {
  for (void (*reset)() : Resets()) reset();
}
