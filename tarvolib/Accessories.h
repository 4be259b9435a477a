// The accessories built into the shell, in one place: the ids that links name
// them by, the marker that makes a link's path name one, and the entries the
// program's entry installs for them.
//
// The ids and the marker are all the link compiler and the link menu need (the
// link compiler uses this header alone); the entries are installed at run
// time, so that this library does not depend on the accessories (which depend
// on it).
#pragma once

#include <optional>
#include <string>

// A link whose path holds this character followed by an id ("\rCALC") starts
// the accessory of that id instead of an external program.
inline constexpr char BuiltInMarker = '\r';

enum class Accessory { TicTacToe, Configuration, TextViewer, Calculator };

struct AccessoryName {
  Accessory accessory;
  const char* id;
};
// In the order a path is searched for them.
inline constexpr AccessoryName AccessoryNames[] = {{Accessory::TicTacToe, "TICTAC"},
                                                   {Accessory::Configuration, "CONFIG"},
                                                   {Accessory::TextViewer, "TEXTVIEW"},
                                                   {Accessory::Calculator, "CALC"}};

// The accessory a link's path names: the first of the table whose marker and
// id occur anywhere in it.
std::optional<Accessory> NamedAccessory(const std::string& path);

// The entry functions, one for each accessory in the table's order, and the
// desktop's DrawLinks for an accessory that repaints the desktop.
struct BuiltInEntries {
  void (*ticTacToe)() = nullptr;
  void (*configurationHub)() = nullptr;
  void (*textViewer)(const std::string& fileName) = nullptr;
  void (*calculator)() = nullptr;
  void (*drawLinks)() = nullptr;
};
void InstallBuiltIns(const BuiltInEntries& entries);
// Runs an accessory (the text viewer with document, "" for none) through its
// installed entry. An accessory that is not installed closes at once: the
// screen its caller saved as "DESKTOP" comes back.
void RunAccessory(Accessory accessory, const std::string& document = "");
// Draws every desktop link through the entry the program installed; nothing
// when none was installed.
void DrawDesktopLinks();
