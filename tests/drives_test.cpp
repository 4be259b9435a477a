// The drive table: read from and written to the data tree, in force for DOS
// paths and DOSBox, overridden by TARVO_DRIVE_<L>; and the offer to map a
// folder when a file's path does not fit a link.
#include "Drives.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Config.h"
#include "ConfigPages.h"
#include "Controls.h"
#include "DeskKit.h"
#include "Desktop.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "DriveOffer.h"
#include "FileLink.h"
#include "FileWindow.h"
#include "Fixture.h"
#include "HostCommands.h"
#include "Launch.h"
#include "LinkFields.h"
#include "OuterLoop.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"

namespace {

namespace fs = std::filesystem;

class DriveTableTest : public ShellTest {
 protected:
  void TearDown() override {
    unsetenv("TARVO_DRIVE_E");
    ShellTest::TearDown();
  }
  std::string Folder(const std::string& name) const {
    std::string dir = tempRoot + "/" + name;
    fs::create_directories(dir);
    return dir;
  }
};

TEST_F(DriveTableTest, ReadsEntriesAndLeavesOutBadLines) {
  struct Case {
    const char* text;
    std::vector<DriveMapping> table;
  } cases[] = {
      {"$D,\"/home/me/Documents\"\r\n$e,\"/media/usb/\"\n",
       {{'D', "/home/me/Documents"}, {'E', "/media/usb"}}},
      // Not a letter, a relative folder, no value, a second entry of a letter.
      {"$DD,\"/x\"\r\n$1,\"/x\"\r\n$F,\"relative\"\r\n$G,\"\"\r\n$H,\"/first\"\r\n$H,\"/second\"",
       {{'H', "/first"}}},
      // Fields that are not entries, and a key at the very end.
      {"a stray line\r\n$D,\"/d\"\r\n,,\r\n$E", {{'D', "/d"}}},
      // One folder under two letters, written in any order.
      {"$Y,\"/same\"\r\n$X,\"/same\"\r\n", {{'X', "/same"}, {'Y', "/same"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<DriveMapping> table = ParseDriveTable(c.text);
    ASSERT_EQ(table.size(), c.table.size());
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(table[i].letter, c.table[i].letter);
      EXPECT_EQ(table[i].root, c.table[i].root);
    }
  }
}

TEST_F(DriveTableTest, ASavedTableIsInForceAndTheVariableWinsForItsRun) {
  const std::string docs = Folder("Docs"), usb = Folder("usb stick"), other = Folder("other");
  std::ofstream(docs + "/note.txt") << "x";
  std::string error;
  ASSERT_TRUE(SaveDriveTable({{'E', usb}, {'D', docs}, {'F', docs}}, error)) << error;
  EXPECT_EQ(ReadText("DATA\\CONFIG\\DRIVES.CFG"),
            "$D,\"" + docs + "\"\r\n$E,\"" + usb + "\"\r\n$F,\"" + docs + "\"\r\n");
  EXPECT_EQ(HostPath("D:\\NOTE.TXT"), docs + "/note.txt");
  EXPECT_EQ(HostPath("F:\\note.txt"), docs + "/note.txt") << "a folder with two letters";
  EXPECT_EQ(DosPathOf(docs + "/note.txt", 'F'), "F:\\note.txt");
  EXPECT_EQ(FreeDriveLetter(), 'G');

  // A new process reads the file.
  SetDriveTable({});
  EXPECT_FALSE(HostPath("D:\\"));
  LoadDriveTable();
  EXPECT_EQ(HostPath("D:\\note.txt"), docs + "/note.txt");

  // TARVO_DRIVE_E overrides the table's E: while it is set.
  setenv("TARVO_DRIVE_E", other.c_str(), 1);
  EXPECT_EQ(HostPath("E:\\x"), other + "/x");
  EXPECT_TRUE(DriveFromEnvironment('e'));
  unsetenv("TARVO_DRIVE_E");
  EXPECT_EQ(HostPath("E:\\x"), usb + "/x");

  // DOSBox mounts the table's drives under their letters.
  std::ofstream(docs + "/GAME.EXE") << "MZ";
  EmulatorRun run;
  run.emulator = {"/usr/bin/dosbox"};
  run.currentHostDir = docs;
  run.currentDrive = 'D';
  run.programHost = docs + "/GAME.EXE";
  const std::vector<std::string> args = EmulatorArguments(run, error);
  for (const auto& [letter, root] : {std::pair{'D', docs}, {'E', usb}, {'F', docs}}) {
    const std::string mount = std::string("@MOUNT ") + letter + " \"" + root + "\" > NUL";
    EXPECT_NE(std::find(args.begin(), args.end(), mount), args.end()) << mount;
  }
  EXPECT_NE(std::find(args.begin(), args.end(), "D:\\GAME.EXE"), args.end());
}

TEST_F(DriveTableTest, WhatTheFileCannotHoldIsRefused) {
  const std::string docs = Folder("Docs");
  std::string error;
  for (const std::string& bad : {std::string("relative"), tempRoot + "/say \"hi\""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SaveDriveTable({{'D', bad}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Exists("DATA\\CONFIG\\DRIVES.CFG"));
  }
  EXPECT_FALSE(DriveFolderProblem(tempRoot + "/missing").empty());
  EXPECT_EQ(DriveFolderProblem(docs), "");
}

TEST_F(DriveTableTest, AnUnreadableTableIsNeverWrittenOver) {
  const std::string docs = Folder("Docs");
  std::string error;
  WriteText("DATA\\CONFIG\\DRIVES.CFG", "$D,\"" + docs + "\"\r\n");
  chmod(Host("DATA/CONFIG/DRIVES.CFG").c_str(), 0);
  {
    AsUnprivileged anyone(tempRoot);
    if (ReadFile(InstallPath() + Paths::DriveTable)) {
      GTEST_SKIP() << "this user reads a file without read permission";
    }
    EXPECT_FALSE(SaveDriveTable({{'E', docs}}, error));
    EXPECT_NE(error.find("DRIVES.CFG"), std::string::npos) << error;
    EXPECT_FALSE(HostPath("E:\\")) << "the table in force is unchanged";
  }
  chmod(Host("DATA/CONFIG/DRIVES.CFG").c_str(), 0644);
  EXPECT_EQ(ReadText("DATA\\CONFIG\\DRIVES.CFG"), "$D,\"" + docs + "\"\r\n");
}

TEST_F(DriveTableTest, TheFolderToMapIsTheOneNearestTheRootThatMakesThePathFit) {
  const std::string home = Folder("home/me");
  setenv("HOME", home.c_str(), 1);
  const std::string deep = home + "/Documents/Projects/Client Reports/2026/Quarterly";
  fs::create_directories(deep);
  const std::string file = deep + "/summary-report.txt";
  std::ofstream(file) << "x";
  struct Case {
    size_t chars;  // what the path field holds
    std::string folder;
  } cases[] = {
      {50, home + "/Documents"},  // D:\Projects\Client Reports\2026\Quarterly\ fits
      {60, home},                 // the home folder, never its parents
      {5, deep},                  // only the file's own folder
      {2, ""},                    // nothing fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chars);
    const auto fits = [&] {
      std::string error;
      const std::optional<std::string> dos = DosPathOf(deep);
      return dos && dos->size() + 1 <= c.chars && (*dos)[0] == 'D';
    };
    EXPECT_EQ(FolderToMap(file, 'D', fits).value_or(""), c.folder);
    EXPECT_FALSE(HostPath("D:\\")) << "the table in force is kept";
  }
}

// How deep the dropped file lies: the characters of the home folder's path
// (0: a short one) and of the file's path (0: right in the home folder).
struct Depth {
  const char* name;
  size_t home, file;
};

// On the desktop: a dropped file of a long path (120 or 200 characters, or
// in a home folder of 200).
class DriveOfferTest : public DeskTest, public ::testing::WithParamInterface<Depth> {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    const std::string name = "/summary-report.rec";
    const std::string home = DeepFolder(tempRoot + "/home/user", GetParam().home);
    setenv("HOME", home.c_str(), 1);
    deep = DeepFolder(home, GetParam().file ? GetParam().file - name.size() : 0);
    file = deep + name;
    std::ofstream(file) << "the report";
    record = tempRoot + "/record";
    const std::string opener = tempRoot + "/opener";
    // It records the file it was given, from where it runs.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s/%s\\n' \"$(pwd)\" \"$1\" > \"" << record
                          << "\"\n";
    chmod(opener.c_str(), 0755);
    WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "REC", opener);
    ASSERT_GE(file.size(), 120u);
  }
  std::string deep, file, record;
};

INSTANTIATE_TEST_SUITE_P(Depths, DriveOfferTest,
                         ::testing::Values(Depth{"File120", 0, 120}, Depth{"File200", 0, 200},
                                           Depth{"Home200", 200, 0}),
                         [](const ::testing::TestParamInfo<Depth>& info) {
                           return std::string(info.param.name);
                         });

TEST_P(DriveOfferTest, YesMapsAFolderAndMakesALinkThatOpensTheFile) {
  ShowDesktop({MakeLink("Other", 20, 40, "OTHER.EXE")});
  Script("drop 300 250 " + file);
  const size_t offer =
      Snap(std::string("drive_offer") + (GetParam().file == 120 ? "" : GetParam().name));
  // Yes to the drive, then "Add" in the link editor.
  Script("key y\nkey a\n");
  ASSERT_EQ(Run([] { RunDesktop(); }), 3);
  const LinkTable links = ReadLinkFile();
  ASSERT_EQ(links.size(), 2u);
  const LinkRecord& link = links[1];
  const std::vector<DriveMapping> table = ReadDriveTable();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].letter, 'D');
  const MessageBoxLayout box =
      LayoutMessageBox(DriveOfferMessage('D', table[0].root), MessageKind::Question);
  EXPECT_EQ(Pixel(Snapped(offer), box.window.x + box.window.width + 1, 240), 0)
      << "the offer is shown";
  EXPECT_EQ(FieldText(link.Program), "summary-report.rec");
  EXPECT_EQ(FieldText(link.Path).substr(0, 3), "D:\\");
  EXPECT_EQ(HostPath(FieldText(link.Path) + FieldText(link.Program)), file);

  // The link opens the file, through the outer loop as a new process reads
  // the table.
  LaunchRequest request;
  request.program = FieldText(link.Program);
  request.path = FieldText(link.Path);
  InstallBackend(std::make_unique<HeadlessBackend>());
  ASSERT_EQ(Run([&] { LaunchProgram(request); }), 2);
  SetDriveTable({});
  ResetDosState();
  LoadDriveTable();
  std::ostringstream report;
  RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
  EXPECT_EQ(report.str(), "");
  EXPECT_EQ(ReadHostFile(record), file + "\n");
}

TEST_P(DriveOfferTest, NoAddsNothing) {
  ShowDesktop({MakeLink("Other", 20, 40, "OTHER.EXE")});
  const std::string links = LinkFileBytes();
  Script("drop 300 250 " + file);
  Script("key n\n");
  const size_t after = Mark();
  ASSERT_EQ(Run([] { RunDesktop(); }), 3);
  EXPECT_EQ(LinkFileBytes(), links);
  EXPECT_FALSE(Exists("DATA\\CONFIG\\DRIVES.CFG"));
  EXPECT_EQ(CountColour(Snapped(after), 284, 234, 315, 265, ThemeColors.ClrDesktop), 32 * 32)
      << "the question is gone and no link is drawn";
}

}  // namespace

namespace {

// The drives page of the configuration, headless: Add maps the folder the
// picker chooses to the first free letter, Change gives it another folder,
// Remove takes it out; a letter the table does not hold is not changed.
class DrivesPageTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    WriteSetting(Setting::TodaysHabits, "1");
    fs::create_directories(home + "/Documents");
    fs::create_directories(home + "/Games");
    ShowDesktop({});
  }
  // Notes the drive table when the script reaches this point.
  void NoteTable() {
    AtThisPoint([this] { tables.push_back(DriveTableText(ReadDriveTable())); });
  }
  std::vector<std::string> tables;
};

TEST_F(DrivesPageTest, AddChangeAndRemoveThroughThePicker) {
  const FileWindowLayout picker = LayoutFileWindow(FileWindowMode::PickFolder);
  // Add: into Documents, then OK.
  Script("key a\ntype Doc\nkey Enter\n" + ClickLine(picker.open));
  NoteTable();
  Snap("drives_page");
  // Change: from Documents up to the home folder, into Games, OK.
  Script("key h\nkey Backspace\ntype Gam\nkey Enter\n" + ClickLine(picker.open));
  NoteTable();
  // C: is no drive of the table: Remove says so and changes nothing.
  Script("key Up\nkey r\n");
  const size_t refused = Snap("drives_page_refused");
  Script("key Enter\nkey Down\nkey r\n");
  NoteTable();
  Script("key c\n");
  ASSERT_EQ(Run([] { DrivesPage(); }), -1);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0], "$D,\"" + home + "/Documents\"\r\n");
  EXPECT_EQ(tables[1], "$D,\"" + home + "/Games\"\r\n");
  EXPECT_EQ(tables[2], "");
  EXPECT_FALSE(Snapped(refused).empty());
  EXPECT_EQ(ReadText("DATA\\CONFIG\\DRIVES.CFG"), "");
}

TEST_F(DrivesPageTest, RowsShowTheLetterTheFolderAndAVariableThatWins) {
  struct Case {
    DriveRow row;
    size_t columns;
    std::string text;
  } cases[] = {
      {{'D', "/home/me/Documents", true, false}, 40, "D:  /home/me/Documents"},
      {{'E', "/media/usb", true, true}, 40, "E:  /media/usb (TARVO_DRIVE_E)"},
      {{'F', "/home/me/a/very/long/way/to/the/folder", true, false},
       24,
       "F:  ...way/to/the/folder"},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveRowText(c.row, c.columns), c.text);
  EXPECT_EQ(AddDriveFor(tempRoot + "/missing"), "This folder does not exist.");
  EXPECT_TRUE(ReadDriveTable().empty());
}

TEST_F(DrivesPageTest, TheHubGainsAFourthPageWithTodaysHabitsAndKeepsTheOthers) {
  const HubLayout today = LayoutHub();
  WriteSetting(Setting::TodaysHabits, "0");
  const HubLayout classic = LayoutHub();
  EXPECT_EQ(classic.pages, 3);
  ASSERT_EQ(today.pages, 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(today.pictures[i].x, classic.pictures[i].x);
    EXPECT_EQ(today.pictures[i].y, classic.pictures[i].y);
  }
  EXPECT_EQ(today.window.y, classic.window.y);
  EXPECT_EQ(today.window.height, classic.window.height + 60);
  EXPECT_EQ(today.close.y, classic.close.y + 60);
  // The fourth picture opens the drives page.
  WriteSetting(Setting::TodaysHabits, "1");
  Script("key d\n");
  Snap("config_hub_drives");
  Script("key c\nkey c\n");
  ASSERT_EQ(Run([] { ConfigurationHub(); }), -1);
}

}  // namespace
