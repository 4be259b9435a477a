// A link dragged in a real window with today's habits: pressed, moved in steps
// and released with xdotool, it stays where it was dropped (in the link file
// and on the screen); a click on it without a drag still opens its menu.
#include <gtest/gtest.h>

#include <thread>

#include "DeskKit.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShippedLinks.h"
#include "XServer.h"

namespace {

using namespace std::chrono_literals;

class DesktopDragWindowTest : public XServerTest {
 protected:
  // Where the link of this caption stands in the link file; (-1, -1) when it
  // is not there.
  std::pair<int, int> PlaceOf(const std::string& caption) const {
    for (const LinkRecord& link : ParseLinks(ReadText("DATA\\CONFIG\\DESKLINK.DAT"))) {
      if (FieldText(link.Description) == caption) return {int{link.X}, int{link.Y}};
    }
    return {-1, -1};
  }
};

TEST_F(DesktopDragWindowTest, ADragMovesTheLinkAndAClickWithoutOneOpensItsMenu) {
  WriteSetting(Setting::TodaysHabits, "1");
  const std::string log = tempRoot + "/shell.log";
  StartShell(1, log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "drag_window_desktop")) << FileText(log);

  const ScreenPoint readMe = ShippedLinkMiddle("Read me");
  const std::pair<int, int> before = PlaceOf("Read me");
  MoveTo(window, readMe.x, readMe.y);
  X({"xdotool", "mousedown", "1"});
  for (int step = 1; step <= 10; ++step) {
    std::this_thread::sleep_for(40ms);
    MoveTo(window, readMe.x + 30 * step, readMe.y + 12 * step);
  }
  std::this_thread::sleep_for(100ms);
  X({"xdotool", "mouseup", "1"});
  const std::pair<int, int> after{before.first + 300, before.second + 120};
  EXPECT_TRUE(WaitUntil([&] { return PlaceOf("Read me") == after; }, 10s))
      << "the link stands at " << PlaceOf("Read me").first << "," << PlaceOf("Read me").second
      << "\n"
      << FileText(log);
  // The old place is bare desktop; the icon is at the new one.
  const std::string shot = Screenshot(window, "drag_window_dropped");
  EXPECT_NE(CanvasPixelOf(shot, {}, readMe.x, readMe.y).find("0,170,170"), std::string::npos);

  // A click without a drag on the link where it stands now opens its menu.
  EXPECT_TRUE(OpenLinkMenu(window, readMe.x + 300, readMe.y + 120, "drag_window_menu"))
      << FileText(log);
  Keys({"Escape"});
}

}  // namespace
