// Links made from files: whatever bytes a file's name holds, the link starts
// exactly that file (a program) or hands exactly that name to the program
// associated with it (a document), and nothing else runs; a file whose name or
// folder a link cannot hold is refused, never cut. The whole way is taken:
// the dropped file's link, the hand-off and the outer loop's RUN.BAT.
#include "FileLink.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "CodePage.h"
#include "DeskKit.h"
#include "Desktop.h"
#include "Dos.h"
#include "DroppedLink.h"
#include "FileWindow.h"
#include "Fixture.h"
#include "Launch.h"
#include "LaunchSteps.h"
#include "LinkFields.h"
#include "OuterLoop.h"
#include "Process.h"
#include "Settings.h"
#include "SettingsTable.h"

namespace {

namespace fs = std::filesystem;

// A stand-in program: it appends its argv, each followed by a NUL, and a line
// end to the file TARVO_TEST_RECORD names.
const char* const Recorder =
    "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" >> \"$TARVO_TEST_RECORD\"\n"
    "printf '\\n' >> \"$TARVO_TEST_RECORD\"\n";

// Names a shell would make run something, or read as something else.
const char* const HostileNames[] = {
    "hello",
    "x;id>PWNED",
    "q w $(touch P) e",
    "`touch P`",
    "a;touch${IFS}P.LOG",
    "it's \"quoted\"",
    "'",
    "100% %PATH% %1",
    "-rf",
    "--help",
    "+:!touch X.log",
    " lead and trail ",
    "tab\there",
    "back\\slash",
    "*",
    "~user",
    "a=b",
    "#comment",
    "x&y|z<w>v",
    "\xff\xfe not UTF-8 \x80",
    "caf\xc3\xa9",
    "!!",
};

class FileLinkTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    drive = tempRoot + "/D";
    dropDir = drive + "/DROP";
    fs::create_directories(dropDir);
    setenv("TARVO_DRIVE_D", drive.c_str(), 1);
    record = tempRoot + "/record";
    setenv("TARVO_TEST_RECORD", record.c_str(), 1);
    opener = tempRoot + "/opener";
    MakeRecorder(opener);
    // A DOS opener in the folder, run by a recording emulator, and a desktop
    // entry of the user's that runs the recorder on its file.
    std::ofstream(dropDir + "/WRITER.COM", std::ios::binary) << "\xB4\x3C";
    emulator = tempRoot + "/fakedos";
    MakeRecorder(emulator);
    WriteSetting(Setting::DosEmulator, emulator);
    savedDataHome = GetEnv("XDG_DATA_HOME");
    SetEnv("XDG_DATA_HOME", tempRoot + "/xdg");
    fs::create_directories(tempRoot + "/xdg/applications");
    std::ofstream(tempRoot + "/xdg/applications/recview.desktop")
        << "[Desktop Entry]\nType=Application\nName=Viewer\nTerminal=true\nExec=" << opener
        << " %f\n";
  }
  void TearDown() override {
    unsetenv("TARVO_DRIVE_D");
    unsetenv("TARVO_TEST_RECORD");
    SetEnv("XDG_DATA_HOME", savedDataHome);
    ShellTest::TearDown();
  }
  // The programs a document can be associated with.
  enum class Opener { Native, Dos, DesktopEntry };
  void Associate(Opener kind) {
    const std::string program = kind == Opener::Native ? opener
                                : kind == Opener::Dos  ? "WRITER.COM"
                                                       : "recview.desktop";
    WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "REC", program);
  }
  static void MakeRecorder(const std::string& path) {
    std::ofstream(path, std::ios::binary) << Recorder;
    chmod(path.c_str(), 0755);
  }
  // Every file and directory below the temporary root.
  std::set<std::string> Everything() const {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(tempRoot)) {
      found.insert(entry.path().string());
    }
    return found;
  }
  // Opens a link as the desktop does and runs the hand-off as the outer loop
  // does; returns the argv of every run of a stand-in.
  std::vector<std::vector<std::string>> Open(const LinkRecord& link,
                                             std::string* reported = nullptr) {
    fs::remove(record);
    std::string program = FieldText(link.Program);
    std::string parameters = FieldText(link.Parameters);
    std::string path = FieldText(link.Path);
    int16_t pause = link.PauseAfter;
    EXPECT_EQ(Run([&] { LaunchProgram({program, {}, parameters, path, pause == -1}); }), 2);
    ResetDosState();
    std::ostringstream report;
    testing::internal::CaptureStdout();
    RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
    testing::internal::GetCapturedStdout();
    if (reported) {
      *reported = report.str();
    } else {
      EXPECT_EQ(report.str(), "");
    }
    ResetDosState();
    std::vector<std::vector<std::string>> runs;
    std::istringstream lines(ReadHostFile(record));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> argv;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\0');) argv.push_back(field);
      runs.push_back(argv);
    }
    return runs;
  }
  // Drops the file at hostPath and opens its link: the stand-in's runs, or
  // nothing when the file was refused (with the reason in error).
  std::optional<std::vector<std::vector<std::string>>> DropAndOpen(
      const std::string& hostPath, std::string& error, std::string* reported = nullptr) {
    const std::optional<LinkRecord> link = DroppedLink(hostPath, 100, 100, error);
    if (!link) return std::nullopt;
    return Open(*link, reported);
  }
  // Drops a program of this name and expects exactly it to run, once, with no
  // argument, and nothing else to appear on the disk.
  void ExpectTheProgramRuns(const std::string& name) {
    const std::string file = dropDir + "/" + name;
    MakeRecorder(file);
    const std::set<std::string> before = Everything();
    std::string error;
    const auto runs = DropAndOpen(file, error);
    const std::optional<std::string> held = Cp437FromUtf8(name);
    if (name.find_first_of("\r\n") != std::string::npos) {
      EXPECT_FALSE(runs) << "a name with a line break cannot be held in a link";
      EXPECT_NE(error.find("line break"), std::string::npos) << error;
    } else if (!held) {
      EXPECT_FALSE(runs) << "a name the PC character set cannot hold is not linked";
      EXPECT_NE(error.find("character set"), std::string::npos) << error;
    } else if (name.find('\\') != std::string::npos) {
      EXPECT_FALSE(runs) << "the shell would read the name as a path";
      EXPECT_NE(error.find("folder separator"), std::string::npos) << error;
    } else if (ShellWord("./" + *held).size() > LinkTextChars) {
      EXPECT_FALSE(runs);
      EXPECT_NE(error.find("too long"), std::string::npos) << error;
    } else {
      ASSERT_TRUE(runs) << error;
      ASSERT_EQ(runs->size(), 1u);
      EXPECT_EQ(runs->front(), std::vector<std::string>{"./" + name});
    }
    ExpectTheSame(before, Everything());
    fs::remove(file);
  }
  // Drops a document of this name, associated by its extension REC with an
  // opener of the kind Associate set, and expects the opener to get exactly
  // that name: a native program as one argument that is no option, a desktop
  // entry as the whole path, a DOS program as DOS reads it back, or the name
  // to be refused, with the reason said.
  void ExpectTheOpenerGetsTheName(const std::string& name, Opener kind = Opener::Native) {
    const std::string file = dropDir + "/" + name;
    std::ofstream(file, std::ios::binary) << "a document";
    const std::set<std::string> before = Everything();
    std::string error, reported;
    const auto runs = DropAndOpen(file, error, &reported);
    const std::optional<std::string> held = Cp437FromUtf8(name);
    std::string dosError;
    const std::optional<std::string> dosName =
        held ? DosArgument(DocumentArgument(*held), dosError) : std::nullopt;
    if (name.find_first_of("\r\n\\") != std::string::npos || !held ||
        ShellWord(*held).size() > LinkTextChars) {
      EXPECT_FALSE(runs);
    } else if (kind == Opener::Dos && !dosName) {
      ASSERT_TRUE(runs) << error;
      EXPECT_TRUE(runs->empty()) << "the emulator ran";
      EXPECT_NE(reported.find("DOS command line"), std::string::npos) << reported;
    } else {
      ASSERT_TRUE(runs) << error;
      EXPECT_EQ(reported, "");
      ASSERT_EQ(runs->size(), 1u);
      // Nothing in front that a program could read as an option ("+cmd" runs
      // a command in some editors).
      const bool optionLike = name[0] == '-' || name[0] == '+';
      const std::string expected = optionLike ? "./" + name : name;
      if (kind == Opener::Native) {
        EXPECT_EQ(runs->front(), (std::vector<std::string>{opener, expected}));
      } else if (kind == Opener::DesktopEntry) {
        EXPECT_EQ(runs->front(), (std::vector<std::string>{opener, file}));
      } else {
        const std::vector<std::string>& argv = runs->front();
        const std::string start = "D:\\DROP\\WRITER.COM " + *dosName;
        EXPECT_NE(std::find(argv.begin(), argv.end(), start), argv.end())
            << testing::PrintToString(argv);
      }
    }
    ExpectTheSame(before, Everything());
    fs::remove(file);
  }
  // Expects no file but the record and the shell's scratch files to have
  // come or gone.
  void ExpectTheSame(std::set<std::string> before, std::set<std::string> after) const {
    // The shell's scratch files: the hand-off's, the DOS emulator's.
    const std::string scratch = Host("DATA/TEMP/");
    for (std::set<std::string>* files : {&before, &after}) {
      files->erase(record);
      std::erase_if(*files, [&](const std::string& f) { return f.rfind(scratch, 0) == 0; });
    }
    std::vector<std::string> made, lost;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(made));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(lost));
    EXPECT_TRUE(made.empty() && lost.empty())
        << "made " << testing::PrintToString(made) << ", lost " << testing::PrintToString(lost);
  }
  std::string drive, dropDir, record, opener, emulator, savedDataHome;
};

TEST_F(FileLinkTest, ADroppedProgramRunsWhateverItsNameHolds) {
  for (const std::string name : HostileNames) {
    SCOPED_TRACE(name);
    ExpectTheProgramRuns(name);
  }
}

TEST_F(FileLinkTest, ADroppedDocumentIsOneArgumentOfItsOpener) {
  for (const Opener kind : {Opener::Native, Opener::Dos, Opener::DesktopEntry}) {
    Associate(kind);
    for (const std::string name : HostileNames) {
      SCOPED_TRACE(name);
      std::string stem = name;
      std::replace(stem.begin(), stem.end(), '.', '_');
      ExpectTheOpenerGetsTheName(stem + ".rec", kind);
    }
  }
  // The association stays a command line of words, as typed.
  WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "REC", opener + " -R");
  const std::string name = "q w $(touch P) e.rec";
  std::ofstream(dropDir + "/" + name) << "a document";
  std::string error;
  const auto runs = DropAndOpen(dropDir + "/" + name, error);
  ASSERT_TRUE(runs) << error;
  EXPECT_EQ(*runs, (std::vector<std::vector<std::string>>{{opener, "-R", name}}));
}

// Random names, of random lengths, as programs and as documents opened by a
// native, a DOS and a desktop entry's program: of every character of the PC
// character set but "/" and NUL written in UTF-8, which run exactly the file,
// and of every byte, which do so or are refused.
TEST_F(FileLinkTest, RandomNamesRunExactlyTheFile) {
  std::mt19937 random(18);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(1, 48);
  for (int i = 0; i < 200; ++i) {
    std::string name;
    const bool characters = i % 4 < 2;
    for (int n = length(random); static_cast<int>(name.size()) < n;) {
      const int b = byte(random);
      if (b == '/') continue;
      name += characters ? Utf8Character(Cp437Character(static_cast<uint8_t>(b)))
                         : std::string(1, static_cast<char>(b));
    }
    if (name == "." || name == "..") continue;
    SCOPED_TRACE(testing::PrintToString(name));
    if (i % 2 == 0) {
      ExpectTheProgramRuns(name);
    } else {
      std::string stem = name;
      std::replace(stem.begin(), stem.end(), '.', '_');
      const Opener kind = static_cast<Opener>(i / 2 % 3);
      Associate(kind);
      ExpectTheOpenerGetsTheName(stem + ".rec", kind);
    }
  }
}

TEST_F(FileLinkTest, TypedCommandsKeepTheirShellMeaning) {
  // A person's command line, and a document name typed with the shell's
  // signs, as a link's fields hold them.
  MakeRecorder(dropDir + "/rec");
  LinkRecord link =
      MakeLink("Typed", 20, 40, "./rec \"$TARVO_TEST_WORD\" | cat", "D:\\DROP\\", "PROMPT");
  setenv("TARVO_TEST_WORD", "two words", 1);
  EXPECT_EQ(Open(link), (std::vector<std::vector<std::string>>{{"./rec", "two words"}}));
  unsetenv("TARVO_TEST_WORD");
}

TEST_F(FileLinkTest, AFolderOrNameALinkCannotHoldIsRefusedNotCut) {
  // A folder of 60 characters below D:, a file of the same name one level up.
  const std::string deep = dropDir + "/" + std::string(50, 'E');
  fs::create_directories(deep + "/sub");
  std::ofstream(deep + "/sub/doc.dat") << "the one";
  std::ofstream(deep + "/doc.dat") << "another";
  std::string error;
  bool folderOnly = false;
  EXPECT_FALSE(LinkFieldsForFile(deep + "/sub/doc.dat", error, &folderOnly));
  EXPECT_NE(error.find("folder of this file is too long"), std::string::npos) << error;
  EXPECT_NE(error.find("Map a folder on its way"), std::string::npos) << error;
  EXPECT_TRUE(folderOnly) << "a drive can mend it";

  // A drive that maps a folder on its way makes it fit.
  setenv("TARVO_DRIVE_E", deep.c_str(), 1);
  const std::optional<FileLinkFields> mapped = LinkFieldsForFile(deep + "/sub/doc.dat", error);
  unsetenv("TARVO_DRIVE_E");
  ASSERT_TRUE(mapped) << error;
  EXPECT_EQ(mapped->path, "E:\\sub\\");
  EXPECT_EQ(mapped->program, "doc.dat");

  // A name longer than the program field.
  const std::string longName = std::string(60, 'n') + ".txt";
  std::ofstream(dropDir + "/" + longName) << "x";
  EXPECT_FALSE(LinkFieldsForFile(dropDir + "/" + longName, error, &folderOnly));
  EXPECT_NE(error.find("name of this file is too long"), std::string::npos) << error;
  EXPECT_FALSE(folderOnly) << "no drive can mend it";

  // A folder whose name the shell would read as two, or as the install path.
  for (const std::string odd : {"a\\b", "%tarvo100%"}) {
    SCOPED_TRACE(odd);
    fs::create_directories(dropDir + "/" + odd);
    std::ofstream(dropDir + "/" + odd + "/x.txt") << "x";
    EXPECT_FALSE(LinkFieldsForFile(dropDir + "/" + odd + "/x.txt", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
  }
}

TEST_F(FileLinkTest, NamesAreHeldInThePcCharacterSetOrRefused) {
  // "Ääni.rec" on the disk is "\x8E\x84ni.rec" in the link, and opens as
  // itself.
  WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "REC", opener);
  const std::string sound = "\xC3\x84\xC3\xA4ni.rec";
  std::ofstream(dropDir + "/" + sound) << "a document";
  std::string error;
  const std::optional<LinkRecord> link = DroppedLink(dropDir + "/" + sound, 100, 100, error);
  ASSERT_TRUE(link) << error;
  EXPECT_EQ(FieldText(link->Program), "\x8E\x84ni.rec");
  EXPECT_EQ(FieldText(link->Description), "\x8E\x84ni");
  EXPECT_EQ(FieldText(link->Path), "D:\\DROP\\");
  EXPECT_EQ(Open(*link), (std::vector<std::vector<std::string>>{{opener, sound}}));

  // A folder on the way with such a name is held too.
  fs::create_directories(dropDir + "/\xC3\x89t\xC3\xA9");
  std::ofstream(dropDir + "/\xC3\x89t\xC3\xA9/x.rec") << "x";
  const std::optional<FileLinkFields> inFolder =
      LinkFieldsForFile(dropDir + "/\xC3\x89t\xC3\xA9/x.rec", error);
  ASSERT_TRUE(inFolder) << error;
  EXPECT_EQ(inFolder->path, "D:\\DROP\\\x90t\x82\\");

  // Names the code page cannot hold, of the file or of a folder on its way,
  // are refused, never stored altered; a drive that maps the folder helps.
  const std::string chinese = "\xE6\x97\xA5\xE6\x9C\xAC";
  std::ofstream(dropDir + "/" + chinese + ".rec") << "x";
  EXPECT_FALSE(LinkFieldsForFile(dropDir + "/" + chinese + ".rec", error));
  EXPECT_NE(error.find("The name of this file holds a character"), std::string::npos) << error;
  fs::create_directories(dropDir + "/" + chinese);
  std::ofstream(dropDir + "/" + chinese + "/x.rec") << "x";
  EXPECT_FALSE(LinkFieldsForFile(dropDir + "/" + chinese + "/x.rec", error));
  EXPECT_NE(error.find("folder holds a"), std::string::npos) << error;
  EXPECT_NE(error.find("Map the folder"), std::string::npos) << error;
  setenv("TARVO_DRIVE_E", (dropDir + "/" + chinese).c_str(), 1);
  const std::optional<FileLinkFields> mapped =
      LinkFieldsForFile(dropDir + "/" + chinese + "/x.rec", error);
  unsetenv("TARVO_DRIVE_E");
  ASSERT_TRUE(mapped) << error;
  EXPECT_EQ(mapped->path, "E:\\");
}

TEST_F(FileLinkTest, FieldsByKind) {
  fs::create_directories(dropDir + "/notes");
  std::ofstream(dropDir + "/GAME.EXE") << "MZ" << std::string(62, '\0');
  std::ofstream(dropDir + "/README") << "text";
  std::ofstream(dropDir + "/-x.txt") << "text";
  MakeRecorder(dropDir + "/tool");
  struct Case {
    const char* name;
    const char* program;
    FileKind kind;
  } cases[] = {
      {"GAME.EXE", "GAME.EXE", FileKind::DosProgram}, {"tool", "./tool", FileKind::HostProgram},
      {"README", "./README", FileKind::Document},  // not the program README on PATH
      {"-x.txt", "-x.txt", FileKind::Document},       {"notes/", "./notes", FileKind::Directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<FileLinkFields> fields = LinkFieldsForFile(dropDir + "/" + c.name, error);
    ASSERT_TRUE(fields) << error;
    EXPECT_EQ(fields->program, c.program);
    EXPECT_EQ(fields->path, "D:\\DROP\\");
    EXPECT_EQ(fields->kind, c.kind);
  }
}

// On the desktop: a file no link can hold is explained in a message box and
// adds nothing.
class UnlinkableDropTest : public DeskTest {};

TEST_F(UnlinkableDropTest, TheUserIsToldAndNoLinkIsAdded) {
  // A name longer than the program field: no drive can mend that.
  const std::string file = tempRoot + "/C/" + std::string(60, 'E') + ".dat";
  std::ofstream(file) << "x";
  ShowDesktop({MakeLink("Other", 20, 40, "OTHER.EXE")});
  const std::string links = LinkFileBytes();
  Script("drop 300 250 " + file);
  const size_t message = Snap("unlinkable_file");
  Script("key Enter");
  const size_t after = Mark();
  ASSERT_EQ(Run([] { RunDesktop(); }), 3);
  EXPECT_EQ(LinkFileBytes(), links);
  EXPECT_EQ(desk.links.size(), 1u);
  ASSERT_FALSE(Snapped(message).empty());
  EXPECT_NE(Snapped(message), Snapped(after));
  EXPECT_EQ(CountColour(Snapped(after), 284, 234, 315, 265, ThemeColors.ClrDesktop), 32 * 32);
}

}  // namespace

namespace {

// A program chosen with Browse on the association page is kept as its path:
// whatever its folder's name holds, the document opens with exactly that
// program and nothing else runs.
TEST_F(FileLinkTest, ABrowsedOpenerIsAPathNeverShellText) {
  std::ofstream(dropDir + "/notes.rec") << "a document";
  for (const std::string folder : {"plain", "a;touch X;", "b $(touch Y) c", "q'uote", "back\\sl"}) {
    SCOPED_TRACE(folder);
    const std::string program = drive + "/" + folder + "/prog";
    fs::create_directories(drive + "/" + folder);
    MakeRecorder(program);
    const std::string stored = ProgramTextOf(program);
    ASSERT_FALSE(stored.empty());
    WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "REC", stored);
    const std::set<std::string> before = Everything();
    std::string error;
    const auto runs = DropAndOpen(dropDir + "/notes.rec", error);
    ASSERT_TRUE(runs) << error;
    EXPECT_EQ(*runs, (std::vector<std::vector<std::string>>{{program, "notes.rec"}}));
    ExpectTheSame(before, Everything());
  }
}

// Names the shell would read as something else are linked so that they
// cannot: one holding "\" (a folder separator of the shell) is refused, and a
// .desktop file is named by its path, so that it is never taken for the id
// of an installed application.
TEST_F(FileLinkTest, NamesTheShellWouldReadOtherwise) {
  fs::create_directories(dropDir + "/a");
  std::ofstream(dropDir + "/a/b.txt") << "another file";
  std::ofstream(dropDir + "/a\\b.txt") << "this file";
  std::string error;
  EXPECT_FALSE(LinkFieldsForFile(dropDir + "/a\\b.txt", error));
  EXPECT_NE(error.find("folder separator"), std::string::npos) << error;

  std::ofstream(dropDir + "/notes.desktop") << "[Desktop Entry]\n";
  const std::optional<FileLinkFields> entry = LinkFieldsForFile(dropDir + "/notes.desktop", error);
  ASSERT_TRUE(entry) << error;
  EXPECT_EQ(entry->program, "./notes.desktop");
}

}  // namespace
