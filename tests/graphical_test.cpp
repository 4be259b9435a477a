// Graphical programs start beside the desktop: the program of an installed
// desktop entry with Terminal=false, or the program of a link marked "Runs in
// its own window", is started on its own and not waited for, and no pause
// follows it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Applications.h"
#include "DeskKit.h"
#include "Dos.h"
#include "Fixture.h"
#include "Launch.h"
#include "LinkEditor.h"
#include "LinkFields.h"
#include "OuterLoop.h"
#include "Paths.h"
#include "Process.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "StartProgram.h"
#include "WindowMarks.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class GraphicalTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    bin = tempRoot + "/bin";
    fs::create_directories(bin);
    fs::create_directories(tempRoot + "/xdg/applications");
    setenv("XDG_DATA_HOME", (tempRoot + "/xdg").c_str(), 1);
    setenv("XDG_DATA_DIRS", (tempRoot + "/none").c_str(), 1);
    savedPath = GetEnv("PATH");
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    // Both stand-ins record their arguments once the test lets them go on,
    // so that a start that waited for them would never return.
    for (const char* name : {"viewpic", "plaintool", "xdg-open"}) {
      const std::string program = bin + "/" + name;
      std::ofstream(program) << "#!/bin/sh\ni=0\nwhile [ ! -e \"" << tempRoot
                             << "/go\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "echo \"$@\" > \""
                             << tempRoot << "/" << name << ".ran\"\n";
      chmod(program.c_str(), 0755);
    }
    std::ofstream(tempRoot + "/xdg/applications/viewpic.desktop")
        << "[Desktop Entry]\nType=Application\nName=Picture viewer\nExec=viewpic %f\n"
           "Terminal=false\n";
    std::ofstream(tempRoot + "/xdg/applications/plaintool.desktop")
        << "[Desktop Entry]\nType=Application\nName=Tool\nExec=plaintool\nTerminal=true\n";
  }
  void TearDown() override {
    fs::create_directories(tempRoot);
    std::ofstream(tempRoot + "/go") << "";
    // The detached stand-ins end once they see the gate.
    std::this_thread::sleep_for(100ms);
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    DeskTest::TearDown();
  }
  // Runs a batch as the outer loop does; true when it came back while the
  // stand-in still waited for the gate, which then lets it record.
  bool ReturnsAtOnce(const std::string& batch, const std::string& name, bool ownWindow = false) {
    fs::remove(tempRoot + "/go");
    std::ostringstream report;
    StartBatchInHome();
    RunBatchText(batch, report, ownWindow);
    EXPECT_EQ(report.str(), "");
    const bool atOnce = !fs::exists(tempRoot + "/" + name + ".ran");
    std::ofstream(tempRoot + "/go") << "";
    for (int i = 0; i < 400 && !fs::exists(tempRoot + "/" + name + ".ran"); ++i) {
      std::this_thread::sleep_for(10ms);
    }
    return atOnce;
  }
  std::string bin, savedPath;
};

TEST_F(GraphicalTest, TheProgramOfAWindowedDesktopEntryIsKnownByNameOrPath) {
  EXPECT_TRUE(IsGraphicalProgram("viewpic"));
  EXPECT_TRUE(IsGraphicalProgram(bin + "/viewpic"));
  // Another name that leads to it, as the system's alternatives give one.
  fs::create_symlink(bin + "/viewpic", bin + "/picture-viewer");
  EXPECT_TRUE(IsGraphicalProgram("picture-viewer"));
  EXPECT_FALSE(IsGraphicalProgram("no-such-viewer"));
  EXPECT_FALSE(IsGraphicalProgram("plaintool")) << "its entry runs in a terminal";
  EXPECT_FALSE(IsGraphicalProgram("sh"));
}

TEST_F(GraphicalTest, FromExecuteAndFromAnAssociationItStartsBesideTheDesktop) {
  std::ofstream(home + "/photo.png") << "x";
  // Typed in Execute (a pause follows, which is not taken).
  const StartResult typed = RunCommandLine("viewpic photo.png", true, std::cerr);
  EXPECT_TRUE(typed.detached);
  EXPECT_TRUE(ReturnsAtOnce("@ECHO OFF\r\nviewpic photo.png\r\nPAUSE\r\n", "viewpic"));
  EXPECT_EQ(ReadHostFile(tempRoot + "/viewpic.ran"), "photo.png\n");
  // The association's command for a document, as the hand-off writes it.
  WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "PNG", bin + "/viewpic");
  LaunchRequest request;
  request.program = "photo.png";
  request.path = home + "\\";
  ASSERT_EQ(Run([&] { LaunchProgram(request); }), 2);
  fs::remove(tempRoot + "/viewpic.ran");
  EXPECT_TRUE(ReturnsAtOnce(ReadText("DATA\\TEMP\\RUN.BAT"), "viewpic"));
  EXPECT_EQ(ReadHostFile(tempRoot + "/viewpic.ran"), "photo.png\n");
  // A terminal program is waited for, as before: it has run when the start
  // returns.
  std::ofstream(tempRoot + "/go") << "";
  EXPECT_FALSE(RunCommandLine("plaintool now", false, std::cerr).detached);
  EXPECT_EQ(ReadHostFile(tempRoot + "/plaintool.ran"), "now\n");
}

// A document the desktop's opener opens in the desktop's default program for
// its type starts beside the desktop when that program has a window of its
// own, as the opener may wait for it; the opener is waited for when the
// program runs in the terminal or the desktop names none.
TEST_F(GraphicalTest, ADocumentTheOpenerShowsInAWindowedProgramStartsBesideTheDesktop) {
  fs::create_directories(tempRoot + "/xdg/mime");
  std::ofstream(tempRoot + "/xdg/mime/globs2")
      << "50:image/png:*.png\n50:text/plain:*.txt\n50:application/x-tar:*.tar\n";
  const std::string query = bin + "/xdg-mime";
  std::ofstream(query) << "#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                          "case \"$3\" in\n"
                          "  image/png) echo viewpic.desktop ;;\n"
                          "  text/plain) echo plaintool.desktop ;;\n"
                          "  inode/directory) echo viewpic.desktop ;;\n"
                          "esac\n";
  chmod(query.c_str(), 0755);
  fs::create_directories(home + "/album");
  for (const char* name : {"photo.png", "notes.txt", "box.tar"})
    std::ofstream(home + "/" + name) << "x";
  struct Case {
    const char* program;
    bool atOnce;
  };
  for (const Case& c : {Case{"photo.png", true}, Case{"./album", true}, Case{"notes.txt", false},
                        Case{"box.tar", false}}) {
    SCOPED_TRACE(c.program);
    fs::remove(tempRoot + "/xdg-open.ran");
    if (c.atOnce) {
      EXPECT_TRUE(ReturnsAtOnce(std::string("@ECHO OFF\r\n") + c.program + "\r\n", "xdg-open"));
    } else {
      std::ofstream(tempRoot + "/go") << "";
      std::ostringstream report;
      StartBatchInHome();
      RunBatchText(std::string("@ECHO OFF\r\n") + c.program + "\r\n", report);
      EXPECT_EQ(report.str(), "");
    }
    const std::string name = std::string(c.program).substr(c.program[0] == '.' ? 2 : 0);
    EXPECT_EQ(ReadHostFile(tempRoot + "/xdg-open.ran"), home + "/" + name + "\n");
  }
}

// A document of a type the desktop names no program for is not handed over:
// a box in the shell names the file and its type, and the desktop stays. One
// the desktop has a program for, and a folder, go on as before.
TEST_F(GraphicalTest, ADocumentOfATypeNoProgramOpensIsSaidInTheShell) {
  fs::create_directories(tempRoot + "/xdg/mime");
  std::ofstream(tempRoot + "/xdg/mime/globs2")
      << "50:image/png:*.png\n50:application/x-oddity:*.odd\n";
  const std::string query = bin + "/xdg-mime";
  std::ofstream(query) << "#!/bin/sh\n[ \"$1 $2 $3\" = \"query default image/png\" ] && "
                          "echo viewpic.desktop\nexit 0\n";
  chmod(query.c_str(), 0755);
  fs::create_directories(home + "/album");
  for (const char* name : {"my notes.odd", "photo.png", "plain.odd"})
    std::ofstream(home + "/" + name) << "x";
  struct Case {
    std::string program;  // as a link made from the file, or as typed
    std::string shownName;
    std::string type;  // "" for what is handed over
  };
  const Case cases[] = {
      {"'my notes.odd'", "my notes.odd", "application/x-oddity"},
      {"plain.odd", "plain.odd", "application/x-oddity"},
      {"photo.png", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    DeleteFile(InstallPath() + Paths::RunBatch);
    LaunchRequest request;
    request.program = c.program;
    size_t box = 0;
    if (!c.type.empty()) {
      box = Snap("no_program_" + c.shownName.substr(0, c.shownName.find(' ')));
      Script("key Enter\n");
    }
    EXPECT_EQ(Run([&] { LaunchProgram(request); }), c.type.empty() ? 2 : -1);
    EXPECT_EQ(Exists(Paths::RunBatch), c.type.empty());
    if (!c.type.empty()) {
      EXPECT_TRUE(ShowsMessageBox(Snapped(box), NoProgramNotice(home + "/" + c.shownName, c.type),
                                  MessageKind::Information));
      EXPECT_NE(NoProgramNotice(home + "/" + c.shownName, c.type)
                    .message.find("No program is set to open " + c.shownName + "\r(its type is " +
                                  c.type + ")"),
                std::string::npos);
    }
  }
  // A folder still opens in the file browser.
  DeleteFile(InstallPath() + Paths::RunBatch);
  LaunchRequest folder;
  folder.program = "album";
  Script("key Esc\n");
  EXPECT_EQ(Run([&] { LaunchProgram(folder); }), -1);
  EXPECT_FALSE(Exists(Paths::RunBatch));
}

// What a program writes, as the question to the desktop is asked: only from
// a program that ends well and in time, and never more than 64 KiB.
TEST(ProgramOutputTest, OnlyAProgramThatEndsWellInTimeGivesItsOutput) {
  struct Case {
    std::vector<std::string> argv;
    std::optional<std::string> output;
    int wallMilliseconds = 5000;
  };
  const Case cases[] = {
      {{"sh", "-c", "echo viewpic.desktop; echo to the errors >&2"}, "viewpic.desktop\n"},
      {{"sh", "-c", "echo half; exit 3"}, std::nullopt},
      {{"no-such-program-here"}, std::nullopt},
      {{"sh", "-c", "head -c 100000 /dev/zero"}, std::string(64 << 10, '\0')},
      {{"sh", "-c", "echo early; sleep 30"}, std::nullopt, 300},
      // A helper left running with the output open does not hold the answer.
      {{"sh", "-c", "sleep 4 & echo answer"}, "answer\n", 2000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramOutput(c.argv, c.wallMilliseconds), c.output) << c.argv.back();
  }
}

TEST_F(GraphicalTest, AMarkedLinkStartsBesideTheDesktopAndOldLinkFilesStayAsTheyAre) {
  WriteSetting(Setting::TodaysHabits, "1");
  LinkRecord link = MakeLink("Tool", 20, 40, "plaintool --fast", "", "PROGRAM");
  ShowDesktop({link});
  const std::string before = LinkFileBytes();
  // The editor's check box marks it.
  const LinkEditorLayout layout = LayoutLinkEditor(LinkEditorMode::Customize);
  ASSERT_TRUE(layout.hasOwnWindow);
  Script("key i\nkey s\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_TRUE(RunsInOwnWindow(desk.links[0]));
  EXPECT_EQ(LinkFileBytes().size(), before.size()) << "the record keeps its 189 bytes";
  EXPECT_NE(ReadText(Paths::WindowMarks).find(WindowMarkKey(desk.links[0])), std::string::npos);
  // Its hand-off starts it on its own.
  LaunchRequest request;
  request.program = "plaintool --fast";
  request.ownWindow = RunsInOwnWindow(desk.links[0]);
  InstallBackend(std::make_unique<HeadlessBackend>());
  ASSERT_EQ(Run([&] { LaunchProgram(request); }), 2);
  ASSERT_TRUE(Exists(Paths::OwnWindowMarker));
  EXPECT_TRUE(ReturnsAtOnce(ReadText("DATA\\TEMP\\RUN.BAT"), "plaintool", true));
  EXPECT_EQ(ReadHostFile(tempRoot + "/plaintool.ran"), "--fast\n");
  // Unmarked again, it is waited for.
  MarkOwnWindow(desk.links[0], false);
  EXPECT_FALSE(RunsInOwnWindow(desk.links[0]));
  std::ofstream(tempRoot + "/go") << "";
  EXPECT_FALSE(RunCommandLine("plaintool --fast", false, std::cerr, false).detached);
}

}  // namespace
