// The review screens of the widget toolkit, written to <build>/shots/.
#include "Gallery.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Dialogs.h"
#include "Fixture.h"
#include "Text.h"
#include "TextBoxText.h"
#include "Theme.h"
#include "WidgetSupport.h"

namespace {

class GalleryTest : public ShellTest {};

// What a widget's pixels must show: a few points that tell its kind and state
// apart, in the distinct colours, as "x,y=colour" for every point that is off.
std::string WrongPixels(const GalleryWidget& w) {
  const ThemeColorSet& c = ThemeColors;
  const int x = w.rect.x, y = w.rect.y, x2 = x + w.rect.width, y2 = y + w.rect.height;
  std::vector<std::array<int, 3>> want;  // x, y, colour
  switch (w.kind) {
    case GalleryWidget::Kind::Window:
      want = {{x, y, c.Clr3DLight},
              {x + 1, y + 1, FixedColors::EdgeLight},
              {x2 + 1, y2 + 1, FixedColors::EdgeDark},
              {x + 6, y + 6, c.ClrTitlebar},
              {x + 3, y2 - 3, c.ClrWindow}};
      break;
    case GalleryWidget::Kind::Button: {
      const bool raised = !w.on;
      want = {{x, y, raised ? FixedColors::EdgeLight : FixedColors::EdgeDark},
              {x + 1, y + 1, raised ? c.Clr3DLight : c.Clr3DShadow},
              {x2 - 1, y2 - 1, raised ? c.Clr3DShadow : c.Clr3DLight},
              {x2, y2, raised ? FixedColors::EdgeDark : FixedColors::EdgeLight},
              {x + 3, y + 3, c.ClrButton}};
      break;
    }
    case GalleryWidget::Kind::CheckBox:
      want = {{x, y, FixedColors::EdgeDark},
              {x + 15, y + 15, FixedColors::EdgeLight},
              {x + 3, y + 3, c.ClrTextbox},
              {x + 4, y + 8, w.on ? c.ClrTextboxText : c.ClrTextbox}};
      break;
    case GalleryWidget::Kind::TextBox: {
      const int cursorX = x + 7 + TextWidth(ShownText(w.text, w.rect.width), Font::Heading);
      want = {{x, y, FixedColors::EdgeDark},
              {x2, y2, FixedColors::EdgeLight},
              {x2 - 3, y + 3, c.ClrTextbox},
              {cursorX, y + 4, w.on ? c.ClrTextboxText : c.ClrTextbox}};
      break;
    }
    case GalleryWidget::Kind::Icon:
      // Only the stand-in for a missing icon is known pixel by pixel.
      if (w.text == "(none)") want = {{x + 1, y + 1, FixedColors::Missing}, {x, y, 0}};
      break;
  }
  std::string wrong;
  for (const auto& [px, py, colour] : want) {
    if (GetPixel(px, py) != colour) {
      wrong += std::to_string(px) + "," + std::to_string(py) + "=" +
               std::to_string(GetPixel(px, py)) + " (not " + std::to_string(colour) + ") ";
    }
  }
  return wrong;
}

TEST_F(GalleryTest, EveryWidgetStandsWhereItIsNamedInItsState) {
  OpenShell();
  ThemeColors = DistinctColours();
  struct Expected {
    const char* screen;
    size_t windows, buttons, checkBoxes, textBoxes;
  };
  for (const Expected& e : {Expected{"widgets", 4, 5, 3, 7}, Expected{"icons", 1, 0, 0, 0}}) {
    const std::vector<GalleryWidget> widgets = DrawGalleryScreen(e.screen);
    size_t counts[5] = {};
    for (const GalleryWidget& w : widgets) {
      ++counts[static_cast<int>(w.kind)];
      EXPECT_EQ(WrongPixels(w), "") << e.screen << ": " << static_cast<int>(w.kind) << " \""
                                    << w.text << "\" at " << w.rect.x << "," << w.rect.y;
    }
    EXPECT_EQ(counts[0], e.windows) << e.screen;
    EXPECT_EQ(counts[1], e.buttons) << e.screen;
    EXPECT_EQ(counts[2], e.checkBoxes) << e.screen;
    EXPECT_EQ(counts[3], e.textBoxes) << e.screen;
  }
}

TEST_F(GalleryTest, WritesEveryScreen) {
  OpenShell();
  for (const std::string& name : GalleryScreenNames()) {
    DrawGalleryScreen(name);
    // A drawn screen holds far more than the desktop colour.
    int desktop = 0;
    for (uint8_t p : Pixels()) desktop += p == 3;
    EXPECT_LT(desktop, ScreenWidth * ScreenHeight * 3 / 4) << name;
    ReviewShot("gallery-" + name);
  }
}

// The modal boxes as they open over a screen, stopped where the script ends:
// the question over the grey-out, and the input box while editing a long text.
TEST_F(GalleryTest, OpenDialogsOverAScreen) {
  OpenShell();
  WriteText("DATA\\CONFIG\\TARVO.CFG", "$ThemeFile,\"Default\"\r\n$GreyOutOnMsgBox,\"1\"\r\n");
  DrawGalleryScreen("icons");
  EXPECT_EQ(Run([] {
              MessageBox("Delete link?", "Remove this link\rfrom the desktop?",
                         MessageKind::Question);
            }),
            3);
  ReviewShot("dialog-question-greyed");

  DrawGalleryScreen("icons");
  Script("key n\ntype EDIT.EXE C:\\TARVO\\README.TXT");
  EXPECT_EQ(Run([] { InputBox("Run a program", "Command to run:", "RUNPROG", "C:\\"); }), 3);
  ReviewShot("dialog-input-editing");
}

}  // namespace
