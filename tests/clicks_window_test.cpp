// Quick clicks in a real window, without a window manager and with one: each
// click comes
// in one go with the pointer's move to its target (as a quick hand or a
// touchpad tap gives it), and every one of them acts, on menu-bar buttons,
// dialog buttons, link icons and link-menu items alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Desktop.h"
#include "LinkEditor.h"
#include "MenuLayout.h"
#include "ShellDialogs.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class QuickClickTest : public XServerTest, public testing::WithParamInterface<bool> {
 protected:
  // Moves to (x, y) and clicks there with one xdotool command; true once the
  // screen shows what the click does.
  bool Act(const std::string& window, int x, int y, const std::string& name,
           const std::function<bool(const std::string&)>& shows) {
    X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
       "1"});
    return WaitUntil([&] { return shows(Screenshot(window, name)); }, 3s);
  }
};

TEST_P(QuickClickTest, TwentyMoveAndClickActionsAllAct) {
  if (GetParam() && !StartWindowManager())
    GTEST_SKIP() << "no window manager (evilwm) to test with";
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string log = tempRoot + "/shell.log";
  const pid_t shell = StartTarvo({}, "/dev/null", log);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "quick_desktop")) << FileText(log);

  const MenuBarLayout bar = LayoutMenuBar();
  const AboutLayout about = LayoutAbout();
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Customize);
  auto middle = [](const RectRecord& r) {
    return std::pair<int, int>{r.x + r.width / 2, r.y + r.height / 2};
  };
  auto colourAt = [&](int x, int y, const char* colour) {
    return [=, this](const std::string& shot) {
      return CanvasPixelOf(shot, {}, x, y).find(colour) != std::string::npos;
    };
  };
  const int editorX = editor.window.x + editor.window.width / 2;
  const int editorY = editor.window.y + 12;  // its title bar
  const int linkX = 30, linkY = 114;         // the read-me's icon
  const MenuPlace menu = PlaceMenu(linkX, linkY);
  const MenuPoint customize = MenuItemPoint(menu, 2);

  struct Step {
    const char* what;
    std::pair<int, int> at;
    std::function<bool(const std::string&)> shows;
  };
  const std::vector<Step> round = {
      {"About", middle(bar.about), colourAt(320, 190, "255,255,255")},
      {"About's Close", middle(about.close), colourAt(320, 190, "0,170,170")},
      {"the link icon", {linkX, linkY}, colourAt(menu.left + 90, menu.top + 34, "170,170,170")},
      {"Customize..", {customize.x, customize.y}, colourAt(editorX, editorY, "0,0,0")},
      {"the editor's Cancel", middle(editor.cancel), colourAt(editorX, editorY, "0,170,170")},
  };
  int acted = 0;
  for (int r = 0; r < 4; ++r) {
    for (const Step& step : round) {
      const std::string name = "quick_" + std::to_string(r) + "_" + std::to_string(acted % 5);
      EXPECT_TRUE(Act(window, step.at.first, step.at.second, name, step.shows))
          << "round " << r << ": " << step.what << " did not act\n"
          << FileText(log);
      ++acted;
    }
  }
  EXPECT_EQ(acted, 20);
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitForExit(shell, 10s), 0) << FileText(log);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, QuickClickTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Managed" : "Unmanaged";
                         });

}  // namespace
