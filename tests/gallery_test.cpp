// The review screens of the widget toolkit, written to <build>/shots/.
#include "Gallery.h"

#include <gtest/gtest.h>

#include "Canvas.h"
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

}  // namespace
