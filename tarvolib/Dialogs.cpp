#include "Dialogs.h"

// Placeholder until the dialogs land.
int16_t MessageBox(const std::string&, const std::string&, int16_t) { return -1; }
std::string InputBox(const std::string&, const std::string&, const std::string&,
                     const std::string&) {
  return "";
}
