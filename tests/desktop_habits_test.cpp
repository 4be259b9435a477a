// The desktop with today's habits: the arrow keys move the selection to the
// nearest link that way, a click on a caption is one on its icon, and a press
// on an icon that moves on drags the link; without the setting none of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "DeskKit.h"
#include "Desktop.h"
#include "DesktopRules.h"
#include "LinkFields.h"
#include "Links.h"
#include "MenuLayout.h"
#include "Paths.h"
#include "Text.h"

namespace {

// A link whose program is NAME.EXE, so that RUN.BAT tells which one started.
LinkRecord Link(const std::string& name, int x, int y) {
  return MakeLink(name, static_cast<int16_t>(x), static_cast<int16_t>(y), name + ".EXE");
}

std::vector<std::string> Names(const LinkTable& links) {
  std::vector<std::string> names;
  names.reserve(links.size());
  for (const LinkRecord& link : links) names.push_back(Field(link.Description));
  return names;
}

// The name of the link an arrow selects, "" for none.
std::string Target(const LinkTable& links, int selected, ArrowWay way) {
  const int target = ArrowTarget(links, selected, way);
  return target < 0 ? "" : Field(links[static_cast<size_t>(target)].Description);
}

TEST(ArrowTargets, TheNearestLinkThatWayOnEachLayout) {
  using enum ArrowWay;
  // A grid of three columns and two rows, as the link area places links.
  const LinkTable grid = {Link("A", 20, 104),  Link("B", 20, 168),  Link("C", 148, 104),
                          Link("D", 148, 168), Link("E", 276, 104), Link("F", 276, 168)};
  // Scattered: F lies right of C and nearer than G, but more down than
  // right; G far right, nearly on C's row; H above C.
  const LinkTable scattered = {Link("C", 100, 100), Link("F", 140, 145), Link("G", 300, 110),
                               Link("H", 90, 60)};
  struct Case {
    const char* what;
    const LinkTable& links;
    const char* from;  // "" for no selection
    ArrowWay way;
    const char* to;
  } cases[] = {
      {"no selection: the top-left link", grid, "", Right, "A"},
      {"no selection, any way", grid, "", Up, "A"},
      {"along a row", grid, "A", Right, "C"},
      {"along a row, back", grid, "E", Left, "C"},
      {"down a column", grid, "C", Down, "D"},
      {"up a column", grid, "D", Up, "C"},
      {"nothing further: stays", grid, "E", Right, "E"},
      {"nothing above: stays", grid, "A", Up, "A"},
      {"the row before the diagonal", grid, "B", Right, "D"},
      {"within 45 degrees before nearer but off to the side", scattered, "C", Right, "G"},
      {"off to the side when nothing else lies that way", scattered, "G", Down, "F"},
      {"up, slightly to the side", scattered, "C", Up, "H"},
  };
  for (const Case& c : cases) {
    int from = -1;
    for (size_t i = 0; i < c.links.size(); ++i) {
      if (Field(c.links[i].Description) == c.from) from = static_cast<int>(i);
    }
    EXPECT_EQ(Target(c.links, from, c.way), c.to) << c.what;
  }
  // Dead links are never chosen; a page without live links has nothing.
  LinkTable dead = grid;
  SetField(dead[2].Description, "");
  EXPECT_EQ(Target(dead, 0, Right), "E");
  EXPECT_EQ(ArrowTarget({LinkRecord{}}, -1, Right), -1);
}

class DesktopHabitsTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    SetSetting("TARVO.CFG", "TodaysHabits", "1");
  }
  // Runs the desktop on links with a script; the exit code (3: the script
  // ran out while the desktop waited).
  int RunWith(const LinkTable& links, const std::string& script) {
    std::remove(Host(Paths::RunBatch).c_str());
    WriteLinkFile(links);
    Script(script);
    return Run([] { RunDesktop(); });
  }
  // The program line of RUN.BAT ("" when none was written).
  std::string Started() const {
    if (!Exists(Paths::RunBatch)) return "";
    const std::string text = ReadText(Paths::RunBatch);
    const size_t start = text.find("\r\n") + 2;
    return text.substr(start, text.find("\r\n", start) - start);
  }
  // Whether the selection frame (its white outer edge) is around the link.
  static bool Framed(const std::vector<uint8_t>& screen, const LinkRecord& link) {
    return Pixel(screen, link.X - 3, link.Y - 3) == 15;
  }

  const LinkTable links = {Link("A", 20, 104), Link("B", 20, 168), Link("C", 148, 104)};
};

TEST_F(DesktopHabitsTest, ArrowsFrameTheNearestLinkAndEnterOpensItsMenu) {
  struct Case {
    const char* keys;
    const char* framed;
  } cases[] = {{"key Down", "A"},
               {"key Down\nkey Down", "B"},
               {"key Down\nkey Right", "C"},
               {"key Down\nkey Right\nkey Left\nkey Down", "B"},
               {"key Tab\nkey Tab\nkey Up", "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunWith(links, c.keys);
    const std::vector<uint8_t> screen = Pixels();
    for (const LinkRecord& link : links) {
      EXPECT_EQ(Framed(screen, link), Field(link.Description) == c.framed)
          << Field(link.Description);
    }
    EXPECT_EQ(RunWith(links, std::string(c.keys) + "\nkey Enter\nkey o"), 2);
    EXPECT_EQ(Started(), std::string(c.framed) + ".EXE");
  }
}

TEST_F(DesktopHabitsTest, ClassicDesktopIgnoresArrowsCaptionsAndDrags) {
  SetSetting("TARVO.CFG", "TodaysHabits", "0");
  WriteLinkFile(links);
  const std::string file = LinkFileBytes();
  // Arrows select nothing; a click on a caption opens no menu ("o" then does
  // nothing); a press that moves opens the menu at once and moves nothing.
  EXPECT_EQ(RunWith(links, "key Down\nkey Right\nkey Enter\nkey o"), 3);
  EXPECT_EQ(Started(), "");
  for (const LinkRecord& link : links) EXPECT_FALSE(Framed(Pixels(), link));
  EXPECT_EQ(RunWith(links, "click 64 180\nkey o"), 3);
  EXPECT_EQ(Started(), "");
  EXPECT_EQ(RunWith(links, "move 30 180\ndown left\nmove 60 200\nmove 90 240\nup left"), 3);
  EXPECT_EQ(LinkFileBytes(), file);
}

TEST_F(DesktopHabitsTest, ACaptionClickActsAsAClickOnItsIcon) {
  // B's caption beside its icon, then its target line under it; the centred
  // caption under the icon when targets are off.
  EXPECT_EQ(RunWith(links, "click 64 180\nkey o"), 2);
  EXPECT_EQ(Started(), "B.EXE");
  EXPECT_EQ(RunWith(links, "click 64 192\nkey o"), 2);
  EXPECT_EQ(Started(), "B.EXE");
  SetSetting("DESKTOP.CFG", "ShowLinkTargetFiles", "0");
  EXPECT_EQ(RunWith(links, "click 36 210\nkey o"), 2);
  EXPECT_EQ(Started(), "B.EXE");
  // Right of the caption, and with captions off, nothing is hit.
  EXPECT_EQ(RunWith(links, "click 110 210\nkey o"), 3);
  EXPECT_EQ(Started(), "");
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "0");
  EXPECT_EQ(RunWith(links, "click 36 210\nkey o"), 3);
  EXPECT_EQ(Started(), "");
}

TEST_F(DesktopHabitsTest, ADragMovesTheLinkAndAClickStillOpensItsMenu) {
  struct Case {
    const char* what;
    std::string script;
    int x, y;  // where B is afterwards
  } cases[] = {
      {"dragged in steps",
       "move 30 180\ndown left\nmove 34 184\nmove 100 250\nmove 210 300\nup left", 200, 288},
      {"grabbed by its caption", "move 64 180\ndown left\nmove 70 190\nmove 264 380\nup left", 220,
       368},
      {"kept on the screen", "move 30 180\ndown left\nmove 40 190\nmove 700 600\nup left", 608,
       448},
      {"kept below the menu bar", "move 30 180\ndown left\nmove 40 170\nmove 40 5\nup left", 30,
       30},
      {"Escape leaves it", "move 30 180\ndown left\nmove 100 250\nkey Esc\nup left", 20, 168},
      {"a few pixels are a click", "move 30 180\ndown left\nmove 33 183\nup left\nkey Esc", 20,
       168},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunWith(links, c.script);
    const LinkTable saved = ParseLinks(LinkFileBytes());
    bool found = false;
    for (const LinkRecord& link : saved) {
      if (Field(link.Description) != "B") continue;
      found = true;
      EXPECT_EQ(int{link.X}, c.x);
      EXPECT_EQ(int{link.Y}, c.y);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(saved.size(), links.size());
  }
  // The picture shows the link at its new place alone.
  RunWith(links, "move 30 180\ndown left\nmove 40 190\nmove 210 300\nup left");
  const std::vector<uint8_t> dragged = Pixels();
  EXPECT_EQ(CountColour(dragged, 20, 168, 51, 199, ThemeColors.ClrDesktop), 32 * 32);
  EXPECT_LT(CountColour(dragged, 200, 288, 231, 319, ThemeColors.ClrDesktop), 32 * 32);
  // A press released where it was opens the menu, as without the habits.
  EXPECT_EQ(RunWith(links, "move 30 180\ndown left\nup left\nkey o"), 2);
  EXPECT_EQ(Started(), "B.EXE");
}

TEST_F(DesktopHabitsTest, TheArrowsReachEveryLinkOfTheShippedDesktop) {
  desk.Load();
  const LinkTable& shipped = desk.links;
  ASSERT_GT(shipped.size(), 5u);
  std::set<int> reached;
  std::vector<int> todo = {ArrowTarget(shipped, -1, ArrowWay::Down)};
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    if (at < 0 || !reached.insert(at).second) continue;
    for (const ArrowWay way : {ArrowWay::Up, ArrowWay::Down, ArrowWay::Left, ArrowWay::Right}) {
      todo.push_back(ArrowTarget(shipped, at, way));
    }
  }
  EXPECT_EQ(reached.size(), shipped.size()) << testing::PrintToString(Names(shipped));
}

}  // namespace
