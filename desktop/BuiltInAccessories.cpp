/*
 * Binds each accessory's id and title to a function that runs it, so callers can start one through
 * its entry alone.
 */
#include "BuiltInAccessories.h"

#include <string>

#include "Calc.h"
#include "Config.h"
#include "FileBrowser.h"
#include "TextView.h"
#include "TicTac.h"

namespace {

// Entries whose accessory gives no result return false; the others pass theirs on.
constexpr AccessoryEntry Table[] = {
    {"TICTAC", "Tic-tac-toe",
     [](const std::string&) {
       RunTicTacToe();
       return false;
     }},
    {"CONFIG", "Configuration", [](const std::string&) { return ConfigurationHub(); }},
    {TextViewerId, "Text viewer",
     [](const std::string& document) {
       RunTextViewer(document);
       return false;
     }},
    {"CALC", "Calculator",
     [](const std::string&) {
       RunCalculator();
       return false;
     }},
    {"FILES", "File browser", [](const std::string&) { return RunFileBrowser(); }},
};

}  // namespace

std::span<const AccessoryEntry> BuiltInAccessories() {
  // The table has static storage, so the span stays valid.
  return Table;
}
