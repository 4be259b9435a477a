// The review screens of the widget toolkit, written to <build>/shots/.
#include "Gallery.h"

#include <gtest/gtest.h>

#include "Canvas.h"
#include "Dialogs.h"
#include "Fixture.h"

namespace {

class GalleryTest : public ShellTest {};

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
  EXPECT_EQ(Run([] { MessageBox("Delete link?", "Remove this link\rfrom the desktop?", 3); }), 3);
  ReviewShot("dialog-question-greyed");

  DrawGalleryScreen("icons");
  Script("key n\ntype EDIT.EXE C:\\TARVO\\README.TXT");
  EXPECT_EQ(Run([] { InputBox("Run a program", "Command to run:", "RUNPROG", "C:\\"); }), 3);
  ReviewShot("dialog-input-editing");
}

}  // namespace
