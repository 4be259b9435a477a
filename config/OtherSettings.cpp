// The other settings page: eight yes/no settings as check boxes in two groups.
// "Show link targets" only matters while link descriptions are shown, so it is
// greyed out and inert (its value kept) while they are off.
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ConfigPages.h"
#include "HiddenPointer.h"
#include "Modal.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

// This page writes the grey-out flag spelt GreyOutOnMsgbox; keys match without
// regard to case, so it is the same entry the dialogs read.
constexpr SettingKey GreyOutAsWritten = [] {
  SettingKey written = Setting::GreyOutOnMsgBox;
  written.key = "GreyOutOnMsgbox";
  return written;
}();

struct Option {
  const SettingKey* setting;  // its label is the box's
  size_t hotKey;              // 1-based position of the marked letter in the label, its key
  bool firstGroup;
  int16_t dx, dy;  // the box's place in its group frame
  int asked;       // the box's place in the order the page asks the controls
};

// In the order the page reads and writes them.
const Option Options[OptionCount] = {
    {&Setting::ShowLinkDescriptions, 11, true, 12, 16, 0},
    {&Setting::ShowLinkTargetFiles, 11, true, 34, 38, 1},
    {&Setting::LinkMenuOnLeftClick, 11, true, 12, 70, 2},
    {&Setting::ConfirmLinkDelete, 14, true, 12, 92, 3},
    {&Setting::Animations, 1, false, 12, 16, 6},
    {&Setting::ConfirmExit, 25, false, 12, 38, 4},
    {&GreyOutAsWritten, 1, false, 12, 60, 5},
    {&Setting::TodaysHabits, 33, false, 12, 82, 7},
};
constexpr int Descriptions = 0, Targets = 1;

// The key of an option: its marked letter in lower case.
std::string KeyOf(const Option& option) {
  return std::string(1, LowerChar(option.setting->label[option.hotKey - 1]));
}

// The boxes in their asking order, then Cancel and Save. A click on a box
// stands for its hot key, so both take one path.
std::vector<KeyedControl> PageControls(OtherSettingsLayout& l) {
  std::vector<KeyedControl> controls(OptionCount);
  for (int i = 0; i < OptionCount; ++i) {
    controls[static_cast<size_t>(Options[i].asked)] = OnCheckBox(l.boxes[i], KeyOf(Options[i]));
  }
  controls.push_back(OnButton(l.cancel));
  controls.push_back(OnButton(l.save));
  return controls;
}

void DrawLabel(const CheckBoxRecord& box, const Option& option, int colour) {
  DrawText(option.setting->label, box.x + 20, box.y + 3, colour, Font::Normal);
}

// The line under the hot-key letter, measured in the label's font as buttons
// measure theirs: from one pixel left of the letter to its right edge.
void DrawMark(const CheckBoxRecord& box, const Option& option, int colour) {
  const std::string label = option.setting->label;
  const std::string letter = label.substr(option.hotKey - 1, 1);
  const int start =
      TextWidth(label.substr(0, option.hotKey), Font::Normal) - TextWidth(letter, Font::Normal);
  const int x = box.x + 20 + start;
  HiddenPointer hidden;
  DrawLine(x - 1, box.y + 14, x + TextWidth(letter, Font::Normal), box.y + 14, colour);
}

// A group frame with its title set into the top edge.
void DrawGroup(const RectRecord& frame, const char* title, int gapEnd) {
  DrawFrame(frame, 15, ThemeColors.Clr3DShadow);
  {
    HiddenPointer hidden;
    DrawBox(frame.x + 7, frame.y, frame.x + gapEnd, frame.y + 1, ThemeColors.ClrWindow);
  }
  DrawText(title, frame.x + 10, frame.y - 3, ThemeColors.ClrWindowText, Font::Heading);
}

// The targets box as it stands while descriptions are on or off; blankTo is
// the far corner of its blanked face.
void DrawTargets(OtherSettingsLayout& l, bool descriptionsOn, int blankTo) {
  CheckBoxRecord& box = l.boxes[Targets];
  const Option& option = Options[Targets];
  if (descriptionsOn) {
    DrawCheckBox(box);
    DrawLabel(box, option, ThemeColors.ClrWindowText);
    DrawMark(box, option, ThemeColors.ClrWindowText);
    return;
  }
  DrawLabel(box, option, ThemeColors.Clr3DShadow);
  HiddenPointer hidden;
  FillBox(box.x + 2, box.y + 2, box.x + blankTo, box.y + blankTo, ThemeColors.ClrWindow);
}

void DrawPage(OtherSettingsLayout& l, const std::vector<KeyedControl>& controls) {
  DrawWindow(l.window);
  DrawGroup(l.desktopFrame, "Desktop", 64);
  DrawGroup(l.variousFrame, "Various settings", 116);
  DrawControls(controls);
  for (int i = 0; i < OptionCount; ++i) {
    if (i != Targets) DrawLabel(l.boxes[i], Options[i], ThemeColors.ClrWindowText);
  }
  DrawTargets(l, l.boxes[Descriptions].checked, 12);
  for (int i = 0; i < OptionCount; ++i) {
    if (i != Targets) DrawMark(l.boxes[i], Options[i], ThemeColors.ClrWindowText);
  }
}

void Toggle(CheckBoxRecord& box) {
  box.checked = !box.checked;
  DrawCheckBox(box);
}

}  // namespace

OtherSettingsLayout LayoutOtherSettings() {
  OtherSettingsLayout l;
  SetRect(l.window, 125, 81, 390, 318);
  l.window.caption.Set("Other settings");
  const int wx = l.window.x, wy = l.window.y, ww = l.window.width, wh = l.window.height;
  SetRect(l.desktopFrame, wx + 12, wy + 34, ww - 24, 118);
  SetRect(l.variousFrame, wx + 12, l.desktopFrame.y + l.desktopFrame.height + 12, ww - 24, 107);
  for (int i = 0; i < OptionCount; ++i) {
    const RectRecord& frame = Options[i].firstGroup ? l.desktopFrame : l.variousFrame;
    SetRect(l.boxes[i], frame.x + Options[i].dx, frame.y + Options[i].dy, 14, 14);
  }
  SetButton(l.save, wx + ww - 208, wy + wh - 34, 92, 22, "&Save");
  SetButton(l.cancel, wx + ww - 104, wy + wh - 34, 92, 22, "&Cancel");
  return l;
}

bool OtherSettings() {
  OtherSettingsLayout l = LayoutOtherSettings();
  for (int i = 0; i < OptionCount; ++i) {
    l.boxes[i].checked = TextOn(ReadSetting(*Options[i].setting), OnRule::RoundsToOne);
  }
  const std::vector<KeyedControl> controls = PageControls(l);
  DrawPage(l, controls);
  bool lookChanged = false;
  RunModal(controls, [&](const std::string& key) -> std::optional<int> {
    if (key == "c" || key == Keys::Escape) return 0;
    if (key == "s") {
      for (int i = 0; i < OptionCount; ++i) {
        WriteSetting(*Options[i].setting, l.boxes[i].checked ? "1" : "0");
      }
      return 0;
    }
    const bool descriptionsOn = l.boxes[Descriptions].checked;
    if (key == "d") {
      Toggle(l.boxes[Descriptions]);
      lookChanged = true;
      const bool nowOn = l.boxes[Descriptions].checked;
      DrawTargets(l, nowOn, 13);
      if (!nowOn) DrawMark(l.boxes[Targets], Options[Targets], ThemeColors.ClrWindow);
      return std::nullopt;
    }
    if (key == "t") {
      if (descriptionsOn) {
        Toggle(l.boxes[Targets]);
        lookChanged = true;
      }
      return std::nullopt;
    }
    for (int i = 2; i < OptionCount; ++i) {
      if (key == KeyOf(Options[i])) Toggle(l.boxes[i]);
    }
    return std::nullopt;
  });
  return lookChanged;
}
