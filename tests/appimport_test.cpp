// Importing installed applications as links from the "Add desktop link"
// editor: captions, icon names, the list screen, the links placed on free
// places with their converted icons, and a real window that imports an
// application and starts it while the desktop comes back at once.
#include "AppImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "AppList.h"
#include "Controls.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "Dos.h"
#include "GroupKit.h"
#include "Groups.h"
#include "IconPng.h"
#include "LinkEditor.h"
#include "MenuLayout.h"
#include "Process.h"
#include "SettingsTable.h"
#include "XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Exercises importing at three depths: the name helpers and AppList are called directly, the
// fixture tests script keys and clicks into the editor, and the window test drives a spawned
// process. Applications come from desktop entries and an icon theme written below tempRoot, which
// environment variables point to. Script and Snap only queue work; Add() then runs the editor over
// it, and results are read back afterwards from the link file, the image directory and the
// snapshots. EditLink works on the last record of desk.links, so each run needs a fresh "Unnamed
// link" appended first.
TEST(AppImportTest, CaptionsAreCutCleanlyToTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {"Mousepad", "Mousepad"},
      {"  Text Editor  ", "Text Editor"},
      {"Ristretto Image Viewer", "Ristretto Image Viewer"},
      {"ImageMagick (color depth=q16)", "ImageMagick (color"},
      {"GNU Image Manipulation Program", "GNU Image Manipulation"},
      {"Supercalifragilisticexpialidocious", "Supercalifragilisticexpia"},
      {"Short Averyveryverylongwordhere", "Short Averyveryverylongwo"},
      {"Files - the file manager of X", "Files - the file manager"},
      {"Word processor: documents", "Word processor: documents"},
      {"Word processor: documents and letters", "Word processor: documents"},
      {"Office suite - Writer, Calc", "Office suite - Writer"},
  };
  // The field holds 25 characters. A longer name is cut back to a whole word: the first 25 of the
  // ImageMagick name end in "depth=", so only "ImageMagick (color" stays. "Short Avery..." is cut
  // mid-word instead, as going back to the space would leave five letters. Punctuation left at the
  // end goes too, like the comma after "Writer".
  for (const auto& [name, caption] : cases) EXPECT_EQ(LinkCaption(name), caption) << name;
  // The two bytes of the accented e become the single code page byte 0x82. The euro sign, the
  // control byte and the stray 0xFF each become one question mark.
  EXPECT_EQ(ShellText("Caf\xc3\xa9 \xe2\x82\xac \x01"
                      "x\xff"),
            "Caf\x82 ? ?x?");
}

TEST(AppImportTest, IconNamesAreShortReadableAndTagged) {
  const std::pair<const char*, const char*> cases[] = {
      {"org.xfce.mousepad", "MOUS00AB"},
      {"accessories-text-editor", "ACCE00AB"},
      {"display-im6.q16", "DISP00AB"},
      {"/usr/share/pixmaps/my_tool-1.png", "MYTO00AB"},
      {"vim", "VIM00AB"},
      {"org.example.Green", "GREE00AB"},
      {"...", "00AB"},
  };
  // Up to four letters or digits in capitals, then the tag as four hex digits, so the result fits
  // a DOS name of eight characters. Directories, a .png ending and a leading "org.xfce." are
  // dropped, but "display-im6.q16" keeps its front part. A name without usable characters leaves
  // the tag alone.
  for (const auto& [icon, name] : cases) EXPECT_EQ(ImportedIconName(icon, 0xAB), name) << icon;
}

// With today's habits the list types ahead as the file browser's does.
TEST(AppListTest, LettersJumpToTheFirstNameStartingWithThem) {
  const std::vector<std::string> names = {"Blue Viewer", "Calculator", "Calendar", "Green Editor",
                                          "Plain"};
  struct Case {
    const char* typed;  // the letters, typed one after the other
    int64_t selected;
  };
  // The cursor starts on row 0. Repeating one letter steps through its names and wraps: "cc"
  // reaches Calendar and "ccc" is back on Calculator. A letter that fits nothing leaves the cursor
  // where it was, so "calx" stays on 1 and "x" on 0.
  const Case cases[] = {{"c", 1},  {"cale", 2}, {"cc", 2},     {"ccc", 1}, {"G", 3},
                        {"pl", 4}, {"x", 0},    {"blue v", 0}, {"calx", 1}};
  for (const Case& c : cases) {
    AppList list(names, 8, true);
    for (const char* k = c.typed; *k; ++k) {
      list.Cursor().Key(LowerKey(std::string(1, *k)), 100.0);
    }
    EXPECT_EQ(list.Cursor().scroll.selected, c.selected) << c.typed;
  }
  // Without the habits the list must refuse letters, so that they stay free for other uses.
  AppList classic(names, 8, false);
  EXPECT_FALSE(classic.Cursor().TakesKey("c"));
}

TEST(AppListTest, ASearchShowsTheNamesThatHoldItAndKeepsThePicks) {
  AppList list({"Blue Viewer", "Calculator", "Calendar", "Green Editor", "Plain"}, 8, true);
  // Row 3 is Green Editor, which the search for "CAL" hides; the cursor then has to fall back to
  // the first row.
  list.Cursor().scroll.Select(3);
  list.SetSearch("CAL");
  // Case is ignored. Rows count what is visible, while AppAt turns a row into an index of the full
  // list: rows 0 and 1 are applications 1 and 2.
  ASSERT_EQ(list.Rows(), 2u);
  EXPECT_EQ(list.AppAt(0), 1u);
  EXPECT_EQ(list.AppAt(1), 2u);
  EXPECT_EQ(list.Cursor().scroll.selected, 0) << "the cursor's application is hidden";
  list.Cursor().scroll.Select(1);
  list.Toggle();  // Calendar picked
  list.SetSearch("e");
  // "e" is in Blue Viewer, Calendar and Green Editor, so Calendar moves from row 1 of two to row 1
  // of three, and the cursor is checked through its application, not its row.
  EXPECT_EQ(list.Rows(), 3u);
  EXPECT_EQ(list.AppAt(static_cast<size_t>(list.Cursor().scroll.selected)), 2u)
      << "the cursor stays on its application";
  list.SetSearch("zzz");
  EXPECT_EQ(list.Rows(), 0u);
  // With no rows the selection is -1, which must not be passed to AppAt; Toggle has to cope with
  // it as well.
  EXPECT_EQ(list.Cursor().scroll.selected, -1);
  list.Toggle();  // nothing to toggle
  EXPECT_EQ(list.Chosen(), std::vector<size_t>{2}) << "picks stay while hidden";
  list.SetSearch("");
  EXPECT_EQ(list.Rows(), 5u);
  EXPECT_TRUE(list.Picked(2));
  list.Cursor().scroll.Select(2);
  list.Toggle();
  // The second Toggle took Calendar's pick away, so this equal result now comes from the cursor
  // and not from a pick.
  EXPECT_EQ(list.Chosen(), std::vector<size_t>{2}) << "the cursor's one when none is picked";
  list.SetSearch("zzz");
  // Neither a pick nor a row under the cursor is left, so there is nothing to fall back on.
  EXPECT_TRUE(list.Chosen().empty());
}

namespace {

// Applications of the test's own in XDG directories below the test tree, with
// icons in a hicolor theme there.
void UseTestApplications(const std::string& tempRoot,
                         std::vector<std::pair<std::string, std::string>>& saved) {
  // Old values are stored before any is changed, because the fixtures' TearDown writes them back.
  // A variable set below must also be named here, or its change leaks into later tests.
  for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP",
                           "XDG_CONFIG_HOME", "HOME", "LC_ALL", "LANG"}) {
    saved.emplace_back(name, GetEnv(name));
  }
  // HOME moves along with the XDG variables because the user's own data directory lies below it by
  // default. Applications of the machine running the test would otherwise shift the rows the tests
  // click on.
  SetEnv("HOME", tempRoot + "/home");
  SetEnv("XDG_DATA_HOME", "");
  SetEnv("XDG_CONFIG_HOME", "");
  SetEnv("XDG_DATA_DIRS", tempRoot + "/share");
  SetEnv("XDG_CURRENT_DESKTOP", "");
  SetEnv("LC_ALL", "");
  SetEnv("LANG", "");
  const fs::path theme = fs::path(tempRoot) / "share/icons/hicolor";
  fs::create_directories(theme / "48x48/apps");
  fs::create_directories(theme / "scalable/apps");
  // Icon lookup goes by this index, so both directories must be listed in it. The range 1 to 512
  // lets the SVG serve whatever size is asked for.
  std::ofstream(theme / "index.theme")
      << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n"
         "[48x48/apps]\nSize=48\nType=Threshold\n"
         "[scalable/apps]\nSize=128\nType=Scalable\nMinSize=1\nMaxSize=512\n";
  // A blue square on a 48x48 picture, a green one drawn as SVG.
  icongen::RgbaImage blue(48, 48);
  // The square covers pixels 12 to 35. Scaled from 48 to 32 it covers about 8 to 23, so (16,16)
  // lies inside it and (2,2) outside, which the checks on the stored icon rely on.
  for (int y = 12; y < 36; ++y) {
    for (int x = 12; x < 36; ++x) {
      uint8_t* p = blue.at(x, y);
      p[2] = 170;
      p[3] = 255;
    }
  }
  icongen::WritePng((theme / "48x48/apps/blue-viewer.png").string(), blue);
  std::ofstream(theme / "scalable/apps/org.example.green.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
         "<rect x='16' y='16' width='32' height='32' fill='#00aa00'/></svg>";
}

// The keys are appended as they are, so each must end with a newline. The id is the file name, and
// it is also what an imported link stores as its program.
void WriteEntry(const std::string& tempRoot, const std::string& id, const std::string& keys) {
  const fs::path file = fs::path(tempRoot) / "share/applications" / id;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "[Desktop Entry]\nType=Application\n" << keys;
}

}  // namespace

// Fixture with three visible applications, sorted as Blue Viewer, Green Editor and Plain, and a
// desktop holding two links. Row numbers and link counts in the tests follow from this.
class ImportTest : public DeskTest {
 protected:
  // The base class goes first, since the entries and the theme are written below its tempRoot.
  void SetUp() override {
    DeskTest::SetUp();
    UseTestApplications(tempRoot, saved);
    WriteEntry(tempRoot, "blue-viewer.desktop",
               "Name=Blue Viewer\nExec=blue %f\nIcon=blue-viewer\n");
    WriteEntry(tempRoot, "org.example.green.desktop",
               "Name=Green Editor of Texts and Other Documents\nExec=green\n"
               "Icon=org.example.green\n");
    // The icon name matches no file, which forces the fallback image.
    WriteEntry(tempRoot, "plain.desktop", "Name=Plain\nExec=plain\nIcon=no-such-icon\n");
    // NoDisplay keeps this one out of the list; if it were shown, the row counts would be one
    // higher.
    WriteEntry(tempRoot, "settings.desktop", "Name=Settings\nExec=s\nNoDisplay=true\n");
    // Links on the first two places of the link area, and the record the
    // desktop appends for "Add link".
    ShowDesktop({MakeLink("First", 20, 104), MakeLink("Second", 20, 168)});
    // This record must stay the last one, because Add() edits the record at size() - 1.
    desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                  static_cast<int16_t>(NewLinkPlace.y)));
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) SetEnv(name, value);
    DeskTest::TearDown();
  }
  // Runs the editor in add mode on the appended record: whether it saved, or
  // nothing when the run ended otherwise.
  std::optional<bool> Add() {
    // This local hides the member of the same name, which holds the environment.
    bool saved = false;
    const int code =
        Run([&] { saved = EditLink(desk, desk.links.size() - 1, LinkEditorMode::Add); });
    // Run gives -1 when the function returned by itself. Any other code becomes nullopt, which
    // equals neither true nor false, so a check against either one fails.
    if (code != -1) return std::nullopt;
    return saved;
  }
  // Returns the first match as a pointer into the given table, so the table must outlive it;
  // nullptr when no caption matches.
  const LinkRecord* Named(const LinkTable& links, const std::string& caption) {
    for (const LinkRecord& link : links) {
      if (Field(link.Description) == caption) return &link;
    }
    return nullptr;
  }
  size_t ImageFiles() const {
    // Counts all entries of the directory, so tests compare it with an earlier count instead of a
    // fixed number.
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(Host("DATA/IMAGES")), fs::directory_iterator()));
  }
  // Names and former values of the changed environment variables, for TearDown.
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(ImportTest, PickedApplicationsBecomeLinksOnFreePlacesWithTheirIcons) {
  const size_t imagesBefore = ImageFiles();
  const ImportLayout screen = LayoutImport();
  Script("key m\nwait 0.3");
  // Snap returns a number for the picture, not the picture. Snapped can deliver it only after
  // Add() has run the script.
  const size_t list = Snap("import_list");
  // The first by the keyboard, the second and third by clicks on their rows.
  Script("key Space\n" + ClickLine(ImportRowRect(1)) + ClickLine(ImportRowRect(2)));
  const size_t picked = Snap("import_picked");
  Script(ClickLine(screen.add));
  // Everything above was only queued; the keys, clicks and snapshots happen in this call.
  ASSERT_EQ(Add(), true);

  // The list: names in order, NoDisplay left out, each row with its icon.
  const std::vector<uint8_t> shown = Snapped(list);
  ASSERT_FALSE(shown.empty());
  const RectRecord row0 = ImportRowRect(0), row1 = ImportRowRect(1);
  // The icon begins 26 pixels right of and 2 below the row's corner, and 16 more leads to the
  // middle of its 32x32 picture.
  EXPECT_EQ(Pixel(shown, row0.x + 26 + 16, row0.y + 2 + 16), 1);           // the blue square
  EXPECT_EQ(Pixel(shown, row1.x + 26 + 16, row1.y + 2 + 16), 2);           // the green one
  EXPECT_EQ(Pixel(shown, row0.x + 1, row0.y + 1), ThemeColors.ClrSelect);  // the cursor
  EXPECT_EQ(Pixel(shown, row1.x + 1, row1.y + 1), ThemeColors.ClrTextbox);
  EXPECT_FALSE(Snapped(picked).empty());

  const LinkTable links = ReadLinkFile();
  // Two links from SetUp and three imported ones. The appended record is used up by the first
  // application, not kept beside them.
  ASSERT_EQ(links.size(), 5u);
  EXPECT_EQ(Named(links, "Unnamed link"), nullptr);  // the new record became the first
  const LinkRecord* blue = Named(links, "Blue Viewer");
  // The full name is cut after exactly 25 characters, which happens to be the end of a word.
  const LinkRecord* green = Named(links, "Green Editor of Texts and");
  const LinkRecord* plain = Named(links, "Plain");
  ASSERT_TRUE(blue && green && plain);
  // A link keeps the id of the desktop entry, not the command from its Exec line.
  EXPECT_EQ(Field(blue->Program), "blue-viewer.desktop");
  EXPECT_EQ(Field(green->Program), "org.example.green.desktop");
  EXPECT_EQ(Field(blue->Path), "");
  EXPECT_EQ(Field(blue->Parameters), "");
  EXPECT_EQ(int{blue->PauseAfter}, 0);
  // The next free places of the column, in list order.
  EXPECT_EQ(std::make_pair(int{blue->X}, int{blue->Y}), std::make_pair(20, 232));
  // Places in a column are 64 apart: the existing links are at 104 and 168, so the new ones follow
  // at 232, 296 and 360.
  EXPECT_EQ(std::make_pair(int{green->X}, int{green->Y}), std::make_pair(20, 296));
  EXPECT_EQ(std::make_pair(int{plain->X}, int{plain->Y}), std::make_pair(20, 360));
  // The converted icons are stored; an icon that cannot be found gets PROGRAM.
  EXPECT_EQ(Field(plain->Image), "PROGRAM");
  // Only the letters are compared, as the rest of the name is the tag.
  EXPECT_EQ(Field(blue->Image).substr(0, 4), "BLUE");
  EXPECT_EQ(Field(green->Image).substr(0, 4), "GREE");
  // Blue and Green add one file each; Plain shares the existing PROGRAM image.
  EXPECT_EQ(ImageFiles(), imagesBefore + 2);
  const std::string bif = ReadText("DATA\\IMAGES\\" + Field(blue->Image) + ".BIF");
  // A header of 9 bytes and 32 * 32 pixels of 2 bytes each: 9 + 2048 = 2057.
  ASSERT_EQ(bif.size(), 2057u);
  // Pixels are stored row by row, low byte first: (16,16) is pixel 528, at byte 9 + 1056 = 1065.
  // The casts to unsigned keep a low byte of 0x80 or more from being sign-extended over the high
  // byte.
  auto pixel = [&](int x, int y) {
    return static_cast<int16_t>(static_cast<uint8_t>(bif[9 + 2 * (y * 32 + x)]) |
                                static_cast<uint8_t>(bif[10 + 2 * (y * 32 + x)]) << 8);
  };
  EXPECT_EQ(pixel(16, 16), 1);
  // Outside the square the stored value is -1, not a colour number.
  EXPECT_EQ(pixel(2, 2), -1);

  // Imported again: the same icon file is used, none is added.
  desk.Load();
  desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                static_cast<int16_t>(NewLinkPlace.y)));
  // Nothing is picked, so Enter adds the application under the cursor, Blue Viewer.
  Script("key m\nkey Enter");
  ASSERT_EQ(Add(), true);
  EXPECT_EQ(ImageFiles(), imagesBefore + 2);
  const LinkTable again = ReadLinkFile();
  ASSERT_EQ(again.size(), 6u);
  int blues = 0;
  for (const LinkRecord& link : again) {
    if (Field(link.Description) == "Blue Viewer") {
      ++blues;
      // The pointer still refers to the first table, links, so this compares the new image name
      // with the one from the first import.
      EXPECT_EQ(Field(link.Image), Field(blue->Image));
    }
    // No two links share a place.
    for (const LinkRecord& other : again) {
      // Addresses are compared so that a link is not measured against itself.
      if (&other != &link) {
        EXPECT_FALSE(link.X == other.X && link.Y == other.Y);
      }
    }
  }
  // Importing again adds a second link beside the first; it does not replace it.
  EXPECT_EQ(blues, 2);
}

TEST_F(ImportTest, CancellingTheListGoesBackToTheEditor) {
  const std::string before = LinkFileBytes();
  // Green Editor is picked before Escape, so the test also shows that a pick is dropped on
  // cancelling.
  Script("key m\nkey Down\nkey Space\nkey Esc");
  const size_t back = Snap("import_cancelled");
  // The first Escape closed only the list; this one leaves the editor without saving.
  Script("key Esc");
  EXPECT_EQ(Add(), false);
  EXPECT_EQ(LinkFileBytes(), before);
  // The editor is shown again as it was.
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Add);
  EXPECT_EQ(Pixel(Snapped(back), editor.captionBox.x + 2, editor.captionBox.y + 2),
            ThemeColors.ClrTextbox);
}

// With today's habits the letters typed jump in the list, and the search
// field shows only what holds its text.
TEST_F(ImportTest, WithTodaysHabitsTheListFindsWhatIsTyped) {
  WriteSetting(Setting::TodaysHabits, "1");
  struct Case {
    const char* name;
    std::string script;
    std::multiset<std::string> added;
  };
  const std::string green = "Green Editor of Texts and";
  // The wait of 1.2 lets the typed "p" lapse, so "b" starts a new search instead of making "pb".
  // In the Escape case the cursor is on Blue Viewer after the search, and Down leads to Green.
  // After "zzz" the first Enter adds nothing, and once Escape has emptied the field the second one
  // adds Blue Viewer.
  const Case cases[] = {
      {"letters jump to the first name", "key m\ntype gr\nkey Enter", {green}},
      {"Space picks what the letters found",
       "key m\ntype p\nkey Space\nwait 1.2\ntype b\nkey Space\nkey alt+a",
       {"Blue Viewer", "Plain"}},
      {"Alt+S searches", "key m\nkey alt+s\ntype EDIT\nkey Enter", {green}},
      {"Tab reaches the search", "key m\nkey Tab\ntype view\nkey Enter", {"Blue Viewer"}},
      {"Escape empties the search",
       "key m\nkey Tab\ntype view\nkey Esc\nkey Down\nkey Enter",
       {green}},
      {"a search that finds nothing adds nothing",
       "key m\nkey Tab\ntype zzz\nkey Enter\nkey Esc\nkey Enter",
       {"Blue Viewer"}},
      {"picks stay while a search hides them",
       "key m\nkey Space\nkey Tab\ntype plain\nkey ShiftTab\nkey Space\nkey Enter",
       {"Blue Viewer", "Plain"}},
  };
  for (const Case& c : cases) {
    // Links pile up from case to case and captions repeat, so a multiset is needed to see a second
    // Blue Viewer as new.
    std::multiset<std::string> before;
    for (const LinkRecord& link : ReadLinkFile()) before.insert(Field(link.Description));
    // Reloading takes in the links the previous case saved, so that free places are worked out
    // from the current file.
    desk.Load();
    desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                  static_cast<int16_t>(NewLinkPlace.y)));
    Script(c.script);
    ASSERT_EQ(Add(), true) << c.name;
    std::multiset<std::string> added;
    for (const LinkRecord& link : ReadLinkFile()) added.insert(Field(link.Description));
    // Erasing by iterator removes one copy; erasing by value would remove every link with that
    // caption, the new one included. The find succeeds because importing only adds links.
    for (const std::string& caption : before) added.erase(added.find(caption));
    EXPECT_EQ(added, c.added) << c.name;
  }
  desk.Load();
  desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                static_cast<int16_t>(NewLinkPlace.y)));
  Script("key m\nkey Tab\ntype e");
  Snap("import_search_habits");
  // One Escape each for the search text, the list and the editor.
  Script("key Esc\nkey Esc\nkey Esc");
  EXPECT_EQ(Add(), false);
}

TEST_F(ImportTest, TheListScrollsAndTheCursorStaysInView) {
  for (int i = 0; i < 12; ++i) {
    WriteEntry(tempRoot, "extra" + std::to_string(i) + ".desktop",
               "Name=Extra " + std::string(1, static_cast<char>('A' + i)) + "\nExec=x\n");
  }
  // 15 applications: End shows the last eight, the last one picked.
  Script("key m\nkey End\nkey Space\nkey PgUp\nkey Up\nkey Space\nkey Enter");
  ASSERT_EQ(Add(), true);
  const LinkTable links = ReadLinkFile();
  // The two links from SetUp and the two picked applications; the cursor's own row adds nothing
  // once there are picks.
  ASSERT_EQ(links.size(), 4u);
  // Sorted by name: Blue, Extra A..L, Green, Plain; the cursor went from Plain
  // (14) up a page to 6 and one more to 5 (Extra E).
  EXPECT_TRUE(Named(links, "Plain"));
  EXPECT_TRUE(Named(links, "Extra E"));
}

TEST_F(ImportTest, WithoutApplicationsAMessageSaysSo) {
  // SetUp has already written entries, so the whole directory has to go. Enter then closes the
  // message and Escape the editor.
  fs::remove_all(tempRoot + "/share/applications");
  Script("key m\nwait 0.3");
  const size_t message = Snap("import_none");
  Script("key Enter\nkey Esc");
  EXPECT_EQ(Add(), false);
  EXPECT_FALSE(Snapped(message).empty());
  // The customize mode has no such button.
  EXPECT_EQ(LayoutLinkEditor(LinkEditorMode::Customize).menu.width, 0);
}

// ---- In a real window -------------------------------------------------------

class ImportWindowTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    // A skip or fatal failure in the base SetUp does not stop this one, so it has to return by
    // itself. TearDown still runs, with saved empty.
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    UseTestApplications(tempRoot, saved);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) SetEnv(name, value);
    XServerTest::TearDown();
  }
  // The program runs in another process and has no script to keep step with, so real pauses
  // separate the move, the click and whatever follows. The member window must be set before.
  void Click(ScreenPoint p) {
    MoveTo(window, p.x, p.y);
    std::this_thread::sleep_for(300ms);
    HeldClick();
    std::this_thread::sleep_for(500ms);
  }
  std::vector<std::pair<std::string, std::string>> saved;
  // Has to be looked up again after a program was started, as the desktop may come back in another
  // window.
  std::string window;
};

TEST_F(ImportWindowTest, AnImportedApplicationStartsAndTheDesktopComesBackAtOnce) {
  // The stand-in records its start and then blocks until the test opens the
  // pipe "release".
  const std::string started = tempRoot + "/started", release = tempRoot + "/release";
  // Opening a pipe for reading blocks until someone opens it for writing, which keeps the started
  // program running for as long as the test wants.
  ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
  const std::string program = tempRoot + "/viewer";
  // The arguments are written to a temporary name and then moved, so the file "started" is
  // complete as soon as it exists.
  std::ofstream(program) << "#!/bin/sh\necho \"$@\" > " << started << ".tmp\nmv " << started
                         << ".tmp " << started << "\nread line < " << release << "\n";
  chmod(program.c_str(), 0755);
  // No files are passed, so %U disappears and the program receives just --from-menu.
  WriteEntry(tempRoot, "blue-viewer.desktop",
             "Name=Blue Viewer\nExec=" + program + " --from-menu %U\nIcon=blue-viewer\n");
  const std::string log = tempRoot + "/tarvo.log";
  auto start = [&] {
    const pid_t pid = SpawnProcess({BinDir() + "/tarvo"},
                                   {{"DISPLAY", display},
                                    {"TARVO_SCALE", "1"},
                                    {"SDL_AUDIODRIVER", "dummy"},
                                    {"ASAN_OPTIONS", "detect_leaks=0"}},
                                   "/dev/null", log);
    Own(pid);
    return pid;
  };
  pid_t tarvo = start();
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(DesktopShown(window, "import_window_desktop")) << FileText(log);

  // "Add link", "Menu", the first application, "Add links".
  Click(Middle(LayoutMenuBar().addLink));
  Click(Middle(LayoutLinkEditor(LinkEditorMode::Add).menu));
  Click(Middle(ImportRowRect(0)));
  Screenshot(window, "import_window_list");
  Click(Middle(LayoutImport().add));
  std::optional<LinkPlace> place;
  // The link file is polled because the other process writes it at its own pace. The place found
  // is needed later to click the link.
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const LinkRecord& link : ParseLinks(ReadText("DATA\\CONFIG\\DESKLINK.DAT"))) {
          if (Field(link.Program) == "blue-viewer.desktop") place = LinkPlace{link.X, link.Y};
        }
        return place.has_value();
      },
      5000ms))
      << "no link was added\n"
      << FileText(log);
  ASSERT_TRUE(DesktopShown(window, "import_window_imported")) << FileText(log);

  // Open/run: the program starts and the desktop is back while it runs.
  int ended = -1;  // tarvo's exit code once it has ended
  // Adding 16 leads from the link's corner to the middle of its icon.
  EXPECT_TRUE(OpenLinkMenu(window, place->x + 16, place->y + 16, "import_window_menu"));
  Keys({"o"});
  const bool ran = WaitUntil(
                       [&] {
                         // Asked only while no exit code is known, as a process can be waited for
                         // once. Watching for the end too spares the full 20 seconds when the
                         // desktop dies early.
                         if (ended < 0) ended = WaitForExit(tarvo, 0ms);
                         return fs::exists(started) || ended >= 0;
                       },
                       20000ms) &&
                   fs::exists(started);
  // The wait also succeeds when the desktop has ended, so the start itself is checked once more in
  // ran.
  ASSERT_TRUE(ran) << FileText(log) << "RUN.BAT: " << ReadText("DATA\\TEMP\\RUN.BAT")
                   << "tarvo's exit code (-1 running): " << ended << "\n";
  EXPECT_EQ(FileText(started), "--from-menu\n");
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << FileText(log);
  // The program is still blocked on the pipe here, which proves that the desktop did not wait for
  // it.
  EXPECT_TRUE(DesktopShown(window, "import_window_back")) << FileText(log);
  // Opening for writing releases the program's own open, and closing without writing gives its
  // read an end of file, so the script finishes.
  const int fd = open(release.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  close(fd);
}

TEST_F(ImportTest, WithTheLinkAreaFullTheLinksGoIntoAGroupWhereAddLinkPutsOne) {
  LinkTable full;
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      full.push_back(MakeLink("Taken", static_cast<int16_t>(x), static_cast<int16_t>(y)));
    }
  }
  // Replaces the two links from SetUp with one on each place of the link area.
  ShowDesktop(full);
  ASSERT_FALSE(FreeLinkPlace(desk.links));
  desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                static_cast<int16_t>(NewLinkPlace.y)));
  Script("key m\nkey Enter");
  ASSERT_EQ(Add(), true);
  const LinkTable links = ReadLinkFile();
  // Only the group is added to the desktop; the imported link is on the group's own page.
  ASSERT_EQ(links.size(), full.size() + 1);
  const LinkRecord* group = Named(links, "Applications");
  ASSERT_TRUE(group);
  EXPECT_EQ((LinkPlace{group->X, group->Y}), NewLinkPlace);
  const LinkTable inside = ReadPage(GroupIdOf(*group)).links;
  const LinkRecord* blue = Named(inside, "Blue Viewer");
  ASSERT_TRUE(blue);
  // The page of the new group is empty, so its first place is used.
  EXPECT_EQ((LinkPlace{blue->X, blue->Y}), FirstLinkPlace);
}

TEST_F(ImportTest, AHundredApplicationsOnAnAlmostFullDesktopAreEachFoundAndStartedByKeys) {
  const char* const categories[] = {"Office;WordProcessor;", "Graphics;", "Game;", "Utility;",
                                    "Network;WebBrowser;",   ""};
  for (int i = 0; i < 100; ++i) {
    // Adding 1000 and dropping the first digit pads with zeros: 7 becomes "007". Sorting by name
    // then equals sorting by number.
    const std::string n = std::to_string(1000 + i).substr(1);
    std::string entry = "Name=App " + n;
    entry += "\nExec=app" + n;
    entry += "\nCategories=" + std::string(categories[i % 6]) + '\n';
    WriteEntry(tempRoot, "app" + n + ".desktop", entry);
  }
  // 28 of the 30 places taken.
  LinkTable taken;
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      // Leaves two places: one goes to the first application, the other to the group that takes
      // the rest.
      if (taken.size() < 28) {
        taken.push_back(MakeLink("Taken", static_cast<int16_t>(x), static_cast<int16_t>(y)));
      }
    }
  }
  ShowDesktop(taken);
  desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                static_cast<int16_t>(NewLinkPlace.y)));
  // Every application of the list picked, one by one.
  std::string pick = "key m\n";
  // 100 applications and the three from SetUp, each picked before moving down.
  for (int i = 0; i < 103; ++i) pick += "key Space\nkey Down\n";
  Script(pick + "key Enter");
  ASSERT_EQ(Add(), true);

  const LinkTable desktop = ReadLinkFile();
  const LinksFound found = WalkFrom(desktop);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(found.overlaps.empty()) << found.overlaps.front();
  for (int i = 0; i < 100; ++i) {
    const std::string name = "App " + std::to_string(1000 + i).substr(1);
    const auto it = found.where.find(name);
    ASSERT_NE(it, found.where.end()) << name;
    // Exactly one place, so no application was both put on the desktop and into a group, or into
    // two groups.
    EXPECT_EQ(it->second.size(), 1u) << name;
  }
  EXPECT_EQ(found.where.at("App 000")[0], "");  // the free place left on the desktop
  EXPECT_EQ(found.where.at("App 005")[0], "/Applications/Other");
  // 99 % 6 is 3, the entry with Utility, which is shown as Accessories.
  EXPECT_EQ(found.where.at("App 099")[0], "/Applications/Accessories");

  // Found and started with the keyboard alone: the group "Applications" is
  // the last link (Shift+Tab), its first category group the first (Tab), and
  // in it the first application.
  Script("key ShiftTab\nkey Enter\nkey o\nkey Tab\nkey Enter\nkey o\nkey Tab\nkey Enter\nkey o");
  // Unlike the -1 of a plain return, 2 is the code with which the desktop ends to have a program
  // started; RUN.BAT then names the desktop entry.
  EXPECT_EQ(Run([] { RunDesktop(); }), 2);
  EXPECT_NE(ReadText("DATA\\TEMP\\RUN.BAT").find(".desktop"), std::string::npos);
}
