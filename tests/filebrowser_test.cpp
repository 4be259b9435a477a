// The file list and the file browser: the listing of a test tree (order,
// hidden entries, odd names, unreadable and replaced folders, a folder of
// 100,000 entries), the scroll and jump rules, and the browser's screen
// driven by keys and the mouse: opening each kind of file, Make link, the
// drive chooser.
#include "FileBrowser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Accessories.h"
#include "BuiltInAccessories.h"
#include "Controls.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "DroppedLink.h"
#include "FileListing.h"
#include "FileWindow.h"
#include "Launch.h"
#include "LinkFields.h"
#include "LinkOfFile.h"
#include "OuterLoop.h"
#include "PageBar.h"
#include "Paths.h"
#include "Screens.h"
#include "SettingsTable.h"
#include "TextView.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const DirectoryListing& listing) {
  std::vector<std::string> names;
  for (size_t i = 0; i < listing.Count(); ++i) names.push_back(listing.At(i).name);
  return names;
}

// A temporary directory of its own for the listing tests.
class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvo-list-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, ignored);
    fs::remove_all(dir, ignored);
  }
  DirectoryListing Read() {
    DirectoryListing listing;
    DirectoryFailure failure = DirectoryFailure::None;
    EXPECT_TRUE(listing.Read(dir, failure));
    return listing;
  }
  std::string dir;
};

TEST_F(ListingTest, FoldersFirstThenFilesEachByNameWithNumbersByTheirValue) {
  for (const char* name :
       {"beta.txt", "Alpha.txt", "alpha.txt", "ZED", "_under", "10.dat", "9.dat"}) {
    Touch(fs::path(dir) / name);
  }
  for (const char* name : {"src", "Docs", "apps"}) fs::create_directory(fs::path(dir) / name);
  fs::create_directory_symlink(fs::path(dir) / "src", fs::path(dir) / "linked");
  fs::create_symlink(fs::path(dir) / "nowhere", fs::path(dir) / "broken");
  const DirectoryListing listing = Read();
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"..", "apps", "Docs", "linked", "src",
                                                      "9.dat", "10.dat", "_under", "Alpha.txt",
                                                      "alpha.txt", "beta.txt", "broken", "ZED"}));
  EXPECT_TRUE(listing.At(0).parent);
  EXPECT_TRUE(listing.At(3).directory) << "a link to a folder is a folder";
  EXPECT_FALSE(listing.At(11).directory) << "a link that leads nowhere is a file";
  EXPECT_EQ(listing.PathOf(0), HostParent(dir));
  EXPECT_EQ(listing.PathOf(1), dir + "/apps");
  // The same order on every read.
  EXPECT_EQ(Names(Read()), Names(listing));
}

TEST_F(ListingTest, HiddenEntriesOnlyWhenAskedFor) {
  for (const char* name : {".profile", "notes", ".cache/x"}) Touch(fs::path(dir) / name);
  DirectoryListing listing = Read();
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"..", "notes"}));
  listing.ShowHidden(true);
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"..", ".cache", ".profile", "notes"}));
  listing.ShowHidden(false);
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"..", "notes"}));
}

TEST_F(ListingTest, TheRootHasNoParentRow) {
  DirectoryListing listing;
  DirectoryFailure failure = DirectoryFailure::None;
  ASSERT_TRUE(listing.Read("/", failure));
  ASSERT_GT(listing.Count(), 0u);
  EXPECT_FALSE(listing.At(0).parent);
}

TEST_F(ListingTest, OddNamesAreListedAndShownAsTheFontsCanDraw) {
  std::string printable;
  for (int c = 32; c <= 126; ++c) {
    if (c != '/') printable += static_cast<char>(c);
  }
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC.txt";
  const std::string invalid = "bad\xFF\xFEname";
  const std::string longName(200, 'L');
  for (const std::string& name : {printable, utf8, invalid, longName}) Touch(fs::path(dir) / name);
  const DirectoryListing listing = Read();
  ASSERT_EQ(listing.Count(), 5u);
  for (const std::string& name : {printable, utf8, invalid, longName}) {
    ASSERT_TRUE(listing.Find(name).has_value()) << name;
    EXPECT_TRUE(fs::exists(listing.PathOf(*listing.Find(name)))) << "the bytes are kept: " << name;
  }
  EXPECT_EQ(ShownName(printable), printable);
  EXPECT_EQ(ShownName(utf8),
            "Gr\x81\xE1"
            "e ?.txt")
      << "the PC character set's letters, one mark per other character";
  EXPECT_EQ(ShownName(invalid), "bad??name");
  EXPECT_EQ(CutRight(ShownName(longName), 46), std::string(43, 'L') + "...");
}

TEST_F(ListingTest, UnreadableOrMissingFoldersSayWhy) {
  Touch(fs::path(dir) / "file");
  DirectoryListing listing = Read();
  const std::vector<std::string> before = Names(listing);
  struct Case {
    std::string path;
    DirectoryFailure failure;
  };
  const Case cases[] = {{dir + "/none", DirectoryFailure::Missing},
                        {dir + "/file", DirectoryFailure::NotDirectory}};
  for (const Case& c : cases) {
    DirectoryFailure failure = DirectoryFailure::None;
    EXPECT_FALSE(listing.Read(c.path, failure)) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
    EXPECT_EQ(Names(listing), before) << "a failed read keeps the listing";
    EXPECT_EQ(listing.Dir(), dir);
  }
  EXPECT_NE(DirectoryFailureText(DirectoryFailure::Denied),
            DirectoryFailureText(DirectoryFailure::Missing));
}

TEST_F(ListingTest, AHundredThousandEntriesInOrder) {
  constexpr int Count = 100000;
  for (int i = Count - 1; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d", i);
    const int fd = open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  fs::create_directory(fs::path(dir) / "zfolder");
  const DirectoryListing listing = Read();
  ASSERT_EQ(listing.Count(), Count + 2u);
  EXPECT_EQ(listing.At(1).name, "zfolder");
  EXPECT_EQ(listing.At(2).name, "f000000");
  EXPECT_EQ(listing.At(Count + 1).name, "f099999");
  EXPECT_EQ(TypeAheadRow(listing, "f05", 0), std::optional<size_t>(2 + 50000));
}

TEST(ListScrollTest, SelectionAndScrollStayWithinTheList) {
  struct Case {
    int64_t count, top, selected;
    int64_t delta;
    int64_t wantTop, wantSelected;
  };
  const Case cases[] = {
      {100, 0, 0, 1, 0, 1},       // within the page
      {100, 0, 9, 1, 1, 10},      // past the last row shown: scroll by one
      {100, 5, 5, -1, 4, 4},      // above the first row shown
      {100, 0, 0, -5, 0, 0},      // above the first row
      {100, 90, 95, 25, 90, 99},  // past the last row
      {5, 0, 2, 10, 0, 4},        // a list shorter than a page
      {0, 0, -1, 1, 0, -1},       // an empty list
  };
  for (const Case& c : cases) {
    ListScroll s;
    s.rows = 10;
    s.count = c.count;
    s.top = c.top;
    s.selected = c.selected;
    s.Move(c.delta);
    EXPECT_EQ(s.top, c.wantTop) << c.count << " " << c.selected << " " << c.delta;
    EXPECT_EQ(s.selected, c.wantSelected) << c.count << " " << c.selected << " " << c.delta;
  }
  ListScroll s;
  s.rows = 10;
  s.Reset(100, 50);
  s.Scroll(1000);
  EXPECT_EQ(s.top, 90);
  EXPECT_EQ(s.selected, 50) << "scrolling leaves the selection";
  s.Scroll(-1000);
  EXPECT_EQ(s.top, 0);
}

TEST_F(ListingTest, TypeAheadJumpsToTheFirstNameWithThePrefix) {
  for (const char* name : {"apple", "Apricot", "banana", "berry", "blue", "cherry"}) {
    Touch(fs::path(dir) / name);
  }
  fs::create_directory(fs::path(dir) / "Bin");
  const DirectoryListing listing = Read();
  // .. Bin apple Apricot banana berry blue cherry
  struct Case {
    std::string typed;
    size_t from;
    std::optional<size_t> row;
  };
  const Case cases[] = {
      {"b", 0, 1},   // the folder comes first
      {"be", 0, 5},  // more letters narrow it
      {"AP", 0, 2},  // without regard to case
      {"apr", 0, 3},
      {"bb", 1, 4},   // the same letter again steps on
      {"bbb", 6, 1},  // and wraps round
      {"b", 5, 5},    // the selected row matching stays
      {"x", 3, std::nullopt},
      {".", 0, std::nullopt},  // ".." is no name to jump to
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeAheadRow(listing, c.typed, c.from), c.row) << c.typed << " from " << c.from;
  }
}

TEST(FileTextsTest, CutsSizesAndCaptions) {
  EXPECT_EQ(CutLeft("C:\\HOME\\ME\\PROJECTS\\TARVO", 14), "...JECTS\\TARVO");
  EXPECT_EQ(CutLeft("C:\\SHORT", 14), "C:\\SHORT");
  EXPECT_EQ(CutRight("abcdefghij", 6), "abc...");
  EXPECT_EQ(CutRight("abcdef", 6), "abcdef");
  struct Case {
    int64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"},
                        Case{1234567, "1,234,567"}, Case{-5, "0"}}) {
    EXPECT_EQ(SizeText(c.bytes), c.text);
  }
}

// The browser on a test tree: the home folder <tmp>/C/HOME holds folders and
// files of every kind, drive C: maps <tmp>/C.
class FileBrowserTest : public HomeTreeTest {
 protected:
  void SetUp() override {
    HomeTreeTest::SetUp();
    Touch(homeDir + "/readme.txt", "Hello from the browser\r\n");
    Touch(homeDir + "/picture.png", "not really");
    Touch(homeDir + "/Game.com", std::string(16, '\x90'));
    Touch(homeDir + "/.hidden", "h");
    Touch(homeDir + "/work/notes.txt", "notes\r\n");
    Touch(homeDir + "/music/song.ogg", "la");
    Touch(homeDir + "/tool.sh", "#!/bin/sh\necho hi\n");
    fs::permissions(homeDir + "/tool.sh", fs::perms::owner_all);
    InstallAccessories(BuiltInAccessories());
    WriteText("DATA\\CONFIG\\FILETYPE.CFG", "$TXT,\"TARVO100\"\r\n");
    SetSetting("TARVO.CFG", "AssignFileTypes", "1");
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
    SaveScreen("DESKTOP");
  }
  // Runs the browser; -1 when it returned, else the exit code.
  int Browse() {
    return Run([this] { RunAccessory("FILES", "", &backdrop); });
  }
  std::vector<std::string> RunBatch() const {
    return SplitTextLines(ReadText("DATA\\TEMP\\RUN.BAT"));
  }
  // Runs the window on a model of the test's, started in the home folder;
  // -1 when it returned, else the exit code.
  int BrowseOn(FileWindowModel& model) {
    EXPECT_TRUE(model.Start(homeDir));
    return Run([&] { RunFileWindow(model); });
  }
  // Notes where model is when the script reaches this point: the folder below
  // the home folder and the selected name ("/work:notes.txt").
  void Note(const FileWindowModel& model) {
    AtThisPoint([this, &model] {
      notes.push_back(model.Folder().substr(homeDir.size()) + ":" + model.SelectedName());
    });
  }
  // Puts stand-ins for the named programs first on PATH (until the test
  // ends); each records where it ran and what it was given in
  // <tmp>/<name>.args ("<dir>|<arguments>"). So does one for xdg-mime, which
  // names no default program for any type, so that the opener is waited for
  // whatever the machine has installed.
  void StandInsOnPath(std::initializer_list<const char*> names) {
    const std::string bin = tempRoot + "/bin";
    fs::create_directories(bin);
    std::vector<const char*> all(names);
    all.push_back("xdg-mime");
    // xdg-mime names for every type a program with no desktop entry here,
    // so that the opener is waited for.
    for (const char* name : all) {
      const std::string answer = name == std::string("xdg-mime") ? "echo elsewhere.desktop\n" : "";
      Touch(bin + "/" + name, std::string("#!/bin/sh\necho \"$(pwd)|$*\" > \"") + tempRoot + "/" +
                                  name + ".args\"\n" + answer);
      fs::permissions(bin + "/" + name, fs::perms::owner_all);
    }
    if (!savedPath) savedPath = GetEnv("PATH");
    setenv("PATH", (bin + ":" + *savedPath).c_str(), 1);
  }
  std::string Recorded(const std::string& standIn) const {
    return ReadHostFile(tempRoot + "/" + standIn + ".args");
  }
  void TearDown() override {
    if (savedPath) setenv("PATH", savedPath->c_str(), 1);
    HomeTreeTest::TearDown();
  }
  std::optional<std::string> savedPath;
  std::vector<std::string> notes;
  const FileWindowLayout layout = LayoutFileWindow(FileWindowMode::Browse);
};

// The home folder lists: .. music work Game.com picture.png readme.txt tool.sh
constexpr int RowMusic = 1, RowWork = 2, RowGame = 3, RowPicture = 4, RowReadme = 5, RowTool = 6;

std::string Downs(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "key Down\n";
  return lines;
}

TEST_F(FileBrowserTest, ScreenInBothThemes) {
  for (const char* theme : {"Default", "Contrast"}) {
    LoadThemeFile(theme);
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
    SaveScreen("DESKTOP");
    const size_t shown = Snap(std::string("filebrowser-") + theme);
    Script("key Tab\nkey Tab\n");
    const size_t focused = Snap(std::string("filebrowser-focus-") + theme);
    Script("key Esc");
    ASSERT_EQ(Browse(), -1);
    const std::vector<uint8_t> s = Snapped(shown);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(Pixel(s, 0, 3), ThemeColors.Clr3DLight) << "window corner";
    // The first row below ".." is selected: the folder "music".
    const RectRecord music = FileRowRect(RowMusic);
    EXPECT_EQ(Pixel(s, music.x + 1, music.y + 1), ThemeColors.ClrSelect);
    const RectRecord readme = FileRowRect(RowReadme);
    EXPECT_EQ(Pixel(s, readme.x + 1, readme.y + 1), ThemeColors.ClrTextbox);
    EXPECT_GT(CountColour(s, readme.x, readme.y, readme.x + readme.width, readme.y + readme.height,
                          ThemeColors.ClrTextboxText),
              20)
        << "the row's texts";
    // Two Tabs: from the list past "Open" to "Up", which wears the dotted mark.
    const RectRecord& up = layout.up;
    EXPECT_EQ(Pixel(Snapped(focused), up.x + 4, up.y + 4), ThemeColors.ClrWindowText);
    EXPECT_EQ(Pixel(s, up.x + 4, up.y + 4), ThemeColors.ClrButton);
    EXPECT_EQ(Pixel(Snapped(focused), music.x + 1, music.y + 1), ThemeColors.ClrTextbox)
        << "the list's selection out of focus is outlined";
    EXPECT_EQ(TheCanvas().pixels[100 * ScreenWidth + 300],
              static_cast<uint8_t>(ThemeColors.ClrDesktop))
        << "the desktop is back";
  }
}

TEST_F(FileBrowserTest, OpensADocumentWithItsAssociationInTheViewer) {
  // Type-ahead "rea", Enter: the viewer shows the file; Escape closes it and
  // the browser is back; Escape again closes the browser.
  Script("type rea\n");
  const size_t viewer = Mark();
  Script("key Enter\n");
  std::string shown;
  AtThisPoint([&] { shown = TextLine(1); });
  Script("key Esc\n");
  const size_t back = Mark();
  Script("key Esc\n");
  ASSERT_EQ(Browse(), -1);
  EXPECT_EQ(shown, "Hello from the browser") << "the viewer had the file";
  EXPECT_EQ(Snapped(back), Snapped(viewer)) << "the browser is drawn again as it was";
  EXPECT_EQ(TextLine(1), "") << "the viewer gave its store back";
}

TEST_F(FileBrowserTest, OpensOtherFilesThroughTheHandOff) {
  // Stand-ins on PATH record what they were given: the desktop's opener, the
  // DOS emulator and a program associated with .dat files; tool.sh leaves a
  // mark of its own. tarvo's batch interpreter runs each RUN.BAT.
  StandInsOnPath({"xdg-open", "fakedos", "datviewer"});
  Touch(homeDir + "/tool.sh", "#!/bin/sh\necho ran > \"" + tempRoot + "/tool.args\"\n");
  fs::permissions(homeDir + "/tool.sh", fs::perms::owner_all);
  Touch(homeDir + "/zeta.dat", "data");
  WriteText("DATA\\CONFIG\\FILETYPE.CFG", "$TXT,\"TARVO100\"\r\n$DAT,\"datviewer\"\r\n");
  SetSetting("TARVO.CFG", "DosEmulator", "fakedos");
  struct Case {
    int row;
    std::string program;
    const char* standIn;
    std::string recorded;  // the start of what it was given
  };
  const Case cases[] = {{RowPicture, "picture.png", "xdg-open", homeDir + "/picture.png"},
                        {RowGame, "Game.com", "fakedos", "-c C:\\HOME\\Game.com"},
                        {RowTool, "./tool.sh", "tool", "ran"},
                        {RowTool + 1, "datviewer zeta.dat", "datviewer", "zeta.dat"}};
  for (const Case& c : cases) {
    Script("key Home\n" + Downs(c.row) + "key Enter\n");
    ASSERT_EQ(Browse(), 2) << c.program;
    const std::vector<std::string> lines = RunBatch();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CD C:\\HOME"), lines.end()) << c.program;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.program), lines.end()) << c.program;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "PAUSE"), lines.end()) << c.program;
    std::ostringstream report;
    RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
    const std::string recorded = Recorded(c.standIn);
    EXPECT_NE(recorded.find(c.recorded), std::string::npos)
        << c.program << ": " << recorded << report.str();
    ResetDosState();
  }
}

// A file in a folder too deep for a link's fields opens at once, without a
// drive, in its folder as its link would: with the viewer, the desktop's
// opener, an association and as a program. Only a DOS program, which is
// known by its DOS path, is first offered a drive: No leaves it unopened,
// Yes maps the drive and opens it through it.
TEST_F(FileBrowserTest, AFileInAFolderOfAnyDepthOpensWithoutADrive) {
  StandInsOnPath({"xdg-open", "fakedos", "datviewer"});
  WriteText("DATA\\CONFIG\\FILETYPE.CFG", "$TXT,\"TARVO100\"\r\n$DAT,\"datviewer\"\r\n");
  SetSetting("TARVO.CFG", "DosEmulator", "fakedos");
  for (const size_t depth : {120u, 200u}) {
    SCOPED_TRACE(depth);
    const std::string deep =
        DeepFolder(homeDir + "/Client Reports", depth - std::string("/picture.png").size());
    Touch(deep + "/Game.com", std::string(16, '\x90'));
    Touch(deep + "/picture.png", "not really");
    Touch(deep + "/readme.txt", "Deep down\r\n");
    Touch(deep + "/tool.sh", "#!/bin/sh\necho \"$(pwd)|ran\" > \"" + tempRoot + "/tool.args\"\n");
    fs::permissions(deep + "/tool.sh", fs::perms::owner_all);
    Touch(deep + "/zeta.dat", "data");
    // A name longer than a link's field opens too.
    const std::string longName = "zz-the-annual-report-with-a-name-no-link-can-hold.dat";
    Touch(fs::path(deep) / longName, "data");
    ASSERT_EQ((deep + "/picture.png").size(), depth);
    const auto browse = [&] { return Run([&] { RunAccessory("FILES", deep, &backdrop); }); };
    // .. Game.com picture.png readme.txt tool.sh zeta.dat zz-...dat
    struct Case {
      int row;
      const char* standIn;
      std::string recorded;
    };
    const std::string here = deep + "|";
    for (const Case& c :
         {Case{2, "xdg-open", here + deep + "/picture.png"}, Case{4, "tool", here + "ran"},
          Case{5, "datviewer", here + "zeta.dat"}, Case{6, "datviewer", here + longName}}) {
      SCOPED_TRACE(c.standIn);
      Script("key Home\n" + Downs(c.row) + "key Enter\n");
      ASSERT_EQ(browse(), 2) << "handed over at once, with no question";
      std::ostringstream report;
      RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
      EXPECT_EQ(Recorded(c.standIn), c.recorded + "\n") << report.str();
      ResetDosState();
    }
    Script("key Home\n" + Downs(3) + "key Enter\n");
    std::string shown;
    AtThisPoint([&] { shown = TextLine(1); });
    Script("key Esc\nkey Esc\n");
    ASSERT_EQ(browse(), -1);
    EXPECT_EQ(shown, "Deep down") << "the viewer had the file";
    EXPECT_FALSE(Exists("DATA\\CONFIG\\DRIVES.CFG"));

    fs::remove(Host("DATA/TEMP/RUN.BAT"));
    Script("key Home\n" + Downs(1) + "key Enter\nkey n\nkey Esc\n");
    ASSERT_EQ(browse(), -1) << "No to the drive: nothing opens";
    EXPECT_FALSE(Exists("DATA\\TEMP\\RUN.BAT"));
    Script("key Home\n" + Downs(1) + "key Enter\nkey y\n");
    ASSERT_EQ(browse(), 2);
    EXPECT_EQ(RunBatch().at(1), "D:") << "it starts through the new drive";
    std::ostringstream report;
    RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
    EXPECT_EQ(Recorded("fakedos").rfind(deep + "|", 0), 0u) << report.str();
    EXPECT_NE(Recorded("fakedos").find("Game.com"), std::string::npos) << report.str();
    ResetDosState();
    fs::remove(Host("DATA/CONFIG/DRIVES.CFG"));
    SetDriveTable({});
  }
}

// The browser the restarted shell comes back to after a hand-off gives the
// desktop back with its menu bar, whether a link was made there (the page is
// repainted) or not.
TEST_F(FileBrowserTest, TheBrowserResumedAfterAHandOffGivesTheDesktopBackWithItsBar) {
  const PageBar bar = DesktopBar();
  const ButtonRecord& exit = bar.commands.back().button;
  for (const std::string& inBrowser :
       {std::string("key Esc\n"), ClickLine(FileRowRect(RowReadme)) + "wait 1\n" +
                                      ClickLine(layout.makeLink) + "key Enter\nkey Esc\n"}) {
    SCOPED_TRACE(inBrowser);
    ResumeAfterHandOff(FileBrowserId);
    Script(inBrowser);
    const size_t back = Mark();
    ASSERT_EQ(Run([] { RunDesktop(); }), 3);
    const std::vector<uint8_t> shown = Snapped(back);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(Pixel(shown, 300, 10), ThemeColors.ClrWindow) << "the bar";
    EXPECT_GT(CountColour(shown, exit.x, exit.y, exit.x + exit.width, exit.y + exit.height,
                          ThemeColors.ClrWindowText),
              20)
        << "its Exit button";
  }
  EXPECT_EQ(ReadLinkFile().size(), 2u);
}

TEST_F(FileBrowserTest, FoldersOpenAndBackspaceGoesUp) {
  // Into "work", then back: "work" is selected again; with the mouse: a double
  // click on "music", then the Up button.
  FileWindowModel model(FileWindowMode::Browse);
  Script("key Down\nkey Enter\n");
  Note(model);
  Script("key Backspace\n");
  const size_t upAgain = Mark();
  Note(model);
  Script(ClickLine(FileRowRect(RowMusic)) + ClickLine(FileRowRect(RowMusic)));
  Note(model);
  Script(ClickLine(layout.up));
  const size_t upByMouse = Mark();
  Note(model);
  Script("key Esc");
  ASSERT_EQ(BrowseOn(model), -1);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"/work:notes.txt", ":work", "/music:song.ogg", ":music"}));
  const RectRecord work = FileRowRect(RowWork);
  EXPECT_EQ(Pixel(Snapped(upAgain), work.x + 1, work.y + 1), ThemeColors.ClrSelect)
      << "the folder left is selected";
  const RectRecord music = FileRowRect(RowMusic);
  EXPECT_EQ(Pixel(Snapped(upByMouse), music.x + 1, music.y + 1), ThemeColors.ClrSelect);
}

TEST_F(FileBrowserTest, HiddenToggleByKeyAndByClick) {
  FileWindowModel model(FileWindowMode::Browse);
  std::vector<bool> shown;
  const auto noteHidden = [&] {
    AtThisPoint([&] { shown.push_back(model.Listing().Find(".hidden").has_value()); });
  };
  const size_t plain = Mark();
  noteHidden();
  Script("key Ctrl+S\n");
  const size_t withHidden = Mark();
  noteHidden();
  Script(ClickLine(layout.hidden));
  const size_t again = Mark();
  noteHidden();
  Script("key Esc");
  ASSERT_EQ(BrowseOn(model), -1);
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
  const RectRecord& box = layout.hidden;
  EXPECT_EQ(Pixel(Snapped(withHidden), box.x + 4, box.y + 8), ThemeColors.ClrTextboxText)
      << "the box checked";
  EXPECT_EQ(Snapped(again), Snapped(plain));
}

// The browser has no text field, and its list types ahead: Ctrl with a
// letter presses a button, and with today's habits Alt with it does too.
TEST_F(FileBrowserTest, CtrlAndWithTodaysHabitsAltPressTheButtonsOfTheirLetters) {
  struct Case {
    bool habits;
    const char* key;
    bool pressed;
  };
  for (const Case& c : {Case{false, "ctrl+l", true}, Case{false, "alt+l", false},
                        Case{true, "ctrl+l", true}, Case{true, "alt+l", true}}) {
    SCOPED_TRACE(std::string(c.key) + (c.habits ? " with today's habits" : ""));
    WriteSetting(Setting::TodaysHabits, c.habits ? "1" : "0");
    Script("type rea\n");
    const size_t before = Mark();
    Script(std::string("key ") + c.key + "\n");
    const size_t after = Mark();
    Script(c.pressed ? "key Esc\nkey Esc\n" : "key Esc\n");
    ASSERT_EQ(Browse(), -1);
    ASSERT_FALSE(Snapped(after).empty());
    EXPECT_EQ(Snapped(after) != Snapped(before), c.pressed) << "the link editor opened";
  }
}

TEST_F(FileBrowserTest, MakeLinkAddsTheLinkADropWouldAndCancelAddsNone) {
  // Keyboard: Tab to "Make link" (list, Open, Up, Drive, Make link), Enter;
  // the editor opens; Escape cancels.
  Script("type rea\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  const size_t editor = Snap("filebrowser-makelink");
  Script("key Esc\nkey Esc\n");
  ASSERT_EQ(Browse(), -1);
  EXPECT_EQ(desk.links.size(), 1u);
  EXPECT_EQ(ReadLinkFile().size(), 1u);
  const std::vector<uint8_t> e = Snapped(editor);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(Pixel(e, 210, 65), ThemeColors.Clr3DLight) << "the link editor's window";

  // The mouse: select "readme.txt", click "Make link", confirm with Enter.
  const LinkPlace place = FreeLinkPlace(desk.links).value();
  Script(ClickLine(FileRowRect(RowReadme)) + "wait 1\n" + ClickLine(layout.makeLink) +
         "key Enter\nkey Esc\n");
  ASSERT_EQ(Browse(), -1);
  const LinkTable links = ReadLinkFile();
  ASSERT_EQ(links.size(), 2u);
  std::string error;
  const LinkRecord expected =
      DroppedLink(homeDir + "/readme.txt", place.x + 16, place.y + 16, error).value();
  const auto added = std::find_if(links.begin(), links.end(), [](const LinkRecord& l) {
    return Field(l.Description) == "readme";
  });
  ASSERT_NE(added, links.end());
  EXPECT_EQ(Field(added->Program), Field(expected.Program));
  EXPECT_EQ(Field(added->Path), "C:\\HOME\\");
  EXPECT_EQ(Field(added->Image), "DOCUMENT");
  EXPECT_EQ(int{added->X}, place.x) << "the first free place of the link area";
  EXPECT_EQ(int{added->Y}, place.y);
}

TEST_F(FileBrowserTest, UnreadableFolderSaysSoAndStays) {
  // A folder the user may not read; where the tests run as root (who reads
  // every folder) one that is removed between the listing and the Enter.
  fs::create_directory(homeDir + "/locked");
  Touch(homeDir + "/locked/secret");
  const bool root = geteuid() == 0;
  if (!root) fs::permissions(homeDir + "/locked", fs::perms::none);
  // .. locked music work ...: "locked" is row 1 and selected at the start.
  FileWindowModel model(FileWindowMode::Browse);
  const size_t selected = Mark();
  if (root) AtThisPoint([&] { fs::remove_all(homeDir + "/locked"); });
  Script("key Enter\n");
  const size_t message = Snap("filebrowser-cannot-open");
  Script("key Enter\n");
  const size_t after = Mark();
  Note(model);
  Script("key Esc");
  ASSERT_EQ(BrowseOn(model), -1);
  std::error_code ignored;
  fs::permissions(homeDir + "/locked", fs::perms::owner_all, ignored);
  if (!root) {
    EXPECT_EQ(notes, std::vector<std::string>{":locked"}) << "still in the home folder";
  }
  const std::vector<uint8_t> m = Snapped(message);
  const MessageBoxLayout box = LayoutMessageBox("x\rx", MessageKind::Error);
  EXPECT_EQ(Pixel(m, box.window.x, box.window.y), ThemeColors.Clr3DLight) << "a message box";
  if (!root) {
    EXPECT_EQ(Snapped(after), Snapped(selected)) << "the browser stays where it was";
  }
}

TEST_F(FileBrowserTest, AFolderReplacedWhileShownIsReadAgain) {
  // The browser shows "work"; the folder is replaced by another with other
  // names; Enter on a name that is gone says so and shows the new content.
  Touch(homeDir + "/work2/fresh.txt");
  FileWindowModel model(FileWindowMode::Browse);
  Script("key Down\nkey Enter\n");
  Mark();
  Note(model);
  Mark();
  AtThisPoint([&] {
    fs::remove_all(homeDir + "/work");
    fs::rename(homeDir + "/work2", homeDir + "/work");
  });
  Script("key Enter\n");
  const size_t message = Mark();
  Script("key Enter\n");
  const size_t reread = Mark();
  Note(model);
  Script("key Esc");
  ASSERT_EQ(BrowseOn(model), -1);
  EXPECT_EQ(notes, (std::vector<std::string>{"/work:notes.txt", "/work:fresh.txt"}))
      << "fresh.txt instead of notes.txt";
  const MessageBoxLayout box = LayoutMessageBox("x\rx", MessageKind::Error);
  EXPECT_EQ(Pixel(Snapped(message), box.window.x, box.window.y), ThemeColors.Clr3DLight)
      << "a message box said so";
  // The same screen as a browser that read the new folder from the start
  // (the browser starts in the folder it showed last).
  const size_t fresh = Mark();
  Script("key Esc");
  ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
  SaveScreen("DESKTOP");
  ASSERT_EQ(Browse(), -1);
  EXPECT_EQ(Snapped(reread), Snapped(fresh));
}

TEST_F(FileBrowserTest, TheMouseAloneScrollsAndPages) {
  for (int i = 0; i < 80; ++i) Touch(homeDir + "/many/f" + std::to_string(100 + i));
  // Into "many" by a double click on its row (.. many music work ...).
  FileWindowModel model(FileWindowMode::Browse);
  Script(ClickLine(FileRowRect(1)) + ClickLine(FileRowRect(1)));
  const size_t top = Mark();
  Script("wheel -2\n");
  std::vector<int64_t> tops;
  AtThisPoint([&] { tops.push_back(model.Cursor().scroll.top); });
  Script("wheel 2\n");
  const size_t back = Mark();
  // A click below the thumb pages as Page Down does; the arrow steps as Down.
  const RectRecord& track = layout.track;
  Script(ClickLine(ScreenPoint{track.x + track.width / 2, track.y + track.height - 3}));
  const size_t paged = Mark();
  Script(ClickLine(layout.scrollDown));
  const size_t stepped = Mark();
  Script(ClickLine(layout.close));
  ASSERT_EQ(BrowseOn(model), -1);
  EXPECT_EQ(tops, std::vector<int64_t>{6}) << "three rows a wheel step";
  EXPECT_EQ(Snapped(back), Snapped(top));

  // The same moves with the keys, from the same start: the browser opens in
  // the folder it showed last, its first name selected.
  Script("key PgDn\n");
  const size_t pagedByKey = Mark();
  Script("key Down\n");
  const size_t steppedByKey = Mark();
  Script("key Esc\n");
  ASSERT_EQ(Browse(), -1);
  EXPECT_EQ(Snapped(paged), Snapped(pagedByKey));
  EXPECT_EQ(Snapped(stepped), Snapped(steppedByKey));
}

}  // namespace

namespace {

// A folder's link, a folder typed in Execute and one opened by a command open
// the shell's own browser at that folder; the desktop's file manager only
// when the setting chooses it and xdg-open is there to start it.
TEST_F(FileBrowserTest, FoldersOpenInTheShellsOwnBrowser) {
  StandInsOnPath({"xdg-open"});
  const std::string withOpener = GetEnv("PATH");
  struct Case {
    const char* what;
    std::string program, path;
    const char* fileManager;  // the DesktopFileManager setting
    bool opener;              // xdg-open on PATH
    bool browser;             // the shell's browser opens (else the hand-off)
  } cases[] = {
      {"a folder link", "./work", "C:\\HOME\\", "0", true, true},
      {"a folder typed in Execute", "C:\\HOME\\work", "", "0", true, true},
      {"a folder as a host path", homeDir + "/work", "", "0", true, true},
      {"the desktop's file manager chosen", "./work", "C:\\HOME\\", "1", true, false},
      {"no xdg-open installed", "./work", "C:\\HOME\\", "1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSetting("TARVO.CFG", "DesktopFileManager", c.fileManager);
    setenv("PATH", c.opener ? withOpener.c_str() : "/usr/bin/no-such-dir", 1);
    fs::remove(Host("DATA/TEMP/RUN.BAT"));
    fs::remove(Host("DATA/TEMP/BROWSER.TMP"));
    LaunchRequest request;
    request.program = c.program;
    request.path = c.path;
    request.backdrop = &backdrop;
    Script("key Esc\n");
    const int code = Run([&] { LaunchProgram(request); });
    setenv("PATH", withOpener.c_str(), 1);
    if (c.browser) {
      EXPECT_EQ(code, -1);
      EXPECT_FALSE(Exists("DATA\\TEMP\\RUN.BAT"));
      EXPECT_EQ(SplitTextLines(ReadText("DATA\\TEMP\\BROWSER.TMP")).at(0), homeDir + "/work")
          << "the browser was left in the folder";
    } else {
      EXPECT_EQ(code, 2);
      EXPECT_NE(ReadText("DATA\\TEMP\\RUN.BAT").find("./work"), std::string::npos);
    }
  }
}

}  // namespace
