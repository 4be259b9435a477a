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
int16_t CentreOnScreen(int screenSize, int size) {
  // A one-line message box is 107 high: (480 - 107) / 2 = 186.5 becomes 186, while 187.5 would
  // become 188.
  return static_cast<int16_t>(RoundHalfEven((screenSize - size) / 2.0));
}

// Greys out everything behind a box when GreyOutOnMsgBox reads as the number 1.
void GreyOutWhenAsked() {
  if (SettingOn(Setting::GreyOutOnMsgBox)) GreyOutScreen();
}

void DrawWindowText(const std::string& text, TextPlace place, Font font) {
  DrawText(text, place.x, place.y, ThemeColors.ClrWindowText, font);
}

}  // namespace

// "A\r\rB\r" gives "A", "" and "B"; both "" and "\r" give one empty line.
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
  // The rest after the last cut is added even when empty, so the result has at least one line and
  // the layouts can count on n >= 1.
  lines.push_back(rest.substr(start));
  return lines;
}

MessageBoxLayout LayoutMessageBox(const std::string& message, MessageKind kind) {
  MessageBoxLayout layout;
  // The kind is corrected before it is used, as it later selects an entry of KindLooks.
  layout.kind = kind >= MessageKind::Information && kind <= MessageKind::Error
                    ? kind
                    : MessageKind::Information;
  const bool question = layout.kind == MessageKind::Question;
  layout.lines = SplitMessageLines(message);
  const int n = static_cast<int>(layout.lines.size());
  // The 68 are 56 pixels left of the text, where the icon stands, and 12 right of it: a widest
  // line of 200 gives a box 268 wide at x = 186. The minimum widths fit the buttons, which have
  // fixed screen columns: a question's pair spans 234 to 406 in a box from 223 to 417, 11 pixels
  // from either side.
  const int w = std::max(WidestLine(layout.lines) + 68, question ? 194 : 102);
  const int h = 15 * n + 92;
  const int x = CentreOnScreen(640, w), y = CentreOnScreen(480, h);
  // The kinds count from 1 and the table from 0.
  const KindLook& named = KindLooks[static_cast<int>(layout.kind) - 1];

  SetRect(layout.window, x, y, w, h);
  layout.window.caption.Set(named.title);
  SetRect(layout.icon, x + 13, y + 33, -1, -1);
  layout.icon.name.Set(named.icon);
  // The button is 22 high and so ends at y + 82 + 15n, which leaves 10 rows to the bottom of the
  // box.
  const int buttonY = y + 60 + 15 * n;
  if (question) {
    SetButton(layout.first, 234, buttonY, 80, 22, "Yes", 1);
  } else {
    SetButton(layout.first, 280, buttonY, 80, 22, "OK", 1);
  }
  // Placed for every kind, but drawn and made a control only for a question.
  SetButton(layout.second, 326, buttonY, 80, 22, "No", 1);
  layout.heading = {static_cast<int16_t>(x + 56), static_cast<int16_t>(y + 33)};
  for (int k = 1; k <= n; ++k) {
    // The first line (k = 1) starts at y + 50, 17 rows below the top of the heading.
    layout.linePlaces.push_back(
        {static_cast<int16_t>(x + 56), static_cast<int16_t>(y + 35 + 15 * k)});
  }
  return layout;
}

void DrawMessageBoxFace(MessageBoxLayout& layout, const std::string& heading) {
  DrawWindow(layout.window);
  DrawImage(layout.icon);
  DrawButton(layout.first, 0);
  if (layout.kind == MessageKind::Question) DrawButton(layout.second, 0);
  DrawWindowText(heading, layout.heading, Font::Heading);
  for (size_t k = 0; k < layout.lines.size(); ++k) {
    DrawWindowText(layout.lines[k], layout.linePlaces[k], Font::Normal);
  }
}

std::optional<bool> MessageBoxAnswer(MessageKind kind, const std::string& key) {
  if (kind == MessageKind::Question) {
    if (key == "y" || key == Keys::Enter) return true;
    if (key == "n" || key == Keys::Escape) return false;
    // Nothing means that the key gives no answer, which is different from the answer false.
    return std::nullopt;
  }
  if (key == Keys::Enter || key == Keys::Escape || key == Keys::Space || key == "o") return true;
  return std::nullopt;
}

bool MessageBox(const std::string& heading, const std::string& message, MessageKind kind) {
  MessageBoxLayout layout = LayoutMessageBox(message, kind);
  // Saved before the greying and the drawing, so that the one restore at the end takes both away.
  SaveScreen("MSGBOX");
  GreyOutWhenAsked();
  DrawMessageBoxFace(layout, heading);

  // Each button stands for a key that MessageBoxAnswer knows, so buttons and keyboard share one
  // set of rules: Enter is the first button and Escape is "No".
  std::vector<Control> controls = {OnButton(layout.first, Keys::Enter)};
  if (layout.kind == MessageKind::Question) {
    controls.push_back(OnButton(layout.second, Keys::Escape));
  }
  const bool answer = RunModal(
      controls, [&layout](const std::string& key) { return MessageBoxAnswer(layout.kind, key); });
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
  // The minimum widths come from the button row, with 12 pixels at either side: at 194, OK starts
  // at wx + 12 and Cancel at wx + 102. With Browse at wx + 12 the box needs 284, which moves OK to
  // wx + 102, 10 pixels right of Browse.
  const int w = std::max(WidestLine(layout.lines) + 76, withBrowse ? 284 : 194);
  const int h = 15 * n + 134;
  const int wx = CentreOnScreen(640, w), wy = CentreOnScreen(480, h);

  SetRect(layout.window, wx, wy, w, h);
  layout.window.caption.Set("Input required");
  // With more than one line the icon stands five pixels lower, beside the heading and the first
  // two lines.
  SetRect(layout.icon, wx + 12, n > 1 ? wy + 38 : wy + 33, -1, -1);
  layout.icon.name.Set(icon);
  // The text box moves down 15 rows per line. The buttons start 30 rows below its top and end at
  // wy + 126 + 15n, 8 rows above the bottom of the box.
  const int textX = wx + 12, textY = wy + 74 + 15 * n;
  SetRect(layout.textBox, textX, textY, w - 24, 0);
  layout.textBox.maxLength = 0;
  SetButton(layout.ok, wx + w - 182, textY + 30, 80, 22, "OK", 1);
  SetButton(layout.cancel, wx + w - 92, textY + 30, 80, 22, "Cancel", 1);
  SetButton(layout.browse, wx + 12, textY + 30, 80, 22, "Browse", 1);
  const int indented = wx + 53, plain = wx + 12;
  layout.heading = {static_cast<int16_t>(layout.hasIcon ? indented : plain),
                    static_cast<int16_t>(wy + 33)};
  for (int i = 1; i <= n; ++i) {
    // Only the first two lines stand beside the icon; from the third on they start at the left
    // margin below it.
    const int x = layout.hasIcon && i <= 2 ? indented : plain;
    layout.linePlaces.push_back({static_cast<int16_t>(x), static_cast<int16_t>(wy + 35 + 15 * i)});
  }
  layout.label = {static_cast<int16_t>(textX), static_cast<int16_t>(textY - 16)};
  return layout;
}

void DrawInputBoxFace(InputBoxLayout& layout, const std::string& heading, const std::string& text) {
  DrawWindow(layout.window);
  DrawButton(layout.ok, 0);
  DrawButton(layout.cancel, 0);
  if (layout.hasBrowse) DrawButton(layout.browse, 0);
  DrawTextBox(layout.textBox, text, 0);
  if (layout.hasIcon) DrawImage(layout.icon);
  DrawWindowText(heading, layout.heading, Font::Heading);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    DrawWindowText(layout.lines[i], layout.linePlaces[i], Font::Normal);
  }
  // "Input:" with its hot key "n" marked
  DrawWindowText("Input:", layout.label, Font::Heading);
  const int tx = layout.textBox.x, ty = layout.textBox.y;
  HiddenPointer hidden;
  // The mark is placed from the text box, whose top is 16 rows below the label's: it runs 10 rows
  // below the label's top, from 5 to 12 pixels right of its start, under the second letter. A
  // change to the label's text, font or place needs new offsets.
  DrawLine(tx + 5, ty - 6, tx + 12, ty - 6, ThemeColors.ClrWindowText);
}

InputBoxStep InputBoxKeyStep(const std::string& key) {
  if (key == "o" || key == Keys::Enter) return InputBoxStep::Confirm;
  if (key == "c" || key == Keys::Escape) return InputBoxStep::Cancel;
  if (key == "n") return InputBoxStep::Edit;
  return InputBoxStep::None;
}

// The local text is the current content: it begins as defaultText, and confirming returns it as it
// then stands. Cancelling returns an empty string, the same as confirming an empty text.
std::string InputBox(const std::string& heading, const std::string& message,
                     const std::string& icon, const std::string& defaultText,
                     const BrowseForText& browse) {
  // An empty browse function means no Browse button: the layout leaves it out here, and below
  // neither its control nor its key is active.
  InputBoxLayout layout = LayoutInputBox(message, icon, static_cast<bool>(browse));
  SaveScreen("INPUTBOX");
  GreyOutWhenAsked();
  DrawInputBoxFace(layout, heading, defaultText);

  std::string text = defaultText;
  // The keys given here are the ones the handler below tests, so a control and its hot key lead to
  // the same step.
  std::vector<Control> controls = {OnButton(layout.ok, "o"), OnButton(layout.cancel, "c"),
                                   OnArea(layout.textBox, "n")};
  if (browse) controls.push_back(OnButton(layout.browse, "b"));
  const std::string result =
      RunModal(controls, [&](const std::string& key) -> std::optional<std::string> {
        // Handled before InputBoxKeyStep, which has no step for "b". Browsing starts from the
        // current text, and when nothing is chosen the text stays as it was.
        if (browse && key == "b") {
          if (const std::optional<std::string> chosen = browse(text)) {
            text = *chosen;
            // The box still shows the old text after a choice, so it is drawn again.
            DrawTextBox(layout.textBox, text, 0);
          }
          return std::nullopt;
        }
        switch (InputBoxKeyStep(key)) {
          case InputBoxStep::Confirm:
            return text;
          case InputBoxStep::Cancel:
            return std::string();
          case InputBoxStep::Edit:
            EditTextBox(layout.textBox, text);
            // Editing does not close the box: like an unknown key it ends in the empty result, and
            // a later OK or Cancel decides.
            break;
          case InputBoxStep::None:
            break;
        }
        return std::nullopt;
      });
  RestoreScreen("INPUTBOX");
  return result;
}
