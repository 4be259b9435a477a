// Starting DOS programs with their profiles: the emulator's command line, the
// profile's place, and what the user is told when a profile cannot be used.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeskKit.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "Fixture.h"
#include "HostCommands.h"
#include "Launch.h"
#include "OuterLoop.h"
#include "Settings.h"
#include "SettingsTable.h"

namespace {

namespace fs = std::filesystem;

// A DOS program C:\TARVO\GAMES\KEEN\GAME.COM and a stand-in emulator on PATH
// that writes each of its arguments on a line of its own, and prints what
// DOSBox would when the environment names a text for it.
class DosRunTest : public DeskTest {
 protected:
  // The base class goes first, because tempRoot and the helpers that write into the tree are used
  // right after it.
  void SetUp() override {
    DeskTest::SetUp();
    savedPath = GetEnv("PATH");
    const std::string bin = tempRoot + "/bin";
    fs::create_directories(bin);
    // The script's printf takes FAKEDOS_SAYS as its format, so a backslash and an n in the
    // variable come out as a line break. The stream is a temporary: it is closed at the end of the
    // statement, before the file is made executable and run.
    std::ofstream(bin + "/fakedos") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \""
                                    << tempRoot << "/args\"\nprintf \"$FAKEDOS_SAYS\"\n";
    chmod((bin + "/fakedos").c_str(), 0755);
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    WriteSetting(Setting::DosEmulator, "fakedos");
    WriteText("GAMES/KEEN/GAME.COM", "\xB4\x3C");
    // A folder below the program's own, for the case that starts from inside it.
    fs::create_directories(Host("GAMES/KEEN/SAVE"));
    folder = Host("GAMES/KEEN");
  }
  // The environment belongs to the whole test process, so what a test has set would otherwise
  // reach the tests after it. Unsetting a variable that was never set does no harm.
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("TARVO_DRIVE_D");
    unsetenv("FAKEDOS_SAYS");
    DeskTest::TearDown();
  }
  // Runs program from the directory dir (below the install directory): its
  // exit code.
  int Start(const std::string& dir = "GAMES\\KEEN",
            const std::string& program = "C:\\TARVO\\GAMES\\KEEN\\GAME.COM") {
    // With the last run's record gone, a missing file afterwards means that the emulator was not
    // started.
    fs::remove(tempRoot + "/args");
    report.str("");
    ChangeDir("C:\\TARVO\\" + dir);
    // Cleared for each run, so that a true afterwards comes from this run and not from an earlier
    // one.
    mustPause = false;
    return RunBatchLine(program, report, &mustPause);
  }
  // The words after name in the recorded arguments ("-conf" or "-c").
  std::vector<std::string> Given(const std::string& name) {
    std::vector<std::string> values;
    std::ifstream in(tempRoot + "/args");
    for (std::string line, value; std::getline(in, line);) {
      // The line after a match is taken at once, so a value is not itself looked at as a name. For
      // "-c", "@C:", "-c", "@EXIT" the result is "@C:" and "@EXIT", in the order given. Without a
      // record the result is empty.
      if (line == name && std::getline(in, value)) values.push_back(value);
    }
    return values;
  }
  std::string savedPath, folder;
  std::ostringstream report;
  bool mustPause = false;
};

TEST_F(DosRunTest, TheCommandLineFollowsTheProfile) {
  const std::string shellConf = Host("DATA/CONFIG/DOSBOX.CONF");
  const std::string drivesConf = Host("DATA/TEMP/DOSDRIVE.CONF");
  const std::string profile = Host("GAMES/KEEN/GAME.CONF");
  // The drives' file is compared as a whole, so these lines must match to the byte, with the @ and
  // the "> NUL" that keep the mounts silent.
  const std::string mountC = "[autoexec]\r\n@MOUNT C \"" + tempRoot + "/C\" > NUL\r\n";
  const std::string mountCD = mountC + "@MOUNT D \"" + tempRoot + "\" > NUL\r\n";
  // With every drive mounted, C: is the shell's own C:, so the program starts under its full DOS
  // path. When only its folder is mounted, the same program is C:\GAME.COM.
  const std::vector<std::string> inFolder = {"@C:", "@CD \\TARVO\\GAMES\\KEEN",
                                             "C:\\TARVO\\GAMES\\KEEN\\GAME.COM", "@EXIT"};
  struct Case {
    const char* what;
    std::string profile;  // "" for none
    std::string dir;      // where it starts, below the install directory
    // Compared with their order. DOSBox lets a later configuration file override an earlier one,
    // so the profile has to come last to win over the shell's own.
    std::vector<std::string> confs, commands;
    std::string drives;  // the drives' file, "" for none
  };
  const Case cases[] = {
      {"no profile: every drive, the shell's own configuration",
       "",
       "GAMES\\KEEN",
       {drivesConf, shellConf},
       inFolder,
       mountCD},
      {"a profile follows the shell's own",
       "[cpu]\r\ncycles=max\r\n",
       "GAMES\\KEEN",
       {drivesConf, shellConf, profile},
       inFolder,
       mountCD},
      {"only its folder: C: is the folder, mounting is locked before the program",
       "[autoexec]\r\nmount c \"" + folder + "\"\r\n",
       "GAMES\\KEEN",
       {shellConf, profile},
       {"@Z:\\CONFIG.COM -securemode > NUL", "@C:", "@CD \\", "C:\\GAME.COM", "@EXIT"},
       ""},
      {"only its folder, from a folder inside it",
       "[autoexec]\r\nmount c \"" + folder + "\"\r\n",
       "GAMES\\KEEN\\SAVE",
       {shellConf, profile},
       {"@Z:\\CONFIG.COM -securemode > NUL", "@C:", "@CD \\SAVE", "C:\\GAME.COM", "@EXIT"},
       ""},
      {"only its folder, from outside it: its top",
       "[autoexec]\r\nmount c \"" + folder + "\"\r\n",
       "",
       {shellConf, profile},
       {"@Z:\\CONFIG.COM -securemode > NUL", "@C:", "@CD \\", "C:\\GAME.COM", "@EXIT"},
       ""},
      {"an image's letter is not mounted as a drive",
       "[autoexec]\r\nimgmount d \"" + Host("KEEN.ISO") + "\" -t cdrom\r\n",
       "GAMES\\KEEN",
       {drivesConf, shellConf, profile},
       inFolder,
       mountC},
  };
  // The image must exist for the last case, since a profile that names a missing image stops the
  // start.
  WriteText("KEEN.ISO", "CD001");
  // Gives the shell a D: drive. It appears in the drives' file unless an image in the profile
  // takes that letter, which is the difference between mountCD and mountC.
  setenv("TARVO_DRIVE_D", tempRoot.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one program, so the last one's profile would otherwise count for the case
    // without any.
    fs::remove(Host("GAMES/KEEN/GAME.CONF"));
    // A file left by the case before would hide that this run wrote none, which the cases with
    // only the folder expect.
    fs::remove(drivesConf);
    if (!c.profile.empty()) WriteText("GAMES/KEEN/GAME.CONF", c.profile);
    EXPECT_EQ(Start(c.dir), 0) << report.str();
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(Given("-conf"), c.confs);
    EXPECT_EQ(Given("-c"), c.commands);
    // A file that is not there compares as "", the value the table uses for none.
    EXPECT_EQ(fs::exists(drivesConf) ? ReadHostFile(drivesConf) : "", c.drives);
  }
}

TEST_F(DosRunTest, AMissingImageStopsTheStartWithAMessageBox) {
  // GONE.ISO is never made; the profile itself is otherwise in order.
  WriteText("GAMES/KEEN/GAME.CONF",
            "[autoexec]\r\nimgmount d \"" + Host("GONE.ISO") + "\" -t cdrom\r\n");
  // Before the hand-off: a message box, no RUN.BAT.
  const size_t box = Snap("dos-missing-image");
  // Queued before the launch, since the message box waits for a key.
  Script("key Enter\n");
  LaunchRequest request;
  request.program = "GAME.COM";
  request.path = "C:\\TARVO\\GAMES\\KEEN\\";
  EXPECT_EQ(Run([&] { LaunchProgram(request); }), -1);
  EXPECT_FALSE(Exists("DATA/TEMP/RUN.BAT"));
  EXPECT_FALSE(Snapped(box).empty());
  // The outer loop does not start the emulator either.
  EXPECT_EQ(Start(), 127);
  EXPECT_TRUE(mustPause);
  EXPECT_FALSE(fs::exists(tempRoot + "/args"));
  // The message names the image by its host path and its letter, the two things the user needs to
  // find the line in the profile.
  EXPECT_NE(report.str().find(Host("GONE.ISO") + " as drive D:, and that file is not there"),
            std::string::npos)
      << report.str();
}

TEST_F(DosRunTest, WhatDosBoxRefusedIsToldWithTheFileOnTheRestartedDesktop) {
  WriteText("GAMES/KEEN/GAME.CONF", "[dosbox]\r\nmachine=foo\r\n");
  const std::string profile = Host("GAMES/KEEN/GAME.CONF");
  setenv("FAKEDOS_SAYS",
         ("CONFIG:Loading additional settings from config file " + profile +
          "\\n\"foo\" is not a valid value for variable: machine.\\nIt might now be reset it "
          "to default value: svga_s3\\nExit to error: MSG:Can't load messages: x.lng\\n")
             .c_str(),
         1);
  // A refused setting does not make the run fail: the program still ran, so its exit code stands.
  EXPECT_EQ(Start(), 0);
  // Made from the printed lines: the file named by the "Loading" line becomes the heading, under
  // its DOS path instead of its host path. The complaints follow, joined by a bare carriage
  // return, and "Exit to error: " is cut from the front of the last one.
  const std::string told =
      "C:\\TARVO\\GAMES\\KEEN\\GAME.CONF:\r\"foo\" is not a valid value for variable: "
      "machine.\rIt might now be reset it to default value: svga_s3\rMSG:Can't load messages: "
      "x.lng";
  EXPECT_EQ(ReadText("DATA/TEMP/DOSBOX.TMP"), told);
  EXPECT_NE(report.str().find("DOSBox reported:"), std::string::npos);
  // The log keeps the words that the message leaves out, so it still holds what the emulator
  // really printed.
  EXPECT_NE(ReadText("DATA/TEMP/DOSBOX.LOG").find("Exit to error"), std::string::npos);
  // The restarted shell shows it once.
  const size_t shown = Snap("dos-refused-settings");
  Script("key Enter\n");
  // Showing the report also deletes DOSBOX.TMP, which is why it is shown once. The log is a
  // separate file.
  EXPECT_EQ(Run([] { ShowDosReport(); }), -1);
  EXPECT_FALSE(Snapped(shown).empty());
  EXPECT_FALSE(Exists("DATA/TEMP/DOSBOX.TMP"));
  // A run DOSBox says nothing of leaves nothing to tell.
  unsetenv("FAKEDOS_SAYS");
  EXPECT_EQ(Start(), 0);
  EXPECT_FALSE(Exists("DATA/TEMP/DOSBOX.TMP"));
}

TEST_F(DosRunTest, AProfileIsWrittenBesideTheProgramOnlyWhenItHoldsSomething) {
  const std::string program = "C:\\TARVO\\GAMES\\KEEN\\GAME.COM";
  std::string error;
  // A program without a profile is no error: the result holds the settings it would start with.
  std::optional<DosSettings> settings = DosSettingsOf(program, error);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->drives, DosDrives::AllDrives) << "a program without a profile, as before";
  EXPECT_TRUE(SaveDosSettings(program, *settings, error));
  EXPECT_FALSE(fs::exists(Host("GAMES/KEEN/GAME.CONF"))) << "nothing to keep, nothing written";
  // A profile written by hand, in small letters, is the one read and changed.
  WriteText("GAMES/KEEN/game.conf", "# mine\n[cpu]\ncycles=max\n");
  // The host tells GAME.CONF from game.conf, DOS does not. The profile must be found under the
  // name it has, or a second one would appear beside it.
  settings = DosSettingsOf(program, error);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->cycles.kind, CyclesKind::Max);
  settings->memory = 8;
  EXPECT_TRUE(SaveDosSettings(program, *settings, error)) << error;
  // The new section goes to the end after a blank line, with LF as in the rest of the file. The
  // comment and the cycles stay as they were.
  EXPECT_EQ(ReadText("GAMES/KEEN/game.conf"), "# mine\n[cpu]\ncycles=max\n\n[dosbox]\nmemsize=8\n");
  EXPECT_FALSE(fs::exists(Host("GAMES/KEEN/GAME.CONF.tmp")));
  // A new link's program sees only its folder; one with a profile keeps it.
  EXPECT_TRUE(StartDosProfile(program, error));
  // StartDosProfile reports success but leaves an existing profile alone; adding a folder mount
  // here would take drives away from a program already set up.
  EXPECT_EQ(ReadText("GAMES/KEEN/game.conf"), "# mine\n[cpu]\ncycles=max\n\n[dosbox]\nmemsize=8\n");
  WriteText("GAMES/NEW/NEW.COM", "\xB4\x3C");
  EXPECT_TRUE(StartDosProfile("C:\\TARVO\\GAMES\\NEW\\NEW.COM", error));
  // A new file has no line ends to follow, so it is written with CRLF. It holds only the mount of
  // the program's own folder, by its host path.
  EXPECT_EQ(ReadText("GAMES/NEW/NEW.CONF"),
            "[autoexec]\r\nmount c \"" + Host("GAMES/NEW") + "\"\r\n");
}

// A folder that cannot be written, even by root: a file system mounted
// read-only.
class ReadOnlyFolderTest : public DosRunTest {
 protected:
  void SetUp() override {
    DosRunTest::SetUp();
    cd = Host("CDROM");
    fs::create_directories(cd);
    // Mounting needs rights that a test run may not have. A failure is only remembered, so that
    // the test is skipped instead of failing.
    mounted = RunChild({"/bin/mount", "-t", "tmpfs", "tmpfs", cd}, {}, "/").code == 0;
    if (!mounted) return;
    // The files are put in while the folder can still be written. Each stream closes at the end of
    // its statement; a file still open for writing would make the change to read-only fail.
    std::ofstream(cd + "/KEEN.COM") << "\xB4\x3C";
    std::ofstream(cd + "/KEEN.CONF") << "# shipped\r\n[cpu]\r\ncycles=max\r\n";
    // Sets the flag again, so a file system that stayed writable also skips the test: there the
    // profile would simply be saved beside the program.
    mounted = RunChild({"/bin/mount", "-o", "remount,ro", cd}, {}, "/").code == 0;
  }
  void TearDown() override {
    // Runs whatever the flag says, because a failed remount leaves the file system mounted with
    // the flag false. If nothing is mounted, the result is ignored. It comes before the base
    // class's own clean-up.
    RunChild({"/bin/umount", cd}, {}, "/");
    DosRunTest::TearDown();
  }
  std::string cd;
  bool mounted = false;
};

TEST_F(ReadOnlyFolderTest, ItsProgramsProfileGoesToTheDataTree) {
  if (!mounted) GTEST_SKIP() << "no read-only file system can be mounted here";
  const std::string program = "C:\\TARVO\\CDROM\\KEEN.COM";
  std::string error;
  std::optional<DosSettings> settings = DosSettingsOf(program, error);
  ASSERT_TRUE(settings);
  settings->fullScreen = true;
  // Saving succeeds although the program's folder refuses writes: the profile goes to the data
  // tree instead.
  ASSERT_TRUE(SaveDosSettings(program, *settings, error)) << error;
  const std::optional<DosProfile> profile = LoadDosProfile(program, error);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->inTree);
  // Searching at position 0 only makes this a test of how the path begins. What follows "KEEN-" is
  // left open.
  EXPECT_EQ(profile->path.rfind("C:\\TARVO\\DATA\\PROFILES\\KEEN-", 0), 0u) << profile->path;
  // The copy starts from the profile beside the program, so its comment and cycles come along with
  // the one changed setting.
  EXPECT_EQ(ReadHostFile(profile->host),
            "# shipped\r\n[cpu]\r\ncycles=max\r\n\r\n[sdl]\r\nfullscreen=true\r\n");
  // The copy is what the program starts with.
  EXPECT_EQ(Start("CDROM", program), 0) << report.str();
  // The last file given is the one that wins, so the copy must stand there.
  EXPECT_EQ(Given("-conf").back(), profile->host);
  // Another program of the same name elsewhere has a profile of its own.
  WriteText("OTHER/KEEN.COM", "\xB4\x3C");
  // Loading gives a result even where there is no profile yet; its exists flag tells the two
  // apart. Were copies kept by the program's name alone, this would find the one saved above.
  const std::optional<DosProfile> other = LoadDosProfile("C:\\TARVO\\OTHER\\KEEN.COM", error);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->exists);
}

// DOSBox itself, headless, starting a batch file that runs a DOS program from
// a CD image and from a floppy image made here, reads back the settings
// DOSBox runs with, and tries to reach a folder outside its own.
class RealDosTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* tool : {"dosbox", "mformat", "mcopy"}) {
      // Keeps one name, the last tool not found, which is enough for the message when a test is
      // skipped.
      if (!FindProgram(tool)) missing = tool;
    }
    // An ISO 9660 image is made with either tool.
    std::vector<std::string> makeIso = {"genisoimage", "-quiet"};
    // With "-as mkisofs" xorriso takes the options of the other tool, so the same arguments can be
    // added to either.
    if (!FindProgram(makeIso[0])) makeIso = {"xorriso", "-as", "mkisofs", "-quiet"};
    if (!FindProgram(makeIso[0])) missing = "genisoimage or xorriso";
    // Leaves before HOME is touched. TearDown asks the same question, so it does not restore a
    // value that was never saved.
    if (!missing.empty()) return;
    savedHome = GetEnv("HOME");
    // DOSBox looks for the user's own configuration under HOME. An empty place keeps the
    // developer's settings out of the results.
    setenv("HOME", tempRoot.c_str(), 1);
    setenv("TARVO_VIDEO", "headless", 1);
    const std::string writer = std::string(TARVO_DOS_PROGRAMS) + "/WRITER.COM";
    fs::create_directories(tempRoot + "/cd");
    fs::copy_file(writer, tempRoot + "/cd/WRITER.COM");
    makeIso.insert(makeIso.end(), {"-o", Host("IMAGES/KEEN.ISO"), tempRoot + "/cd"});
    ASSERT_EQ(Tool(makeIso), 0);
    // Makes a new 1440 KB floppy image and formats it; "::" stands for the image named by -i.
    ASSERT_EQ(Tool({"mformat", "-C", "-f", "1440", "-i", Host("IMAGES/DISK.IMG"), "::"}), 0);
    ASSERT_EQ(Tool({"mcopy", "-i", Host("IMAGES/DISK.IMG"), writer, "::/WRITER.COM"}), 0);
    // Lies outside GAMES/KEEN, as the bait for the batch file's attempt to mount another folder.
    WriteText("OUT/SECRET.TXT", "secret");
    // WRITER.COM leaves its answer in RAN.TXT on both runs, so each is copied away before the next
    // one. TARVOGAME is set only by a command in the profile, so BEFORE.TXT holds SET only if that
    // ran first. The CONFIG lines ask DOSBox for the values in force, not for what the profile
    // says. The MOUNT comes last and should fail when the program has only its folder.
    WriteText("GAMES/KEEN/START.BAT",
              "@ECHO OFF\r\nD:\\WRITER.COM CD\r\nCOPY RAN.TXT CD.TXT > NUL\r\n"
              "A:\\WRITER.COM FLOPPY\r\nCOPY RAN.TXT FD.TXT > NUL\r\n"
              "IF \"%TARVOGAME%\"==\"KEEN\" ECHO SET> BEFORE.TXT\r\n"
              "CONFIG -get \"cpu cycles\" > CYCLES.TXT\r\n"
              "CONFIG -get \"dosbox machine\" > MACHINE.TXT\r\n"
              "CONFIG -get \"dosbox memsize\" > MEMORY.TXT\r\n"
              "CONFIG -get \"sblaster sbtype\" > SBTYPE.TXT\r\n"
              "CONFIG -get \"sblaster oplmode\" > OPLMODE.TXT\r\n"
              "MOUNT E \"" +
                  Host("OUT") +
                  "\" > NUL\r\n"
                  "IF EXIST E:\\SECRET.TXT ECHO SEEN> SEEN.TXT\r\n");
  }
  void TearDown() override {
    if (missing.empty()) setenv("HOME", savedHome.c_str(), 1);
    unsetenv("TARVO_VIDEO");
    ShellTest::TearDown();
  }
  int Tool(const std::vector<std::string>& argv) {
    std::vector<std::string> words = argv;
    // If the tool is not found its bare name is kept, and the caller sees the failure in the exit
    // code.
    words[0] = FindProgram(argv[0]).value_or(argv[0]);
    // Done on every call, because the tools write into this folder and do not make it; an existing
    // one is left as it is.
    fs::create_directories(Host("IMAGES"));
    return RunChild(words, {}, tempRoot).code;
  }
  std::string Made(const std::string& name) { return ReadText("GAMES/KEEN/" + name); }
  std::string missing, savedHome;
};

TEST_F(RealDosTest, TheProfilesSettingsImagesAndFolderReachTheProgram) {
  if (!missing.empty())
    GTEST_SKIP() << missing << " is not installed (./setup.sh test installs it)";
  const std::string program = "C:\\TARVO\\GAMES\\KEEN\\START.BAT";
  // The same settings run twice, and only the drives differ. Images, sound and the rest must work
  // in both; only SEEN.TXT may change.
  for (const DosDrives drives : {DosDrives::OwnFolder, DosDrives::AllDrives}) {
    const bool own = drives == DosDrives::OwnFolder;
    SCOPED_TRACE(own ? "only its folder" : "every drive");
    for (const char* made : {"CD.TXT", "FD.TXT", "BEFORE.TXT", "SEEN.TXT", "RAN.TXT"}) {
      // The second round uses the same folder, so an answer left from the first could pass for a
      // new one.
      fs::remove(Host("GAMES/KEEN/") + made);
    }
    DosSettings settings;
    settings.cycles = {CyclesKind::Fixed, 3000};
    settings.machine = "ega";
    settings.memory = 8;
    settings.sound = SoundCard::AdLib;
    settings.drives = drives;
    settings.images = {{Host("IMAGES/KEEN.ISO"), 'D', ImageKind::CdRom},
                       {Host("IMAGES/DISK.IMG"), 'A', ImageKind::Floppy}};
    settings.before = {"SET TARVOGAME=KEEN"};
    std::string error;
    ASSERT_TRUE(SaveDosSettings(program, settings, error)) << error;
    ChangeDir("C:\\TARVO\\GAMES\\KEEN");
    std::ostringstream report;
    bool mustPause = false;
    EXPECT_EQ(RunBatchLine(program, report, &mustPause), 0) << report.str();
    EXPECT_EQ(report.str(), "");
    // The blank in front belongs to it: DOS hands a program its command line from right after its
    // name, so "D:\WRITER.COM CD" gives " CD".
    EXPECT_EQ(Made("CD.TXT"), " CD");
    EXPECT_EQ(Made("FD.TXT"), " FLOPPY");
    EXPECT_EQ(Made("BEFORE.TXT"), "SET\r\n");
    EXPECT_EQ(Made("CYCLES.TXT"), "fixed 3000");
    EXPECT_EQ(Made("MACHINE.TXT"), "ega");
    EXPECT_EQ(Made("MEMORY.TXT"), "8");
    EXPECT_EQ(Made("SBTYPE.TXT") + " " + Made("OPLMODE.TXT"), "none opl2") << "AdLib alone";
    // DOSBox makes the file of a redirection even where IF does not run the
    // command; what it holds tells.
    EXPECT_EQ(Made("SEEN.TXT"), own ? "" : "SEEN\r\n") << "a folder outside its own";
  }
}

// The sound cards as DOSBox gives them, found by a program that looks for an
// AdLib chip as games do.
TEST_F(RealDosTest, EachSoundCardIsWhatDosBoxGives) {
  if (!missing.empty())
    GTEST_SKIP() << missing << " is not installed (./setup.sh test installs it)";
  fs::copy_file(std::string(TARVO_DOS_PROGRAMS) + "/OPLPROBE.COM", Host("GAMES/KEEN/OPLPROBE.COM"));
  const std::string program = "C:\\TARVO\\GAMES\\KEEN\\OPLPROBE.COM";
  struct Case {
    SoundCard card;
    const char* found;
  };
  // What the probe writes for each card. Gravis must not answer as an AdLib, and AdLib must answer
  // although its profile turns the Sound Blaster off with sbtype=none.
  const Case cases[] = {{SoundCard::None, "NOOPL"},
                        {SoundCard::SoundBlaster, "ADLIB"},
                        {SoundCard::Gravis, "NOOPL"},
                        {SoundCard::AdLib, "ADLIB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.card));
    // Without this, a probe that failed to run would leave the answer of the card before it, and
    // SoundBlaster after None is the only kind of step that would show it.
    fs::remove(Host("GAMES/KEEN/RAN.TXT"));
    DosSettings settings;
    // Everything else stays at its default, so the card alone explains the answer.
    settings.sound = c.card;
    std::string error;
    ASSERT_TRUE(SaveDosSettings(program, settings, error)) << error;
    ChangeDir("C:\\TARVO\\GAMES\\KEEN");
    std::ostringstream report;
    // The caller may pass no flag for the pause when it does not need to know.
    EXPECT_EQ(RunBatchLine(program, report, nullptr), 0) << report.str();
    EXPECT_EQ(Made("RAN.TXT"), c.found);
  }
}

}  // namespace
