// Durability of the files the user's work lives in: the links and the settings
// reach the disk before a save counts as done, scratch files are not flushed.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DeskKit.h"
#include "Dos.h"
#include "Fixture.h"
#include "Launch.h"
#include "LinkPage.h"
#include "Links.h"
#include "Screens.h"
#include "Settings.h"
#include "Shell.h"
#include "Startup.h"

namespace {

// The host paths of the files and directories synced while recording.
std::vector<std::string>* syncedPaths = nullptr;

}  // namespace

// Stands in for the C library's fsync in this test program: notes what is
// synced, then syncs it.
extern "C" int fsync(int fd) {
  if (syncedPaths) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target);
    syncedPaths->push_back(n > 0 ? std::string(target, static_cast<size_t>(n)) : "?");
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

class DurabilityTest : public ShellTest {
 protected:
  void TearDown() override {
    syncedPaths = nullptr;
    ShellTest::TearDown();
  }
  // The canonical host paths that the routine synced, in order.
  std::vector<std::string> Synced(const std::function<void()>& routine) {
    std::vector<std::string> paths;
    syncedPaths = &paths;
    Run(routine);
    syncedPaths = nullptr;
    return paths;
  }
  std::string Canonical(const std::string& relative) const {
    return fs::canonical(Host(relative)).string();
  }
  // The temporary file that this process writes before it replaces the file.
  std::string Temporary(const std::string& relative) const {
    return fs::weakly_canonical(HostPath(TemporaryPath(InstallPath() + relative)).value()).string();
  }
  LinkPage desk;
};

TEST_F(DurabilityTest, LinksAndSettingsReachTheDiskScratchFilesDoNot) {
  OpenShell();
  desk.links = {MakeLink("A", 10, 40)};
  EXPECT_EQ(Synced([&] { desk.Save(); }),
            (std::vector<std::string>{Temporary("DATA\\CONFIG\\DESKLINK.DAT"),
                                      Canonical("DATA\\CONFIG")}));
  for (const char* file : {"DATA\\CONFIG\\TARVO.CFG", "DATA\\CONFIG\\NEW.CFG"}) {
    EXPECT_EQ(Synced([file] { WriteSetting(file, "Animations", "0"); }),
              (std::vector<std::string>{Temporary(file), Canonical("DATA\\CONFIG")}))
        << file;
  }
  EXPECT_EQ(Synced([] { SaveScreen("DESKTOP"); }), std::vector<std::string>{});
  EXPECT_EQ(Synced([] {
              std::string program = "EDIT.EXE", parameters, path = "C:\\";
              int16_t pause = 0;
              LaunchProgram({program, {}, parameters, path, pause == -1});
            }),
            std::vector<std::string>{});
  EXPECT_TRUE(Exists("DATA\\TEMP\\RUN.BAT"));
}

// The temporary files of replacements in DATA\CONFIG.
std::vector<std::string> Temporaries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
  }
  return names;
}

TEST_F(DurabilityTest, AKilledSaveLeavesTheOldOrTheNewFileAndTheNextStartDropsItsTemporary) {
  OpenShell();
  const char* const settings = "DATA\\CONFIG\\TARVO.CFG";
  const char* const linkFile = "DATA\\CONFIG\\DESKLINK.DAT";
  const LinkTable tables[2] = {{MakeLink("One", 10, 40)},
                               {MakeLink("Two", 10, 40), MakeLink("Three", 50, 40)}};
  const char* const themes[2] = {"One", "Two"};
  std::string linkBytes[2], settingsText[2];
  for (int i = 0; i < 2; ++i) {
    desk.links = tables[i];
    desk.Save();
    WriteSetting(settings, "ThemeFile", themes[i]);
    linkBytes[i] = ReadText(linkFile);
    settingsText[i] = ReadText(settings);
  }
  std::mt19937 random(1010);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the two versions by turns until it is killed; says when the
      // first round is done.
      close(ready[0]);
      for (unsigned round = 0;; ++round) {
        desk.links = tables[round % 2];
        desk.Save();
        WriteSetting(settings, "ThemeFile", themes[round % 2]);
        if (round == 0 && write(ready[1], "r", 1) != 1) _exit(1);
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // A pseudo-random stretch of work lets the child get somewhere into its
    // next saves before the kill.
    volatile unsigned spin = 0;
    for (unsigned n = random() % 4000000; n > 0; --n) spin = spin + 1;
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string links = ReadText(linkFile), text = ReadText(settings);
    EXPECT_TRUE(links == linkBytes[0] || links == linkBytes[1]) << links.size() << " bytes";
    EXPECT_TRUE(text == settingsText[0] || text == settingsText[1]) << text;
    // Whatever the killed child left half-written belongs to it alone.
    for (const std::string& name : Temporaries(Host("DATA\\CONFIG"))) {
      EXPECT_NE(name.find("." + std::to_string(child) + ".tmp"), std::string::npos) << name;
    }
    // So that every trial has one, a left-over temporary file of the child.
    WriteText(std::string(linkFile) + "." + std::to_string(child) + ".tmp", "half");
    EXPECT_EQ(Run([] { ProgramEntry(); }), 3);
    EXPECT_EQ(Temporaries(Host("DATA\\CONFIG")), std::vector<std::string>{});
    desk.Load();
    const bool loadedTheFile = std::memcmp(desk.links.data(), links.data() + 2,
                                           desk.links.size() * sizeof(LinkRecord)) == 0;
    EXPECT_TRUE(loadedTheFile && desk.links.size() == ParseLinks(links).size());
  }
}

}  // namespace
