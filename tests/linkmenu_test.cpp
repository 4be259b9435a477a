// The link menu: where it opens, how it highlights and closes, its four
// commands; and moving a link with the mouse and the arrow keys.
#include "LinkMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DeskKit.h"
#include "Devices.h"
#include "Dos.h"
#include "MenuLayout.h"
#include "Screens.h"

namespace {

// ---- The decisions on their own --------------------------------------------

TEST(MenuLayoutTest, OpensRightAndDownWhileItFitsElseFlips) {
  // Each row gives an opening point, the corner and the directions expected for it. A menu that
  // would pass column 639 or row 479 is mirrored about the point, so 600 becomes 600 - 94 = 506
  // and 450 becomes 450 - 69 = 381. The two axes are decided separately, which is why the rows at
  // 546 and 411 flip one way each.
  struct Case {
    int x, y, left, top;
    bool opensLeft, opensUp;
  };
  const Case cases[] = {
      {600, 450, 506, 381, true, true},    // the bottom-right corner flips both ways
      {545, 410, 545, 410, false, false},  // 545 + 94 = 639 and 410 + 69 = 479 still fit
      {546, 410, 452, 410, true, false},  {545, 411, 545, 342, false, true},
      {0, 33, 0, 33, false, false},       {639, 479, 545, 410, true, true},
  };
  for (const Case& c : cases) {
    const MenuPlace p = PlaceMenu(c.x, c.y);
    EXPECT_EQ(p.left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(p.top, c.top) << c.x << "," << c.y;
    EXPECT_EQ(p.opensLeft, c.opensLeft) << c.x << "," << c.y;
    EXPECT_EQ(p.opensUp, c.opensUp) << c.x << "," << c.y;
  }
}

TEST(MenuLayoutTest, ItemUnderThePointer) {
  const MenuPlace p = PlaceMenu(100, 100);
  // dx and dy are offsets from the panel's corner, and item 0 means no item. The rows sit on both
  // sides of each boundary: items span columns 2 to 92, and rows 3-18, 19-34, 35-51 and 52-66. The
  // bands are not equally tall, so a plain division by 16 would fail here.
  struct Case {
    int dx, dy;
    int item;
  };
  const Case cases[] = {
      {50, 2, 0},  {50, 3, 1},  {50, 18, 1}, {50, 19, 2}, {50, 34, 2}, {50, 35, 3},
      {50, 51, 3}, {50, 52, 4}, {50, 66, 4}, {50, 67, 0}, {1, 10, 0},  {2, 10, 1},
      {92, 60, 4}, {93, 60, 0}, {-5, 10, 0}, {50, 90, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuItemAt(p, 100 + c.dx, 100 + c.dy), c.item) << c.dx << "," << c.dy;
  }
}

TEST(MenuLayoutTest, ItemPointsLieOnTheirItems) {
  // The four points make the menu open in each combination of directions: right and down, left,
  // up, and both. Naming std::pair once is enough, because the bare pairs after it take the type
  // deduced from the first.
  for (const auto& [x, y] : {std::pair{100, 100}, {600, 100}, {100, 450}, {600, 450}}) {
    const MenuPlace p = PlaceMenu(x, y);
    for (int item = 1; item <= 4; ++item) {
      const MenuPoint at = MenuItemPoint(p, item);
      // A round trip: the point computed for an item must be found again as that item. If the item
      // bands change in one of the two functions and not in the other, this fails.
      EXPECT_EQ(MenuItemAt(p, at.x, at.y), item) << x << "," << y << ": " << item;
    }
  }
}

TEST(MenuLayoutTest, OutlineGrowsFromTheCornerNearestThePoint) {
  for (const auto& [x, y] : {std::pair{100, 100}, {600, 100}, {100, 450}, {600, 450}}) {
    const MenuPlace p = PlaceMenu(x, y);
    // With 94 boxes and one pixel of growth per step, the last box has grown 93 times. The height
    // reaches its full 69 after 69 steps and stays clamped there while the width goes on.
    const std::vector<OutlineBox> boxes = GrowingOutline(p);
    ASSERT_EQ(boxes.size(), 94u) << x << "," << y;
    // The first outline is the opening point itself.
    EXPECT_EQ(boxes[0].x1, x);
    EXPECT_EQ(boxes[0].x2, x);
    EXPECT_EQ(boxes[0].y1, y);
    EXPECT_EQ(boxes[0].y2, y);
    for (size_t i = 1; i < boxes.size(); ++i) {
      const OutlineBox &a = boxes[i - 1], &b = boxes[i];
      // Each side moves one pixel outwards until it reaches the menu's edge.
      EXPECT_EQ(b.x1, std::max<int>(p.left, a.x1 - 1));
      EXPECT_EQ(b.y1, std::max<int>(p.top, a.y1 - 1));
      EXPECT_EQ(b.x2, std::min<int>(p.left + 94, a.x2 + 1));
      EXPECT_EQ(b.y2, std::min<int>(p.top + 69, a.y2 + 1));
    }
    const OutlineBox& last = boxes.back();
    // The opening point counts as the first box, so 93 steps give a width of 93, one column short
    // of the panel's 94. The height is already complete.
    EXPECT_EQ(last.x2 - last.x1, 93);
    EXPECT_EQ(last.y2 - last.y1, 69);
  }
}

// The limits are for the centre of a 32-pixel icon, 16 pixels in from its corner. A centre of 16
// to 624 keeps the corner in columns 0 to 608, and 46 to 464 keeps it in rows 30 to 448.
TEST(MenuLayoutTest, DragClampsTheIconCentre) {
  EXPECT_EQ(ClampDragX(0), 16);
  EXPECT_EQ(ClampDragX(639), 624);
  EXPECT_EQ(ClampDragX(300), 300);
  EXPECT_EQ(ClampDragY(5), 46);
  EXPECT_EQ(ClampDragY(479), 464);
  EXPECT_EQ(ClampDragY(46), 46);
}

// ---- The menu on a desktop -------------------------------------------------

// Three links: two ordinary ones and a built-in one, in file order.
class LinkMenuTest : public DeskTest {
 protected:
  // The base set-up comes first, and the picture and file bytes are taken once the desktop is
  // shown, so later comparisons start from that state. Confirmation is switched on here; a test
  // that wants removal without a question sets it to "0" itself.
  void SetUp() override {
    DeskTest::SetUp();
    SetSetting("DESKTOP.CFG", "ConfirmLinkDelete", "1");
    ShowDesktop(Links());
    before = Pixels();
    fileBefore = LinkFileBytes();
  }
  // The links are listed by X and then by Y, the order a move sorts them into, so the indices 0, 1
  // and 2 passed to LinkMenu mean Editor, Games and Calculator. The carriage return at the start
  // of the last one's path goes with its being built in.
  static LinkTable Links() {
    return {MakeLink("Editor", 40, 60, "EDIT.EXE", "C:\\TOOLS\\", "EDITOR"),
            MakeLink("Games", 40, 200, "GAME.EXE", "C:\\GAMES\\"),
            MakeLink("Calculator", 220, 50, "", "\rCALC", "CALC")};
  }
  // Records that are not live are skipped, so callers compare the links that count and not the
  // number of records in the table.
  static std::vector<std::string> Captions(const LinkTable& links) {
    std::vector<std::string> out;
    for (const LinkRecord& link : links) {
      if (IsLive(link)) out.push_back(Field(link.Description));
    }
    return out;
  }
  // Looks a link up by caption because a move sorts the table and its index may change. An unknown
  // caption records a failure without stopping the test, since a function that returns a value
  // cannot use the fatal macros; the first link is then returned, so the table must not be empty.
  const LinkRecord& Named(const std::string& caption) {
    for (const LinkRecord& link : desk.links) {
      if (Field(link.Description) == caption) return link;
    }
    ADD_FAILURE() << "no link " << caption;
    return desk.links[0];
  }
  // The menu of "Editor" opened at (56, 76): the rectangle (56, 76)-(150, 145),
  // clear of the pointer's start at (320, 240).
  int OpenEditorMenu() {
    // The point is the centre of Editor's icon: 40 + 16 and 60 + 16. Queue the script before
    // calling this, because the menu takes its input from it while it runs.
    return Run([&] { LinkMenu(desk, 0, 56, 76); });
  }
  // The panel's top-left corner, the same as the opening point because this menu opens right and
  // down. Tests add item offsets to it.
  static constexpr int L = 56, T = 76;
  std::vector<uint8_t> before;
  std::string fileBefore;
};

TEST_F(LinkMenuTest, OpensWhereTheRulesPutItAndVanishesOnEscape) {
  struct Case {
    int x, y, left, top;
  };
  const Case cases[] = {{600, 450, 506, 381},
                        {545, 410, 545, 410},
                        {56, 76, 56, 76},
                        {600, 100, 506, 100},
                        {300, 440, 300, 371}};
  for (const Case& c : cases) {
    // Pictures and input are queued in one sequence, so asking for the picture before Escape
    // catches the menu while it is open. The returned index is read with Snapped after the run.
    const size_t open = Snap("linkmenu-plain-" + std::to_string(c.x) + "-" + std::to_string(c.y));
    Script("key Esc");
    ASSERT_EQ(Run([&] { LinkMenu(desk, 0, c.x, c.y); }), -1);
    const std::vector<uint8_t> shown = Snapped(open);
    ASSERT_FALSE(shown.empty());
    // The raised panel: white outer top-left edge, black outer bottom-right.
    EXPECT_EQ(Pixel(shown, c.left, c.top), 15) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(shown, c.left + 94, c.top + 69), 0) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(shown, c.left + 40, c.top + 2), ThemeColors.ClrWindow);
    EXPECT_TRUE(SameOutside(before, shown, c.left, c.top, c.left + 94, c.top + 69));
    EXPECT_EQ(Pixels(), before) << "Escape pastes the desktop back";
  }
  EXPECT_EQ(LinkFileBytes(), fileBefore);
}

TEST_F(LinkMenuTest, AnimationGrowsTheMenuBeforeItPolls) {
  std::vector<uint8_t> menus[2];
  int64_t waited[2];
  for (int animated = 0; animated < 2; ++animated) {
    SetSetting("TARVO.CFG", "Animations", animated ? "1" : "0");
    // Cleared for each round, so that the time recorded is the first key poll of this run and not
    // one left from the round before.
    Snapper().firstKeyPoll = -1;
    const int64_t start = Headless().Now();
    const size_t open = Snap(animated ? "linkmenu-animated" : "linkmenu-unanimated");
    Script("key Esc");
    ASSERT_EQ(Run([&] { LinkMenu(desk, 0, 600, 450); }), -1);
    menus[animated] = Snapped(open);
    waited[animated] = Snapper().firstKeyPoll - start;
    EXPECT_EQ(Pixels(), before);
  }
  // The outline ends under the panel: both ways give the same menu.
  EXPECT_EQ(menus[0], menus[1]);
  // 94 steps with a pause after every 25th: three pauses of at least a clock
  // tick each, the first of which may end on the next tick.
  EXPECT_LT(waited[0], 20);
  // The pauses come after steps 25, 50 and 75. As the first may be cut short by a tick that is
  // nearly due, two full ticks are all that can be relied on: 2 * 54 = 108.
  EXPECT_GE(waited[1], 2 * 54);
}

TEST_F(LinkMenuTest, HighlightFollowsThePointerAndLeavesWithIt) {
  const size_t plain = Snap("linkmenu-plain");
  // Row 25 lies in item 2 (19-34), and row 60 below lies in item 4 (52-66). Column 200 is past the
  // panel's right edge at 94, so the last move leaves the menu.
  Script("move " + std::to_string(L + 40) + " " + std::to_string(T + 25));
  const size_t second = Snap("linkmenu-highlight");
  Script("move " + std::to_string(L + 40) + " " + std::to_string(T + 60));
  const size_t fourth = Snap("linkmenu-highlight-remove");
  Script("move " + std::to_string(L + 200) + " " + std::to_string(T + 60));
  const size_t off = Snap("linkmenu-highlight-off");
  Script("key Esc");
  ASSERT_EQ(OpenEditorMenu(), -1);

  const int sel = ThemeColors.ClrSelect;
  // Counts pixels of the selection colour in a band of rows over the items' 91 columns, 2 to 92.
  const auto band = [&](const std::vector<uint8_t>& s, int top, int bottom) {
    return CountColour(s, L + 2, T + top, L + 92, T + bottom, sel);
  };
  ASSERT_FALSE(Snapped(second).empty());
  // The caption covers part of the bar, so more than half of its pixels is enough: 91 * 16 / 2 =
  // 728 for this item. The band left behind must have none at all.
  EXPECT_GT(band(Snapped(second), 19, 34), 91 * 16 / 2);
  EXPECT_EQ(band(Snapped(second), 52, 66), 0);
  EXPECT_GT(band(Snapped(fourth), 52, 66), 91 * 15 / 2);
  EXPECT_EQ(band(Snapped(fourth), 19, 34), 0);
  EXPECT_EQ(Snapped(off), Snapped(plain));
  EXPECT_EQ(Pixels(), before);
}

TEST_F(LinkMenuTest, PressesOnTheBorderOrOnNoItemAndOtherKeysDoNothing) {
  const size_t plain = Snap("linkmenu-plain-editor");
  // All six points are inside the panel but just off the items: column 1 or 93, or rows 1, 2, 67
  // and 68. A press there must neither choose a command nor count as a click outside.
  const std::pair<int, int> points[] = {{L + 1, T + 30},  {L + 50, T + 1},  {L + 50, T + 2},
                                        {L + 93, T + 30}, {L + 50, T + 67}, {L + 50, T + 68}};
  std::vector<size_t> after;
  for (const auto& [x, y] : points) {
    // From outside the menu, so that no item is highlighted on the way.
    Script("move 300 300\nclick " + std::to_string(x) + " " + std::to_string(y));
    after.push_back(Mark());
  }
  for (const char* key : {"x", "Enter", "Space", "Down", "1"}) {
    Script(std::string("key ") + key);
    after.push_back(Mark());
  }
  Script("key Esc");
  ASSERT_EQ(OpenEditorMenu(), -1);
  for (size_t i = 0; i < after.size(); ++i) {
    // Steps 0 to 5 are the clicks and 6 to 10 the keys, so a failure at step 7 means Enter.
    EXPECT_EQ(Snapped(after[i]), Snapped(plain)) << "step " << i;
  }
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(LinkFileBytes(), fileBefore);
}

TEST_F(LinkMenuTest, LeftClickOutsideClosesRightClickDoesNot) {
  const size_t plain = Mark();
  Script("rclick 400 300");
  const size_t afterRight = Mark();
  Script("click 400 300");
  ASSERT_EQ(OpenEditorMenu(), -1);
  EXPECT_EQ(Snapped(afterRight), Snapped(plain));
  // Every queued event was used up, so the menu was still open after the right click and needed
  // the left one to close. Had the right click closed it, events would be left over.
  EXPECT_EQ(Headless().NextEvent(), Headless().EventCount()) << "the left click closed it";
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(TheMouseDriver().buttons, 0) << "it waited for the release";
}

TEST_F(LinkMenuTest, RemoveWithThePointerAnywhereAsksOnlyForExactlyOne) {
  struct Case {
    const char* setting;
    bool asks;
  };
  // The setting is compared as text: "1.0" and " 1" do not ask, although both would read as the
  // number one.
  const Case cases[] = {{"1", true}, {"0", false}, {"1.0", false}, {"yes", false}, {" 1", false}};
  for (const Case& c : cases) {
    // Each round removes Games, so the three links have to be put back first.
    ShowDesktop(Links());
    SetSetting("DESKTOP.CFG", "ConfirmLinkDelete", c.setting);
    Script("move 600 300\nkey r");
    // When no question is expected the menu returns before the script gets this far, so the mark's
    // picture stays empty. That is how the check below tells the two cases apart.
    const size_t question = c.asks ? Snap("linkmenu-remove-question") : Mark();
    Script("key y");
    ASSERT_EQ(Run([&] { LinkMenu(desk, 1, 56, 216); }), -1) << c.setting;
    EXPECT_EQ(!Snapped(question).empty(), c.asks) << c.setting;
    EXPECT_EQ(Captions(desk.links), (std::vector<std::string>{"Editor", "Calculator"}));
    EXPECT_EQ(Captions(ReadLinkFile()), (std::vector<std::string>{"Editor", "Calculator"}));
    // The desktop was drawn again without the removed icon.
    EXPECT_EQ(CountColour(Pixels(), 40, 200, 71, 231, ThemeColors.ClrDesktop), 32 * 32);
    // Without a question nobody reads the "y", and it would otherwise be waiting for the next
    // round's menu.
    DiscardKeys();
  }
}

TEST_F(LinkMenuTest, RemoveAnsweredNoChangesNothing) {
  for (const char* answer : {"n", "Esc"}) {
    Script(std::string("key r\nkey ") + answer);
    ASSERT_EQ(Run([&] { LinkMenu(desk, 1, 56, 216); }), -1);
    EXPECT_EQ(LinkFileBytes(), fileBefore) << answer;
    EXPECT_EQ(Captions(desk.links), (std::vector<std::string>{"Editor", "Games", "Calculator"}));
    EXPECT_EQ(Pixels(), before) << answer;
  }
}

TEST_F(LinkMenuTest, PressingTheButtonOverAnItemChoosesIt) {
  SetSetting("DESKTOP.CFG", "ConfirmLinkDelete", "0");
  // A right press over "Remove" does nothing; the left one chooses it.
  Script("rclick " + std::to_string(L + 40) + " " + std::to_string(T + 60));
  const size_t still = Mark();
  Script("click " + std::to_string(L + 40) + " " + std::to_string(T + 60));
  ASSERT_EQ(OpenEditorMenu(), -1);
  // A picture here means the menu was still taking input after the right press.
  EXPECT_FALSE(Snapped(still).empty());
  EXPECT_EQ(Captions(ReadLinkFile()), (std::vector<std::string>{"Games", "Calculator"}));
}

TEST_F(LinkMenuTest, BuiltInLinksCannotBeCustomizedOrRemoved) {
  for (const char* key : {"c", "r"}) {
    Script(std::string("key ") + key);
    const size_t box =
        Snap(std::string("linkmenu-builtin-") + (*key == 'c' ? "customize" : "remove"));
    // Closes the box. It appears for "r" as well, in place of the question that the confirmation
    // setting would bring for an ordinary link.
    Script("key Enter");
    ASSERT_EQ(Run([&] { LinkMenu(desk, 2, 236, 66); }), -1) << key;
    ASSERT_FALSE(Snapped(box).empty()) << key;
    // An information box in the middle of the screen.
    EXPECT_NE(Pixel(Snapped(box), 320, 240), Pixel(before, 320, 240)) << key;
    EXPECT_EQ(Pixels(), before) << key;
    EXPECT_EQ(LinkFileBytes(), fileBefore) << key;
  }
}

TEST_F(LinkMenuTest, OpenRunHandsOffWithTheDesktopSavedWithoutTheMenu) {
  Script("key o");
  // The result is 2 when a program is to be run, against -1 when the menu simply closes.
  ASSERT_EQ(OpenEditorMenu(), 2);
  const std::string batch = ReadText("DATA\\TEMP\\RUN.BAT");
  EXPECT_NE(batch.find("CD C:\\TOOLS\r\n"), std::string::npos) << batch;
  EXPECT_NE(batch.find("EDIT.EXE\r\n"), std::string::npos) << batch;
  EXPECT_EQ(batch.find("PAUSE"), std::string::npos) << batch;
  // Clearing the canvas first makes sure the pixels compared come from the saved screen and not
  // from what was still showing.
  ResetCanvas();
  RestoreScreen("DESKTOP");
  EXPECT_EQ(Pixels(), before);
}

TEST_F(LinkMenuTest, CustomizeCancelledRestoresTheDesktop) {
  Script("key c");
  Snap("linkeditor-customize-from-menu");
  Script("type zzz\nkey Esc");
  ASSERT_EQ(OpenEditorMenu(), -1);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(LinkFileBytes(), fileBefore);
}

TEST_F(LinkMenuTest, CustomizeSavedRedrawsTheDesktop) {
  // Clear "Editor" and type a new caption, then save with "s".
  Script(
      "key c\nkey d\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
      "key Backspace\nkey Backspace\ntype Writer\nkey Enter\nkey s");
  // Six Backspaces clear the six letters of "Editor". The position is unchanged, so the renamed
  // link stays first in the file.
  ASSERT_EQ(OpenEditorMenu(), -1);
  EXPECT_EQ(Captions(ReadLinkFile()), (std::vector<std::string>{"Writer", "Games", "Calculator"}));
  // The editor window is gone: the desktop shows again where it stood.
  EXPECT_EQ(Pixel(Pixels(), 320, 240), ThemeColors.ClrDesktop);
  EXPECT_NE(Pixels(), before) << "the new caption is drawn";
  ReviewShot("linkmenu-after-customize");
}

// ---- Moving ----------------------------------------------------------------

TEST_F(LinkMenuTest, MovePutsThePointerOnTheIconCentreAndFreesItAgain) {
  Script("key m\nkey Enter");
  // The menu is opened at (300, 300), away from the icon, so a pointer at (56, 76) can only come
  // from the move placing it on the icon's centre. The limits checked below are the whole screen
  // again.
  ASSERT_EQ(Run([&] { LinkMenu(desk, 0, 300, 300); }), -1);
  const MouseDriver& d = TheMouseDriver();
  EXPECT_EQ(d.x, 56);
  EXPECT_EQ(d.y, 76);
  EXPECT_EQ(d.minX, 0);
  EXPECT_EQ(d.maxX, 639);
  EXPECT_EQ(d.minY, 0);
  EXPECT_EQ(d.maxY, 479);
  EXPECT_EQ(int{Named("Editor").X}, 40);
  EXPECT_EQ(int{Named("Editor").Y}, 60);
}

TEST_F(LinkMenuTest, ArrowKeysMoveFifteenPixelsWithinTheLimits) {
  struct Case {
    int16_t x, y;  // where the link starts
    const char* keys;
    int16_t endX, endY;
  };
  // Steps add up until a limit cuts them short. Three times Left from 40 gives 25, 10 and then 0
  // instead of -5; Right from 600 stops at 608 instead of 615. Up twice from 60 lands exactly on
  // the top limit, 30.
  const Case cases[] = {
      {40, 60, "Right Right Down", 70, 75}, {40, 60, "Left", 25, 60},
      {40, 60, "Left Left Left", 0, 60},    {40, 60, "Up Up", 40, 30},
      {600, 440, "Right Down", 608, 448},   {590, 420, "Down Down Right Right", 608, 448},
  };
  for (const Case& c : cases) {
    ShowDesktop({MakeLink("Mover", c.x, c.y)});
    Script("key m");
    std::string keys = c.keys;
    for (size_t at = 0; at < keys.size();) {
      // The last word has no space after it, so find returns npos and the minimum turns that into
      // the end of the string. For "Right Right Down" the words end at 5, 11 and 16, and the loop
      // stops at 17. Without the minimum, npos + 1 would wrap to 0 and the loop would start over
      // for ever.
      const size_t end = std::min(keys.find(' ', at), keys.size());
      Script("key " + keys.substr(at, end - at));
      at = end + 1;
    }
    Script("key Enter");
    ASSERT_EQ(Run([&] { LinkMenu(desk, 0, c.x + 16, c.y + 16); }), -1) << c.keys;
    EXPECT_EQ(int{desk.links[0].X}, c.endX) << c.keys;
    EXPECT_EQ(int{desk.links[0].Y}, c.endY) << c.keys;
    ASSERT_EQ(ReadLinkFile().size(), 1u);
    EXPECT_EQ(int{ReadLinkFile()[0].X}, c.endX) << c.keys;
    EXPECT_EQ(int{ReadLinkFile()[0].Y}, c.endY) << c.keys;
  }
}

TEST_F(LinkMenuTest, DragsStopAtTheTopRowAndTheRightColumn) {
  struct Case {
    int px, py;
    int endX, endY;
  };
  // The link's corner ends 16 pixels up and left of the clamped pointer. A click at (300, 5) is
  // held at row 46, giving (284, 30); (200, 150) is within the limits and gives (184, 134).
  const Case cases[] = {
      {300, 5, 284, 30}, {639, 200, 608, 184}, {0, 479, 0, 448}, {200, 150, 184, 134}};
  for (const Case& c : cases) {
    ShowDesktop(Links());
    Script("key m\nwait 0.1\nclick " + std::to_string(c.px) + " " + std::to_string(c.py));
    ASSERT_EQ(OpenEditorMenu(), -1);
    EXPECT_EQ(int{Named("Editor").X}, c.endX) << c.px << "," << c.py;
    EXPECT_EQ(int{Named("Editor").Y}, c.endY) << c.px << "," << c.py;
    EXPECT_EQ(TheMouseDriver().buttons, 0);
  }
}

TEST_F(LinkMenuTest, EscapeDuringAMoveLeavesTheLinkAndTheFile) {
  Script("key m\nkey Right\nkey Down\nwait 0.1\nmove 400 300\nwait 0.2");
  const size_t dragging = Snap("linkmenu-move");
  Script("key Esc");
  ASSERT_EQ(OpenEditorMenu(), -1);
  EXPECT_EQ(LinkFileBytes(), fileBefore);
  EXPECT_EQ(int{Named("Editor").X}, 40);
  EXPECT_EQ(int{Named("Editor").Y}, 60);

  // While dragging, the icon stays at its old place and a copy follows the
  // pointer; afterwards the desktop is drawn from the table again.
  const std::vector<uint8_t> s = Snapped(dragging);
  ASSERT_FALSE(s.empty());
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(Pixel(s, 40 + x, 60 + y), Pixel(before, 40 + x, 60 + y));
      // The copy's corner is the pointer less 16 each way: 400 - 16 = 384 and 300 - 16 = 284. It
      // must match the icon as it looked at its old place, pixel for pixel.
      ASSERT_EQ(Pixel(s, 384 + x, 284 + y), Pixel(before, 40 + x, 60 + y));
    }
  }
  EXPECT_EQ(CountColour(Pixels(), 384, 284, 415, 315, ThemeColors.ClrDesktop), 32 * 32);
  // The desktop is drawn again from row 2 down; the caller shows the menu bar.
  EXPECT_TRUE(SameOutside(Pixels(), before, 0, 0, 639, 2));
}

TEST_F(LinkMenuTest, AfterAMoveTableAndFileAreInPositionOrder) {
  // Calculator (220, 50) goes to the far left: first in the order.
  Script("key m\nwait 0.1\nclick 20 100");
  ASSERT_EQ(Run([&] { LinkMenu(desk, 2, 236, 66); }), -1);
  const std::vector<std::string> order{"Calculator", "Editor", "Games"};
  EXPECT_EQ(Captions(desk.links), order);
  EXPECT_EQ(Captions(ReadLinkFile()), order);
  // Dropped with the pointer at (20, 100), so the corner is at (4, 84). An X of 4 sorts before the
  // others' 40.
  EXPECT_EQ(int{desk.links[0].X}, 4);
  EXPECT_EQ(int{desk.links[0].Y}, 84);

  // Editor (40, 60) dropped on Games (40, 200) with a lower Y goes after it.
  Script("key m\nwait 0.1\nclick 56 217");
  // Editor is at index 1 now that Calculator has moved ahead of it. The drop at (56, 217) puts it
  // at (40, 201): X ties with Games, and 201 against 200 decides the order.
  ASSERT_EQ(Run([&] { LinkMenu(desk, 1, 56, 76); }), -1);
  EXPECT_EQ(Captions(ReadLinkFile()), (std::vector<std::string>{"Calculator", "Games", "Editor"}));
}

}  // namespace
