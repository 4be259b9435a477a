// The message box and the input box: layout, keys, clicks, the grey-out and
// the exact restore of the screen.
#include "Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "Controls.h"
#include "Devices.h"
#include "DialogLayout.h"
#include "Images.h"
#include "SettingsTable.h"
#include "WidgetSupport.h"

namespace {

constexpr MessageKind Info = MessageKind::Information, Warn = MessageKind::Warning,
                      Ask = MessageKind::Question, Fail = MessageKind::Error;

// Keeps a copy of a busy screen taken before any dialog opens, and runs the dialogs from scripts.
// Tests compare the canvas with that copy, or paint it back to build the expected picture piece by
// piece.
class DialogTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The screen must be painted before it is copied, since the copy is what a closed dialog has
    // to bring back.
    PaintBusyScreen();
    before = Pixels();
  }

  // Something on every part of the screen, so that any pixel left behind by a
  // dialog shows.
  static void PaintBusyScreen() {
    for (int y = 0; y < ScreenHeight; y += 4) {
      // The lines start every four rows and end at scattered heights in changing colours: the one
      // from row 100 ends at row 220 (700 modulo 480) in colour 9 (25 modulo 16).
      DrawLine(0, y, ScreenWidth - 1, (y * 7) % ScreenHeight, y / 4 % 16);
    }
    WindowRecord window;
    // The window lies where the dialogs open: the smallest question box, 194 by 107 at 223, 186,
    // falls entirely inside it.
    SetRect(window, 150, 120, 300, 200);
    window.caption.Set("Behind");
    DrawWindow(window);
  }

  void UseGreyOut(const std::string& value) {
    // The whole settings file is replaced, so the theme has to be written again along with the
    // value.
    WriteText("DATA\\CONFIG\\TARVO.CFG",
              "$ThemeFile,\"Default\"\r\n$GreyOutOnMsgBox,\"" + value + "\"\r\n");
  }

  // Runs the message box with the script; the answer, or nothing when the
  // script ran out with the box still open.
  std::optional<bool> RunMessageBox(const std::string& script, MessageKind kind,
                                    const std::string& message = "Saved.") {
    // A new backend drops events left over from an earlier run, and the mouse driver is reset to
    // match. The canvas isn't cleared, so after an unfinished script the open box stays there to
    // be inspected.
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    Script(script);
    bool answer = false;
    const int code = Run([&] { answer = MessageBox("Heading", message, kind); });
    // Run gives 3 when the script ended with the box still open and -1 when the routine returned
    // by itself. Without this distinction an ignored key would look like the answer false.
    if (code == 3) return std::nullopt;
    EXPECT_EQ(code, -1);
    return answer;
  }

  // What RunInputBox gives for a cancelled box.
  static inline const std::string Cancelled = "(cancelled)";

  // Runs the input box; its text, Cancelled, or nothing when the script ran
  // out.
  std::optional<std::string> RunInputBox(const std::string& script,
                                         const std::string& defaultText = "C:\\",
                                         const std::string& icon = "RUNPROG") {
    // Prepared in the same way as for the message box; each run starts with a fresh box and the
    // default text.
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    Script(script);
    std::string result = "unset";
    const int code = Run([&] {
      result =
          InputBox("Run a program", "Program to start:", icon, defaultText).value_or(Cancelled);
    });
    if (code == 3) return std::nullopt;
    EXPECT_EQ(code, -1);
    return result;
  }

  // Pixels (x, y) of the screen with x + y even that show Clr3DShadow in a
  // band outside the middle of the screen, over the number of such pixels.
  static double GreyShare() {
    int grey = 0, all = 0;
    for (int y = 0; y < 60; ++y) {
      // The top 60 rows lie above every box these tests open. Steps of three combined with the
      // even sum pick every sixth pixel: 107 in each row, 6420 in all.
      for (int x = 0; x < ScreenWidth; x += 3) {
        if ((x + y) % 2 != 0) continue;
        ++all;
        // The comparison counts as 1 or 0, so the sum is the number of grey pixels.
        grey += GetPixel(x, y) == ThemeColors.Clr3DShadow;
      }
    }
    return static_cast<double>(grey) / all;
  }

  std::vector<uint8_t> before;
};

TEST(SplitMessageLines, OneTrailingReturnDropped) {
  struct Case {
    std::string message;
    std::vector<std::string> lines;
  };
  // A return separates lines, and just one at the end is dropped: "A\rB\r" has two lines, but
  // "A\r\r" keeps an empty second one. An empty message still has one line, and a line feed is
  // ordinary text.
  const Case cases[] = {
      {"", {""}},           {"\r", {""}},         {"A", {"A"}},       {"A\rB\r", {"A", "B"}},
      {"A\rB", {"A", "B"}}, {"A\r\r", {"A", ""}}, {"\rA", {"", "A"}}, {"A\r\rB", {"A", "", "B"}},
      {"A\nB", {"A\nB"}},
  };
  for (const Case& e : cases) EXPECT_EQ(SplitMessageLines(e.message), e.lines);
}

// x = (640 - w) / 2 and y = (480 - h) / 2, halves to the even neighbour.
TEST_F(DialogTest, MessageBoxGeometry) {
  const std::string w50 = LineOfWidth(50, Font::Normal), w20 = LineOfWidth(20, Font::Normal);
  const std::string w35 = LineOfWidth(35, Font::Normal), w200 = LineOfWidth(200, Font::Normal);
  // The sizes in the table hold only for lines of exactly these widths, so a font that can't
  // produce them stops the test here.
  ASSERT_EQ(TextWidth(w50, Font::Normal), 50);
  ASSERT_EQ(TextWidth(w20, Font::Normal), 20);
  ASSERT_EQ(TextWidth(w35, Font::Normal), 35);
  ASSERT_EQ(TextWidth(w200, Font::Normal), 200);
  struct Case {
    std::string message;
    MessageKind kind;
    int width, height, x, y;
  };
  // The width is the longest line plus 68, but at least 102, or 194 for a question: 50 gives 118
  // with OK and 194 with Yes and No. The height is 92 plus 15 for each line, empty ones included.
  // Halves go to the even number both ways: (480 - 107) / 2 = 186.5 becomes 186, and (480 - 137) /
  // 2 = 171.5 becomes 172.
  const Case cases[] = {
      {w50, Ask, 194, 107, 223, 186},
      {w50, Info, 118, 107, 261, 186},
      {w20, Info, 102, 107, 269, 186},
      {w20, Fail, 102, 107, 269, 186},
      {w35, Warn, 103, 107, 268, 186},
      {w200, Ask, 268, 107, 186, 186},
      {"", Info, 102, 107, 269, 186},
      {w20 + "\r" + w50 + "\r", Info, 118, 122, 261, 179},
      {w20 + "\r\r" + w50, Warn, 118, 137, 261, 172},
  };
  for (const Case& e : cases) {
    const MessageBoxLayout layout = LayoutMessageBox(e.message, e.kind);
    const int n = static_cast<int>(layout.lines.size());
    EXPECT_EQ(layout.window.width, e.width) << e.message;
    EXPECT_EQ(layout.window.height, e.height) << e.message;
    EXPECT_EQ(layout.window.x, e.x) << e.message;
    EXPECT_EQ(layout.window.y, e.y) << e.message;
    EXPECT_EQ(layout.icon.x, e.x + 13);
    EXPECT_EQ(layout.icon.y, e.y + 33);
    // The buttons don't depend on the width of the box, because it is centred on column 320: OK
    // covers 280 to 360, and Yes and No together cover 234 to 406.
    EXPECT_EQ(layout.first.x, e.kind == MessageKind::Question ? 234 : 280);
    EXPECT_EQ(layout.first.y, e.y + 60 + 15 * n);
    EXPECT_EQ(layout.first.width, 80);
    EXPECT_EQ(layout.first.height, 22);
    EXPECT_EQ(layout.first.caption.Trimmed(), e.kind == MessageKind::Question ? "Yes" : "OK");
    EXPECT_EQ(layout.first.hotKey, 1);
    // The second button is placed for every kind, though only a question reacts to it.
    EXPECT_EQ(layout.second.x, 326);
    EXPECT_EQ(layout.second.y, layout.first.y);
    EXPECT_EQ(layout.second.caption.Trimmed(), "No");
    EXPECT_EQ(layout.heading.x, e.x + 56);
    EXPECT_EQ(layout.heading.y, e.y + 33);
    ASSERT_EQ(layout.linePlaces.size(), layout.lines.size());
    // Lines count from 1 in these formulas, so the first lies at y + 50, 17 below the heading.
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(layout.linePlaces[k - 1].x, e.x + 56);
      EXPECT_EQ(layout.linePlaces[k - 1].y, e.y + 35 + 15 * k);
    }
  }
  // The empty message: one empty line, the OK button at y + 75.
  const MessageBoxLayout empty = LayoutMessageBox("", MessageKind::Information);
  EXPECT_EQ(empty.lines, std::vector<std::string>{""});
  EXPECT_EQ(empty.first.y, empty.window.y + 75);
}

TEST_F(DialogTest, MessageBoxKindsNameTheirTitleAndIcon) {
  struct Case {
    MessageKind kind;
    const char* title;
    const char* icon;
  };
  const Case cases[] = {{Info, "Information", "MSGINFO"},
                        {Warn, "Warning", "MSGWARN"},
                        {Ask, "Question", "MSGQUEST"},
                        {Fail, "Error", "MSGERROR"}};
  for (const Case& e : cases) {
    const MessageBoxLayout layout = LayoutMessageBox("x", e.kind);
    EXPECT_EQ(layout.window.caption.Trimmed(), e.title);
    EXPECT_EQ(layout.icon.name.Trimmed(), e.icon);
  }
}

// The open box as the user sees it: the window, icon, buttons and text where
// the layout puts them, over the unchanged screen.
TEST_F(DialogTest, MessageBoxFaceOverTheScreen) {
  const std::string message = "The link was saved.\rIt shows on the desktop.";
  // An empty script leaves the box open, and its picture is taken before the canvas is overwritten
  // below.
  EXPECT_EQ(RunMessageBox("", Ask, message), std::nullopt);
  const std::vector<uint8_t> open = Pixels();

  // The expected picture starts from the saved screen, so the comparison also shows stray pixels
  // outside the box.
  std::copy(before.begin(), before.end(), TheCanvas().pixels.begin());
  const MessageBoxLayout layout = LayoutMessageBox(message, MessageKind::Question);
  const int x = layout.window.x, y = layout.window.y;
  WindowRecord window = layout.window;
  DrawWindow(window);
  ImageRecord icon = layout.icon;
  DrawImage(icon);
  ButtonRecord yes = layout.first, no = layout.second;
  DrawButton(yes);
  DrawButton(no);
  const int ink = ThemeColors.ClrWindowText;
  DrawText("Heading", x + 56, y + 33, ink, Font::Heading);
  DrawText("The link was saved.", x + 56, y + 50, ink, Font::Normal);
  DrawText("It shows on the desktop.", x + 56, y + 65, ink, Font::Normal);
  EXPECT_EQ(ScreenDiff(open, Pixels()), "");
  EXPECT_TRUE(Exists("DATA\\TEMP\\MSGBOX.BLU"));
  EXPECT_TRUE(Exists("DATA\\TEMP\\MSGBOX.INT"));
}

// One scripted run and its outcome, for keys and clicks alike. The optional separates the answer
// false from no answer at all.
struct KeyCase {
  MessageKind kind;
  std::string script;
  std::optional<bool> answer;  // nothing: ignored, the box stays open
};

TEST_F(DialogTest, MessageBoxKeysOfEachKind) {
  const std::optional<bool> ignored;
  // A question takes y, n, Enter and Escape, but not Space or o. The kinds with one button take
  // Enter, Escape, Space and o, and all of these answer true, as there is nothing to refuse; y and
  // n do nothing there.
  const KeyCase cases[] = {
      {Ask, "key y", true},       {Ask, "key Y", true},        {Ask, "key Enter", true},
      {Ask, "key n", false},      {Ask, "key N", false},       {Ask, "key Esc", false},
      {Ask, "key o", ignored},    {Ask, "key Space", ignored}, {Ask, "key x", ignored},
      {Ask, "key Up", ignored},   {Ask, "key Tab", ignored},   {Info, "key Enter", true},
      {Info, "key Esc", true},    {Info, "key Space", true},   {Info, "key o", true},
      {Info, "key O", true},      {Info, "key y", ignored},    {Info, "key n", ignored},
      {Info, "key End", ignored}, {Warn, "key Esc", true},     {Warn, "key y", ignored},
      {Fail, "key Space", true},  {Fail, "key n", ignored},
  };
  for (const KeyCase& e : cases) {
    EXPECT_EQ(RunMessageBox(e.script, e.kind), e.answer)
        << "kind " << static_cast<int>(e.kind) << " " << e.script;
  }
}

TEST_F(DialogTest, MessageBoxButtons) {
  const MessageBoxLayout question = LayoutMessageBox("Saved.", MessageKind::Question);
  const MessageBoxLayout info = LayoutMessageBox("Saved.", MessageKind::Information);
  // Half of the 80 by 22 button: Yes at 234, 261 is clicked at 274, 272.
  auto centre = [](const ButtonRecord& b) {
    return std::to_string(b.x + 40) + " " + std::to_string(b.y + 11);
  };
  const std::optional<bool> open;
  // Only the left button presses, and a click beside the buttons leaves the box open. The place of
  // No, column 366, is to the right of OK, which ends at 360, so it must have no effect in an
  // information box.
  const KeyCase cases[] = {
      {Ask, "click " + centre(question.first), true},
      {Ask, "click " + centre(question.second), false},
      {Ask, "rclick " + centre(question.first), open},
      {Ask, "click 20 20", open},
      {Info, "click " + centre(info.first), true},
      // No is not there for the other kinds.
      {Info, "click " + centre(question.second), open},
  };
  for (const KeyCase& e : cases) {
    EXPECT_EQ(RunMessageBox(e.script, e.kind), e.answer)
        << "kind " << static_cast<int>(e.kind) << " " << e.script;
  }
}

TEST_F(DialogTest, GreyOutOnlyForTheValueOne) {
  struct Case {
    const char* value;  // nullptr: no such setting
    bool grey;
  };
  // The value is compared as a number, so "1.0" turns the effect on as well, while another number,
  // a word or a missing setting leaves it off.
  const Case cases[] = {{nullptr, false}, {"0", false}, {"1", true},
                        {"1.0", true},    {"2", false}, {"yes", false}};
  for (const Case& e : cases) {
    if (e.value) {
      UseGreyOut(e.value);
    } else {
      WriteText("DATA\\CONFIG\\TARVO.CFG", "$ThemeFile,\"Default\"\r\n");
    }
    // The run before left its box and perhaps the grey on the canvas, which would falsify the next
    // measurement.
    std::copy(before.begin(), before.end(), TheCanvas().pixels.begin());
    EXPECT_EQ(RunMessageBox("", Info), std::nullopt);
    const double share = GreyShare();
    if (e.grey) {
      EXPECT_EQ(share, 1.0) << (e.value ? e.value : "missing");
    } else {
      // The busy screen may contain the shadow colour itself, so an untouched band is only
      // required to have little of it.
      EXPECT_LT(share, 0.2) << (e.value ? e.value : "missing");
    }
    std::copy(before.begin(), before.end(), TheCanvas().pixels.begin());
    EXPECT_EQ(RunInputBox(""), std::nullopt);
    // Without the effect both dialogs leave the band alone, so the input box must give the same
    // share as the message box did.
    EXPECT_EQ(GreyShare(), e.grey ? 1.0 : share) << (e.value ? e.value : "missing");
  }
}

// The done-when of the toolkit: scripts open a message box and an input box,
// type, confirm and cancel, and the screen is as before, pixel for pixel.
TEST_F(DialogTest, ScreenRestoredExactly) {
  // The canvas isn't repainted between the steps, so the restore has to be exact each time, both
  // for the box alone and for the whole greyed screen.
  for (const char* grey : {"0", "1"}) {
    UseGreyOut(grey);
    EXPECT_EQ(RunMessageBox("key Enter", Info), true);
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << grey;
    EXPECT_EQ(RunMessageBox("key n", Ask, "Delete the link?\r"), false);
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << grey;
    // n starts editing, the typed name is added to the default "C:\\", the first Enter only ends
    // editing, and o confirms.
    EXPECT_EQ(RunInputBox("key n\ntype EDIT.EXE\nkey Enter\nkey o"), "C:\\EDIT.EXE");
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << grey;
    // The first Escape leaves the field and the second cancels the box.
    EXPECT_EQ(RunInputBox("key n\ntype EDIT.EXE\nkey Esc\nkey Esc"), Cancelled);
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << grey;
    // The text is too long for the field, so that the restore is also checked after scrolling.
    EXPECT_EQ(RunInputBox("key n\ntype a long command line that scrolls\nkey Enter\nkey c"),
              Cancelled);
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << grey;
    EXPECT_TRUE(Exists("DATA\\TEMP\\INPUTBOX.RED"));
  }
}

struct InputLayoutCase {
  std::string message;
  std::string icon;
  int width, height, x, y;
};

TEST_F(DialogTest, InputBoxLayout) {
  const std::string w100 = LineOfWidth(100, Font::Normal), w200 = LineOfWidth(200, Font::Normal);
  const std::string w119 = LineOfWidth(119, Font::Normal);
  ASSERT_EQ(TextWidth(w100, Font::Normal), 100);
  ASSERT_EQ(TextWidth(w200, Font::Normal), 200);
  ASSERT_EQ(TextWidth(w119, Font::Normal), 119);
  // The width is the longest line plus 76 with an icon, but at least 194, so 119 is just enough to
  // widen the box, to 195. The height is 134 plus 15 for each line. Halves go to the even number
  // again: (640 - 195) / 2 = 222.5 becomes 222, and (480 - 149) / 2 = 165.5 becomes 166.
  const InputLayoutCase cases[] = {
      {"A\rB\r", "", 194, 164, 223, 158},
      {"A\rB\r", "35disk", 194, 164, 223, 158},
      {"Open which file?", "35disk", 194, 149, 223, 166},
      {w100, "", 194, 149, 223, 166},
      {w119, "RUNPROG", 195, 149, 222, 166},
      {w200 + "\r" + w100 + "\rthird", "RUNPROG", 276, 179, 182, 150},
      {"", "", 194, 149, 223, 166},
  };
  for (const InputLayoutCase& e : cases) {
    const InputBoxLayout l = LayoutInputBox(e.message, e.icon);
    const int n = static_cast<int>(l.lines.size());
    const int wx = l.window.x, wy = l.window.y;
    const bool icon = !e.icon.empty();
    const std::string what = e.message + " / " + e.icon;
    EXPECT_EQ(l.window.width, e.width) << what;
    EXPECT_EQ(l.window.height, e.height) << what;
    EXPECT_EQ(wx, e.x) << what;
    EXPECT_EQ(wy, e.y) << what;
    EXPECT_EQ(l.window.caption.Trimmed(), "Input required");
    EXPECT_EQ(l.hasIcon, icon);
    EXPECT_EQ(l.icon.name.Trimmed(), e.icon);
    EXPECT_EQ(l.icon.x, wx + 12);
    // With two or more lines the icon sits five pixels lower, beside the taller text.
    EXPECT_EQ(l.icon.y, n > 1 ? wy + 38 : wy + 33) << what;
    EXPECT_EQ(l.heading.x, icon ? wx + 53 : wx + 12) << what;
    EXPECT_EQ(l.heading.y, wy + 33);
    for (int i = 1; i <= n; ++i) {
      // The icon pushes only the heading and the first two lines to the right; from the third line
      // on the text starts at the left margin again.
      EXPECT_EQ(l.linePlaces[i - 1].x, icon && i <= 2 ? wx + 53 : wx + 12) << what << " " << i;
      EXPECT_EQ(l.linePlaces[i - 1].y, wy + 35 + 15 * i);
    }
    const TextBoxRecord& t = l.textBox;
    EXPECT_EQ(t.x, wx + 12);
    EXPECT_EQ(t.y, wy + 74 + 15 * n);
    EXPECT_EQ(t.width, e.width - 24);
    // The layout leaves the height at 0, and DrawTextBox fills it in when the box is drawn.
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.maxLength, 0);
    EXPECT_EQ(l.label.x, t.x);
    EXPECT_EQ(l.label.y, t.y - 16);
    // 182 is made up from the right edge: 12 margin, 80 for Cancel, 10 between and 80 for OK.
    EXPECT_EQ(l.ok.x, wx + e.width - 182);
    EXPECT_EQ(l.cancel.x, wx + e.width - 92);
    EXPECT_EQ(l.ok.y, t.y + 30);
    EXPECT_EQ(l.cancel.y, t.y + 30);
    EXPECT_EQ(l.ok.caption.Trimmed(), "OK");
    EXPECT_EQ(l.cancel.caption.Trimmed(), "Cancel");
    EXPECT_EQ(l.ok.hotKey, 1);
    EXPECT_EQ(l.cancel.hotKey, 1);
    // Cancel and the text box end 12 pixels inside the right edge, the
    // buttons 10 apart and 8 above the bottom.
    EXPECT_EQ(l.cancel.x + l.cancel.width, wx + e.width - 12);
    EXPECT_EQ(t.x + t.width, wx + e.width - 12);
    EXPECT_EQ(l.cancel.x - (l.ok.x + l.ok.width), 10);
    EXPECT_EQ(wy + e.height - (l.ok.y + l.ok.height), 8);
  }
  // An icon name holds eight characters, and a longer one is cut, not refused.
  EXPECT_EQ(LayoutInputBox("x", "LONGNAME9").icon.name.Trimmed(), "LONGNAME");
}

// The open input box: the parts where the layout puts them, the text box
// 19 high with the default and no cursor, and the label's mark.
TEST_F(DialogTest, InputBoxFaceOverTheScreen) {
  for (const std::string icon : {"RUNPROG", ""}) {
    std::copy(before.begin(), before.end(), TheCanvas().pixels.begin());
    EXPECT_EQ(RunInputBox("", "C:\\GAMES", icon), std::nullopt);
    const std::vector<uint8_t> open = Pixels();

    std::copy(before.begin(), before.end(), TheCanvas().pixels.begin());
    InputBoxLayout l = LayoutInputBox("Program to start:", icon);
    DrawWindow(l.window);
    DrawButton(l.ok);
    DrawButton(l.cancel);
    // The drawing writes the height into the record, so it has to come before the check for 19.
    DrawTextBox(l.textBox, "C:\\GAMES");
    EXPECT_EQ(l.textBox.height, 19);
    // With no icon name nothing is drawn; this differs from a name without a file, which gets a
    // placeholder.
    if (!icon.empty()) DrawImage(l.icon);
    const int ink = ThemeColors.ClrWindowText;
    DrawText("Run a program", l.heading.x, l.heading.y, ink, Font::Heading);
    DrawText("Program to start:", l.linePlaces[0].x, l.linePlaces[0].y, ink, Font::Normal);
    DrawText("Input:", l.textBox.x, l.textBox.y - 16, ink, Font::Heading);
    const int markRow = l.textBox.y - 6;
    // The mark is eight pixels wide and lies ten rows below the top of the label.
    for (int x = l.textBox.x + 5; x <= l.textBox.x + 12; ++x) SetPixel(x, markRow, ink);
    EXPECT_EQ(ScreenDiff(open, Pixels()), "") << icon;
  }
}

struct InputCase {
  const char* name;
  std::string script;
  std::optional<std::string> result;  // nothing: still open when the script ended
};

TEST_F(DialogTest, InputBoxChoosingAndEditing) {
  const InputBoxLayout l = LayoutInputBox("Program to start:", "RUNPROG");
  // Takes the common rectangle, so the same helper aims at buttons, the text box and the window.
  auto at = [](const RectRecord& r, int dx, int dy) {
    return std::to_string(r.x + dx) + " " + std::to_string(r.y + dy);
  };
  const std::string ok = at(l.ok, 40, 11), cancel = at(l.cancel, 40, 11);
  // Row 9 is the middle of the box as drawn, 19 high; the layout itself still says 0.
  const std::string inBox = at(l.textBox, 30, 9), outside = "10 10";
  const std::optional<std::string> open;
  // Keys have two meanings here. Outside the field o, c and n are hot keys; after n they are
  // typed, until Enter keeps the text or Escape brings the old one back. Confirming from the field
  // therefore takes two keys: "key n, type x, key Enter" leaves the box open. A click outside also
  // keeps the text, and a click on a button ends editing and presses it at once.
  const InputCase cases[] = {
      {"o confirms", "key o", "C:\\"},
      {"O confirms", "key O", "C:\\"},
      {"Enter confirms", "key Enter", "C:\\"},
      {"c cancels", "key c", Cancelled},
      {"Escape cancels", "key Esc", Cancelled},
      {"other keys do nothing", "key x\nkey Space\nkey Down\nkey Tab", open},
      {"o and c are typed while editing", "key n\ntype oc\nkey Enter\nkey o", "C:\\oc"},
      {"N starts editing too", "key N\ntype x\nkey Enter\nkey Enter", "C:\\x"},
      {"Enter ends editing only", "key n\ntype x\nkey Enter", open},
      {"Escape restores the text", "key n\ntype xyz\nkey Esc\nkey o", "C:\\"},
      {"Escape twice cancels", "key n\ntype xyz\nkey Esc\nkey Esc", Cancelled},
      {"edit again", "key n\ntype a\nkey Enter\nkey n\ntype b\nkey Enter\nkey o", "C:\\ab"},
      {"Backspace", "key n\nkey Backspace\nkey Backspace\nkey Backspace\ntype D:\nkey Enter\nkey o",
       "D:"},
      {"click OK", "click " + ok, "C:\\"},
      {"click Cancel", "click " + cancel, Cancelled},
      {"click into the box", "click " + inBox + "\ntype z\nkey Enter\nkey o", "C:\\z"},
      {"click OK while editing", "key n\ntype ab\nclick " + ok, "C:\\ab"},
      {"click Cancel while editing", "key n\ntype ab\nclick " + cancel, Cancelled},
      {"click outside while editing", "key n\ntype ab\nclick " + outside + "\nkey o", "C:\\ab"},
      {"right click on OK", "rclick " + ok, open},
      {"an emptied text is confirmed, not cancelled",
       "key n\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\nkey o", ""},
  };
  for (const InputCase& e : cases) EXPECT_EQ(RunInputBox(e.script), e.result) << e.name;
}

// With today's habits the prompt takes typing at once: the field is active
// with its text selected, Enter confirms and Escape cancels in one press,
// letters type, Alt with a letter presses that hot key, Tab or a click
// elsewhere leaves the field and the plain letters are hot keys again.
TEST_F(DialogTest, InputBoxTakesTypingWithTodaysHabits) {
  // The setting must be written before the first run. It stays on for the whole test, so every
  // case below opens with the field active.
  WriteSetting(Setting::TodaysHabits, "1");
  const InputBoxLayout l = LayoutInputBox("Program to start:", "RUNPROG");
  auto at = [](const RectRecord& r, int dx, int dy) {
    return std::to_string(r.x + dx) + " " + std::to_string(r.y + dy);
  };
  const std::string ok = at(l.ok, 40, 11), cancel = at(l.cancel, 40, 11);
  // With the default "C:\\" the first point is at the start of the text and the second beyond its
  // end, so a drag between them selects all of it.
  const std::string textStart = at(l.textBox, 6, 9), textEnd = at(l.textBox, 100, 9);
  // Row 40 of the window is above the field, which starts at row 89, so this click hits no
  // control.
  const std::string face = at(l.window, 100, 40);
  const std::optional<std::string> open;
  // The outcome depends on the selection. Typing or Backspace acts on the whole selected default,
  // while End first drops the selection, so "EDIT.EXE" is added to it. Alt+N and a plain n after
  // Tab select everything again: "ab" followed by "c" gives "c". Alt with an unused letter changes
  // nothing, so the same keys give "abc".
  const InputCase cases[] = {
      {"typing replaces the default", "type xcalc\nkey Enter", "xcalc"},
      {"End keeps it", "key End\ntype EDIT.EXE\nkey Enter", "C:\\EDIT.EXE"},
      {"Enter confirms the default", "key Enter", "C:\\"},
      {"Escape cancels", "type xyz\nkey Esc", Cancelled},
      {"o and c are typed", "type oc\nkey Enter", "oc"},
      {"capitals are typed as capitals", "type ECHO Hi\nkey Enter", "ECHO Hi"},
      {"Alt+O confirms", "type ab\nkey alt+o", "ab"},
      {"Alt+C cancels", "type ab\nkey alt+c", Cancelled},
      {"Alt+N selects the field again", "type ab\nkey alt+n\ntype c\nkey Enter", "c"},
      {"Alt with no hot key keeps typing", "type ab\nkey alt+q\ntype c\nkey Enter", "abc"},
      {"Tab leaves the field: o confirms", "type ab\nkey Tab\nkey o", "ab"},
      {"Tab leaves the field: c cancels", "type ab\nkey Tab\nkey c", Cancelled},
      {"n takes the field again", "type ab\nkey Tab\nkey n\ntype z\nkey Enter", "z"},
      {"a click on the face leaves the field", "type ab\nclick " + face + "\nkey o", "ab"},
      {"click OK", "type ab\nclick " + ok, "ab"},
      {"click Cancel", "type ab\nclick " + cancel, Cancelled},
      {"a click in the text places the caret", "click " + textStart + "\ntype >\nkey Enter",
       ">C:\\"},
      {"a click after leaving places it too", "key Tab\nclick " + textStart + "\ntype >\nkey Enter",
       ">C:\\"},
      {"a drag selects",
       "move " + textStart + "\ndown left\nmove " + textEnd + "\nup left\ntype D:\nkey Enter",
       "D:"},
      {"Backspace empties it: confirmed, not cancelled", "key Backspace\nkey Enter", ""},
      {"still open without a key", "type ab", open},
  };
  for (const InputCase& e : cases) EXPECT_EQ(RunInputBox(e.script), e.result) << e.name;
  // The prompt as it opens: the offered text selected.
  RunInputBox("");
  ReviewShot("inputbox-habits-selected");
  // No key here confirms or cancels, so the box is still open with the caret moved and part of the
  // text selected.
  EXPECT_EQ(RunInputBox("type C:\\GAMES\\KEEN\\KEEN.EXE\nkey Home\nkey ctrl+right\n"
                        "key ctrl+shift+right"),
            open);
  ReviewShot("inputbox-habits-caret");
}

TEST_F(DialogTest, InputBoxWithoutIconAndWithAMissingOne) {
  // The first Enter ends editing and the second confirms.
  EXPECT_EQ(RunInputBox("key n\ntype x\nkey Enter\nkey Enter", "", ""), "x");
  EXPECT_EQ(ScreenDiff(Pixels(), before), "");
  // A name without a file must not keep the box from working. The empty default is confirmed as an
  // empty text, not as a cancel.
  EXPECT_EQ(RunInputBox("key Enter", "", "NOSUCH"), "");
  EXPECT_EQ(ScreenDiff(Pixels(), before), "");
}

// Every drawing routine hides the pointer and shows it again: after each of
// them, and after the modal ones, the pointer is visible as before.
TEST_F(DialogTest, PointerVisibleAgainAfterEveryRoutine) {
  // The driver shows the pointer at 0. A hide without its matching show would leave another value,
  // so every case must start and end here.
  ASSERT_EQ(TheMouseDriver().visibility, 0);
  struct Case {
    const char* name;
    std::string script;
    // The two click routines begin with the first two events of the click already applied. The
    // others start with 0, and the modal ones read their whole script themselves.
    size_t applyFirst;  // events to apply before the routine starts
    std::function<void()> routine;
  };
  WindowRecord window;
  SetRect(window, 10, 10, 200, 100);
  window.caption.Set("Window");
  ButtonRecord button;
  SetRect(button, 300, 300, 80, 22);
  button.caption.Set("OK");
  CheckBoxRecord box;
  SetRect(box, 400, 400, 14, 14);
  TextBoxRecord text;
  SetRect(text, 20, 200, 100, 0);
  std::string value = "abc";
  ImageRecord found, missing;
  found.name.Set("MSGINFO");
  missing.name.Set("NOSUCH");
  // The routines hold references to the records above and share them: the height that drawing
  // gives the text box is still set when the editing case uses it.
  const Case cases[] = {
      {"window", "", 0, [&] { DrawWindow(window); }},
      {"frame", "", 0, [&] { DrawFrame(window, 15, 8); }},
      {"button", "", 0, [&] { DrawButton(button, true); }},
      {"button click", ClickLine(button), 2, [&] { ButtonClicked(button); }},
      {"check box", "", 0, [&] { DrawCheckBox(box); }},
      {"check box click", ClickLine(box), 2, [&] { CheckBoxClicked(box); }},
      {"text box", "", 0, [&] { DrawTextBox(text, "a long text that scrolls", true); }},
      {"editing", "type de\nkey Backspace\ntype a long tail\nkey Enter", 0,
       [&] { EditTextBox(text, value); }},
      {"icon", "", 0, [&] { DrawImage(found); }},
      {"placeholder", "", 0, [&] { DrawImage(missing); }},
      {"message box", "key Enter", 0,
       [&] { MessageBox("Heading", "Message", MessageKind::Question); }},
      {"input box", "key n\ntype x\nkey Esc\nkey o", 0,
       [&] { InputBox("Heading", "Message", "RUNPROG", "C:\\"); }},
  };
  for (const Case& e : cases) {
    // The backend is kept for all cases, so its events are numbered on from one to the next, and
    // the position to apply up to has to be counted from here.
    const size_t start = Headless().NextEvent();
    Script(e.script);
    ApplyEvents(start + e.applyFirst);
    // Here -1 shows that the routine returned by itself and didn't stop because the script ran
    // out.
    EXPECT_EQ(Run(e.routine), -1) << e.name;
    // Events left over would be taken by the next case, so each script must be used up exactly.
    EXPECT_EQ(Headless().NextEvent(), Headless().EventCount()) << e.name << ": script used up";
    EXPECT_EQ(TheMouseDriver().visibility, 0) << e.name;
  }
}

}  // namespace
