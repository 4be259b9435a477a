// Commands the host shell cannot start: DOS programs through the emulator,
// documents and folders through the desktop's opener.
#include "HostCommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileLink.h"
#include "Fixture.h"
#include "Launch.h"
#include "OuterLoop.h"
#include "Settings.h"
#include "SettingsTable.h"

namespace {

namespace fs = std::filesystem;

// The octal escape takes at most three digits, so the E after it stays a letter; a hex escape
// would take that E as one more digit.
const std::string Elf = "\177ELF";

TEST(HostCommandTest, TheFirstBytesAndTheNameTellTheKind) {
  const std::string dosHeader = "MZ" + std::string(62, '\0');
  struct Case {
    const char* what;
    std::string name, head, newHeader;
    bool executable, onDrive;
    FileKind kind;
  };
  const Case cases[] = {
      {"a DOS executable", "GAME.EXE", dosHeader, "", false, true, FileKind::DosProgram},
      {"the old signature", "GAME.EXE", "ZM" + std::string(62, '\0'), "", false, true,
       FileKind::DosProgram},
      {"under any name", "game", dosHeader, "", true, false, FileKind::DosProgram},
      {"a DOS extender's LE", "DOOM.EXE", dosHeader, std::string("LE\0\0", 4), false, true,
       FileKind::DosProgram},
      {"a Windows program", "SETUP.EXE", dosHeader, std::string("PE\0\0", 4), false, true,
       FileKind::HostProgram},
      {"a .COM file", "writer.com", "\xB4\x3C", "", false, true, FileKind::DosProgram},
      {"a .BAT on a drive", "START.BAT", "@ECHO OFF", "", false, true, FileKind::DosProgram},
      {"a .BAT off every drive", "START.BAT", "@ECHO OFF", "", false, false, FileKind::Document},
      {"a Linux program named .EXE", "TARVO100.EXE", Elf, "", true, true, FileKind::HostProgram},
      {"a script named .COM", "RUN.COM", "#!/bin/sh\n", "", true, true, FileKind::HostProgram},
      {"an executable file", "tool", "echo", "", true, true, FileKind::HostProgram},
      {"a document", "README.TXT", "Read me", "", false, true, FileKind::Document},
      {"an empty file", "EMPTY", "", "", false, true, FileKind::Document},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindFromContent(c.name, c.head, c.newHeader, c.executable, c.onDrive), c.kind)
        << c.what;
  }
}

// CommandProgram returns the unquoted program name and hands back the parameters through its
// second argument, with the blanks between the two dropped.
TEST(HostCommandTest, TheProgramIsTheFirstWordOrAQuotedName) {
  struct Case {
    const char* command;
    const char* program;
    const char* rest;
  };
  // Blanks inside the parameters survive, as in "/NOSOUND  /X". Quoted and bare parts that touch
  // form one word, so 'a;b'c.txt gives a;bc.txt. A quote that is never closed is an ordinary
  // character, and the word then ends at the next blank.
  const Case cases[] = {
      {"GAME.EXE /NOSOUND  /X", "GAME.EXE", "/NOSOUND  /X"},
      {"  README.TXT", "README.TXT", ""},
      {"\"My Letter.odt\"", "My Letter.odt", ""},
      {"'a b' c", "a b", "c"},
      {"\"unclosed x", "\"unclosed", "x"},
      {"'./it'\\''s' x", "./it's", "x"},
      {"'a;b'c.txt", "a;bc.txt", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The "?" makes sure the call really writes the rest: were it left untouched, the rows that
    // expect an empty string would fail.
    std::string rest = "?";
    EXPECT_EQ(CommandProgram(c.command, rest), c.program) << c.command;
    EXPECT_EQ(rest, c.rest) << c.command;
  }
}

// What the host shell reads back from a quoted word is the word itself.
TEST(HostCommandTest, AShellWordIsReadBackAsExactlyItsText) {
  // Blanks, shell operators, substitutions, quotes, a leading dash, bytes that are not UTF-8, a
  // backslash, a glob and a tilde: each must come through quoting unchanged.
  const std::string names[] = {"plain.txt", "a b",    "x;id>P", "$(touch P)", "`id`", "it's", "''",
                               "\"q\"",     "%PATH%", "-x",     "\xff\x80",   "a\\b", "*",    "~"};
  for (const std::string& name : names) {
    const std::string word = ShellWord(name);
    // LiteralWords must undo what ShellWord did. The leading x shows that the quoted name stays
    // one separate word and does not run into its neighbour.
    EXPECT_EQ(LiteralWords("x " + word), (std::vector<std::string>{"x", name})) << word;
    // A real shell checks the same word, so the two functions cannot merely agree with each other
    // on a wrong rule. printf %s adds no newline, so the output can be compared byte for byte.
    const ChildResult shell = RunChild({"/bin/sh", "-c", "printf %s " + word}, {}, "/");
    EXPECT_EQ(shell.out, name) << word;
  }
  // A name without special characters is left unquoted, but an empty one needs its quotes, or the
  // word would vanish from the command line.
  EXPECT_EQ(ShellWord("README.TXT"), "README.TXT");
  EXPECT_EQ(ShellWord(""), "''");
  // Anything with a meaning of its own to the shell is no plain word.
  for (const char* line :
       {"echo $HOME", "a;b", "\"x\"", "C:\\DOS\\EDIT.COM", "'open", "a|b", "~/x", "*.txt"}) {
    // A refused line yields a result that tests false. Even "x" in double quotes is refused,
    // although single-quoted words from ShellWord are accepted.
    EXPECT_FALSE(LiteralWords(line)) << line;
  }
}

// A short name has one to eight characters and, if there is a dot, an extension of one to three.
// 12345678.123 sits exactly on both limits, while LONGNAME9.EXE and GAME.EXEC are each one
// character over. Blanks, plus signs, a second dot and letters outside ASCII are refused as well.
TEST(HostCommandTest, ShortNamesAreEightDotThree) {
  for (const char* name : {"GAME.EXE", "a", "KEEN4E.EXE", "~$-_(2)@.{}!", "12345678.123"}) {
    EXPECT_TRUE(IsShortName(name)) << name;
  }
  for (const char* name :
       {"", ".EXE", "LONGNAME9.EXE", "GAME.EXEC", "GAME.", "A.B.C", "MY GAME", "A+B", "Ä"}) {
    EXPECT_FALSE(IsShortName(name)) << name;
  }
}

class EmulatorTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
  // The environment belongs to the whole process, so a drive D: left set here would add a mount to
  // the command lines of later tests.
  void TearDown() override {
    unsetenv("TARVO_DRIVE_D");
    ShellTest::TearDown();
  }
  // Builds the emulator's command line without starting anything. Both cwd and program are host
  // paths, and D is fixed as the preferred current drive, which matters for the rows whose
  // directory lies outside it.
  std::vector<std::string> Arguments(const std::string& cwd, const std::string& program,
                                     const std::string& parameters, std::string& error) {
    EmulatorRun run;
    run.emulator = {"/usr/bin/dosbox", "-fullscreen"};
    run.currentHostDir = cwd;
    run.currentDrive = 'D';
    run.programHost = program;
    run.parameters = parameters;
    return EmulatorArguments(run, error);
  }
  // The commands given with -c, one string.
  static std::string Commands(const std::vector<std::string>& args) {
    // Each command is closed with a bar, so "-c @D: -c @EXIT" becomes "@D:|@EXIT|" and one
    // comparison covers both content and order. The loop stops one short of the end because it
    // reads the argument after each -c.
    std::string text;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "-c") text += args[i + 1] + "|";
    }
    return text;
  }
};

// The expected order is the mounts, the change of drive, the change of directory, the program and
// then @EXIT. The drives must exist before anything refers to them, and @EXIT closes the emulator
// once the program is done.
TEST_F(EmulatorTest, DrivesAreMountedUnderTheirLettersAndTheProgramRunsWhereItIs) {
  WriteText("GAMES/KEEN/KEEN.EXE", "MZ");
  WriteText("GAMES/KEEN/INSTALL.BAT", "@ECHO OFF");
  WriteText("GAMES/Long Folder Name/Play/GAME.COM", "x");
  WriteText("GAMES/KEEN/A Long Program Name.EXE", "MZ");
  setenv("TARVO_DRIVE_D", Host("GAMES").c_str(), 1);
  // C: is the fixture's own drive and D: comes from the variable set just above, so the next free
  // letter for an extra mount is E:.
  const std::string mounts =
      "@MOUNT C \"" + tempRoot + "/C\" > NUL|@MOUNT D \"" + Host("GAMES") + "\" > NUL|";
  struct Case {
    const char* what;
    std::string cwd, program, parameters;
    std::string commands;  // "" when the program cannot be named
  };
  // In the second row the directory is not below GAMES, so the current drive becomes C: although D
  // is preferred. A batch file is started with CALL so that control comes back to @EXIT. "Long
  // Folder Name" is no 8.3 name, so that folder is mounted as E: and the program runs from its
  // root. A mount cannot help when the file's own name is too long, hence the empty last row.
  const Case cases[] = {
      {"on a mapped drive", Host("GAMES/KEEN"), Host("GAMES/KEEN/KEEN.EXE"), "/NOSOUND",
       mounts + "@D:|@CD \\KEEN|D:\\KEEN\\KEEN.EXE /NOSOUND|@EXIT|"},
      {"another drive where the preferred one does not reach", root, Host("GAMES/KEEN/KEEN.EXE"),
       "", mounts + "@C:|@CD \\TARVO|D:\\KEEN\\KEEN.EXE|@EXIT|"},
      {"a batch file returns", Host("GAMES"), Host("GAMES/KEEN/INSTALL.BAT"), "A B",
       mounts + "@D:|@CD \\|CALL D:\\KEEN\\INSTALL.BAT A B|@EXIT|"},
      {"a long folder name gets a drive of its own", Host("GAMES/Long Folder Name/Play"),
       Host("GAMES/Long Folder Name/Play/GAME.COM"), "",
       mounts + "@MOUNT E \"" + Host("GAMES/Long Folder Name/Play") +
           "\" > NUL|@E:|@CD \\|E:\\GAME.COM|@EXIT|"},
      {"a program off every drive too", Host("GAMES"), tempRoot + "/GAME.COM", "",
       mounts + "@MOUNT E \"" + tempRoot + "\" > NUL|@D:|@CD \\|E:\\GAME.COM|@EXIT|"},
      {"a long program name cannot be named", Host("GAMES/KEEN"),
       Host("GAMES/KEEN/A Long Program Name.EXE"), "", ""},
  };
  // This file lies directly in tempRoot, above the folders that C: and D: map, so neither drive
  // reaches it.
  std::ofstream(tempRoot + "/GAME.COM") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::vector<std::string> args = Arguments(c.cwd, c.program, c.parameters, error);
    // An empty expectation marks a refusal: no arguments at all, and an error that names the file.
    if (c.commands.empty()) {
      EXPECT_TRUE(args.empty());
      EXPECT_NE(error.find("A Long Program Name.EXE has no DOS name"), std::string::npos) << error;
      continue;
    }
    // The size is asserted first because the checks below index the first three arguments. The
    // setting's own option must come before those that are added.
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[0], "/usr/bin/dosbox");
    EXPECT_EQ(args[1], "-fullscreen");
    EXPECT_EQ(args[2], "-noautoexec");
    EXPECT_EQ(Commands(args), c.commands);
  }
}

// SDL's dummy driver lets the emulator run without a display. With a display the list must stay
// empty, or the user would see no window.
TEST(HostCommandTest, OnlyAHeadlessRunGetsTheDummyDrivers) {
  EXPECT_TRUE(EmulatorEnvironment(false).empty());
  const auto env = EmulatorEnvironment(true);
  EXPECT_NE(std::find(env.begin(), env.end(),
                      std::make_pair(std::string("SDL_VIDEODRIVER"), std::string("dummy"))),
            env.end());
}

// Batch lines with stand-in programs on PATH that record their arguments.
class OpenerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    savedPath = GetEnv("PATH");
    bin = tempRoot + "/bin";
    fs::create_directories(bin);
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    WriteText("WORK/README.TXT", "Read me");
    // The desktop names no default program for any type here, so that the
    // opener is waited for whatever the machine has installed.
    StandIn("xdg-mime");
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    ShellTest::TearDown();
  }
  // A program on PATH that writes its arguments to <tmp>/<name>.args.
  void StandIn(const std::string& name) {
    const std::string file = bin + "/" + name;
    std::ofstream(file) << "#!/bin/sh\necho \"$@\" > \"" << tempRoot << "/" << name << ".args\"\n";
    chmod(file.c_str(), 0755);
  }
  std::string Recorded(const std::string& name) {
    std::ifstream in(tempRoot + "/" + name + ".args");
    std::string line;
    std::getline(in, line);
    return line;
  }
  std::string savedPath, bin;
};

TEST_F(OpenerTest, ADocumentWithoutAnAssociationOpensWithTheDesktopsOpener) {
  StandIn("xdg-open");
  std::ostringstream report;
  // The batch line spells the name in lower case, yet the opener must receive the full host path
  // in the file's real spelling.
  RunBatchText("CD C:\\TARVO\\WORK\r\nreadme.txt\r\n", report);
  EXPECT_EQ(Recorded("xdg-open"), Host("WORK/README.TXT"));
  EXPECT_EQ(report.str(), "");
  // A folder opens the same way.
  RunBatchText("CD C:\\TARVO\r\nWORK\r\n", report);
  EXPECT_EQ(Recorded("xdg-open"), Host("WORK"));
  // A bare name of a host program stays the host's command, whatever file of
  // that name in another case the directory holds.
  StandIn("tool");
  WriteText("WORK/TOOL", "data");
  // Without this the record from the folder above would still be there, and the check that the
  // opener stayed idle would fail.
  fs::remove(tempRoot + "/xdg-open.args");
  RunBatchText("CD C:\\TARVO\\WORK\r\ntool --help\r\n", report);
  EXPECT_EQ(Recorded("tool"), "--help");
  EXPECT_FALSE(fs::exists(tempRoot + "/xdg-open.args"));
  EXPECT_EQ(report.str(), "");
}

TEST_F(OpenerTest, AnAssociationComesFirst) {
  StandIn("xdg-open");
  StandIn("myeditor");
  WriteText("DATA\\CONFIG\\FILETYPE.CFG", "$TXT,\"myeditor\"\r\n");
  std::string program = "README.TXT", parameters, path = "C:\\TARVO\\WORK\\";
  int16_t pause = 0;
  ASSERT_EQ(Run([&] { LaunchProgram({program, {}, parameters, path, pause == -1}); }), 2);
  std::ostringstream report;
  RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
  EXPECT_EQ(Recorded("myeditor"), "README.TXT");
  EXPECT_FALSE(fs::exists(tempRoot + "/xdg-open.args"));
}

TEST_F(OpenerTest, WithoutAnOpenerTheUserLearnsHowToAddAnAssociation) {
  // PATH holds only the empty bin folder, so an opener installed on the machine running the test
  // cannot be found.
  setenv("PATH", bin.c_str(), 1);
  std::ostringstream report;
  ChangeDir("C:\\TARVO\\WORK");
  bool mustPause = false;
  // 127 is the shell's usual code for a command that was not found. The pause flag starts as
  // false, so the true checked next must come from this call.
  EXPECT_EQ(RunBatchLine("README.TXT", report, &mustPause), 127);
  EXPECT_TRUE(mustPause);
  EXPECT_NE(report.str().find("No program is associated with README.TXT"), std::string::npos)
      << report.str();
  EXPECT_NE(report.str().find("file associations"), std::string::npos);
}

TEST_F(OpenerTest, TheEmulatorSettingNamesTheCommandAndAFailureIsReported) {
  WriteText("WORK/WRITER.COM", "\xB4\x3C");
  // The stand-in records the drivers it was given and its arguments.
  std::ofstream(bin + "/fakedos") << "#!/bin/sh\necho \"$SDL_VIDEODRIVER $SDL_AUDIODRIVER $*\" > \""
                                  << tempRoot << "/fakedos.args\"\n";
  chmod((bin + "/fakedos").c_str(), 0755);
  WriteSetting(Setting::DosEmulator, "fakedos  -fast");
  setenv("TARVO_VIDEO", "headless", 1);
  std::ostringstream report;
  ChangeDir("C:\\TARVO\\WORK");
  bool mustPause = true;
  EXPECT_EQ(RunBatchLine("WRITER.COM A B", report, &mustPause), 0);
  EXPECT_FALSE(mustPause);
  EXPECT_EQ(report.str(), "");
  unsetenv("TARVO_VIDEO");
  // The drives are mounted by a configuration file of their own, so that any
  // number of them fits in the commands DOSBox takes; the shell's own
  // configuration follows.
  EXPECT_EQ(Recorded("fakedos"),
            "dummy dummy -fast -conf " + Host("DATA/TEMP/DOSDRIVE.CONF") + " -conf " +
                Host("DATA/CONFIG/DOSBOX.CONF") +
                " -c @C: -c @CD \\TARVO\\WORK -c C:\\TARVO\\WORK\\WRITER.COM A B -c "
                "@EXIT");
  EXPECT_EQ(ReadText("DATA/TEMP/DOSDRIVE.CONF"),
            "[autoexec]\r\n@MOUNT C \"" + tempRoot + "/C\" > NUL\r\n");
  // An emulator that fails gets a report and a pause; what it printed is in
  // its log, which the report names, not on the terminal.
  std::ofstream(bin + "/fakedos") << "#!/bin/sh\necho ALSA lib: no sound\necho bad option >&2\n"
                                     "exit 1\n";
  EXPECT_EQ(RunBatchLine("WRITER.COM", report, &mustPause), 1);
  EXPECT_TRUE(mustPause);
  EXPECT_NE(report.str().find("ended with exit code 1"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("Its output is in " + Host("DATA/TEMP/DOSBOX.LOG")),
            std::string::npos)
      << report.str();
  EXPECT_EQ(ReadText("DATA\\TEMP\\DOSBOX.LOG"), "ALSA lib: no sound\nbad option\n");
}

// The emulator named by a relative path is found from tarvo's own directory
// and started as that same file from the link's directory; a path with
// blanks can be written in quotes.
TEST_F(OpenerTest, TheEmulatorIsTheFileItsSettingNamesWhereverTheLinkRuns) {
  WriteText("WORK/WRITER.COM", "\xB4\x3C");
  fs::create_directories(tempRoot + "/my emu");
  for (const std::string& file : {tempRoot + "/fakedos", tempRoot + "/my emu/fakedos"}) {
    // Only the first argument is recorded, which is enough to show that the options from the
    // setting come right after the command, whichever way its path was written.
    std::ofstream(file) << "#!/bin/sh\necho \"$1\" > \"" << tempRoot << "/fakedos.args\"\n";
    chmod(file.c_str(), 0755);
  }
  struct Case {
    std::string setting;
    const char* first;  // the first argument the emulator got
  } cases[] = {
      {"./fakedos -fast", "-fast"},
      {"\"" + tempRoot + "/my emu/fakedos\" -quiet", "-quiet"},
      {"'my emu/fakedos' -x", "-x"},
  };
  // tarvo's own directory, which relative names start from.
  const fs::path start = fs::current_path();
  // The working directory is shared by the whole process. The checks in the loop are EXPECT and
  // not ASSERT, so a failure cannot leave the test before the directory is put back.
  fs::current_path(tempRoot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    fs::remove(tempRoot + "/fakedos.args");
    WriteSetting(Setting::DosEmulator, c.setting);
    // The link's directory differs from tempRoot, and no fakedos exists there. A relative name
    // looked up from the wrong one of the two would not be found.
    ChangeDir("C:\\TARVO\\WORK");
    std::ostringstream report;
    bool mustPause = false;
    EXPECT_EQ(RunBatchLine("WRITER.COM", report, &mustPause), 0) << report.str();
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(Recorded("fakedos"), c.first);
  }
  fs::current_path(start);
}

// "Pause after execution" on a DOS program: the emulator waits for the key,
// its last screen still shown, and then closes; the terminal does not pause a
// second time. Without a display the pause stays in the terminal.
TEST_F(OpenerTest, ADosProgramsPauseHappensInsideTheEmulator) {
  WriteText("WORK/WRITER.COM", "\xB4\x3C");
  StandIn("fakedos");
  WriteSetting(Setting::DosEmulator, "fakedos");
  struct Case {
    const char* what;
    const char* batch;
    bool headless;
    bool insidePause;
    bool terminalPause;
  } cases[] = {
      {"pause", "CD C:\\TARVO\\WORK\r\nWRITER.COM A\r\nPAUSE\r\n", false, true, false},
      {"no pause", "CD C:\\TARVO\\WORK\r\nWRITER.COM A\r\n", false, false, false},
      {"pause, headless", "CD C:\\TARVO\\WORK\r\nWRITER.COM A\r\nPAUSE\r\n", true, false, true},
      {"a host command's pause", "CD C:\\TARVO\\WORK\r\ntrue\r\nPAUSE\r\n", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(tempRoot + "/fakedos.args");
    if (c.headless) setenv("TARVO_VIDEO", "headless", 1);
    std::ostringstream report;
    // The terminal's pause prompt goes to standard output and not into the report, so it has to be
    // captured separately.
    testing::internal::CaptureStdout();
    RunBatchText(c.batch, report);
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("TARVO_VIDEO");
    EXPECT_EQ(report.str(), "");
    const std::string args = Recorded("fakedos");
    // The pause must stand directly before @EXIT, after the program. In the last row the emulator
    // never starts, so the record is empty and nothing is found.
    EXPECT_EQ(args.find("-c @PAUSE -c @EXIT") != std::string::npos, c.insidePause) << args;
    EXPECT_EQ(out.find("Press any key to continue") != std::string::npos, c.terminalPause) << out;
  }
}

TEST_F(OpenerTest, AMissingEmulatorIsNamedWithWhatToInstall) {
  WriteText("WORK/WRITER.COM", "\xB4\x3C");
  // The message must quote only the command, without -fast, since that is the part the user has to
  // install.
  WriteSetting(Setting::DosEmulator, "no-such-emulator -fast");
  std::ostringstream report;
  ChangeDir("C:\\TARVO\\WORK");
  bool mustPause = false;
  EXPECT_EQ(RunBatchLine("WRITER.COM HELLO", report, &mustPause), 127);
  EXPECT_TRUE(mustPause);
  EXPECT_NE(report.str().find("WRITER.COM is a DOS program"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("\"no-such-emulator\", which is not installed"), std::string::npos);
  EXPECT_NE(report.str().find("apt-get install dosbox"), std::string::npos);
  // A program that is not a DOS executable still goes to the host shell.
  mustPause = true;
  // The redirection shows that the host shell really ran the line, and the file turning up in WORK
  // shows that it ran in the current directory.
  EXPECT_EQ(RunBatchLine("echo x > HOST.TXT", report, &mustPause), 0);
  EXPECT_FALSE(mustPause);
  EXPECT_TRUE(Exists("WORK/HOST.TXT"));
}

}  // namespace

namespace {

// A document's name reaches a DOS program's command line only when DOS reads
// it back as that name: one holding a sign of DOS syntax is refused, named in
// the report, and the emulator does not run; "%" is doubled, as always.
TEST_F(OpenerTest, ANameWithDosSyntaxNeverReachesADosCommandLine) {
  WriteText("WORK/WRITER.COM", "\xB4\x3C");
  WriteText("WORK/victim.doc", "precious");
  StandIn("fakedos");
  WriteSetting(Setting::DosEmulator, "fakedos");
  struct Case {
    std::string document;
    const char* refused;  // the character the report names, or null
  } cases[] = {
      {"a >victim.doc", "\">\""}, {"a<b.doc", "\"<\""},         {"a|b.doc", "\"|\""},
      {"a\"b.doc", "\"\"\""},     {"two words.doc", "a blank"}, {"-x.doc", nullptr},
      {"100%.doc", nullptr},
  };
  // The opener as typed, and as Browse stores a DOS program's path.
  for (const std::string opener : {"WRITER.COM", "C:\\TARVO\\WORK\\WRITER.COM"}) {
    WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "DOC", opener);
    for (const Case& c : cases) {
      SCOPED_TRACE(opener + " " + c.document);
      WriteText("WORK/" + c.document, "x");
      std::string error;
      const std::optional<FileLinkFields> fields =
          LinkFieldsForFile(Host("WORK/" + c.document), error);
      ASSERT_TRUE(fields) << error;
      fs::remove(tempRoot + "/fakedos.args");
      ASSERT_EQ(Run([&] { LaunchProgram({fields->program, {}, "", fields->path, false}); }), 2);
      std::ostringstream report;
      testing::internal::CaptureStdout();
      RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(ReadText("WORK/victim.doc"), "precious");
      if (c.refused) {
        EXPECT_NE(report.str().find(c.refused), std::string::npos) << report.str();
        EXPECT_FALSE(fs::exists(tempRoot + "/fakedos.args"));
      } else {
        EXPECT_EQ(report.str(), "");
        const std::string dosName = c.document[0] == '-' ? ".\\" + c.document : c.document;
        std::string doubled;
        for (char ch : dosName) doubled += ch == '%' ? "%%" : std::string(1, ch);
        const std::string args = Recorded("fakedos");
        EXPECT_NE(args.find("WRITER.COM " + doubled + " -c"), std::string::npos) << args;
      }
    }
  }
}

}  // namespace
