// The outer loop "tarvo": the RUN.BAT interpreter in this process, and the
// built programs end to end with input scripts across hand-offs.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DeskKit.h"
#include "Dos.h"
#include "Fixture.h"
#include "HostCommands.h"
#include "LinkFields.h"
#include "Links.h"
#include "OuterLoop.h"
#include "Process.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShellVersion.h"
#include "ShippedFiles.h"
#include "ShippedLinks.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class BatchTest : public ShellTest {};

TEST_F(BatchTest, LinesHaveTheirDosMeaning) {
  fs::create_directories(Host("work/Sub"));
  struct Case {
    const char* what;
    std::string batch;
    const char* made;     // the file the command made, below the install directory
    const char* report;   // "" for no report
    const char* current;  // the current directory afterwards, below the install directory
  } cases[] = {
      {"the shell's lines", "@ECHO OFF\r\nC:\r\nCD\\\r\nCD C:\\TARVO\\WORK\r\necho x > A.TXT\r\n",
       "work/A.TXT", "", "work"},
      {"names in any case", "CD C:\\tarvo\\Work\\sub\r\necho x > B.TXT\r\nCD ..\r\n",
       "work/Sub/B.TXT", "", "work"},
      {"a failing CD is reported and the command still runs",
       "CD C:\\TARVO\r\nCD C:\\TARVO\\NOWHERE\r\necho x > C.TXT\r\n", "C.TXT",
       "Invalid directory: C:\\TARVO\\NOWHERE", ""},
      {"an unmapped drive is reported", "CD C:\\TARVO\r\nQ:\r\necho x > D.TXT\r\n", "D.TXT",
       "Invalid drive: Q:", ""},
      {"lines in small letters are commands", "CD C:\\TARVO\r\ncd work && echo x > E.TXT\r\n",
       "work/E.TXT", "", ""},
      {"a command that starts with a dash", "CD C:\\TARVO\r\n-x; echo x > G.TXT\r\n", "G.TXT", "",
       ""},
      {"LF line ends and no last line end", "CD C:\\TARVO\\WORK\necho x > F.TXT", "work/F.TXT", "",
       "work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDosState();
    std::ostringstream report;
    RunBatchText(c.batch, report);
    EXPECT_TRUE(fs::exists(Host(c.made))) << c.made;
    if (*c.report) {
      EXPECT_NE(report.str().find(c.report), std::string::npos) << report.str();
    } else {
      EXPECT_EQ(report.str(), "");
    }
    const std::string current = *c.current ? Host(c.current) : root;
    EXPECT_EQ(fs::path(CurrentHostDir()), fs::path(current));
  }
}

TEST_F(BatchTest, ACommandGivesItsExitStatus) {
  std::ostringstream report;
  EXPECT_EQ(RunBatchLine("exit 7", report), 7);
  EXPECT_EQ(RunBatchLine("true", report), 0);
  EXPECT_EQ(RunBatchLine("@ECHO OFF", report), 0);
}

// The built programs with a tree of their own and headless input scripts.
class TarvoTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
    WriteSetting("DATA\\CONFIG\\TARVO.CFG", "ConfirmExit", "0");
  }
  void WriteLinks(const LinkTable& links) {
    int16_t count = static_cast<int16_t>(links.size());
    std::string bytes(reinterpret_cast<const char*>(&count), 2);
    for (const LinkRecord& r : links) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    WriteText("DATA\\CONFIG\\DESKLINK.DAT", bytes);
  }
  ChildResult Tarvo(const std::string& script, std::map<std::string, std::string> env = {}) {
    const std::string file = tempRoot + "/script.txt";
    std::ofstream(file) << script;
    env["TARVO_VIDEO"] = "headless";
    env["TARVO_SCRIPT"] = file;
    return RunChild({BinDir() + "/tarvo"}, env, tempRoot);
  }
  std::string Shot(const std::string& name) const { return tempRoot + "/" + name + ".png"; }
  // Copies the shot name to <build>/shots/<review>.png for review.
  void KeepShot(const std::string& name, const std::string& review) const {
    const fs::path shots = fs::path(BinDir()).parent_path() / "shots";
    fs::create_directories(shots);
    fs::copy_file(Shot(name), shots / (review + ".png"), fs::copy_options::overwrite_existing);
  }
};

TEST_F(TarvoTest, AClickedLinkRunsAndTheRestartedShellGoesOn) {
  fs::create_directories(Host("work"));
  LinkRecord link = MakeLink("Writer", 20, 40, "echo ran > RAN.TXT", "C:\\TARVO\\WORK\\", "PROMPT");
  link.PauseAfter = -1;
  WriteLinks({link});
  // The link's menu opens on the click; "o" starts it; after the hand-off the
  // same script goes on in the restarted shell.
  const ChildResult result = Tarvo("shot " + Shot("before") + "\n" + ClickLine(LinkMiddle(20, 40)) +
                                   "key o\nshot " + Shot("after") + "\nkey Esc\n");
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(ReadHostFile(Host("work/RAN.TXT")), "ran\n");
  EXPECT_NE(result.out.find("Press any key to continue . . ."), std::string::npos) << result.out;
  // Only the first start showed the banner; the restart went straight to the
  // saved desktop and rebuilt the same picture.
  EXPECT_EQ(Count(result.out, "  The Tarvo Graphical Shell"), 1u) << result.out;
  ASSERT_TRUE(fs::exists(Shot("before")));
  ASSERT_TRUE(fs::exists(Shot("after")));
  EXPECT_EQ(ReadHostFile(Shot("before")), ReadHostFile(Shot("after")));
  // The exit ended the shell run.
  EXPECT_FALSE(Exists("DATA\\TEMP\\RUNSTAT.TMP"));
}

TEST_F(TarvoTest, AnEmptyLinkStillHandsOverAndComesBack) {
  // An empty program and path still hand over: the batch file's command line
  // is empty.
  LinkRecord link = MakeLink("Nothing", 20, 40, "", "", "PROGRAM");
  WriteLinks({link});
  WriteSetting("DATA\\CONFIG\\DESKTOP.CFG", "LinkMenuOnLeftClick", "0");
  const ChildResult result = Tarvo(ClickLine(LinkMiddle(20, 40)) + "wait 0.5\n" +
                                   ClickLine(LinkMiddle(20, 40)) + "wait 0.5\nkey e\n");
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(Count(result.out, "  The Tarvo Graphical Shell"), 1u) << result.out;
}

TEST_F(TarvoTest, CommandsWithoutADirectoryRunInTheHomeFolderAndOthersWhereTheySay) {
  fs::create_directories(Host("WORK"));
  // The user's shell, as the shipped Command prompt starts it, writes where
  // it runs.
  const std::string shell = tempRoot + "/usershell";
  std::ofstream(shell) << "#!/bin/sh\npwd > WHERE.TXT\n";
  fs::permissions(shell, fs::perms::owner_all);
  WriteLinks({MakeLink("Where", 20, 40, "pwd > WHERE.TXT", "", "PROGRAM"),
              MakeLink("Prompt", 20, 104, "$SHELL", "", "PROMPT"),
              MakeLink("In work", 20, 168, "pwd > WHERE.TXT", "C:\\TARVO\\WORK\\", "PROGRAM")});
  WriteSetting("DATA\\CONFIG\\DESKTOP.CFG", "LinkMenuOnLeftClick", "0");
  const std::string inHome = fs::canonical(home).string();
  // The install directory as a DOS path, as a host path, and as a host path
  // relative to the directory tarvo is started in (the temporary directory;
  // with drive C: left unmapped, relative names start from there).
  struct Case {
    const char* what;
    std::string script;
    std::string installDir;
    std::map<std::string, std::string> env;
    std::string where;  // the folder the command ran in
  };
  const Case cases[] = {
      {"a link", ClickLine(LinkMiddle(20, 40)), "C:\\TARVO", {}, inHome},
      {"a link", ClickLine(LinkMiddle(20, 40)), "C:\\TARVO\\", {}, inHome},
      {"a link", ClickLine(LinkMiddle(20, 40)), root, {}, inHome},
      {"a link", ClickLine(LinkMiddle(20, 40)), "C/TARVO", {{"TARVO_DRIVE_C", ""}}, inHome},
      {"Execute",
       "key x\nkey n\nkey Backspace\nkey Backspace\nkey Backspace\n"
       "type pwd > WHERE.TXT\nkey Enter\nkey Enter\n",
       "C:\\TARVO",
       {},
       inHome},
      {"the command prompt",
       ClickLine(LinkMiddle(20, 104)),
       "C:\\TARVO",
       {{"SHELL", shell}},
       inHome},
      {"a link with a path",
       ClickLine(LinkMiddle(20, 168)),
       "C:\\TARVO",
       {},
       fs::canonical(Host("WORK")).string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.installDir);
    fs::remove(c.where + "/WHERE.TXT");
    std::map<std::string, std::string> env = c.env;
    env["TARVO100"] = c.installDir;
    const ChildResult result = Tarvo(c.script, env);
    EXPECT_EQ(result.code, 3) << result.err << result.out;
    EXPECT_EQ(ReadHostFile(c.where + "/WHERE.TXT"), c.where + "\n");
  }
}

TEST_F(TarvoTest, ExitCodesOtherThanTheHandOffEndTheLoop) {
  // The end of the script ends the shell with code 3, which tarvo passes on.
  const ChildResult ended = Tarvo("");
  EXPECT_EQ(ended.code, 3) << ended.err;
  // A failed install check (no TARVO100.EXE) ends it with code 1.
  fs::remove(Host("TARVO100.EXE"));
  const ChildResult refused = Tarvo("");
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("The environment variable TARVO100"), std::string::npos);
}

TEST_F(TarvoTest, WithoutTarvo100AUserTreeIsMadeFromTheTemplate) {
  const std::string data = tempRoot + "/xdg";
  const ChildResult first =
      Tarvo("shot " + Shot("shipped") + "\n", {{"TARVO100", ""}, {"XDG_DATA_HOME", data}});
  EXPECT_EQ(first.code, 3) << first.err;
  const fs::path tree = data + "/tarvo";
  EXPECT_EQ(ReadHostFile(tree / "DATA/CONFIG/DESKLINK.DAT"),
            ReadHostFile(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT"));
  EXPECT_TRUE(fs::exists(tree / "DATA/IMAGES/PROMPT.BIF"));
  EXPECT_TRUE(fs::exists(tree / ShippedListPath));
  ASSERT_TRUE(fs::is_symlink(tree / "TARVO100.EXE"));
  EXPECT_EQ(fs::canonical(tree / "TARVO100.EXE"), fs::canonical(BinDir() + "/TARVO100.EXE"));
  ASSERT_TRUE(fs::exists(Shot("shipped")));
  KeepShot("shipped", "tarvo_shipped");

  // A later start keeps what the user changed and mends a broken link.
  std::ofstream(tree / "DATA/CONFIG/DESKTOP.CFG", std::ios::app) << "$Mine,\"1\"\r\n";
  fs::remove(tree / "TARVO100.EXE");
  fs::create_symlink("/nonexistent/TARVO100.EXE", tree / "TARVO100.EXE");
  const ChildResult again = Tarvo("", {{"TARVO100", ""}, {"XDG_DATA_HOME", data}});
  EXPECT_EQ(again.code, 3) << again.err;
  EXPECT_NE(ReadHostFile(tree / "DATA/CONFIG/DESKTOP.CFG").find("$Mine"), std::string::npos);
  EXPECT_EQ(fs::canonical(tree / "TARVO100.EXE"), fs::canonical(BinDir() + "/TARVO100.EXE"));
}

TEST_F(TarvoTest, TheUserTreeFallsBackToHome) {
  const std::string home = tempRoot + "/home";
  for (const char* xdg : {"", "relative/data"}) {
    SCOPED_TRACE(xdg);
    const ChildResult result =
        Tarvo("", {{"TARVO100", ""}, {"XDG_DATA_HOME", xdg}, {"HOME", home}});
    EXPECT_EQ(result.code, 3) << result.err;
    EXPECT_TRUE(fs::exists(home + "/.local/share/tarvo/DATA/CONFIG/DESKLINK.DAT"));
  }
}

TEST_F(TarvoTest, HelpAndUnknownArguments) {
  const ChildResult help = RunChild({BinDir() + "/tarvo", "--help"}, {}, tempRoot);
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Usage: tarvo"), std::string::npos);
  EXPECT_NE(help.out.find("TARVO100"), std::string::npos);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  const ChildResult version = RunChild({BinDir() + "/tarvo", "--version"}, {}, tempRoot);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("tarvo (The Tarvo Graphical Shell) ") + ShellVersion + "\n");
  const ChildResult wrong = RunChild({BinDir() + "/tarvo", "--frobnicate"}, {}, tempRoot);
  EXPECT_EQ(wrong.code, 2);
  EXPECT_NE(wrong.err.find("unknown argument --frobnicate"), std::string::npos);
}

// The three ways to the read-me from the shipped desktop: its link (a document
// with the viewer as its association), the "Text viewer" link and its "Open
// file...", and the Run dialog. Each shows the same screen.
TEST_F(TarvoTest, TheShippedDesktopOpensTheReadMeInTheTextViewer) {
  fs::copy_file(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT", Host("DATA/CONFIG/DESKLINK.DAT"),
                fs::copy_options::overwrite_existing);
  // Into the input box's field, the name, then out of the field and OK.
  const std::string typed = "type C:\\TARVO\\README.TXT\nkey Enter\nkey Enter\n";
  struct Case {
    const char* shot;
    std::string script;  // up to the viewer showing the read-me
  } cases[] = {
      {"readme", ClickLine(ShippedLinkMiddle("Read me")) + "key o\n"},
      {"textview_link",
       ClickLine(ShippedLinkMiddle("Text viewer")) + "key o\nkey o\nkey n\n" + typed},
      {"run_dialog", "key x\nkey n\nkey Backspace\nkey Backspace\nkey Backspace\n" + typed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    const ChildResult result = Tarvo(c.script + "shot " + Shot(c.shot) + "\nkey c\n");
    EXPECT_EQ(result.code, 3) << result.err;
    EXPECT_FALSE(Exists("DATA\\TEMP\\RUN.BAT")) << "the read-me was handed over instead";
    ASSERT_TRUE(fs::exists(Shot(c.shot)));
    EXPECT_EQ(ReadHostFile(Shot(c.shot)), ReadHostFile(Shot("readme")));
  }
  KeepShot("readme", "tarvo_readme");
  // The same click with associations off hands the document over as it is.
  WriteSetting("DATA\\CONFIG\\TARVO.CFG", "AssignFileTypes", "0");
  Tarvo(ClickLine(ShippedLinkMiddle("Read me")) + "key o\n");
  EXPECT_NE(ReadText("DATA\\TEMP\\RUN.BAT").find("\r\nREADME.TXT\r\n"), std::string::npos);
}

TEST_F(TarvoTest, CommandsFindTheSystemShellWhenNoneIsNamed) {
  LinkRecord link = MakeLink("Which shell", 20, 40, "echo \"$SHELL\" > SHELL.TXT", "", "PROMPT");
  WriteLinks({link});
  const ChildResult result =
      Tarvo(ClickLine(LinkMiddle(20, 40)) + "key o\nkey Esc\n", {{"SHELL", ""}});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(ReadHostFile(home + "/SHELL.TXT"), "/bin/sh\n");
}

// Files dropped on the window, linked and opened: a program runs as itself
// whatever its name holds, and its name runs nothing else.
TEST_F(TarvoTest, ADroppedProgramRunsAsItselfWhateverItsName) {
  const std::string dir = tempRoot + "/dropped";
  fs::create_directories(dir);
  for (const std::string name : {"hello", "x;id>PWNED", "q w $(touch P) e", "`touch P`"}) {
    SCOPED_TRACE(name);
    const std::string program = (fs::path(dir) / name).string();
    std::ofstream(program) << "#!/bin/sh\necho \"$0\" > \"" << tempRoot << "/ran\"\n";
    fs::permissions(program, fs::perms::owner_all);
    WriteLinks({});
    fs::remove(tempRoot + "/ran");
    const ChildResult result =
        Tarvo("drop 300 250 " + program + "\nkey Enter\nclick 300 250\nkey o\nkey Esc\n");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(ReadHostFile(tempRoot + "/ran"), "./" + name + "\n") << result.out << result.err;
    for (const char* marker : {"PWNED", "P"}) {
      EXPECT_FALSE(fs::exists(dir + "/" + marker)) << marker;
      EXPECT_FALSE(fs::exists(Host(marker))) << marker;
    }
    fs::remove(program);
  }
}

// Two shells on one tree: while one runs (here in a command it started, its
// loop holding the tree), a second start says which process holds which tree
// and ends with a failure, having changed nothing; a killed shell's lock goes
// with it.
class TreeLockTest : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    // A command that says it started and waits for the test to let it end.
    WriteText("gate.sh",
              "touch started\ni=0\nwhile [ ! -e go ] && [ $i -lt 1500 ]; do sleep 0.02; "
              "i=$((i+1)); done\n");
    WriteLinks({MakeLink("Gate", 20, 40, "sh gate.sh", "C:\\TARVO\\", "PROMPT")});
  }
  // Starts tarvo with a script that opens the gate link and then leaves;
  // returns once the command runs.
  pid_t StartHolder() {
    fs::remove(Host("started"));
    fs::remove(Host("go"));
    const std::string file = tempRoot + "/holder.txt";
    std::ofstream(file) << ClickLine(LinkMiddle(20, 40)) << "key o\nkey Esc\n";
    ProcessOptions options;
    options.env = {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", file}};
    options.dir = tempRoot;
    options.input = "/dev/null";
    options.output = tempRoot + "/holder.out";
    options.errors = tempRoot + "/holder.err";
    const pid_t pid = StartProcess({BinDir() + "/tarvo"}, options);
    for (int i = 0; i < 1000 && !fs::exists(Host("started")); ++i) usleep(10000);
    EXPECT_TRUE(fs::exists(Host("started"))) << ReadHostFile(tempRoot + "/holder.err");
    return pid;
  }
  // Every file of the tree with its content.
  std::map<std::string, std::string> Tree() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      files[entry.path().string()] = entry.is_regular_file() ? ReadHostFile(entry.path()) : "";
    }
    return files;
  }
};

TEST_F(TreeLockTest, ASecondShellOnATreeRefusesAndChangesNothing) {
  const pid_t holder = StartHolder();
  const std::map<std::string, std::string> before = Tree();
  ASSERT_TRUE(before.count(Host("DATA/TEMP/RUNSTAT.TMP")));
  const std::string holderText = "in use by process " + std::to_string(holder) + " (tarvo)";
  const std::string file = tempRoot + "/second.txt";
  std::ofstream(file) << "key Esc\n";
  const std::map<std::string, std::string> headless = {{"TARVO_VIDEO", "headless"},
                                                       {"TARVO_SCRIPT", file}};
  const ChildResult second = RunChild({BinDir() + "/tarvo"}, headless, tempRoot);
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.err.find(holderText), std::string::npos) << second.err;
  EXPECT_NE(second.err.find(fs::canonical(root).string()), std::string::npos) << second.err;
  // The shell program itself, on a first start and on a restart.
  for (const char* argument : {"/BOOT", ""}) {
    std::vector<std::string> argv = {Host("TARVO100.EXE")};
    if (*argument) argv.push_back(argument);
    const ChildResult shell = RunChild(argv, headless, root);
    EXPECT_EQ(shell.code, 1) << argument;
    EXPECT_NE(shell.err.find(holderText), std::string::npos) << shell.err;
  }
  EXPECT_EQ(Tree(), before);
  WriteText("go", "");
  EXPECT_EQ(WaitProcess(holder), 0) << ReadHostFile(tempRoot + "/holder.err");
}

TEST_F(TreeLockTest, AKilledShellDoesNotBlockTheNextStart) {
  const pid_t holder = StartHolder();
  SignalProcess(holder, SIGKILL);
  WaitProcess(holder);
  // The command it started still runs, and does not hold the tree either.
  const ChildResult next = Tarvo("key Esc\n");
  EXPECT_EQ(next.code, 0) << next.err;
  WriteText("go", "");
}

// A link to a DOS program on drive D: that writes its parameters into a file
// in its working directory.
class DosLinkTest : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    drive = tempRoot + "/D";
    fs::create_directories(drive + "/WORK");
    fs::copy_file(std::string(TARVO_DOS_PROGRAMS) + "/WRITER.COM", drive + "/WORK/WRITER.COM");
    std::ofstream(drive + "/WORK/GO.BAT") << "@ECHO OFF\r\nWRITER.COM %1 BAT\r\n";
    WriteLink("WRITER.COM", "HELLO WORLD");
  }
  void WriteLink(const std::string& program, const std::string& parameters) {
    LinkRecord link = MakeLink("Writer", 20, 40, program, "D:\\WORK\\", "PROGRAM");
    SetField(link.Parameters, parameters);
    WriteLinks({link});
  }
  // Clicks the link, opens it and leaves the restarted shell, within a time
  // limit for the emulator.
  ChildResult RunLink() {
    const std::string script = "shot " + Shot("before") + "\n" + ClickLine(LinkMiddle(20, 40)) +
                               "key o\nshot " + Shot("after") + "\nkey Esc\n";
    const std::string file = tempRoot + "/script.txt";
    std::ofstream(file) << script;
    return RunChild({"/usr/bin/timeout", "-k", "5", "60", BinDir() + "/tarvo"},
                    {{"TARVO_VIDEO", "headless"},
                     {"TARVO_SCRIPT", file},
                     {"TARVO_DRIVE_D", drive},
                     {"HOME", tempRoot + "/home"}},
                    tempRoot);
  }
  void ExpectTheDesktopBack(const ChildResult& result) {
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Count(result.out, "  The Tarvo Graphical Shell"), 1u) << result.out;
    ASSERT_TRUE(fs::exists(Shot("after")));
    EXPECT_EQ(ReadHostFile(Shot("before")), ReadHostFile(Shot("after")));
  }
  std::string drive;
};

TEST_F(DosLinkTest, ADosProgramRunsInTheEmulatorAndTheDesktopComesBack) {
  if (!FindProgram("dosbox"))
    GTEST_SKIP() << "DOSBox is not installed (./setup.sh test installs it)";
  // The program ran in the link's directory on D: with the link's parameters;
  // a batch file returns from its CALL, so that the emulator closes.
  struct Case {
    const char* program;
    const char* parameters;
    const char* written;
  };
  const Case cases[] = {{"WRITER.COM", "HELLO WORLD", " HELLO WORLD"},
                        {"GO.BAT", "ONE", " ONE BAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    fs::remove(drive + "/WORK/RAN.TXT");
    WriteLink(c.program, c.parameters);
    const ChildResult result = RunLink();
    ExpectTheDesktopBack(result);
    EXPECT_EQ(ReadHostFile(drive + "/WORK/RAN.TXT"), c.written) << result.out << result.err;
  }
}

// Names with "%" reach DOSBox as they are: it does not read them as
// variables or batch parameters.
TEST_F(DosLinkTest, PercentSignsInDosNamesAreTakenAsTheyAre) {
  if (!FindProgram("dosbox"))
    GTEST_SKIP() << "DOSBox is not installed (./setup.sh test installs it)";
  for (const std::string dir : {"%1", "%PATH%", "100%"}) {
    SCOPED_TRACE(dir);
    fs::create_directories(drive + "/" + dir);
    fs::copy_file(drive + "/WORK/WRITER.COM", drive + "/" + dir + "/WRITER.COM");
    LinkRecord link = MakeLink("Writer", 20, 40, "WRITER.COM", "D:\\" + dir + "\\", "PROGRAM");
    SetField(link.Parameters, "RAN");
    WriteLinks({link});
    const ChildResult result = RunLink();
    ExpectTheDesktopBack(result);
    EXPECT_EQ(ReadHostFile(drive + "/" + dir + "/RAN.TXT"), " RAN") << result.out << result.err;
  }
}

TEST_F(DosLinkTest, AMissingEmulatorIsExplainedAndTheDesktopComesBack) {
  WriteSetting(Setting::DosEmulator, "no-such-emulator");
  const ChildResult result = RunLink();
  ExpectTheDesktopBack(result);
  EXPECT_NE(result.err.find("WRITER.COM is a DOS program"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("apt-get install dosbox"), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("Press any key to continue . . ."), std::string::npos) << result.out;
  EXPECT_FALSE(fs::exists(drive + "/WORK/RAN.TXT"));
}

}  // namespace

namespace {

// A file opened from the file browser with a program of the host: once the
// program ends, the restarted shell is back in the browser, in the same
// folder with the same row selected.
TEST_F(TarvoTest, AProgramStartedFromTheBrowserComesBackToTheBrowser) {
  for (const char* name : {"a.txt", "picture.png", "z.txt"})
    std::ofstream(home + "/" + name) << "x";
  const std::string viewer = tempRoot + "/viewer";
  std::ofstream(viewer) << "#!/bin/sh\necho \"$1\" > \"" << tempRoot << "/viewed\"\n";
  fs::permissions(viewer, fs::perms::owner_all);
  WriteSetting("DATA\\CONFIG\\FILETYPE.CFG", "PNG", viewer);
  WriteLinks({MakeLink("Files", 20, 40, "", "\rFILES", "FILES")});
  WriteSetting("DATA\\CONFIG\\DESKTOP.CFG", "LinkMenuOnLeftClick", "0");
  const ChildResult result =
      Tarvo(ClickLine(LinkMiddle(20, 40)) + "type pic\nshot " + Shot("before") +
            "\nkey Enter\nwait 1\nshot " + Shot("after") + "\nkey Esc\n");
  EXPECT_EQ(result.code, 3) << result.err;
  EXPECT_EQ(ReadHostFile(tempRoot + "/viewed"), "picture.png\n");
  ASSERT_TRUE(fs::exists(Shot("before")) && fs::exists(Shot("after"))) << result.err;
  // The browser's window, below the rows of the desktop's bar that it leaves
  // uncovered, shows the same.
  if (!OnPath("compare")) GTEST_SKIP() << "compare (ImageMagick) is not installed";
  const ChildResult same =
      RunChild({"/bin/sh", "-c", "compare -metric AE -extract 640x477+0+3 \"$0\" \"$1\" null: 2>&1",
                Shot("before"), Shot("after")},
               {}, tempRoot);
  EXPECT_EQ(same.out, "0") << same.err;
  KeepShot("after", "browser_back_after_handoff");
}

}  // namespace

namespace {

// Runs argv[0] (a host path) in dir with the test's environment and extra
// variables, on a pseudo-terminal of its own, as a person starts it from a
// terminal: everything it wrote there, and its exit code (-1 when it had to
// be stopped after a minute without output or a minute after it closed the
// terminal).
ChildResult RunOnTerminal(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& extra, const std::string& dir) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [key, value] : extra) env[key] = value;
  std::vector<std::string> entries;
  entries.reserve(env.size());
  for (const auto& [key, value] : env)
    entries.push_back(std::string(key).append("=").append(value));
  // Everything the child needs is made before the fork.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(dir.c_str()) == 0) execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  ChildResult result;
  if (pid < 0) return result;
  char buffer[4096];
  for (pollfd ready{terminal, POLLIN, 0}; poll(&ready, 1, 60000) > 0;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child and its children have closed it
    result.out.append(buffer, static_cast<size_t>(n));
  }
  close(terminal);
  // The terminal reads its end while the child is still on its way out: give
  // it time to end before calling it stuck.
  result.code = WaitForExit(pid, std::chrono::seconds(60));
  if (result.code < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return result;
}

// Whether text holds a sequence that clears or resets a terminal or switches
// it to or from a screen of its own: ESC c, ESC [ J with 0..3 or nothing,
// ESC [ ? 47, 1047 or 1049 with h or l.
bool ClearsTheTerminal(const std::string& text) {
  static const char* const sequences[] = {
      "\033c",     "\033[J",    "\033[0J",     "\033[1J",     "\033[2J",     "\033[3J",
      "\033[?47h", "\033[?47l", "\033[?1047h", "\033[?1047l", "\033[?1049h", "\033[?1049l"};
  for (const char* sequence : sequences) {
    if (text.find(sequence) != std::string::npos) return true;
  }
  return false;
}

// Leaving the shell leaves the terminal as it was, with what the shell and
// the programs it started wrote there: no sequence clears it, resets it or
// switches to a screen of its own. A start-up failure clears it before its
// message, as the classic shell did, which shows that a clearing would be
// seen here.
TEST_F(TarvoTest, LeavingTheShellDoesNotClearTheTerminal) {
  WriteLinks({MakeLink("Hello", 20, 40, "echo from the program", "", "PROMPT")});
  const std::string script = tempRoot + "/script.txt";
  std::ofstream(script) << ClickLine(LinkMiddle(20, 40)) << "key o\nwait 0.5\nkey Esc\n";
  const std::map<std::string, std::string> headless = {{"TARVO_VIDEO", "headless"},
                                                       {"TARVO_SCRIPT", script}};
  const ChildResult run = RunOnTerminal({BinDir() + "/tarvo"}, headless, tempRoot);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("  The Tarvo Graphical Shell"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("from the program"), std::string::npos) << run.out;
  EXPECT_FALSE(ClearsTheTerminal(run.out)) << run.out;

  const ChildResult failed = RunOnTerminal({Host("TARVO100.EXE")}, headless, tempRoot);
  EXPECT_EQ(failed.code, 0) << failed.out;
  EXPECT_NE(failed.out.find("should not be executed"), std::string::npos) << failed.out;
  EXPECT_TRUE(ClearsTheTerminal(failed.out)) << failed.out;
}

}  // namespace
