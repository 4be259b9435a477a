// Launching: the hand-off batch file byte for byte, the built-in accessories,
// the file associations and the built-in text viewer.
#include "Launch.h"

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "Devices.h"
#include "Dos.h"
#include "Fixture.h"
#include "LaunchSteps.h"
#include "Screen.h"
#include "Screens.h"
#include "Settings.h"
#include "Startup.h"

namespace {

// DOS-style names inside the test tree. Host() turns them into host paths where a plain file call
// is needed, as with std::remove below.
const char* const RunBatch = "DATA\\TEMP\\RUN.BAT";
const char* const FileTypes = "DATA\\CONFIG\\FILETYPE.CFG";
const char* const ShellSettings = "DATA\\CONFIG\\TARVO.CFG";

// What the built-in entries were called with, in order.
std::vector<std::string> calls;

// Accessories that record their runs, with the shell's ids in its order.
const AccessoryEntry Recorders[] = {
    {"TICTAC", "Tic-tac-toe",
     [](const AccessoryRun&) {
       calls.push_back("tictac");
       return false;
     }},
    {"CONFIG", "Configuration",
     [](const AccessoryRun&) {
       calls.push_back("config");
       return false;
     }},
    {TextViewerId, "Text viewer",
     [](const AccessoryRun& run) {
       calls.push_back("view " + run.document);
       return false;
     }},
    {"CALC", "Calculator",
     [](const AccessoryRun&) {
       calls.push_back("calc");
       return false;
     }},
};

// Replaces the accessories with the recorders, so a launch ends in one of two visible ways: a
// batch file written for the hand-off, or an entry in calls. The list is shared by the whole file
// and outlives a test, which is why SetUp empties it.
class LaunchTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    calls.clear();
    InstallAccessories(Recorders);
    // One association: a name with the extension TXT is opened by EDIT. README.TXT thus becomes
    // the command "EDIT README.TXT" in the batch file.
    WriteText(FileTypes, "$TXT,\"EDIT\"\r\n");
  }
  // Gives the code the run ended with: 2 when the shell hands over to the batch file, -1 when
  // LaunchProgram simply returned, as it does after a built-in accessory. The pause takes the
  // record's number, and -1 alone means yes.
  int Launch(std::string program, std::string parameters, std::string path, int16_t pause) {
    return Run([&] { LaunchProgram({program, {}, parameters, path, pause == -1}); });
  }
};

// The expected batch has a fixed order: echo off, the drive, the change of directory, the command,
// PAUSE if wanted, then the way back to the install directory. The drive line appears only when
// the path as entered begins with a drive. "%TARVO100%GAMES" therefore gives "CD C:\TARVO\GAMES"
// with no "C:" line before it, although the expanded path has a drive.
TEST_F(LaunchTest, RunBatchHoldsExactlyTheLinesOfTheTable) {
  struct Case {
    const char* what;
    const char* program;
    const char* parameters;
    const char* path;
    // Kept as the number a link record holds rather than a bool, so that a row can show that 1 is
    // no pause.
    int16_t pause;
    const char* assignFileTypes;
    std::string batch;
  } cases[] = {
      {"program, parameters and path", "GAME.EXE", "/NOSOUND", "C:\\GAMES\\", 0, "1",
       "@ECHO OFF\r\nC:\r\nCD\\\r\nCD C:\\GAMES\r\nGAME.EXE /NOSOUND\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"pause after the command", "GAME.EXE", "/NOSOUND", "C:\\GAMES\\", -1, "1",
       "@ECHO OFF\r\nC:\r\nCD\\\r\nCD C:\\GAMES\r\nGAME.EXE /NOSOUND\r\nPAUSE\r\nC:\r\n"
       "CD C:\\TARVO\r\n"},
      {"pause 1 is no pause", "GAME.EXE", "", "", 1, "1",
       "@ECHO OFF\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"install token", "GAME.EXE", "", "%TARVO100%GAMES", 0, "1",
       "@ECHO OFF\r\nCD\\\r\nCD C:\\TARVO\\GAMES\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"install token in small letters", "GAME.EXE", "", "%tarvo100%", 0, "1",
       "@ECHO OFF\r\nCD\\\r\nCD C:\\TARVO\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"only the first token", "GAME.EXE", "", "%Tarvo100%%TARVO100%", 0, "1",
       "@ECHO OFF\r\nCD\\\r\nCD C:\\TARVO\\%TARVO100%\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"associated document", "README.TXT", "", "", 0, "1",
       "@ECHO OFF\r\nEDIT README.TXT\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"associations switched off", "README.TXT", "", "", 0, "0",
       "@ECHO OFF\r\nREADME.TXT\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"extension in small letters", "notes.txt", "", "", 0, "1",
       "@ECHO OFF\r\nEDIT notes.txt\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"extension from the first dot", "REPORT.2024.TXT", "", "", 0, "1",
       "@ECHO OFF\r\nREPORT.2024.TXT\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"a command with a blank is not looked up", "EDIT README.TXT", "", "", -1, "1",
       "@ECHO OFF\r\nEDIT README.TXT\r\nPAUSE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"root of a drive", "GAME.EXE", "", "C:\\", 0, "1",
       "@ECHO OFF\r\nC:\r\nCD\\\r\nCD C:\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"another drive", "GAME.EXE", "", "D:\\WORK", 0, "1",
       "@ECHO OFF\r\nD:\r\nCD\\\r\nCD D:\\WORK\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"path without a drive", "GAME.EXE", "", "GAMES\\", 0, "1",
       "@ECHO OFF\r\nCD\\\r\nCD GAMES\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"a lone backslash stays", "GAME.EXE", "", "\\", 0, "1",
       "@ECHO OFF\r\nCD\\\r\nCD \\\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"blanks trimmed", "  GAME.EXE  ", "  /X  ", "", 0, "1",
       "@ECHO OFF\r\nGAME.EXE /X\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"nothing at all", "", "", "", 0, "1", "@ECHO OFF\r\n\r\nC:\r\nCD C:\\TARVO\r\n"},
      {"line breaks in the fields become blanks", "GAME.EXE\r\nDEL *.*", "/X\nFORMAT",
       "C:\\GAMES\rECHO", 0, "1",
       "@ECHO OFF\r\nC:\r\nCD\\\r\nCD C:\\GAMES ECHO\r\nGAME.EXE  DEL *.* /X FORMAT\r\nC:\r\n"
       "CD C:\\TARVO\r\n"},
      {"a carriage return before an unknown id", "GAME.EXE", "", "\rGAMES", 0, "1",
       "@ECHO OFF\r\nCD\\\r\nCD  GAMES\r\nGAME.EXE\r\nC:\r\nCD C:\\TARVO\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The setting stays in the file from row to row, so each row writes its own value instead of
    // relying on the one before.
    WriteSetting(ShellSettings, "AssignFileTypes", c.assignFileTypes);
    EXPECT_EQ(Launch(c.program, c.parameters, c.path, c.pause), 2);
    EXPECT_EQ(ReadText(RunBatch), c.batch);
    // No row may reach an accessory, not even the last one, whose path starts with a carriage
    // return but names no known id.
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(LaunchTest, AHostInstallPathHasNoDriveLine) {
  // The last argument replaces a value that is already set. A host path has no drive letter, so
  // the way back consists of the CD line alone.
  setenv("TARVO100", root.c_str(), 1);
  EXPECT_EQ(Launch("GAME.EXE", "", "", 0), 2);
  EXPECT_EQ(ReadText(RunBatch), "@ECHO OFF\r\nGAME.EXE\r\nCD " + root + "\r\n");
}

// An id counts when it follows a carriage return in the path, even behind other text or before
// blanks. If several are present, the order of the accessory table decides and not the order in
// the path: "\rCALC\rTEXTVIEW\rCONFIG\rTICTAC" runs tictac, the first entry of the table. Program,
// parameters and pause have no effect, so the viewer gets an empty document here.
TEST_F(LaunchTest, BuiltInIdsRunTheirAccessoryInOrder) {
  struct Case {
    const char* path;
    const char* call;
  } cases[] = {
      {"\rCALC", "calc"},
      {"\rTICTAC", "tictac"},
      {"\rCONFIG", "config"},
      {"\rTEXTVIEW", "view "},
      {"C:\\\rCALC   ", "calc"},
      {"\rCALC\rTEXTVIEW\rCONFIG\rTICTAC", "tictac"},
      {"\rCALC\rTEXTVIEW\rCONFIG", "config"},
      {"\rCALC\rTEXTVIEW", "view "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    calls.clear();
    // Clears the way for the check below that the launch wrote no batch file. The result is
    // ignored, as there may be nothing to remove.
    std::remove(Host(RunBatch).c_str());
    EXPECT_EQ(Launch("README.TXT", "/X", c.path, -1), -1);
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
    EXPECT_FALSE(Exists(RunBatch));
  }
  // Ids are matched as written: in small letters they are an ordinary path.
  EXPECT_EQ(Launch("GAME.EXE", "", "\rcalc", 0), 2);
}

// An opener that names the shell itself, in any of these letter cases and with or without its
// extension, leads to the viewer instead of a batch file. Path and name are joined with exactly
// one backslash: "C:\TARVO" and "C:\TARVO\DATA\" both give a well-formed document name.
TEST_F(LaunchTest, DocumentsOfTheShellOpenInTheTextViewer) {
  struct Case {
    const char* opener;
    const char* path;
    const char* opened;
  } cases[] = {
      {"TARVO100", "", "view README.TXT"},
      {"tarvo100", "C:\\TARVO", "view C:\\TARVO\\README.TXT"},
      {"Tarvo100.Exe", "%TARVO100%", "view C:\\TARVO\\README.TXT"},
      {"TARVO100.EXE", "C:\\TARVO\\DATA\\", "view C:\\TARVO\\DATA\\README.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    calls.clear();
    WriteText(FileTypes, std::string("$TXT,\"") + c.opener + "\"\r\n");
    EXPECT_EQ(Launch("README.TXT", "", c.path, 0), -1);
    EXPECT_EQ(calls, std::vector<std::string>{c.opened});
    EXPECT_FALSE(Exists(RunBatch));
  }
  // The viewer's directory stays current.
  EXPECT_EQ(CurrentHostDir(), Host("DATA"));
  // Not looked up with associations off, nor for a command with a blank.
  WriteSetting(ShellSettings, "AssignFileTypes", "0");
  EXPECT_EQ(Launch("README.TXT", "", "", 0), 2);
  WriteSetting(ShellSettings, "AssignFileTypes", "1");
  // The blank makes this an ordinary command, so it is handed over although associations are on
  // again.
  EXPECT_EQ(Launch("TYPE README.TXT", "", "", 0), 2);
}

TEST_F(LaunchTest, AViewerPathThatCannotBeReachedIsStillPassedOn) {
  WriteText(FileTypes, "$TXT,\"TARVO100\"\r\n");
  // The change to the missing drive fails, yet the viewer still gets the full name and can deal
  // with it. The current drive must stay as it was.
  EXPECT_EQ(Launch("README.TXT", "", "Q:\\NOWHERE", 0), -1);
  EXPECT_EQ(calls, std::vector<std::string>{"view Q:\\NOWHERE\\README.TXT"});
  EXPECT_EQ(CurrentDrive(), 'C');
}

TEST_F(LaunchTest, WithoutItsAccessoryABuiltInRestoresTheDesktop) {
  // The id is in the table but has no function to run, which is the case under test.
  static const AccessoryEntry absent[] = {{"CALC", "Calculator", nullptr}};
  InstallAccessories(absent);
  OpenShell();
  FillBox(0, 0, 639, 479, 5);
  SaveScreen("DESKTOP");
  const std::vector<uint8_t> saved = Pixels();
  // Makes the screen differ from the saved one, so the comparison at the end can succeed only if
  // the launch brought the saved picture back.
  FillBox(0, 0, 639, 479, 9);
  EXPECT_EQ(Launch("", "", "\rCALC", 0), -1);
  EXPECT_TRUE(Pixels() == saved);
}

// One ordinary character and one key whose character is zero are queued, since both kinds must be
// gone. An empty string from PopKey means that nothing is waiting.
TEST_F(LaunchTest, TypedAheadKeysAreDiscardedBeforeTheHandOff) {
  PushKey('a');
  PushKey(0, 72);
  EXPECT_EQ(Launch("GAME.EXE", "", "", 0), 2);
  EXPECT_EQ(PopKey(), "");
}

TEST_F(LaunchTest, ABatchFileThatCannotBeWrittenLeavesNoOlderOneBehind) {
  WriteText(RunBatch, "@ECHO OFF\r\nOLD.EXE\r\n");
  // Writes past 16 bytes fail, so the new batch file cannot be written whole.
  struct sigaction ignore {
  }, old{};
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that the code under test can handle.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // afterwards. The first line of the batch takes 11 bytes, so the limit is reached within the
  // second.
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  const int code = Launch("NEW.EXE", "/WITH /MANY /PARAMETERS", "C:\\GAMES", 0);
  // Limit and signal are put back before the checks, so that a failure message is not itself cut
  // off at 16 bytes.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);
  // The shell still hands over. What matters is that no batch file is left, since the old one
  // would start OLD.EXE in place of the chosen program.
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(Exists(RunBatch));
}

// A drive needs its colon followed by a backslash, so "C:GAMES" has none. Expansion drops a
// backslash at the end of the result, turning "%TARVO100%" into "C:\T", but a path without the
// token comes back untouched, even with two backslashes at its end.
TEST(LaunchSteps, TokenAndDriveRules) {
  EXPECT_EQ(LinkDrive("C:\\GAMES"), "C:");
  EXPECT_EQ(LinkDrive("C:GAMES"), "");
  EXPECT_EQ(LinkDrive("%TARVO100%"), "");
  EXPECT_EQ(ExpandInstallToken("X%tArVo100%Y", "C:\\T\\"), "XC:\\T\\Y");
  EXPECT_EQ(ExpandInstallToken("%TARVO100%", "C:\\T\\"), "C:\\T");
  EXPECT_EQ(ExpandInstallToken("C:\\GAMES\\\\", "C:\\T\\"), "C:\\GAMES\\\\");
}

}  // namespace

namespace {

// A headless backend whose window fills the screen or not, noting whether it
// was asked to fill it before the graphics screen opened.
class FullScreenBackend : public HeadlessBackend {
 public:
  bool FullScreen() override { return full; }
  void SetFullScreen(bool on) override {
    full = on;
    if (on && !GraphicsOpen()) askedBeforeOpening = true;
  }
  bool full = false;
  bool askedBeforeOpening = false;
};

class FullScreenHandOffTest : public ShellTest {};

// Full screen chosen with Alt+Enter is kept across the hand-off: the shell
// that hands over notes it, the restarted one opens its window so.
TEST_F(FullScreenHandOffTest, TheRestartedShellFillsTheScreenAsTheOneBefore) {
  const char* const marker = "DATA\\TEMP\\FULLSCR.TMP";
  // The order matters: true comes first, so the second round also proves that no marker from the
  // first one is left to fill the screen again.
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full);
    auto backend = std::make_unique<FullScreenBackend>();
    backend->full = full;
    InstallBackend(std::move(backend));
    std::string program = "GAME.EXE", parameters, path = "C:\\GAMES";
    int16_t pause = 0;
    EXPECT_EQ(Run([&] { LaunchProgram({program, {}, parameters, path, pause == -1}); }), 2);
    EXPECT_EQ(Exists(marker), full);

    auto restarted = std::make_unique<FullScreenBackend>();
    // Taken before ownership moves into InstallBackend, because the pointer is empty afterwards.
    // This backend starts with full off, so a change can come only from the restarted shell.
    FullScreenBackend& shell = *restarted;
    InstallBackend(std::move(restarted));
    // Put in place by the test so that InitShell starts as it would after a hand-off.
    WriteText("DATA\\TEMP\\RUNSTAT.TMP", "1\r\n");
    EXPECT_EQ(Run(InitShell), -1);
    EXPECT_EQ(shell.askedBeforeOpening, full);
    EXPECT_EQ(shell.full, full);
    // Leaves the graphics screen, so the next round starts from text mode again.
    SetTextMode();
  }
}

}  // namespace
