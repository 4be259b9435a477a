// The other settings page: yes/no settings as check boxes in two groups, the
// classic eight and, with today's habits, a ninth below them.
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
  int dx, dy;  // the box's place in its group frame
  int asked;   // the box's place in the order the page asks the controls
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
    {&Setting::DesktopFileManager, 6, false, 12, 104, 8},
};
// The height the last option adds, when it is shown.
constexpr int HabitsRow = 22;
constexpr int Descriptions = 0, Targets = 1;

// What the page's controls do: an option's box turns it over (its value is
// the option's place in Options), Save writes them all, Cancel leaves.
enum class PageAction : int { Cancel = -2, Save = -1 };
PageAction OptionAction(int option) {
  return static_cast<PageAction>(option);
}

// The boxes, each with its label, in their asking order, then Cancel and Save.
ControlList<PageAction> PageControls(OtherSettingsLayout& l) {
  std::vector<int> asking(static_cast<size_t>(l.options));
  for (int i = 0; i < l.options; ++i) asking[static_cast<size_t>(Options[i].asked)] = i;
  ControlList<PageAction> controls;
  for (const int i : asking) {
    controls.Add(CheckBoxControl(l.boxes[i], OptionAction(i)).Labelled(l.labels[i]));
  }
  controls.Add(ButtonControl(l.cancel, PageAction::Cancel).Cancel());
  controls.Add(ButtonControl(l.save, PageAction::Save));
  controls.SetEnabled(OptionAction(Targets), l.boxes[Descriptions].checked);
  return controls;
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

// The targets box as it stands once descriptions were turned on or off: in
// use, or greyed with its face blanked and its mark taken away.
void DrawTargets(OtherSettingsLayout& l, bool descriptionsOn) {
  CheckBoxRecord& box = l.boxes[Targets];
  const LabelRecord& label = l.labels[Targets];
  if (descriptionsOn) {
    DrawCheckBox(box);
    DrawLabel(label);
    return;
  }
  DrawLabelText(label, ThemeColors.Clr3DShadow);
  {
    HiddenPointer hidden;
    FillBox(box.x + 2, box.y + 2, box.x + 13, box.y + 13, ThemeColors.ClrWindow);
  }
  DrawLabelMark(label, ThemeColors.ClrWindow);
}

void DrawPage(OtherSettingsLayout& l, const ControlSet& controls) {
  DrawWindow(l.window);
  DrawGroup(l.desktopFrame, "Desktop", 64);
  DrawGroup(l.variousFrame, "Various settings", 116);
  controls.Draw();
}

}  // namespace

OtherSettingsLayout LayoutOtherSettings() {
  OtherSettingsLayout l;
  if (SettingOn(Setting::TodaysHabits)) l.options = OptionCount;
  const int extra = HabitsRow * (l.options - (OptionCount - 1));
  SetRect(l.window, 125, 81, 390, 318 + extra);
  l.window.caption.Set("Other settings");
  const int wx = l.window.x, wy = l.window.y, ww = l.window.width, wh = l.window.height;
  SetRect(l.desktopFrame, wx + 12, wy + 34, ww - 24, 118);
  SetRect(l.variousFrame, wx + 12, l.desktopFrame.y + l.desktopFrame.height + 12, ww - 24,
          107 + extra);
  for (int i = 0; i < l.options; ++i) {
    const RectRecord& frame = Options[i].firstGroup ? l.desktopFrame : l.variousFrame;
    CheckBoxRecord& box = l.boxes[i];
    SetRect(box, frame.x + Options[i].dx, frame.y + Options[i].dy, 14, 14);
    SetLabel(l.labels[i], box.x + 20, box.y + 3, Options[i].setting->label, Font::Normal);
    l.labels[i].hotKey = static_cast<int>(Options[i].hotKey);
  }
  SetButton(l.save, wx + ww - 208, wy + wh - 34, 92, 22, "&Save");
  SetButton(l.cancel, wx + ww - 104, wy + wh - 34, 92, 22, "&Cancel");
  return l;
}

bool OtherSettings() {
  OtherSettingsLayout l = LayoutOtherSettings();
  for (int i = 0; i < l.options; ++i) {
    l.boxes[i].checked = TextOn(ReadSetting(*Options[i].setting), OnRule::RoundsToOne);
  }
  ControlList<PageAction> controls = PageControls(l);
  DrawPage(l, controls);
  bool lookChanged = false;
  RunModal(controls, [&](const ModalEvent<PageAction>& event) -> std::optional<int> {
    if (!event.action) return std::nullopt;
    if (*event.action == PageAction::Cancel) return 0;
    if (*event.action == PageAction::Save) {
      for (int i = 0; i < l.options; ++i) {
        WriteSetting(*Options[i].setting, l.boxes[i].checked ? "1" : "0");
      }
      return 0;
    }
    const int option = static_cast<int>(*event.action);
    CheckBoxRecord& box = l.boxes[option];
    box.checked = !box.checked;
    DrawCheckBox(box);
    if (option == Descriptions || option == Targets) lookChanged = true;
    if (option == Descriptions) {
      controls.SetEnabled(OptionAction(Targets), box.checked);
      DrawTargets(l, box.checked);
    }
    return std::nullopt;
  });
  return lookChanged;
}
