// "Move to group...": the fifth item of the link menu with today's habits, the
// list of the desktop and its groups, and the move it makes.
#include "GroupPicker.h"

#include <string>
#include <vector>

#include "Controls.h"
#include "DeskKit.h"
#include "Desktop.h"
#include "Devices.h"
#include "GroupKit.h"
#include "Groups.h"
#include "Input.h"
#include "LinkFields.h"
#include "MenuLayout.h"

namespace {

// The offsets pin down the fifth item's hit area: from the menu's corner, rows 70 and 82 still
// belong to it and row 83 does not, while column 105 is inside and 107 is already border.
TEST(GroupsMenuLayout, TheFifthItemHasItsRowsAndTheWiderMenuFlipsAtTheEdges) {
  const MenuPlace p = PlaceMenu(100, 100, GroupsMenu);
  EXPECT_EQ(MenuItemAt(p, 105, 100 + 70), 5);
  EXPECT_EQ(MenuItemAt(p, 100 + 105, 100 + 82), 5);
  EXPECT_EQ(MenuItemAt(p, 100 + 107, 100 + 75), 0);  // on the border
  EXPECT_EQ(MenuItemAt(p, 105, 100 + 83), 0);
  const MenuPoint fifth = MenuItemPoint(p, 5);
  // MenuItemPoint and MenuItemAt must agree, so that a point given for item 5 is found again as
  // item 5.
  EXPECT_EQ(MenuItemAt(p, fifth.x, fifth.y), 5);
  // 531 + 108 = 639 still fits; 395 + 85 = 480 does not.
  const MenuPlace edge = PlaceMenu(531, 395, GroupsMenu);
  EXPECT_FALSE(edge.opensLeft);
  EXPECT_TRUE(edge.opensUp);
  // Opening up puts the whole height of 85 above the click: 395 - 85 = 310.
  EXPECT_EQ(edge.top, 395 - 85);
  // One pixel further right, 532 + 108 = 640 no longer fits.
  EXPECT_TRUE(PlaceMenu(532, 394, GroupsMenu).opensLeft);
  // The classic menu keeps its four items.
  EXPECT_EQ(MenuItemAt(PlaceMenu(100, 100), 105, 100 + 70), 0);
}

class GroupPickerTest : public DeskTest {
 protected:
  // Also called again by a test that needs fresh pages for each of its cases. "Cards" sits inside
  // "Games", so the list has a nested group to show or leave out.
  void SetUp() override {
    DeskTest::SetUp();
    SetSetting("TARVO.CFG", "TodaysHabits", "1");
    Write("", {MakeLink("Editor", 20, 104, "EDIT.EXE", "C:\\TOOLS\\", "EDITOR"),
               GroupLink("Games", "G1", {148, 104}), GroupLink("Tools", "G3", {148, 168})});
    Write("G1", {MakeLink("Chess", 20, 104, "CHESS.EXE"), GroupLink("Cards", "G2", {20, 168})});
    Write("G2", {});
    Write("G3", {});
  }
  void Write(const std::string& id, const LinkTable& links) const {
    WriteText(PageLinkFile(id), FileOf(links));
  }
  // Parsed from the file each time, so the checks see what was saved and not what the desktop
  // holds in memory.
  LinkTable Links(const std::string& id) const { return ParseLinks(ReadText(PageLinkFile(id))); }
  // The script is added to what the test has queued before, and all of it plays in this one run.
  int RunDesktopWith(const std::string& script) {
    Script(script);
    return Run([] { RunDesktop(); });
  }
  // The menu of the link at (x, y) and its fifth item.
  static std::string MoveToGroupOf(int x, int y) { return ClickLine(LinkMiddle(x, y)) + "key g\n"; }
};

TEST_F(GroupPickerTest, ALinkMovesWithItsSettingsToTheGroupPickedByKeysOrMouse) {
  // Read before any move, as the record to compare with; SetUp writes the same one for each case.
  const LinkRecord editor = Links("")[0];
  const GroupPickerLayout l = LayoutGroupPicker();
  const struct {
    const char* what;
    std::string pick;
  } cases[] = {
      // The link is on the desktop: the list starts on "Games", after it.
      {"Enter", "key Enter\n"},
      {"Down, Up and Enter", "key Down\nkey Up\nkey Enter\n"},
      {"typed ahead", "type ga\nkey Enter\n"},
      {"a click on the row and Move", ClickLine(GroupPickerRowRect(1)) + ClickLine(l.move)},
      {"a double click", ClickLine(GroupPickerRowRect(1)) + ClickLine(GroupPickerRowRect(1))},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    SetUp();
    Script(MoveToGroupOf(20, 104));
    Snap("group_picker");
    ASSERT_EQ(RunDesktopWith(test.pick), 3);
    EXPECT_EQ(Captions(Links("")), std::vector<std::string>({"Games", "Tools"}));
    const LinkTable games = Links("G1");
    ASSERT_EQ(Captions(games), std::vector<std::string>({"Chess", "Cards", "Editor"}));
    // With its program, path and icon, on the group's first free place.
    LinkRecord moved = games[2];
    // "Chess" at 104 and "Cards" at 168 take the first two places of the column, which leaves 232.
    EXPECT_EQ(std::make_pair(int{moved.X}, int{moved.Y}), std::make_pair(20, 232));
    // Only the place may differ. With it set back, the comparison of all bytes covers every other
    // field.
    moved.X = editor.X;
    moved.Y = editor.Y;
    EXPECT_EQ(std::memcmp(&moved, &editor, sizeof moved), 0);
  }
}

TEST_F(GroupPickerTest, FromAGroupToTheDesktopAndAGroupNeverIntoItself) {
  // From "Games" to the desktop.
  const GroupBarLayout bar = LayoutGroupBar();
  Script(ClickLine(LinkMiddle(148, 104)));
  const size_t menu = Snap("link_menu_groups");
  // "o" picks Open in the menu left open for the picture. The click at (20, 104) then meets
  // "Chess" on the group's page, not "Editor", which has the same place on the desktop.
  ASSERT_EQ(RunDesktopWith("key o\n" + MoveToGroupOf(20, 104) + "key Home\nkey Enter\n" +
                           ClickLine(bar.back)),
            3);
  // The menu's fifth item.
  const MenuPlace place = PlaceMenu(148 + 16, 104 + 16, GroupsMenu);
  ASSERT_FALSE(Snapped(menu).empty());
  EXPECT_GT(CountColour(Snapped(menu), place.left + 6, place.top + 67, place.left + 100,
                        place.top + 82, ThemeColors.ClrWindowText),
            20);
  EXPECT_EQ(Captions(Links("G1")), std::vector<std::string>{"Cards"});
  // "Chess" comes second, not last: it takes the free place under "Editor", in the column before
  // the one of the groups.
  EXPECT_EQ(Captions(Links("")), std::vector<std::string>({"Editor", "Chess", "Games", "Tools"}));

  // "Games" itself: the list holds the desktop and "Tools" only, so End picks
  // "Tools"; "Games" with what it holds goes there whole.
  Script(MoveToGroupOf(148, 104));
  const size_t list = Snap("group_picker_of_a_group");
  ASSERT_EQ(RunDesktopWith("key End\nkey Enter\n"), 3);
  EXPECT_EQ(Captions(Links("")), std::vector<std::string>({"Editor", "Chess", "Tools"}));
  ASSERT_EQ(Captions(Links("G3")), std::vector<std::string>{"Games"});
  // Only the link to "Games" changes pages. It keeps its id G1, and the page of G1 still holds
  // "Cards".
  EXPECT_EQ(GroupIdOf(Links("G3")[0]), "G1");
  EXPECT_EQ(Captions(Links("G1")), std::vector<std::string>{"Cards"});
  ASSERT_FALSE(Snapped(list).empty());
  // Two rows: the third is empty.
  const RectRecord third = GroupPickerRowRect(2);
  // CountColour includes both end pixels, hence the + 1 in each direction. A single pixel of text
  // or of a selection would make the count too small.
  EXPECT_EQ(CountColour(Snapped(list), third.x, third.y, third.x + third.width,
                        third.y + third.height, ThemeColors.ClrTextbox),
            (third.width + 1) * (third.height + 1));
}

TEST_F(GroupPickerTest, CancelledOrToAFullGroupNothingMoves) {
  LinkTable full;
  // Both loops include the last place, so not one place of the grid stays free.
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      full.push_back(MakeLink("Taken", static_cast<int16_t>(x), static_cast<int16_t>(y)));
    }
  }
  Write("G3", full);
  const std::string desktop = ReadText(PageLinkFile("")), tools = ReadText(PageLinkFile("G3"));
  const GroupPickerLayout l = LayoutGroupPicker();
  // The pages are not written anew between the scripts, since each must leave them byte for byte
  // as they were. In the third, End reaches "Tools", the last row, whose page is the full one.
  for (const std::string& script : {std::string("key Esc\n"), ClickLine(l.cancel),
                                    std::string("key End\nkey Enter\nkey Enter\n")}) {
    SCOPED_TRACE(script);
    ASSERT_EQ(RunDesktopWith(MoveToGroupOf(20, 104) + script), 3);
    EXPECT_EQ(ReadText(PageLinkFile("")), desktop);
    EXPECT_EQ(ReadText(PageLinkFile("G3")), tools);
    EXPECT_FALSE(Exists("DATA\\GROUPS\\MOVE.DAT"));
  }
}

TEST_F(GroupPickerTest, WithoutTodaysHabitsTheMenuHasNoFifthItem) {
  SetSetting("TARVO.CFG", "TodaysHabits", "0");
  const std::string desktop = ReadText(PageLinkFile(""));
  // Without the item "g" chooses nothing. Had the list opened all the same, Enter would have moved
  // the link to "Games" and changed the desktop's file.
  ASSERT_EQ(RunDesktopWith(MoveToGroupOf(20, 104) + "key Enter\nkey Esc\n"), 3);
  EXPECT_EQ(ReadText(PageLinkFile("")), desktop);
}

}  // namespace
