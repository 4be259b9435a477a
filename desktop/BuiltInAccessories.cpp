#include "BuiltInAccessories.h"

#include <string>

#include "Calc.h"
#include "Config.h"
#include "FileBrowser.h"
#include "TextView.h"
#include "TicTac.h"

namespace {

// The configuration: once one of its pages changed how the page of links
// looks, every later close of it repaints the page, until the shell starts
// again.
bool RunConfiguration(const AccessoryRun& run) {
  const bool changed = ConfigurationHub();
  if (!run.backdrop) return changed;
  bool& marked = run.backdrop->LookChanged();
  marked = marked || changed;
  return marked;
}

constexpr AccessoryEntry Table[] = {
    {"TICTAC", "Tic-tac-toe",
     [](const AccessoryRun&) {
       RunTicTacToe();
       return false;
     }},
    {"CONFIG", "Configuration", RunConfiguration},
    {TextViewerId, "Text viewer",
     [](const AccessoryRun& run) {
       RunTextViewer(run.document);
       return false;
     }},
    {"CALC", "Calculator",
     [](const AccessoryRun&) {
       RunCalculator();
       return false;
     }},
    {FileBrowserId, "File browser",
     [](const AccessoryRun& run) { return RunFileBrowser(run.backdrop, run.document); }},
};

}  // namespace

std::span<const AccessoryEntry> BuiltInAccessories() {
  // The table has static storage, so the span stays valid.
  return Table;
}
