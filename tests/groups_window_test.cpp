// Groups in a real window: a group made from the add editor, opened, a group
// made inside it and opened, each page left again, the group renamed and
// removed, all with the keys and the mouse of an X server.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DeskKit.h"
#include "Desktop.h"
#include "DesktopRules.h"
#include "Fixture.h"
#include "Groups.h"
#include "LinkFields.h"
#include "Settings.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class GroupsWindowTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WriteSetting("DATA\\CONFIG\\TARVO.CFG", "TodaysHabits", "1");
    WriteSetting("DATA\\CONFIG\\TARVO.CFG", "Animations", "0");
    const LinkRecord editor = MakeLink("Editor", 20, 104, "EDIT.EXE");
    const int16_t count = 1;
    std::string bytes(reinterpret_cast<const char*>(&count), 2);
    bytes.append(reinterpret_cast<const char*>(&editor), sizeof editor);
    WriteText(PageLinkFile(""), bytes);
  }
  LinkTable PageLinks(const std::string& id) const {
    return ParseLinks(ReadText(PageLinkFile(id)));
  }
  // The live links of the desktop's file as "caption:group id" ("" for a
  // link that is no group).
  std::vector<std::string> Desktop() const {
    std::vector<std::string> out;
    for (const LinkRecord& link : PageLinks("")) {
      if (IsLive(link)) out.push_back(FieldText(link.Description) + ":" + GroupIdOf(link));
    }
    return out;
  }
  bool DesktopIs(const std::vector<std::string>& expected) {
    return WaitUntil([&] { return Desktop() == expected; }, 20s);
  }
  // Waits until the bar shows a group's title strip (black in the Default
  // theme) or the desktop's menu bar (grey) in its middle.
  bool BarShows(bool group, const std::string& name) {
    const std::string colour = group ? "srgb(0,0,0)" : "srgb(170,170,170)";
    return WaitUntil([&] { return CanvasPixelOf(Screenshot(window, name), {}, 210, 8) == colour; },
                     20s);
  }
  std::string window;
};

TEST_F(GroupsWindowTest, AGroupIsMadeOpenedNestedRenamedAndRemoved) {
  const std::string log = tempRoot + "/shell.log";
  StartShell(1, log);
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "groups_window_desktop")) << FileText(log);

  // Made from the add editor's "Group", at the place of a new link.
  Keys({"l"});
  std::this_thread::sleep_for(500ms);
  Keys({"g"});
  ASSERT_TRUE(DesktopIs({"Editor:", "New group:G1"})) << FileText(log);
  const int gx = NewLinkPlace.x + 16, gy = NewLinkPlace.y + 16;

  // Opened, a group made inside it and opened in turn; each left again.
  ASSERT_TRUE(BarShows(false, "groups_window_made"));
  ASSERT_TRUE(OpenLinkMenu(window, gx, gy, "groups_window_menu"));
  Keys({"o"});
  ASSERT_TRUE(BarShows(true, "groups_window_opened")) << FileText(log);
  Keys({"l"});
  std::this_thread::sleep_for(500ms);
  Keys({"g"});
  ASSERT_TRUE(WaitUntil([&] { return PageLinks("G1").size() == 1; }, 20s)) << FileText(log);
  EXPECT_EQ(GroupIdOf(PageLinks("G1")[0]), "G2");
  ASSERT_TRUE(OpenLinkMenu(window, gx, gy, "groups_window_inner_menu"));
  Keys({"o"});
  std::this_thread::sleep_for(500ms);
  Screenshot(window, "groups_window_inner");
  Keys({"BackSpace"});
  std::this_thread::sleep_for(500ms);
  Keys({"Escape"});
  ASSERT_TRUE(BarShows(false, "groups_window_back")) << FileText(log);

  // Renamed in its editor, by the keys.
  ASSERT_TRUE(OpenLinkMenu(window, gx, gy, "groups_window_rename_menu"));
  Keys({"c"});
  std::this_thread::sleep_for(500ms);
  Keys({"n", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
        "BackSpace", "BackSpace", "BackSpace", "T", "o", "o", "l", "s", "Return", "s"});
  ASSERT_TRUE(DesktopIs({"Editor:", "Tools:G1"})) << FileText(log);

  // Removed after the question; it is kept with what it holds.
  ASSERT_TRUE(OpenLinkMenu(window, gx, gy, "groups_window_remove_menu"));
  Keys({"r"});
  std::this_thread::sleep_for(500ms);
  Screenshot(window, "groups_window_remove_question");
  Keys({"y"});
  ASSERT_TRUE(DesktopIs({"Editor:"})) << FileText(log);
  const LinkTable removed = PageLinks(RemovedGroupsId);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(GroupIdOf(removed[0]), "G1");
  EXPECT_EQ(LinksInGroup("G1"), 1u);
}

}  // namespace
