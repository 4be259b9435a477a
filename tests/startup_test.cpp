// Start-up, the install check, the run marker and shutdown.
#include "Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ConfigPages.h"
#include "Devices.h"
#include "Dos.h"
#include "Fixture.h"
#include "Input.h"
#include "Launch.h"
#include "Links.h"
#include "ProcessState.h"
#include "Screen.h"
#include "Screens.h"
#include "Shell.h"
#include "ShellVersion.h"
#include "Shutdown.h"
#include "Strokes.h"
#include "Text.h"
#include "Theme.h"

namespace {

namespace fs = std::filesystem;

// Runs start-up in the test process against an install tree that passes the install check. Each
// case arranges files, environment or keys, runs the entry point or the exit through Run, and then
// looks at the exit code, the printed text and what is left in DATA\TEMP.
class StartupTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // What the file holds does not matter, but it must hold something: a zero-length TARVO100.EXE
    // fails the install check.
    WriteText("TARVO100.EXE", "shell");
    // Leaving through Escape without the question keeps these runs short.
    WriteText("DATA\\CONFIG\\TARVO.CFG", "$ConfirmExit,\"0\"\r\n");
  }
  // Runs the program entry with a command line; returns the exit code and the
  // printed text.
  int Start(const std::vector<std::string>& args, std::string& printed) {
    // The entry point takes no arguments, so the command line has to be set before it runs.
    SetCommandLine(args);
    Headless().WaitForGraphics();
    testing::internal::CaptureStdout();
    // Run hands the program's ending back as a number, so the capture can be closed and the test
    // goes on in the same process.
    const int code = Run([] { ProgramEntry(); });
    printed = testing::internal::GetCapturedStdout();
    return code;
  }
};

TEST(CommandLineTest, JoinsCapitalisesAndTrimsOnlyTheFront) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  // The arguments are joined with one space, then leading spaces go: "" and "/boot" give " /BOOT"
  // and then "/BOOT", while "/dev" and "" keep the space at the end. Only ASCII letters are
  // capitalised, so "ä" stays small.
  const Case cases[] = {
      {{"/boot"}, "/BOOT"},
      {{"", "/boot"}, "/BOOT"},
      {{"/BOOT", "x"}, "/BOOT X"},
      {{"x", "/BOOT"}, "X /BOOT"},
      {{"/dev", ""}, "/DEV "},
      {{"ä/ver"}, "ä/VER"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SetCommandLine(c.args);
    EXPECT_EQ(CommandLine(), c.line);
  }
}

TEST_F(StartupTest, InstallPathGetsOneTrailingBackslash) {
  setenv("TARVO100", "C:\\TARVO", 1);
  EXPECT_EQ(InstallPath(), "C:\\TARVO\\");
  setenv("TARVO100", "C:\\TARVO\\", 1);
  EXPECT_EQ(InstallPath(), "C:\\TARVO\\");
  // Empty and unset both give an empty path, not a lone backslash that would point at the root of
  // a drive.
  setenv("TARVO100", "", 1);
  EXPECT_EQ(InstallPath(), "");
  unsetenv("TARVO100");
  EXPECT_EQ(InstallPath(), "");
}

TEST_F(StartupTest, FileExistsNeedsContentAndChangesNothing) {
  WriteText("EMPTY.TXT", "");
  EXPECT_TRUE(FileExists("C:\\TARVO\\TARVO100.EXE"));
  EXPECT_TRUE(FileExists("c:\\tarvo\\tarvo100.exe"));
  // This and the next line belong together: the file is there but counts as missing because it is
  // empty, and asking has not removed it.
  EXPECT_FALSE(FileExists("C:\\TARVO\\EMPTY.TXT"));
  EXPECT_TRUE(Exists("EMPTY.TXT"));
  EXPECT_FALSE(FileExists("C:\\TARVO\\NONE\\X.TXT"));
  // An unmapped drive, like a missing directory above and a directory in place of a file below,
  // gives a plain false.
  EXPECT_FALSE(FileExists("Q:\\TARVO100.EXE"));
  EXPECT_FALSE(FileExists("C:\\TARVO\\DATA"));
}

TEST_F(StartupTest, FailedInstallCheckPrintsFiveLinesAndEndsWithOne) {
  const std::string expected =
      "The environment variable TARVO100, which contains the path to Tarvo, is either\n"
      "not set or contains an invalid path.\n\n"
      "Run tarvo with TARVO100 unset to fix this issue.\n\n";
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"unset", [] { unsetenv("TARVO100"); }},
      {"empty", [] { setenv("TARVO100", "", 1); }},
      {"no such directory", [] { setenv("TARVO100", "C:\\ELSEWHERE", 1); }},
      {"zero-length program", [this] { WriteText("TARVO100.EXE", ""); }},
  };
  for (const Case& c : cases) {
    // Every round starts from a good variable and a good program file, because the round before
    // broke one of them. Otherwise a case could fail the check for its predecessor's reason.
    setenv("TARVO100", "C:\\TARVO", 1);
    WriteText("TARVO100.EXE", "shell");
    c.arrange();
    std::string printed;
    EXPECT_EQ(Start({"/BOOT"}, printed), 1) << c.name;
    EXPECT_EQ(printed, expected) << c.name;
    EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP")) << c.name;
  }
  // The zero-length case must stay last: these lines look at the file it left and show that the
  // refused start neither deleted nor filled it.
  EXPECT_TRUE(Exists("TARVO100.EXE"));
  EXPECT_EQ(ReadText("TARVO100.EXE"), "");
}

TEST_F(StartupTest, FirstStartBuildsTheTreeCleansScratchAndWritesTheMarker) {
  fs::remove_all(Host("DATA\\TEMP"));
  fs::remove_all(Host("DATA\\IMAGES"));
  // Writing here brings DATA\TEMP back before the start, so of the two removed directories IMAGES
  // is the one the run itself has to make.
  WriteText("DATA\\TEMP\\OLD.DAT", "x");
  WriteText("DATA\\TEMP\\DESKTOP.INT", "x");
  WriteText("DATA\\TEMP\\keep.txt", "x");
  WriteText("DATA\\TEMP\\stale.tmp", "x");
  Script("key Esc");
  std::string printed;
  EXPECT_EQ(Start({"/boot"}, printed), 0);
  EXPECT_NE(printed.find("\n  The Tarvo Graphical Shell\n"), std::string::npos) << printed;
  for (const char* dir :
       {"DATA\\TEMP", "DATA\\CONFIG", "DATA\\FONTS", "DATA\\IMAGES", "DATA\\THEMES"}) {
    EXPECT_TRUE(fs::is_directory(Host(dir))) << dir;
  }
  // Cleaning goes by extension in either letter case: .DAT, .INT and .tmp files go, the .txt file
  // stays.
  EXPECT_FALSE(Exists("DATA\\TEMP\\OLD.DAT"));
  EXPECT_FALSE(Exists("DATA\\TEMP\\DESKTOP.INT"));
  EXPECT_FALSE(Exists("DATA\\TEMP\\stale.tmp"));
  EXPECT_TRUE(Exists("DATA\\TEMP\\keep.txt"));
  // The banner waits 1.9 s on the clock.
  EXPECT_GE(Headless().Now(), 12 * 3600 * 1000 + 1900);
}

// A host whose text screen stays in view beside the graphics screen.
struct TextBesideGraphics : HeadlessBackend {
  bool TextStaysVisible() override { return true; }
};

TEST_F(StartupTest, TheBannerDoesNotWaitWhereItStaysInView) {
  InstallBackend(std::make_unique<TextBesideGraphics>());
  Script("key Esc");
  std::string printed;
  EXPECT_EQ(Start({"/BOOT"}, printed), 0);
  EXPECT_NE(printed.find("\n  The Tarvo Graphical Shell\n"), std::string::npos) << printed;
  // The clock counts milliseconds from noon, 43,200,000, so a 1.9 s wait would reach 43,201,900.
  // Staying below that shows that the wait was left out.
  EXPECT_LT(Headless().Now(), 12 * 3600 * 1000 + 1900);
}

TEST_F(StartupTest, MarkerIsWrittenAsOneLineAndRemovedAtExit) {
  // Stop the run right after the first start: the desktop never sees input.
  SetCommandLine({"/BOOT"});
  // No keys are scripted, so the run stops in the desktop without going through the shell's exit,
  // and the marker can be read.
  testing::internal::CaptureStdout();
  const int code = Run([] { ProgramEntry(); });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 3);  // ran out of script in the desktop
  EXPECT_EQ(ReadText("DATA\\TEMP\\RUNSTAT.TMP"), "1\r\n");
  // These are written between the start and the exit, so only ExitShell can have removed them.
  WriteText("DATA\\TEMP\\A.DAT", "x");
  WriteText("DATA\\TEMP\\B.BLU", "x");
  EXPECT_EQ(Run([] { ExitShell(); }), 0);
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
  EXPECT_FALSE(Exists("DATA\\TEMP\\A.DAT"));
  EXPECT_FALSE(Exists("DATA\\TEMP\\B.BLU"));
  EXPECT_FALSE(GraphicsOpen());
}

TEST_F(StartupTest, DevKeepsScratchDataFilesAtExit) {
  for (const char* f : {"A.DAT", "B.TMP", "C.INT", "D.BLU", "E.RED", "F.GRN"}) {
    WriteText(std::string("DATA\\TEMP\\") + f, "x");
  }
  // The small letters work because SetCommandLine capitalises them. The switch spares .DAT files
  // only; the other five extensions are still cleaned.
  SetCommandLine({"/dev"});
  EXPECT_EQ(Run([] { ExitShell(); }), 0);
  EXPECT_TRUE(Exists("DATA\\TEMP\\A.DAT"));
  for (const char* f : {"B.TMP", "C.INT", "D.BLU", "E.RED", "F.GRN"}) {
    EXPECT_FALSE(Exists(std::string("DATA\\TEMP\\") + f)) << f;
  }
}

TEST_F(StartupTest, VersionSwitchesWorkAnywhereAndWithoutARun) {
  const std::string version = std::string("\nThe Tarvo Graphical Shell\n") + NoticeLine +
                              "\n\nVersion " + ShellVersion + "\n\n";
  // The last entry shows that a switch is found even inside a longer word. Comparing the whole
  // output also shows that no banner or refusal is printed with it.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"/ver"}, {"/?"}, {"x", "/VER", "y"}, {"/BOOTX/?"}}) {
    std::string printed;
    EXPECT_EQ(Start(args, printed), 0);
    EXPECT_EQ(printed, version);
  }
}

TEST_F(StartupTest, WithoutTheMarkerARestartRefusesToRun) {
  std::string printed;
  EXPECT_EQ(Start({}, printed), 0);
  EXPECT_EQ(printed,
            "This program is a part of The Tarvo Graphical Shell and should not be executed\n"
            "directly from the command prompt.\n\n"
            "To start Tarvo, run tarvo. If it isn't found, run the one beside TARVO100.EXE.\n\n");
  // An empty marker counts as none. With no keys scripted, a shell that did run would end with 3,
  // so the 0 means it refused.
  WriteText("DATA\\TEMP\\RUNSTAT.TMP", "");
  EXPECT_EQ(Start({}, printed), 0);
  // With the marker of an earlier first start the restart runs (here until
  // Escape ends it).
  WriteText("DATA\\TEMP\\RUNSTAT.TMP", "1\r\n");
  Script("key Esc");
  EXPECT_EQ(Start({}, printed), 0);
}

// Every layer's run-long values, changed as a run changes them, are back to a
// fresh process's after one reset: a module that keeps state without
// registering its reset leaks it into the next test.
TEST_F(StartupTest, OneResetStartsEveryLayerOver) {
  OpenShell();
  // Static, so that the table's lambda can set it without a capture.
  static bool entered = false;
  static const AccessoryEntry calculator[] = {{"CALC", "Calculator", [](const AccessoryRun&) {
                                                 entered = true;
                                                 return false;
                                               }}};
  InstallAccessories(calculator);
  SetCommandLine({"/DEV"});
  PushKey('x');
  MovePen(10, 10);
  ThemeColors.ClrDesktop = 9;
  // Widths must be loaded before the reset, or finding zero afterwards would prove nothing.
  ASSERT_NE(GlyphWidths[1]['A'], 0);

  ResetProcessState();

  EXPECT_FALSE(GraphicsOpen());
  const std::vector<uint8_t> pixels = Pixels();
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 0; }));
  EXPECT_EQ(PollKey(), "");
  // Compared with a newly made value, not a number, so the check follows a change of the defaults.
  EXPECT_EQ(ThePen().x256, PenState{}.x256);
  EXPECT_EQ(CommandLine(), "");
  EXPECT_EQ(ThemeColors.ClrDesktop, ThemeColorSet{}.ClrDesktop);
  EXPECT_EQ(GlyphWidths[1]['A'], 0);
  SaveScreen("DESKTOP");
  // Had the installed table survived the reset, this would find CALC and set the flag.
  RunAccessory("CALC");
  EXPECT_FALSE(entered);
}

TEST_F(StartupTest, UnwritableMarkerIsReportedWithExitCodeOne) {
  // The directory has to go first, so that a plain file can take its name; no marker can then be
  // created below it.
  fs::remove_all(Host("DATA\\TEMP"));
  WriteText("DATA\\TEMP", "not a directory");
  SetCommandLine({"/BOOT"});
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run([] { ProgramEntry(); }), 1);
  // Ends the capture of standard output; the text is dropped, since the message is expected on
  // standard error.
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write the run marker"), std::string::npos) << err;
}

// The built program, started as the outer loop starts it.
class ProgramTest : public ShellTest {};

// This fixture does not switch the exit question off as StartupTest does, so the script answers it
// with "y" after Escape.
TEST_F(ProgramTest, HeadlessRunEndsWithEscapeAndLeavesNoMarker) {
  fs::copy_file(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string script = tempRoot + "/script.txt";
  std::ofstream(script) << "# leave at once\nkey Esc\nkey y\n";
  const std::string shot = tempRoot + "/out.png";
  const ChildResult r = RunChild({Host("TARVO100.EXE"), "/BOOT"},
                                 {{"TARVO100", root},
                                  {"TARVO_VIDEO", "headless"},
                                  {"TARVO_SCRIPT", script},
                                  {"TARVO_SHOT", shot}},
                                 tempRoot);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("The Tarvo Graphical Shell"), std::string::npos);
  EXPECT_TRUE(ListFiles(Host("DATA\\TEMP\\*.TMP")).empty());
  // A missing picture fails here too, because file_size throws when there is no file.
  EXPECT_GT(fs::file_size(shot), 0u);
}

TEST_F(ProgramTest, ScriptEndIsExitCodeThree) {
  fs::copy_file(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  // TARVO_SCRIPT is not set, so the desktop runs out of input at once.
  const ChildResult r = RunChild({Host("TARVO100.EXE"), "/BOOT"},
                                 {{"TARVO100", root}, {"TARVO_VIDEO", "headless"}}, tempRoot);
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("script ended"), std::string::npos);
  // The run is not over: the marker stays for a restart.
  EXPECT_TRUE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
}

}  // namespace
