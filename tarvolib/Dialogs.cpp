// The message box and the input box: centred modal windows that save the
// screen before they draw and restore it when they close, so that the caller
// never repaints anything.
#include "Dialogs.h"

#include <algorithm>

#include "Canvas.h"
#include "DialogLayout.h"
#include "HiddenPointer.h"
#include "Input.h"
#include "Modal.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The title and icon of each kind, in the kinds' order.
struct KindLook {
  const char* title;
  const char* icon;
};
constexpr KindLook KindLooks[] = {{"Information", "MSGINFO"},
                                  {"Warning", "MSGWARN"},
                                  {"Question", "MSGQUEST"},
                                  {"Error", "MSGERROR"}};

// The widest line in font 2.
int WidestLine(const std::vector<std::string>& lines) {
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, int{TextWidth(line, Font::Normal)});
  return widest;
}

// Rounds (screenSize - size) / 2 half to even: the start that centres size.
int CentreOnScreen(int screenSize, int size) {
  // Dividing by 2.0 keeps the half for the rounding: a width of 195 on 640 gives 222.5 and so 222,
  // a width of 193 gives 223.5 and so 224.
  return static_cast<int>(RoundHalfEven((screenSize - size) / 2.0));
}

// Greys out everything behind a box when GreyOutOnMsgBox reads as the number 1.
void GreyOutWhenAsked() {
  if (SettingOn(Setting::GreyOutOnMsgBox)) GreyOutScreen();
}

void DrawWindowText(const std::string& text, TextPlace place, Font font) {
  DrawText(text, place.x, place.y, ThemeColors.ClrWindowText, font);
}

}  // namespace

// "a\r\rb\r" gives "a", "" and "b": the blank line in the middle stays, the final return adds
// none.
std::vector<std::string> SplitMessageLines(const std::string& message) {
  std::string rest = message;
  if (!rest.empty() && rest.back() == '\r') rest.pop_back();
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t cut = rest.find('\r', start);
    if (cut == std::string::npos) break;
    lines.push_back(rest.substr(start, cut - start));
    start = cut + 1;
  }
  // Whatever follows the last return, even nothing, is a line, so callers can count on n being at
  // least 1.
  lines.push_back(rest.substr(start));
  return lines;
}

MessageBoxLayout LayoutMessageBox(const std::string& message, MessageKind kind) {
  MessageBoxLayout layout;
  // The kind picks an entry of KindLooks below, so it is brought into range first.
  layout.kind = kind >= MessageKind::Information && kind <= MessageKind::Error
                    ? kind
                    : MessageKind::Information;
  const bool question = layout.kind == MessageKind::Question;
  layout.lines = SplitMessageLines(message);
  const int n = static_cast<int>(layout.lines.size());
  // Text starts 56 from the left edge, so 68 leaves 12 at its right. The minimum widths fit the
  // buttons: at 194 the box spans 223 to 417 and the buttons 234 to 406, 11 clear on both sides.
  const int w = std::max(WidestLine(layout.lines) + 68, question ? 194 : 102);
  const int h = 15 * n + 92;
  const int x = CentreOnScreen(640, w), y = CentreOnScreen(480, h);
  // Kinds count from 1 and the table from 0, so the second kind takes entry 1.
  const KindLook& named = KindLooks[static_cast<int>(layout.kind) - 1];

  SetRect(layout.window, x, y, w, h);
  layout.window.caption.Set(named.title);
  SetRect(layout.icon, x + 13, y + 33, -1, -1);
  layout.icon.name.Set(named.icon);
  // 25 below the start of the last line. With two lines the button runs from y + 90 to y + 112 in
  // a box 122 high, leaving 10 beneath it.
  const int buttonY = y + 60 + 15 * n;
  if (question) {
    // The button columns are fixed because the box is centred on a 640-wide screen whatever its
    // width.
    SetButton(layout.first, 234, buttonY, 80, 22, "&Yes");
  } else {
    SetButton(layout.first, 280, buttonY, 80, 22, "&OK");
  }
  // Placed for every kind, but drawn and made a control only for a question.
  SetButton(layout.second, 326, buttonY, 80, 22, "&No");
  layout.heading = {x + 56, y + 33};
  for (int k = 1; k <= n; ++k) {
    // k starts at 1, which puts the first line at y + 50, 17 below the heading.
    layout.linePlaces.push_back({x + 56, y + 35 + 15 * k});
  }
  return layout;
}

void DrawMessageBoxFace(MessageBoxLayout& layout, const std::string& heading) {
  // The window goes first, since everything else lies on top of it.
  DrawWindow(layout.window);
  DrawImage(layout.icon);
  DrawButton(layout.first);
  if (layout.kind == MessageKind::Question) DrawButton(layout.second);
  DrawWindowText(heading, layout.heading, Font::Heading);
  for (size_t k = 0; k < layout.lines.size(); ++k) {
    DrawWindowText(layout.lines[k], layout.linePlaces[k], Font::Normal);
  }
}

namespace {

// The two buttons of a message box: "OK" or "Yes", and "No".
enum class MessageAction { First, Second };

}  // namespace

bool MessageBox(const std::string& heading, const std::string& message, MessageKind kind) {
  MessageBoxLayout layout = LayoutMessageBox(message, kind);
  // Saved before the greying, so that restoring also brings back the ungreyed screen.
  SaveScreen("MSGBOX");
  GreyOutWhenAsked();
  DrawMessageBoxFace(layout, heading);

  // A question answers Yes to Enter and No to Escape; the other kinds have
  // their one button, which Enter, Escape and Space all press.
  ControlList<MessageAction> controls;
  if (layout.kind == MessageKind::Question) {
    controls.Add(ButtonControl(layout.first, MessageAction::First).Default());
    controls.Add(ButtonControl(layout.second, MessageAction::Second).Cancel());
  } else {
    controls.Add(
        ButtonControl(layout.first, MessageAction::First).Default().Cancel().Key(Keys::Space));
  }
  const bool answer =
      RunModal(controls, [](const ModalEvent<MessageAction>& event) -> std::optional<bool> {
        // An event without an action gives no answer and the box stays open. A box with one button
        // has only First, so it answers true however it is closed.
        if (!event.action) return std::nullopt;
        return *event.action == MessageAction::First;
      });
  RestoreScreen("MSGBOX");
  return answer;
}

InputBoxLayout LayoutInputBox(const std::string& message, const std::string& icon,
                              bool withBrowse) {
  InputBoxLayout layout;
  layout.lines = SplitMessageLines(message);
  layout.hasIcon = !icon.empty();
  layout.hasBrowse = withBrowse;
  const int n = static_cast<int>(layout.lines.size());
  // OK and Cancel take up the last 182 of the width, so 194 leaves 12 at their left. Browse ends
  // at 92, and at 284 OK starts at 102, a gap of 10.
  const int w = std::max(WidestLine(layout.lines) + 76, withBrowse ? 284 : 194);
  const int h = 15 * n + 134;
  const int wx = CentreOnScreen(640, w), wy = CentreOnScreen(480, h);

  SetRect(layout.window, wx, wy, w, h);
  layout.window.caption.Set("Input required");
  // The icon sits 5 lower when there are several lines beside it.
  SetRect(layout.icon, wx + 12, n > 1 ? wy + 38 : wy + 33, -1, -1);
  layout.icon.name.Set(icon);
  // The rows build on each other: the box lies below the n lines, its label 16 above it and the
  // buttons 30 below it. The buttons end at 126 + 15 * n, 8 short of the window's height.
  const int textX = wx + 12, textY = wy + 74 + 15 * n;
  SetRect(layout.textBox, textX, textY, w - 24, 0);
  layout.textBox.maxLength = 0;
  SetButton(layout.ok, wx + w - 182, textY + 30, 80, 22, "&OK");
  SetButton(layout.cancel, wx + w - 92, textY + 30, 80, 22, "&Cancel");
  SetButton(layout.browse, wx + 12, textY + 30, 80, 22, "&Browse");
  SetLabel(layout.label, textX, textY - 16, "I&nput:");
  layout.label.mark = LabelRecord::MarkLine{5, 12, 10};
  const int indented = wx + 53, plain = wx + 12;
  layout.heading = {layout.hasIcon ? indented : plain, wy + 33};
  for (int i = 1; i <= n; ++i) {
    // Only the first two lines stand beside the icon; from the third on they start at the plain
    // margin under it.
    const int x = layout.hasIcon && i <= 2 ? indented : plain;
    layout.linePlaces.push_back({x, wy + 35 + 15 * i});
  }
  return layout;
}

void DrawInputBoxFace(InputBoxLayout& layout, const std::string& heading, const std::string& text) {
  DrawWindow(layout.window);
  // A passing list is enough for drawing. None of its controls is in the focus order, so Draw adds
  // no focus mark.
  InputBoxControls(layout, text).Draw();
  if (layout.hasIcon) DrawImage(layout.icon);
  DrawWindowText(heading, layout.heading, Font::Heading);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    DrawWindowText(layout.lines[i], layout.linePlaces[i], Font::Normal);
  }
}

// The controls keep the addresses of layout's records and of text, so both must outlive the list,
// and text must be a string that lasts, not a temporary.
ControlList<InputBoxAction> InputBoxControls(InputBoxLayout& layout, const std::string& text) {
  ControlList<InputBoxAction> controls = {
      ButtonControl(layout.ok, InputBoxAction::Confirm).Default(),
      ButtonControl(layout.cancel, InputBoxAction::Cancel).Cancel(),
      TextBoxControl(layout.textBox, text, InputBoxAction::Edit).Labelled(layout.label)};
  if (layout.hasBrowse) controls.Add(ButtonControl(layout.browse, InputBoxAction::Browse));
  return controls;
}

std::optional<std::string> InputBox(const std::string& heading, const std::string& message,
                                    const std::string& icon, const std::string& defaultText,
                                    const BrowseForText& browse) {
  InputBoxLayout layout = LayoutInputBox(message, icon, static_cast<bool>(browse));
  SaveScreen("INPUTBOX");
  GreyOutWhenAsked();
  DrawInputBoxFace(layout, heading, defaultText);

  std::string text = defaultText;
  // Bound to the working copy, not to defaultText, so that edits and a browsed choice are what the
  // text box control shows.
  ControlList<InputBoxAction> controls = InputBoxControls(layout, text);
  // With today's habits the prompt takes typing at once: the field is being
  // edited from the start, its text selected.
  if (SettingOn(Setting::TodaysHabits)) EditTextBox(layout.textBox, text, controls.HotKeys());
  using Answer = std::optional<std::string>;
  // Two levels of optional are at work: an empty outer one keeps the box open, while Answer() is a
  // given answer that holds no text, meaning cancelled. Confirming an empty field therefore
  // returns "", which differs from cancelling.
  Answer result =
      RunModal(controls, [&](const ModalEvent<InputBoxAction>& event) -> std::optional<Answer> {
        if (!event.action) return std::nullopt;
        switch (*event.action) {
          case InputBoxAction::Confirm:
            return Answer(text);
          case InputBoxAction::Cancel:
            return Answer();
          case InputBoxAction::Edit:
            EditTextBox(layout.textBox, text, controls.HotKeys());
            break;
          case InputBoxAction::Browse:
            // Reached only when browse can be called, as the button exists only then. Without a
            // choice the text stays; with one it is replaced and redrawn, but OK is still needed
            // to confirm it.
            if (const std::optional<std::string> chosen = browse(text)) {
              text = *chosen;
              DrawTextBox(layout.textBox, text);
            }
            break;
        }
        return std::nullopt;
      });
  RestoreScreen("INPUTBOX");
  return result;
}
