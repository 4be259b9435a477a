/*
 * Decides whether the link editor shows its DOS button, opens the settings page behind it and
 * writes the profile once the link is saved. Update must follow each change of program or path,
 * since Open goes by the program stored there, while Save works it out afresh from the texts it
 * gets.
 */
#include "LinkDosSettings.h"

#include "Canvas.h"
#include "Dialogs.h"
#include "DosPrograms.h"
#include "DosSettingsPage.h"
#include "HiddenPointer.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Theme.h"

void LayoutDosButton(ButtonRecord& button) {
  SetButton(button, 362, 353, 56, 21, "D&OS...");
}

LinkDosSettings::LinkDosSettings(ButtonRecord& button, ControlBase& control, bool newLink)
    : button_(button),
      control_(control),
      newLink_(newLink),
      habits_(SettingOn(Setting::TodaysHabits)) {
  control_.kind = ControlKind::Area;
}

void LinkDosSettings::Update(const std::string& program, const std::string& path) {
  const std::optional<std::string> dos =
      habits_ ? DosProgramOf(program, path) : std::optional<std::string>();
  // The button stays shown or hidden as it was, so nothing is drawn; but the program may be
  // another one now.
  if (dos.has_value() == program_.has_value()) {
    program_ = dos;
    return;
  }
  program_ = dos;
  control_.kind = program_ ? ControlKind::Button : ControlKind::Area;
  if (program_) {
    DrawButton(button_);
  } else {
    HiddenPointer hidden;
    // One pixel more at the right and bottom, where the button's shadow is.
    FillBox(button_.x, button_.y, button_.x + button_.width + 1, button_.y + button_.height + 1,
            ThemeColors.ClrWindow);
  }
}

void LinkDosSettings::Open() {
  if (!program_) return;
  std::optional<DosSettings> settings;
  // Settings confirmed earlier in this edit are shown again, but only for the same program.
  if (confirmed_ && confirmed_->first == *program_) {
    settings = confirmed_->second;
  } else {
    std::string error;
    settings = DosSettingsForLink(*program_, newLink_, error);
    if (!settings) {
      MessageBox("DOS settings", error, MessageKind::Error);
      return;
    }
  }
  if (std::optional<DosSettings> result = RunDosSettings(*program_, *settings)) {
    confirmed_ = {*program_, *result};
  }
}

void LinkDosSettings::Save(const std::string& program, const std::string& path) {
  if (!habits_) return;
  const std::optional<std::string> dos = DosProgramOf(program, path);
  if (!dos) return;
  std::string error;
  // Settings confirmed for another program are passed over. A link that is not new and has none
  // confirmed counts as saved with nothing written.
  const bool saved = confirmed_ && confirmed_->first == *dos
                         ? SaveDosSettings(*dos, confirmed_->second, error)
                         : !newLink_ || StartDosProfile(*dos, error);
  if (!saved) MessageBox("DOS settings", error, MessageKind::Error);
}
