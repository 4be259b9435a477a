// The link editor's way to a DOS program's "DOS settings" page: a button
// that shows while the link's program is a DOS program, the page it opens,
// and the profile written when the link is saved (see DosPrograms.h). They
// are today's habits: without Setting::TodaysHabits the editor is as it
// always was, and a new link's program sees every drive, as before profiles
// (a profile written by hand is still read when the program starts).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "Control.h"
#include "DosProfile.h"
#include "Widgets.h"

// Where the editor has room for the button: right of "Pause after execution".
void LayoutDosButton(ButtonRecord& button);

class LinkDosSettings {
 public:
  // control is the button's in the editor's list: while the button is not
  // shown it is a bare area, neither drawn nor pressed by its hot key.
  // newLink: the editor adds a link, whose program starts seeing only its own
  // folder (DosSettingsForLink).
  LinkDosSettings(ButtonRecord& button, ControlBase& control, bool newLink);
  // Shows the button when program in path names a DOS program, and takes it
  // away when not (only what changed is drawn).
  void Update(const std::string& program, const std::string& path);
  bool Shown() const { return program_.has_value(); }
  // Opens the page for the program the button stands for; the settings it
  // confirms are kept for Save.
  void Open();
  // When the link is saved: the settings confirmed on the page for the
  // program the link now names are written to its profile, or a new link's
  // program gets its first profile. A message box tells of a failure.
  void Save(const std::string& program, const std::string& path);

 private:
  ButtonRecord& button_;
  ControlBase& control_;
  bool newLink_;
  bool habits_;                         // today's habits are on
  std::optional<std::string> program_;  // the DOS program shown for
  std::optional<std::pair<std::string, DosSettings>> confirmed_;
};
