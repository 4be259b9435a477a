// The file window's model on its own: where it starts, what each action does
// to the folder and the selection, and what it leaves for the window to do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "DeskKit.h"
#include "FileWindowModel.h"

namespace fs = std::filesystem;

namespace {

// The home folder <tmp>/C/HOME lists: .. music work Game.com readme.txt
class FileWindowModelTest : public HomeTreeTest {
 protected:
  void SetUp() override {
    HomeTreeTest::SetUp();
    // Seven bytes with the line end, and Game.com below is 16; the RowTexts test expects exactly
    // these sizes, so changing a text here changes its numbers.
    Touch(homeDir + "/readme.txt", "Hello\r\n");
    Touch(homeDir + "/Game.com", std::string(16, '\x90'));
    Touch(homeDir + "/.hidden", "h");
    Touch(homeDir + "/work/notes.txt", "notes\r\n");
    // This makes music the first row below "..", the one selected when a start names no file;
    // several tests expect it.
    Touch(homeDir + "/music/song.ogg", "la");
  }
  // Selects the row of name (".." the first).
  static void Pick(FileWindowModel& model, const std::string& name) {
    // The parent row is taken as row 0 without a search; other names are looked up, so a hidden
    // name is found only while hidden names are shown.
    const std::optional<size_t> row = name == ".." ? 0 : model.Listing().Find(name);
    // A failed ASSERT returns from Pick alone: the calling test goes on with its old selection and
    // fails again at its own checks.
    ASSERT_TRUE(row) << name;
    model.Cursor().scroll.Select(static_cast<int64_t>(*row));
  }
};

// The last folder is shared between models: the first model's visit to work decides where the
// second one starts. The order of the starts therefore matters.
TEST_F(FileWindowModelTest, StartsWhereItIsToldElseWhereTheLastWindowWas) {
  FileWindowModel first(FileWindowMode::Browse);
  ASSERT_TRUE(first.Start(""));
  EXPECT_EQ(first.Folder(), homeDir) << "the home folder without a last one";
  EXPECT_EQ(first.SelectedName(), "music") << "the first row below \"..\"";
  ASSERT_TRUE(first.Start(homeDir + "/work"));
  FileWindowModel second(FileWindowMode::PickFile);
  // A folder that does not exist does not fail the start; it falls back to the last folder, as an
  // empty one does.
  ASSERT_TRUE(second.Start(homeDir + "/nothing here"));
  EXPECT_EQ(second.Folder(), homeDir + "/work") << "where the last window was";
  ASSERT_TRUE(second.Start(homeDir, "readme.txt"));
  EXPECT_EQ(second.SelectedName(), "readme.txt");
  // The second model has moved to the home folder by now, yet the first still shows work: only the
  // starting place is shared, not the current folder. The caption's first word follows the mode,
  // and the path is the DOS one.
  EXPECT_EQ(first.Caption(), "Files - C:\\HOME\\work");
  EXPECT_EQ(second.Caption(), "Choose - C:\\HOME");
}

TEST_F(FileWindowModelTest, EachActionAndWhatItLeavesForTheWindow) {
  using Kind = FileStep::Kind;
  struct Case {
    const char* name;
    FileWindowMode mode;
    std::string select;  // "" keeps the first row below ".."
    FileAction action;
    Kind kind;
    std::string folder;                 // after the action
    std::string selected;               // after the action
    std::optional<std::string> result;  // of a Done step; the path of OpenFile and MakeLink
  };
  const std::optional<std::string> none;
  const std::string readme = homeDir + "/readme.txt";
  // Going up from the home folder lands in the folder that drive C: maps, with HOME selected, the
  // folder just left.
  const std::string work = homeDir + "/work", up = HostParent(homeDir);
  const FileWindowMode browse = FileWindowMode::Browse, file = FileWindowMode::PickFile,
                       folder = FileWindowMode::PickFolder;
  // Open and OpenRow differ in the folder picker: with readme.txt selected, Open is OK and returns
  // the folder shown, while OpenRow does nothing.
  const Case cases[] = {
      {"a folder opens", browse, "work", FileAction::OpenRow, Kind::Folder, work, "notes.txt",
       none},
      {"\"..\" goes up", browse, "..", FileAction::OpenRow, Kind::Folder, up, "HOME", none},
      {"Up goes up", browse, "", FileAction::Up, Kind::Folder, up, "HOME", none},
      {"the browser opens a file", browse, "readme.txt", FileAction::Open, Kind::OpenFile, homeDir,
       "readme.txt", readme},
      {"the file picker takes it", file, "readme.txt", FileAction::Open, Kind::Done, homeDir,
       "readme.txt", readme},
      {"the folder picker's OK takes the folder", folder, "readme.txt", FileAction::Open,
       Kind::Done, homeDir, "readme.txt", homeDir},
      {"the folder picker opens folders", folder, "work", FileAction::OpenRow, Kind::Folder, work,
       "notes.txt", none},
      {"nor opens files", folder, "readme.txt", FileAction::OpenRow, Kind::None, homeDir,
       "readme.txt", none},
      {"a link of a file", browse, "readme.txt", FileAction::MakeLink, Kind::MakeLink, homeDir,
       "readme.txt", readme},
      {"no link of \"..\"", browse, "..", FileAction::MakeLink, Kind::None, homeDir, "..", none},
      {"no link in a picker", file, "readme.txt", FileAction::MakeLink, Kind::None, homeDir,
       "readme.txt", none},
      {"hidden names show, the selection kept", browse, "readme.txt", FileAction::Hidden,
       Kind::Rows, homeDir, "readme.txt", none},
      {"Drive... asks the window", browse, "", FileAction::Drive, Kind::ChooseDrive, homeDir,
       "music", none},
      {"Close", browse, "", FileAction::Close, Kind::Done, homeDir, "music", none},
  };
  for (const Case& c : cases) {
    FileWindowModel model(c.mode);
    // Each case names its folder, so the last folder left by the case before, such as work, has no
    // effect.
    ASSERT_TRUE(model.Start(homeDir));
    if (!c.select.empty()) Pick(model, c.select);
    const FileStep step = model.Act(c.action);
    EXPECT_EQ(step.kind, c.kind) << c.name;
    EXPECT_EQ(model.Folder(), c.folder) << c.name;
    EXPECT_EQ(model.SelectedName(), c.selected) << c.name;
    // A Done step is compared even when no result is expected: Close must give none, which tells a
    // cancel from a choice. For other kinds a path is checked only where the table gives one.
    if (c.kind == Kind::Done) {
      EXPECT_EQ(step.result, c.result) << c.name;
    } else if (c.result) {
      EXPECT_EQ(step.path, *c.result) << c.name;
    }
  }
}

TEST_F(FileWindowModelTest, HiddenNamesComeAndGo) {
  FileWindowModel model(FileWindowMode::Browse);
  ASSERT_TRUE(model.Start(homeDir));
  EXPECT_FALSE(model.Listing().Find(".hidden"));
  EXPECT_EQ(model.Act(FileAction::Hidden).kind, FileStep::Kind::Rows);
  EXPECT_TRUE(model.HiddenShown());
  EXPECT_TRUE(model.Listing().Find(".hidden"));
  // The parent row counts too: "..", two folders and two files make five, and .hidden makes six.
  EXPECT_EQ(model.Cursor().scroll.count, 6);
  model.Act(FileAction::Hidden);
  EXPECT_FALSE(model.Listing().Find(".hidden"));
  EXPECT_EQ(model.Cursor().scroll.count, 5);
}

TEST_F(FileWindowModelTest, ANameThatIsGoneAndAFolderThatCannotBeRead) {
  FileWindowModel model(FileWindowMode::Browse);
  ASSERT_TRUE(model.Start(homeDir));
  Pick(model, "readme.txt");
  // The file goes after the listing was read, so its row is still there and selected. The size is
  // looked up when the row's texts are asked for, hence the "?".
  fs::remove(homeDir + "/readme.txt");
  EXPECT_EQ(model.RowTexts(*model.Selected()).size, "?");
  const FileStep gone = model.Act(FileAction::OpenRow);
  EXPECT_EQ(gone.kind, FileStep::Kind::Gone);
  // A Gone step carries the bare name, unlike OpenFile, whose path is the full host path.
  EXPECT_EQ(gone.path, "readme.txt");
  EXPECT_EQ(model.Reread().kind, FileStep::Kind::Folder);
  EXPECT_FALSE(model.Listing().Find("readme.txt"));
  // The selected name has left the listing, so the selection returns to the first row below "..".
  EXPECT_EQ(model.SelectedName(), "music");

  // The failed visit reports the folder asked for and why, and must leave the folder and the
  // selection untouched.
  const FileStep missing = model.Visit(homeDir + "/none");
  EXPECT_EQ(missing.kind, FileStep::Kind::CannotOpen);
  EXPECT_EQ(missing.path, homeDir + "/none");
  EXPECT_EQ(missing.failure, DirectoryFailure::Missing);
  EXPECT_EQ(model.Folder(), homeDir) << "what showed stays";
  EXPECT_EQ(model.SelectedName(), "music");
}

TEST_F(FileWindowModelTest, RowTexts) {
  FileWindowModel model(FileWindowMode::Browse);
  ASSERT_TRUE(model.Start(homeDir));
  struct Case {
    const char* name;
    const char* size;
    bool dated;
  };
  for (const Case& c : {Case{"..", "<UP>", false}, Case{"music", "<DIR>", true},
                        Case{"Game.com", "16", true}, Case{"readme.txt", "7", true}}) {
    const std::optional<size_t> row =
        std::string(c.name) == ".." ? 0 : model.Listing().Find(c.name);
    ASSERT_TRUE(row) << c.name;
    const FileRowTexts texts = model.RowTexts(*row);
    EXPECT_EQ(texts.name, c.name);
    EXPECT_EQ(texts.size, c.size) << c.name;
    // Only the presence of a date is checked, as the files are made when the test runs.
    EXPECT_EQ(!texts.date.empty(), c.dated) << c.name;
  }
}

TEST_F(FileWindowModelTest, TheListTypesAheadAndPagesByAScreenLessOne) {
  // Numbering from 100 keeps all names at three digits, so they sort by number: f100 is row 1 and
  // f159 row 60.
  for (int i = 0; i < 60; ++i) Touch(homeDir + "/many/f" + std::to_string(100 + i));
  FileWindowModel model(FileWindowMode::Browse);
  ASSERT_TRUE(model.Start(homeDir + "/many"));
  ListCursor& cursor = model.Cursor();
  EXPECT_EQ(model.SelectedName(), "f100");
  // From row 1 to row 26 is 25 rows, one less than the 26 that show.
  cursor.Key(Keys::PageDown, 0);
  EXPECT_EQ(model.SelectedName(), "f125");
  // The times lie a tenth apart, so the keys join into the prefix "f15", whose first match is
  // f150.
  cursor.Key("f", 1);
  cursor.Key("1", 1.1);
  cursor.Key("5", 1.2);
  EXPECT_EQ(model.SelectedName(), "f150");
  // Selecting f150, row 51, from above put it on the bottom row, with top at 51 - 25 = 26. Two
  // steps of three rows make 32, and row 51 still shows.
  cursor.Wheel(-2);
  EXPECT_EQ(cursor.scroll.top, 32) << "three rows a step, the selection kept";
  EXPECT_EQ(model.SelectedName(), "f150");
}

}  // namespace
