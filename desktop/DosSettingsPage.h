// The "DOS settings" page of a DOS program's link, opened from the link
// editor: speed, machine, memory, sound card, full screen, whether the
// program sees only its own folder, two disk images and the commands run
// before it (see DosProfile.h for what each becomes in the profile).
#pragma once

#include <optional>
#include <string>

#include "DosProfile.h"
#include "ListBox.h"
#include "Widgets.h"

struct DosSettingsLayout {
  WindowRecord window;                               // "DOS settings"
  int programX = 0, programY = 0, programWidth = 0;  // the line naming the program
  LabelRecord speedLabel, speedHint;
  TextBoxRecord speedBox;
  LabelRecord machineLabel;
  ButtonRecord machineBack, machineOn;  // "<" and ">"
  TextBoxRecord machineWell;
  LabelRecord memoryLabel, memoryHint;
  TextBoxRecord memoryBox;
  LabelRecord soundLabel;
  ButtonRecord soundBack, soundOn;
  TextBoxRecord soundWell;
  CheckBoxRecord fullScreen, ownFolder;
  LabelRecord fullScreenLabel, ownFolderLabel;
  LabelRecord imagesLabel;
  struct ImageRow {
    TextBoxRecord letterBox;  // the drive letter
    LabelRecord colon;
    TextBoxRecord nameWell;  // the image's name; a click chooses one
    ButtonRecord browse, remove;
  };
  ImageRow images[MaxDiskImages];
  LabelRecord commandsLabel;
  TextBoxRecord commandsWell;
  RectRecord firstCommand;  // the first row of the list
  ButtonRecord commandsUp, commandsDown;
  RectRecord commandsTrack;
  ButtonRecord add, change, remove;
  ButtonRecord ok, cancel;
};
// The page's records; it stands at a fixed place on the screen.
DosSettingsLayout LayoutDosSettings();
// The commands the list shows at once, and the pixels between their rows.
inline constexpr int CommandRows = 4, CommandRowStep = 15;

// Edits the settings of the DOS program programDos (a DOS path, shown at the
// top) over the screen, which is saved and restored. Returns the settings
// confirmed with "OK" (Enter), after the page checked them; nothing when
// cancelled ("Cancel", Escape). Writes nothing itself.
std::optional<DosSettings> RunDosSettings(const std::string& programDos,
                                          const DosSettings& settings);
