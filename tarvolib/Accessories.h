// The accessories built into the shell: the entry each has in the shell's
// table, the marker that makes a link's path name one, and the one way they
// are run.
//
// The table itself lives above this library (in the shell's accessory table,
// which links every accessory) and is installed at run time, so that this
// library does not depend on the accessories (which depend on it).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// A link whose path holds this character followed by an id ("\rCALC") starts
// the accessory of that id instead of an external program.
inline constexpr char BuiltInMarker = '\r';
// The id of the text viewer, which documents of the shell's own open in.
inline constexpr const char* TextViewerId = "TEXTVIEW";
// The id of the file browser, which folders open in.
inline constexpr const char* FileBrowserId = "FILES";

// The page of links an accessory runs over (the desktop), as far as an
// accessory may use it. The page itself belongs to the desktop; an accessory
// is handed it for one run.
class Backdrop {
 public:
  virtual ~Backdrop() = default;
  // Draws the page's links over whatever is on the screen.
  virtual void DrawLinks() = 0;
  // Offers a link to the file or folder at hostPath in the page's "Add
  // desktop link" editor; true when the user added it.
  virtual bool MakeLink(const std::string& hostPath) = 0;
  // The page's mark that the configuration changed how it looks: once set,
  // every later close of the configuration repaints the page instead of
  // restoring it. Never cleared while the page lives.
  virtual bool& LookChanged() = 0;
};

// What an accessory is run with.
struct AccessoryRun {
  // The file the text viewer opens, the folder the file browser opens ("" for
  // none; the others ignore it).
  std::string document;
  // The page the accessory runs over; null when it runs over none.
  Backdrop* backdrop = nullptr;
};

// One accessory of the shell.
struct AccessoryEntry {
  const char* id;    // what a link's path names it by, after BuiltInMarker
  const char* name;  // what a user calls it
  // Runs the accessory over the desktop saved as "DESKTOP". True when the run
  // changed how the desktop looks, so that it is repainted instead of
  // restored. Null for an accessory that is not built in: it closes at once.
  bool (*run)(const AccessoryRun& run);
};

// Installs the accessory table (in the order a path is searched for their
// ids). A fresh process has none.
void InstallAccessories(std::span<const AccessoryEntry> table);

// The accessory a link's path names: the first of the table whose marker and
// id occur anywhere in it; null when none does.
const AccessoryEntry* NamedAccessory(const std::string& path);

// Runs the accessory of an id (the text viewer with document) over backdrop
// (null for none) and then gives the desktop back: repainted in the theme the
// settings name when the run changed it, else the screen saved as "DESKTOP"
// restored; the pointer is shown afterwards. An id without an entry or
// without a run only gives the desktop back.
void RunAccessory(std::string_view id, const std::string& document = "",
                  Backdrop* backdrop = nullptr);

// Marks the accessory of id as the one to run again once the hand-off that is
// about to happen is over (an empty id takes the mark away).
void ResumeAfterHandOff(std::string_view id);
// The accessory a hand-off was made from, once: the mark is taken away.
// Nothing when there was none.
std::optional<std::string> TakeResumedAccessory();

// What RunAccessory does after an accessory's run: the desktop repainted
// (desktopChanged: the theme loaded, the screen filled, the backdrop's links
// drawn when there is one) or restored, and the pointer shown.
void GiveBackDesktop(bool desktopChanged, Backdrop* backdrop = nullptr);
