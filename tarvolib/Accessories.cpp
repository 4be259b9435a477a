#include "Accessories.h"

#include "ProcessState.h"
#include "Screens.h"

namespace {

// What the program entry installed; a fresh process has none.
BuiltInEntries builtIns;
const StateReset builtInsReset([] { builtIns = BuiltInEntries{}; });

}  // namespace

std::optional<Accessory> NamedAccessory(const std::string& path) {
  for (const AccessoryName& name : AccessoryNames) {
    if (path.find(BuiltInMarker + std::string(name.id)) != std::string::npos) {
      return name.accessory;
    }
  }
  return std::nullopt;
}

void InstallBuiltIns(const BuiltInEntries& entries) {
  builtIns = entries;
}

void RunAccessory(Accessory accessory, const std::string& document) {
  void (*entry)() = nullptr;
  switch (accessory) {
    case Accessory::TicTacToe:
      entry = builtIns.ticTacToe;
      break;
    case Accessory::Configuration:
      entry = builtIns.configurationHub;
      break;
    case Accessory::TextViewer:
      if (builtIns.textViewer) return builtIns.textViewer(document);
      break;
    case Accessory::Calculator:
      entry = builtIns.calculator;
      break;
  }
  if (entry) {
    entry();
  } else {
    RestoreScreen("DESKTOP");
  }
}

void DrawDesktopLinks() {
  if (builtIns.drawLinks) builtIns.drawLinks();
}
