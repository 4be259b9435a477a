// Desktop entries: parsing, Exec quoting and field codes, which entries are
// offered, how an id is found in the XDG directories, and how the outer loop
// starts graphical and terminal applications.
#include "DesktopEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Applications.h"
#include "Dos.h"
#include "FileLink.h"
#include "Fixture.h"
#include "Launch.h"
#include "OuterLoop.h"
#include "Process.h"

namespace fs = std::filesystem;

namespace {

// Parses text that must be valid. A refusal is recorded with its reason but does not stop the
// test: an empty entry is returned, so the caller's comparisons fail too instead of reading an
// optional without a value.
DesktopEntry Parse(const std::string& text, const std::string& locale = "") {
  std::string error;
  std::optional<DesktopEntry> entry = ParseDesktopEntry(text, locale, error);
  EXPECT_TRUE(entry) << error;
  return entry.value_or(DesktopEntry{});
}

}  // namespace

TEST(DesktopEntryTest, ExecIsSplitUnquotedAndItsFieldCodesExpanded) {
  struct Case {
    const char* exec;
    std::vector<std::string> files;
    std::vector<std::string> expected;
  };
  // Each row holds the Exec line, the files passed and the resulting arguments. %f takes only the
  // first file, so {"a b.txt", "c"} gives "a b.txt" as one argument, while %F gives both. A code
  // standing alone with nothing to insert drops its argument, but inside "--file=%f" the rest
  // stays as "--file=". Inside double quotes a backslash is removed before a quote, dollar,
  // backslash or backtick, and field codes are left as text.
  const Case cases[] = {
      {"editor %f", {}, {"editor"}},
      {"editor %f", {"a b.txt", "c"}, {"editor", "a b.txt"}},
      {"editor %F", {"a b.txt", "c"}, {"editor", "a b.txt", "c"}},
      {"browser %U --new", {}, {"browser", "--new"}},
      {"browser %u", {"http://x/?a=1&b=2"}, {"browser", "http://x/?a=1&b=2"}},
      {"viewer --file=%f", {}, {"viewer", "--file="}},
      {"app %i %c %k", {}, {"app", "--icon", "app-icon", "My App", "/apps/app.desktop"}},
      {"app --title=%c", {}, {"app", "--title=My App"}},
      {"app 100%%", {}, {"app", "100%"}},
      {"app %d %D %n %N %v %m x", {}, {"app", "x"}},
      {"\"/opt/my app/run\" -x", {}, {"/opt/my app/run", "-x"}},
      {"sh -c \"echo \\\"\\$HOME\\\" \\\\ \\`x\\`\"", {}, {"sh", "-c", "echo \"$HOME\" \\ `x`"}},
      {"app \"\" end", {}, {"app", "", "end"}},
      {"app \"%f\"", {"a"}, {"app", "%f"}},
      {"app   spaced\targs", {}, {"app", "spaced", "args"}},
      // What a shell would act on is just text here.
      {"app $(rm) ; `x` | y", {}, {"app", "$(rm)", ";", "`x`", "|", "y"}},
      {"app %f", {"$(touch x); rm -rf ~"}, {"app", "$(touch x); rm -rf ~"}},
  };
  ExecContext context;
  context.icon = "app-icon";
  context.name = "My App";
  context.location = "/apps/app.desktop";
  for (const Case& c : cases) {
    // Only the files differ between rows; icon, name and location stay set for %i, %c and %k.
    context.files = c.files;
    std::string error;
    const auto args = ExecArguments(c.exec, context, error);
    // This has to stop the test, because the next line dereferences the result.
    ASSERT_TRUE(args) << c.exec << ": " << error;
    EXPECT_EQ(*args, c.expected) << c.exec;
  }
  // Without an icon %i must vanish entirely; a lone "--icon" would swallow the next argument, "x",
  // as its value.
  context.icon.clear();
  std::string error;
  EXPECT_EQ(ExecArguments("app %i x", context, error), std::vector<std::string>({"app", "x"}));
}

TEST(DesktopEntryTest, BadExecLinesAreRefusedWithAReason) {
  // In order: a quote left open, an unknown code, a percent sign at the very end, a field code in
  // the program's place, an empty program name, and %F inside a longer argument, where a list of
  // files has no single text to become.
  for (const char* exec : {"app \"open", "app %z", "app %", "%f", "\"\" x", "app x%Fy"}) {
    std::string error;
    EXPECT_FALSE(ExecArguments(exec, {}, error)) << exec;
    EXPECT_FALSE(error.empty()) << exec;
  }
}

TEST(DesktopEntryTest, KeysOfTheEntryGroupAreReadWithTheirEscapes) {
  // The text mixes CRLF line ends, a comment, blanks around "=" and a second group. The first Name
  // counts, so "Second" is ignored, and so are the Name and Exec of the action group after the
  // blank line.
  const DesktopEntry entry = Parse(
      "# comment\r\n"
      "[Desktop Entry]\r\n"
      "Type=Application\r\n"
      "Name = Text\\sEditor \r\n"
      "Exec=edit \\\\\"x\\\"\r\n"
      "Path=/work/dir\r\n"
      "Icon=accessories-text-editor\r\n"
      "Terminal=true\r\n"
      "OnlyShowIn=GNOME;X\\;Y;\r\n"
      "NotShowIn=KDE\r\n"
      "Categories=Utility;TextEditor;\r\n"
      "Name=Second\r\n"
      "\r\n"
      "[Desktop Action New]\r\n"
      "Name=New Window\r\n"
      "Exec=other\r\n");
  EXPECT_EQ(entry.type, "Application");
  EXPECT_EQ(entry.name, "Text Editor");
  // Only the escapes of the file format are undone here; the quoting is left for ExecArguments.
  // The file holds edit \\"x\", where the double backslash becomes one and the unknown escape \"
  // is kept as it is, which gives edit \"x\".
  EXPECT_EQ(entry.exec, "edit \\\"x\\\"");
  EXPECT_EQ(entry.path, "/work/dir");
  EXPECT_EQ(entry.icon, "accessories-text-editor");
  EXPECT_TRUE(entry.terminal);
  // An escaped semicolon belongs to the value, and the semicolon that ends the list adds no empty
  // item.
  EXPECT_EQ(entry.onlyShowIn, std::vector<std::string>({"GNOME", "X;Y"}));
  EXPECT_EQ(entry.notShowIn, std::vector<std::string>({"KDE"}));
  EXPECT_EQ(entry.categories, std::vector<std::string>({"Utility", "TextEditor"}));
  EXPECT_FALSE(entry.noDisplay);
  // Only the word form turns the key on: "1" reads as false.
  EXPECT_FALSE(Parse("[Desktop Entry]\nType=Application\nName=A\nExec=a\nTerminal=1\n").terminal);
}

TEST(DesktopEntryTest, TheNameFollowsTheLocale) {
  const std::string text =
      "[Desktop Entry]\nType=Application\nExec=a\nName=Editor\nName[de]=Editor (de)\n"
      "Name[de_AT]=Editor (at)\nName[sr@latin]=Urednik\nName[sr_RS@latin]=Urednik RS\n"
      "Name[fr]=\n";
  // The encoding is dropped before matching, then the most specific translation wins.
  // sr_RS.UTF-8@latin finds Name[sr_RS@latin]; sr_ME@latin has no entry with its country and falls
  // back to Name[sr@latin]; en_US matches nothing and gets the plain Name.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Editor"},
      {"C", "Editor"},
      {"C.UTF-8", "Editor"},
      {"en_US.UTF-8", "Editor"},
      {"de_DE.UTF-8", "Editor (de)"},
      {"de_AT.UTF-8", "Editor (at)"},
      {"de", "Editor (de)"},
      {"sr_ME@latin", "Urednik"},
      {"sr_RS.UTF-8@latin", "Urednik RS"},
      {"fr_FR", "Editor"},  // an empty translation is none
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(Parse(text, locale).name, name) << locale;
}

TEST(DesktopEntryTest, BrokenEntriesAreRefused) {
  // Each text is spoiled in one way, named beside it where it isn't plain. The others are an empty
  // text, a line without "=" and a group header that is never closed.
  const char* texts[] = {
      "",
      "Type=Application\nName=A\nExec=a\n",                            // no group
      "[Other]\n[Desktop Entry]\nType=Application\nName=A\nExec=a\n",  // not first
      "[Desktop Entry]\nType=Application\nName=A\nExec=a\njunk line\n",
      "[Desktop Entry\nType=Application\nName=A\nExec=a\n",
      "[Desktop Entry]\nName=A\nExec=a\n",                        // no Type
      "[Desktop Entry]\nType=Application\nExec=a\n",              // no Name
      "[Desktop Entry]\nType=Application\nName=A\n",              // no Exec
      "[Desktop Entry]\nType=Application\nName=A\n=x\nExec=a\n",  // no key
  };
  for (const char* text : texts) {
    std::string error;
    EXPECT_FALSE(ParseDesktopEntry(text, "", error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(DesktopEntryTest, OnlyVisibleApplicationsOfThisDesktopAreShown) {
  struct Case {
    const char* keys;
    std::vector<std::string> desktops;
    bool shown;
  };
  // The lists are matched against all current desktops, and one match is enough: {"ubuntu",
  // "XFCE"} passes OnlyShowIn=GNOME;XFCE;. With no desktop known, OnlyShowIn hides the entry and
  // NotShowIn doesn't.
  const Case cases[] = {
      {"", {}, true},
      {"NoDisplay=true\n", {}, false},
      {"NoDisplay=false\n", {}, true},
      {"Hidden=true\n", {}, false},
      {"OnlyShowIn=GNOME;\n", {}, false},
      {"OnlyShowIn=GNOME;\n", {"XFCE"}, false},
      {"OnlyShowIn=GNOME;XFCE;\n", {"ubuntu", "XFCE"}, true},
      {"NotShowIn=KDE;\n", {}, true},
      {"NotShowIn=KDE;\n", {"KDE"}, false},
      {"Type=Link\nURL=x\n", {}, false},
  };
  for (const Case& c : cases) {
    // The case's keys come before the common ones because the first value of a repeated key
    // counts. That is how Type=Link overrides the Type=Application that follows it.
    const std::string text =
        std::string("[Desktop Entry]\n") + c.keys + "Type=Application\nName=A\nExec=a\n";
    EXPECT_EQ(ShownIn(Parse(text), c.desktops), c.shown) << c.keys;
  }
}

// Desktop entries of the test's own in XDG directories, stand-in programs on
// PATH, and the outer loop starting them.
class ApplicationsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The old values are taken before anything is changed, so that TearDown can put them back and
    // later tests in the same process see the real environment. A variable changed by a test of
    // this class has to be in this list.
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP", "LC_ALL",
                             "LC_MESSAGES", "LANG", "PATH", "HOME"}) {
      saved.emplace_back(name, GetEnv(name));
    }
    bin = tempRoot + "/bin";
    fs::create_directories(bin);
    SetEnv("PATH", bin + ":/usr/bin:/bin");
    SetEnv("XDG_DATA_HOME", tempRoot + "/home");
    // The order matters: sys1 is searched before sys2, and tests rely on its copy winning.
    SetEnv("XDG_DATA_DIRS", tempRoot + "/sys1:" + tempRoot + "/sys2");
    // The desktop and language of the machine running the tests must not decide which entries are
    // offered or how they are named.
    SetEnv("XDG_CURRENT_DESKTOP", "");
    SetEnv("LC_ALL", "");
    SetEnv("LC_MESSAGES", "");
    SetEnv("LANG", "");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) SetEnv(name, value);
    ShellTest::TearDown();
  }
  // An entry file below <tmp>/<data>/applications.
  void Entry(const std::string& data, const std::string& relative, const std::string& keys) {
    // The relative name may hold a folder, as in "kde/viewer.desktop", which is why the parent is
    // created and not just "applications". Writing the same name again replaces the entry.
    const fs::path file = fs::path(tempRoot) / data / "applications" / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[Desktop Entry]\n" << keys;
  }
  void Program(const std::string& name, const std::string& script) {
    const std::string file = bin + "/" + name;
    // The temporary stream closes the file at the end of the statement, so the script is complete
    // before it is made executable and run.
    std::ofstream(file) << "#!/bin/sh\n" << script;
    chmod(file.c_str(), 0755);
  }
  // Keeps the order of InstalledApplications, so a comparison checks the sorting as well as the
  // filtering.
  std::vector<std::string> OfferedIds() {
    std::vector<std::string> ids;
    for (const Application& app : InstalledApplications()) ids.push_back(app.id);
    return ids;
  }
  std::vector<std::pair<std::string, std::string>> saved;
  std::string bin;
};

TEST_F(ApplicationsTest, TheOfferedApplicationsAreFilteredAndSortedByName) {
  // The program must exist on PATH for TryExec=present to be satisfied.
  Program("present", "");
  const std::string app = "Type=Application\nExec=present\n";
  Entry("sys2", "zed.desktop", "Name=zed editor\n" + app);
  Entry("sys2", "alpha.desktop", "Name=Alpha\n" + app);
  Entry("sys1", "kde/viewer.desktop", "Name=Viewer\n" + app);
  Entry("sys1", "hidden-setting.desktop", "Name=Settings\nNoDisplay=true\n" + app);
  Entry("sys1", "gnome-only.desktop", "Name=Gnome\nOnlyShowIn=GNOME;\n" + app);
  Entry("sys1", "not-xfce.desktop", "Name=Not Xfce\nNotShowIn=XFCE;\n" + app);
  Entry("sys1", "tried.desktop", "Name=Tried\nTryExec=present\n" + app);
  Entry("sys1", "missing.desktop", "Name=Missing\nTryExec=/no/such/program\n" + app);
  Entry("sys1", "broken.desktop", "Name=Broken\nno equals sign\n" + app);
  Entry("sys1", "notes.txt", "Name=Not an entry\n" + app);
  // The user's own copy hides the system's; a system copy in an earlier
  // directory wins over a later one.
  Entry("home", "removed.desktop", "Name=Removed\nHidden=true\n" + app);
  Entry("sys1", "removed.desktop", "Name=Removed\n" + app);
  Entry("sys1", "alpha.desktop", "Name=Alpha (first)\n" + app);
  // The order follows the names, not the ids: kde-viewer comes after tried because "Viewer" sorts
  // after "Tried". The folder of kde/viewer.desktop becomes part of its id with a dash. The broken
  // entry is left out without spoiling the rest.
  EXPECT_EQ(OfferedIds(),
            std::vector<std::string>({"alpha.desktop", "not-xfce.desktop", "tried.desktop",
                                      "kde-viewer.desktop", "zed.desktop"}));
  EXPECT_EQ(InstalledApplications().front().entry.name, "Alpha (first)");
  SetEnv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  // The five from before plus gnome-only, since one of the two listed desktops matches.
  EXPECT_EQ(OfferedIds().size(), 6u);
  SetEnv("XDG_CURRENT_DESKTOP", "XFCE");
  // Both gnome-only and not-xfce drop out now, leaving alpha, tried, kde-viewer and zed.
  EXPECT_EQ(OfferedIds().size(), 4u);
  SetEnv("LANG", "de_DE.UTF-8");
  Entry("sys1", "tried.desktop", "Name=Tried\nName[de]=Versucht\nTryExec=present\n" + app);
  const std::vector<Application> apps = InstalledApplications();
  // The translated name sorts between "Alpha (first)" and "Viewer", so the entry is still second.
  EXPECT_EQ(apps[1].id, "tried.desktop");
  EXPECT_EQ(apps[1].entry.name, "Versucht");
}

TEST_F(ApplicationsTest, AnIdOrAPathNamesTheEntry) {
  Entry("sys2", "kde/viewer.desktop", "Name=Viewer\nType=Application\nExec=v\n");
  Entry("home", "gone.desktop", "Name=Gone\nType=Application\nExec=g\nHidden=true\n");
  Entry("sys1", "gone.desktop", "Name=Gone\nType=Application\nExec=g\n");
  Entry("sys1", "link.desktop", "Name=Site\nType=Link\nURL=http://x\n");
  std::string error;
  // The dash in the id has to lead back to the folder kde below the second system directory.
  const std::optional<Application> viewer = FindApplication("kde-viewer.desktop", error);
  ASSERT_TRUE(viewer) << error;
  EXPECT_EQ(viewer->file, tempRoot + "/sys2/applications/kde/viewer.desktop");
  const std::optional<Application> byPath = FindApplication(viewer->file, error);
  ASSERT_TRUE(byPath) << error;
  EXPECT_EQ(byPath->entry.name, "Viewer");
  // The hidden copy in home ends the search for gone.desktop, although sys1 holds a usable one.
  // The others are an entry that is no application, an unknown id and a path without a file. The
  // error is cleared each time so that an old message can't pass for a new one.
  for (const char* name : {"gone.desktop", "link.desktop", "nothing.desktop", "/no/x.desktop"}) {
    error.clear();
    EXPECT_FALSE(FindApplication(name, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  // The extension matches in either case, but something must stand before it.
  EXPECT_TRUE(IsDesktopEntryName("A.DESKTOP"));
  EXPECT_FALSE(IsDesktopEntryName(".desktop"));
  EXPECT_FALSE(IsDesktopEntryName("desktop.txt"));
}

TEST_F(ApplicationsTest, AGraphicalProgramStartsOnItsOwnAndTheLoopGoesOnAtOnce) {
  // The stand-in writes what it was given and where it runs into the pipe
  // "started", then blocks until the test opens "release".
  const std::string started = tempRoot + "/started", release = tempRoot + "/release";
  // Opening a named pipe waits for the other end. A launcher that waited for the program would
  // therefore never return here, because the script can't get past "started" until this test reads
  // it.
  ASSERT_EQ(mkfifo(started.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
  // The script looks up its output and descriptor 200 before the braces redirect its output to the
  // pipe. Field 6 of /proc/<pid>/stat is the session id. The two noise lines must not turn up in
  // the report.
  Program("viewer",
          "out=$(readlink /proc/$$/fd/1)\n"
          "if [ -e /proc/$$/fd/200 ]; then kept=open; else kept=closed; fi\n"
          "{ printf '%s|' \"$@\"; echo; pwd; echo \"$out\"; cut -d' ' -f6 /proc/$$/stat; "
          "echo $kept; } > " +
              started + "\necho noise\necho noise >&2\nread line < " + release + "\n");
  fs::create_directories(tempRoot + "/work dir");
  Entry("sys1", "viewer.desktop",
        "Type=Application\nName=Viewer\nExec=viewer --name %c %f \"$HOME\"\nIcon=img\n"
        "Path=" +
            tempRoot + "/work dir\n");
  // A file of this process (a lock, say) must not stay open in the program.
  const int kept = open((tempRoot + "/lock").c_str(), O_CREAT | O_RDWR, 0600);
  // A fixed number lets the script look for the descriptor by name. dup2 leaves it without the
  // close-on-exec flag, so it stays open in the program unless the launch closes it.
  ASSERT_EQ(dup2(kept, 200), 200);
  close(kept);
  std::ostringstream report;
  bool mustPause = false;
  // The quotes keep the blank and the semicolon inside one argument, which must arrive in the
  // script unsplit.
  EXPECT_EQ(RunBatchLine("viewer.desktop \"my picture;rm x.png\"", report, &mustPause), 0);
  close(200);
  EXPECT_EQ(report.str(), "");
  EXPECT_FALSE(mustPause);
  // Back here while the program still runs: it is blocked on "release".
  std::ifstream in(started);
  std::string args, dir, output, session;
  // The lines are read in the order the script writes them: arguments, folder, output, session,
  // descriptor.
  std::getline(in, args);
  std::getline(in, dir);
  std::getline(in, output);
  std::getline(in, session);
  std::string lock;
  std::getline(in, lock);
  EXPECT_EQ(lock, "closed");
  // The file is named by its whole path: the program runs in the entry's
  // Path, where the name alone would lead elsewhere.
  EXPECT_EQ(args, "--name|Viewer|" + tempRoot + "/C/my picture;rm x.png|$HOME|");
  EXPECT_EQ(dir, tempRoot + "/work dir");
  EXPECT_EQ(output, "/dev/null");
  // A session of its own keeps the program clear of signals sent from this terminal.
  EXPECT_NE(std::stol(session), static_cast<long>(getsid(0)));
  // Opening the pipe for writing frees the script, and closing it without data ends its read, so
  // no process is left behind.
  const int fd = open(release.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  close(fd);
}

TEST_F(ApplicationsTest, ATerminalProgramRunsHereAndIsWaitedFor) {
  const std::string record = tempRoot + "/record";
  Program("tool", "printf '%s|' \"$@\" > " + record + "\npwd >> " + record + "\nexit 4\n");
  Entry("sys1", "tool.desktop", "Type=Application\nName=Tool\nExec=tool -v %U\nTerminal=true\n");
  std::ostringstream report;
  ChangeDir("C:\\TARVO");
  // The exit code of the script comes back, which shows that the loop waited for it. With no file
  // given, %U leaves no argument, so the record holds only "-v|" and the folder.
  EXPECT_EQ(RunBatchLine("tool.desktop", report), 4);
  EXPECT_EQ(ReadHostFile(record), "-v|" + root + "\n");
  // Through the hand-off, with the pause the link asks for.
  std::string program = "tool.desktop", parameters, path = "C:\\TARVO\\DATA\\";
  int16_t pause = -1;
  // The launch ends the shell with code 2 after writing RUN.BAT, which is then run by hand below.
  // The script's first redirection overwrites the record, so the last check sees only this run, in
  // the link's folder DATA.
  ASSERT_EQ(Run([&] { LaunchProgram({program, {}, parameters, path, pause == -1}); }), 2);
  const std::string batch = ReadText("DATA\\TEMP\\RUN.BAT");
  EXPECT_NE(batch.find("tool.desktop\r\nPAUSE\r\n"), std::string::npos) << batch;
  RunBatchText(batch, report);
  EXPECT_EQ(ReadHostFile(record), "-v|" + root + "/DATA\n");
}

TEST_F(ApplicationsTest, AnEntryThatCannotStartIsReportedAndPauses) {
  Entry("sys1", "bad.desktop", "Type=Application\nName=Bad\nExec=bad %z\n");
  Entry("sys1", "absent.desktop", "Type=Application\nName=Absent\nExec=no-such-program-here\n");
  // One entry has a bad field code, one names a program that isn't on PATH, and one doesn't exist.
  // All give 127, the code a shell uses for a command it can't find.
  for (const char* line : {"bad.desktop", "absent.desktop", "unknown.desktop"}) {
    std::ostringstream report;
    bool mustPause = false;
    EXPECT_EQ(RunBatchLine(line, report, &mustPause), 127) << line;
    EXPECT_TRUE(mustPause) << line;
    EXPECT_NE(report.str().find("Cannot start"), std::string::npos) << report.str();
  }
}

// A .desktop file opened from the file browser starts as an application only
// when it is one the desktop would start (executable, or in an application
// folder); a plain document of that name opens as a document, never as the
// installed entry that has its name for an id. An imported link's id still
// starts its entry.
TEST_F(ApplicationsTest, OnlyALinkMadeFromAnEntryStartsOne) {
  const std::string record = tempRoot + "/record";
  Program("installed", "echo installed \"$@\" >> " + record + "\n");
  Program("own", "echo own >> " + record + "\n");
  Program("xdg-open", "echo opened \"$@\" >> " + record + "\n");
  // Terminal=true makes the loop wait for the program, so the record is complete when it is read.
  const std::string entry = "Type=Application\nName=X\nTerminal=true\nExec=";
  Entry("sys1", "notes.desktop", entry + "installed\n");
  Entry("home", "mine.desktop", entry + "own\n");
  const std::string docs = tempRoot + "/C/DOCS";
  fs::create_directories(docs);
  std::ofstream(docs + "/notes.desktop") << "[Desktop Entry]\n" << entry << "own\n";
  std::ofstream(docs + "/tool.desktop") << "[Desktop Entry]\n" << entry << "own\n";
  chmod((docs + "/tool.desktop").c_str(), 0755);
  // The two files in DOCS have the same content and differ in the executable bit: notes.desktop
  // goes to xdg-open although sys1 has an entry of that id, and tool.desktop runs. mine.desktop
  // isn't executable but lies in an application folder, which is enough.
  struct Case {
    std::string file;  // a host file opened as the browser does, or an id
    std::string ran;
  } cases[] = {
      {docs + "/notes.desktop", "opened " + docs + "/notes.desktop\n"},
      {docs + "/tool.desktop", "own\n"},
      {tempRoot + "/home/applications/mine.desktop", "own\n"},
      {"notes.desktop", "installed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove(record);
    LaunchRequest request{c.file, {}, "", "", false};
    // A host path takes its program and folder from LinkFieldsForFile, as a file opened in the
    // browser does; a bare id goes into the request unchanged.
    if (c.file[0] == '/') {
      std::string error;
      const std::optional<FileLinkFields> fields = LinkFieldsForFile(c.file, error);
      ASSERT_TRUE(fields) << error;
      request.program = fields->program;
      request.path = fields->path;
    }
    ASSERT_EQ(Run([&] { LaunchProgram(request); }), 2);
    std::ostringstream report;
    RunBatchText(ReadText("DATA\\TEMP\\RUN.BAT"), report);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(ReadHostFile(record), c.ran);
  }
}
