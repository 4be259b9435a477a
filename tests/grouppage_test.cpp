// The page of a group: opened from its link, its bar with the group's name
// and the way back, every link operation on the group's own links, groups in
// groups, renaming and removing a group, and a group whose file is missing or
// cannot be read.
#include "GroupPage.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "DeskKit.h"
#include "Desktop.h"
#include "Devices.h"
#include "Dos.h"
#include "GroupKit.h"
#include "Groups.h"
#include "Input.h"
#include "LinkEditor.h"
#include "LinkFields.h"
#include "MenuLayout.h"
#include "Settings.h"
#include "Theme.h"

namespace {

namespace fs = std::filesystem;

// A click on the icon of a link at (x, y): with the link menu on a left
// click, it opens the menu.
std::string ClickIcon(int x, int y) {
  return ClickLine(LinkMiddle(x, y));
}

class GroupPageTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    Reset();
  }
  // The desktop: a link, and the group "Games" holding two links; a fresh
  // keyboard, mouse and clock.
  void Reset() {
    InstallBackend(std::make_unique<SnappingBackend>());
    ClearKeys();
    ResetMouseDriver();
    OpenShell();
    fs::remove_all(Host("DATA\\GROUPS"));
    fs::remove(Host("DATA\\TEMP\\RUN.BAT"));
    WritePage("", {MakeLink("Editor", 20, 104, "EDIT.EXE"), GroupLink("Games", "G1", {148, 104})});
    WritePage("G1", {MakeLink("Chess", 20, 104, "CHESS.EXE", "C:\\GAMES\\"),
                     MakeLink("Cards", 20, 168, "CARDS.EXE", "C:\\GAMES\\")});
  }
  void WritePage(const std::string& id, const LinkTable& links) const {
    WriteText(PageLinkFile(id), FileOf(links));
  }
  LinkTable PageLinks(const std::string& id) const {
    return ParseLinks(ReadText(PageLinkFile(id)));
  }
  int RunDesktopWith(const std::string& script) {
    Script(script);
    return Run([] { RunDesktop(); });
  }
  // Opens "Games" from the desktop through its menu.
  static std::string OpenGames() { return ClickIcon(148, 104) + "key o\n"; }
};

TEST_F(GroupPageTest, AGroupOpensItsPageUnderItsNameAndEveryWayBackShowsTheDesktop) {
  const GroupBarLayout bar = LayoutGroupBar();
  const struct {
    const char* what;
    std::string open, back;
    const char* menuOnLeftClick = "1";
  } cases[] = {
      {"the menu, Back", OpenGames(), ClickLine(bar.back)},
      {"a left click without the menu, Back", ClickIcon(148, 104), ClickLine(bar.back), "0"},
      {"the keyboard, Backspace", "key Tab\nkey Tab\nkey Enter\nkey o\n", "key Backspace\n"},
      {"a right click, Escape", RightClickLine(LinkMiddle(148, 104)) + "key o\n", "key Esc\n"},
      {"the B key", OpenGames(), "key b\n"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Reset();
    SetSetting("DESKTOP.CFG", "LinkMenuOnLeftClick", test.menuOnLeftClick);
    const size_t desktop = Mark();
    Script(test.open);
    const size_t page = Snap("group_page");
    Script(test.back);
    const size_t again = Mark();
    ASSERT_EQ(RunDesktopWith(""), 3);
    const std::vector<uint8_t> shown = Snapped(page);
    ASSERT_FALSE(shown.empty());
    // The title strip in the title bar's colours, with the name in it.
    const RectRecord& title = bar.title;
    EXPECT_GT(CountColour(shown, title.x + 1, title.y + 1, title.x + title.width - 1,
                          title.y + title.height - 1, ThemeColors.ClrTitlebar),
              0);
    EXPECT_GT(CountColour(shown, title.x + 1, title.y + 1, title.x + title.width - 1,
                          title.y + title.height - 1, ThemeColors.ClrTitlebarText),
              0);
    // The group's links where they are; the desktop's are not there.
    EXPECT_LT(CountColour(shown, 20, 168, 51, 199, ThemeColors.ClrDesktop), 32 * 32);
    EXPECT_EQ(CountColour(shown, 148, 104, 179, 135, ThemeColors.ClrDesktop), 32 * 32);
    // Back on the desktop, as it was when it started.
    EXPECT_EQ(Snapped(again), Snapped(desktop));
    EXPECT_EQ(Captions(PageLinks("G1")), std::vector<std::string>({"Chess", "Cards"}));
  }
}

TEST_F(GroupPageTest, EveryLinkOperationWorksOnTheGroupsOwnLinks) {
  const std::string drop = tempRoot + "/C/GAMES/GO.EXE";
  Touch(drop, "MZ" + std::string(62, '\0'));
  const std::string desktopFile = ReadText(PageLinkFile(""));
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> captions;  // of the group afterwards
  } cases[] = {
      {"Add link", "key l\nkey Enter\n", {"Chess", "Cards", "Unnamed link"}},
      {"a drop", "drop 300 250 " + drop + "\nkey Enter\n", {"Chess", "Cards", "GO"}},
      {"Remove, asked", ClickIcon(20, 168) + "key r\nkey y\n", {"Chess"}},
      {"Remove by the keyboard", "key Tab\nkey Enter\nkey r\nkey y\n", {"Cards"}},
      {"Customize",
       ClickIcon(20, 104) + "key c\nkey d\ntype X\nkey Enter\nkey Enter\n",
       {"ChessX", "Cards"}},
      {"Move", ClickIcon(20, 168) + "key m\nkey Right\nkey Right\nkey Enter\n", {"Chess", "Cards"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Reset();
    EXPECT_EQ(RunDesktopWith(OpenGames() + test.script), 3);
    std::vector<std::string> captions = Captions(PageLinks("G1"));
    std::sort(captions.begin(), captions.end());
    std::vector<std::string> expected = test.captions;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(ReadText(PageLinkFile("")), desktopFile);
  }
  // The moved link went right by two steps of the arrows.
  Reset();
  ASSERT_EQ(
      RunDesktopWith(OpenGames() + ClickIcon(20, 168) + "key m\nkey Right\nkey Right\nkey Enter\n"),
      3);
  const LinkTable cardsPage = PageLinks("G1");
  const LinkRecord* cards = Named(cardsPage, "Cards");
  ASSERT_TRUE(cards);
  EXPECT_EQ(std::make_pair(int{cards->X}, int{cards->Y}), std::make_pair(20 + 2 * ArrowStep, 168));
  // Open/run starts the group's link as the desktop starts one.
  Reset();
  EXPECT_EQ(RunDesktopWith(OpenGames() + ClickIcon(20, 104) + "key o\n"), 2);
  EXPECT_NE(ReadText("DATA\\TEMP\\RUN.BAT").find("CHESS.EXE"), std::string::npos);
}

TEST_F(GroupPageTest, GroupsInGroupsOpenAndGoBackOneAtATime) {
  WritePage("G1", {MakeLink("Chess", 20, 104, "CHESS.EXE"), GroupLink("Cards", "G2", {20, 168})});
  WritePage("G2", {MakeLink("Patience", 148, 232, "PATIENCE.EXE")});
  const size_t desktop = Mark();
  Script(OpenGames());
  const size_t games = Mark();
  Script(ClickIcon(20, 168) + "key o\n");
  const size_t cards = Snap("group_page_nested");
  Script("key Esc\n");
  const size_t back = Mark();
  Script("key Esc\n");
  const size_t again = Mark();
  Script("key Esc\n");  // the desktop's Escape: the exit question
  const size_t question = Mark();
  Script("key n\n");
  ASSERT_EQ(RunDesktopWith(""), 3);
  ASSERT_FALSE(Snapped(cards).empty());
  EXPECT_LT(CountColour(Snapped(cards), 148, 232, 179, 263, ThemeColors.ClrDesktop), 32 * 32);
  EXPECT_EQ(CountColour(Snapped(cards), 20, 104, 51, 135, ThemeColors.ClrDesktop), 32 * 32);
  EXPECT_NE(Snapped(cards), Snapped(games));
  EXPECT_EQ(Snapped(back), Snapped(games));
  EXPECT_EQ(Snapped(again), Snapped(desktop));
  EXPECT_NE(Snapped(question), Snapped(again));
}

TEST_F(GroupPageTest, AGroupIsRenamedAndRemovedKeepingItsLinks) {
  WritePage("G1", {MakeLink("Chess", 20, 104, "CHESS.EXE"), GroupLink("Cards", "G2", {20, 168})});
  WritePage("G2", {MakeLink("Patience", 148, 232, "PATIENCE.EXE")});
  const std::string inner = ReadText(PageLinkFile("G1")), innermost = ReadText(PageLinkFile("G2"));
  const GroupEditorLayout editor = LayoutGroupEditor();
  Script(ClickIcon(148, 104) + "key c\n");
  Snap("group_editor");
  Script(ClickLine(editor.nameBox) +
         "key Backspace\nkey Backspace\nkey Backspace\n"
         "key Backspace\nkey Backspace\ntype Board games\nkey Enter\n" +
         ClickLine(editor.next) + "key s\n");
  ASSERT_EQ(RunDesktopWith(""), 3);
  const LinkTable renamedPage = PageLinks("");
  const LinkRecord* renamed = Named(renamedPage, "Board games");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(GroupIdOf(*renamed), "G1");
  EXPECT_NE(FieldText(renamed->Image), "FOLDER");  // the next icon was chosen

  // Removed: the question says how many links it holds; the link goes to the
  // removed groups' page, and the group's files stay as they were.
  Script(ClickIcon(148, 104) + "key r\n");
  const size_t asked = Snap("group_remove_question");
  Script("key y\n");
  ASSERT_EQ(RunDesktopWith(""), 3);
  ASSERT_FALSE(Snapped(asked).empty());
  EXPECT_EQ(Captions(PageLinks("")), std::vector<std::string>{"Editor"});
  const LinkTable removed = PageLinks(RemovedGroupsId);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(GroupIdOf(removed[0]), "G1");
  EXPECT_EQ(ReadText(PageLinkFile("G1")), inner);
  EXPECT_EQ(ReadText(PageLinkFile("G2")), innermost);
  EXPECT_EQ(LinksInGroup("G1"), 3u);

  // Answered "No", nothing changes.
  WritePage("", {GroupLink("Games", "G3", {148, 104})});
  const std::string before = ReadText(PageLinkFile(""));
  ASSERT_EQ(RunDesktopWith(ClickIcon(148, 104) + "key r\nkey n\n"), 3);
  EXPECT_EQ(ReadText(PageLinkFile("")), before);
}

TEST_F(GroupPageTest, AMissingOrUnreadableGroupShowsEmptyWithAMessageAndIsLeftAlone) {
  const struct {
    const char* what;
    std::function<void()> make;
    bool adds;     // "Add link" adds to it
    int messages;  // an unreadable file is said as the shell's files are, then the group
  } cases[] = {
      {"missing", [&] { fs::remove(Host(PageLinkFile("G1"))); }, true, 1},
      {"unreadable",
       [&] {
         fs::remove(Host(PageLinkFile("G1")));
         fs::create_directories(Host(PageLinkFile("G1")));
       },
       false, 2},
      {"an id that names no folder",
       [&] {
         WritePage("",
                   {MakeLink("Editor", 20, 104, "EDIT.EXE"), GroupLink("Games", "..", {148, 104})});
       },
       false, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Reset();
    test.make();
    const std::string desktopFile = ReadText(PageLinkFile(""));
    const bool groupFile = fs::is_regular_file(Host(PageLinkFile("G1")));
    const std::string groupBytes = ReadText(PageLinkFile("G1"));
    Script(OpenGames());
    const size_t message = Snap("group_trouble");
    for (int i = 0; i < test.messages; ++i) Script("key Enter\n");
    const size_t page = Mark();
    // "Add link": refused with the message again, or the editor.
    Script("key l\nkey Enter\nkey Enter\nkey b\n");
    ASSERT_EQ(RunDesktopWith(""), 3);
    ASSERT_FALSE(Snapped(message).empty());
    EXPECT_NE(Snapped(message), Snapped(page));
    EXPECT_EQ(CountColour(Snapped(page), 0, 40, 639, 479, ThemeColors.ClrDesktop), 640 * 440);
    EXPECT_EQ(ReadText(PageLinkFile("")), desktopFile);
    if (test.adds) {
      EXPECT_EQ(Captions(PageLinks("G1")), std::vector<std::string>{"Unnamed link"});
    } else {
      EXPECT_EQ(fs::is_regular_file(Host(PageLinkFile("G1"))), groupFile);
      EXPECT_EQ(ReadText(PageLinkFile("G1")), groupBytes);
    }
    EXPECT_FALSE(fs::exists(Host("DATA\\DESKLINK.DAT")));
  }
}

TEST_F(GroupPageTest, WithTodaysHabitsTheArrowsAndADragWorkOnTheGroupsLinks) {
  SetSetting("TARVO.CFG", "TodaysHabits", "1");
  // The arrows: Down frames "Chess", once more "Cards", whose menu starts it.
  EXPECT_EQ(RunDesktopWith(OpenGames() + "key Down\nkey Down\nkey Enter\nkey o\n"), 2);
  EXPECT_NE(ReadText("DATA\\TEMP\\RUN.BAT").find("CARDS.EXE"), std::string::npos);
  // A drag moves "Cards" within the group, saved in the group's file.
  Reset();
  SetSetting("TARVO.CFG", "TodaysHabits", "1");
  const std::string desktopFile = ReadText(PageLinkFile(""));
  ASSERT_EQ(
      RunDesktopWith(OpenGames() + "move 30 180\ndown left\nmove 40 190\nmove 210 300\nup left\n"),
      3);
  const LinkTable group = PageLinks("G1");
  const LinkRecord* cards = Named(group, "Cards");
  ASSERT_TRUE(cards);
  EXPECT_EQ(std::make_pair(int{cards->X}, int{cards->Y}), std::make_pair(200, 288));
  EXPECT_EQ(ReadText(PageLinkFile("")), desktopFile);
}

TEST_F(GroupPageTest, TheAddEditorMakesANewGroupWithTodaysHabits) {
  SetSetting("TARVO.CFG", "TodaysHabits", "1");
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Add);
  // With the default caption, a "New group"; then filled on its own page.
  Script("key l\n");
  Snap("group_add_editor");
  ASSERT_EQ(RunDesktopWith(ClickLine(editor.group)), 3);
  const LinkTable madePage = PageLinks("");
  const LinkRecord* made = Named(madePage, "New group");
  ASSERT_TRUE(made);
  EXPECT_EQ(std::make_pair(int{made->X}, int{made->Y}),
            std::make_pair(NewLinkPlace.x, NewLinkPlace.y));
  EXPECT_EQ(FieldText(made->Image), "FOLDER");
  const std::string id = GroupIdOf(*made);
  ASSERT_FALSE(id.empty());
  EXPECT_NE(id, "G1");
  EXPECT_TRUE(Captions(ReadPage(id).links).empty());
  ASSERT_EQ(RunDesktopWith(ClickIcon(NewLinkPlace.x, NewLinkPlace.y) + "key o\nkey l\nkey Enter\n"),
            3);
  EXPECT_EQ(Captions(PageLinks(id)), std::vector<std::string>{"Unnamed link"});

  // Named by the caption typed, with the icon stepped to.
  std::string clear;
  for (int i = 0; i < 12; ++i) clear += "key Backspace\n";
  ASSERT_EQ(RunDesktopWith("key l\nkey d\n" + clear + "type Tools\nkey Tab\nkey Right\nkey g\n"),
            3);
  const LinkTable toolsPage = PageLinks("");
  const LinkRecord* tools = Named(toolsPage, "Tools");
  ASSERT_TRUE(tools);
  EXPECT_TRUE(IsGroup(*tools));
  EXPECT_NE(FieldText(tools->Image), "FOLDER");

  // Without today's habits the editor has no "Group": "g" does nothing.
  SetSetting("TARVO.CFG", "TodaysHabits", "0");
  const std::string before = ReadText(PageLinkFile(""));
  ASSERT_EQ(RunDesktopWith("key l\nkey g\nkey Esc\n"), 3);
  EXPECT_EQ(ReadText(PageLinkFile("")), before);
}

TEST_F(GroupPageTest, ReviewShotsOfAGroupPageInTwoThemes) {
  for (const char* theme : {"Default", "Midnight"}) {
    SCOPED_TRACE(theme);
    SetSetting("TARVO.CFG", "ThemeFile", theme);
    LoadTheme();
    Script(OpenGames());
    Snap(std::string("group_page_") + theme);
    Script("key b\n");
    ASSERT_EQ(RunDesktopWith(""), 3);
  }
}

}  // namespace
