// The shell in a real window: an X server of its own (Xvfb), keys sent with
// xdotool, screenshots with ImageMagick's import. Skipped, with a message, only
// where those programs are not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
  return RunChild({"/bin/sh", "-c", "command -v " + program}, {}, "/").code == 0;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Waits for a child for at most the deadline; -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// Keeps a screenshot of the real screen beside the other review shots.
void KeepShot(const std::string& file, const std::string& name) {
  const fs::path dir = fs::path(BinDir()).parent_path() / "shots";
  fs::create_directories(dir);
  std::error_code ignored;
  fs::copy_file(file, dir / (name + ".png"), fs::copy_options::overwrite_existing, ignored);
}

class WindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("import")) {
      GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is not installed: no real-window check";
    }
    display = ":" + std::to_string(70 + getpid() % 200);
    xvfb = Spawn({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {},
                 tempRoot + "/xvfb.log");
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";
  }
  void TearDown() override {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
    ShellTest::TearDown();
  }
  // Runs an X client found on the PATH against the test's server.
  ChildResult X(std::vector<std::string> argv) {
    argv.insert(argv.begin(), "/usr/bin/env");
    return RunChild(argv, {{"DISPLAY", display}}, tempRoot);
  }
  std::string display;
  pid_t xvfb = -1;
};

TEST_F(WindowTest, ShellOpensItsWindowReactsToKeysAndExits) {
  fs::copy_file(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const pid_t shell = Spawn({Host("TARVO100.EXE"), "/BOOT"},
                            {{"DISPLAY", display}, {"TARVO100", root}, {"TARVO_SCALE", "1"},
                             {"SDL_AUDIODRIVER", "dummy"}},
                            tempRoot + "/shell.log");
  const ChildResult found =
      X({"timeout", "20", "xdotool", "search", "--sync", "--name", "The Tarvo Graphical Shell"});
  ASSERT_EQ(found.code, 0) << "no window appeared";
  const std::string window = found.out.substr(0, found.out.find('\n'));
  X({"xdotool", "windowfocus", "--sync", window});
  // Let the first picture arrive, then see the desktop colour on the screen.
  std::this_thread::sleep_for(300ms);
  const ChildResult before = X({"import", "-window", "root", tempRoot + "/before.png"});
  ASSERT_EQ(before.code, 0) << before.err;
  KeepShot(tempRoot + "/before.png", "window_desktop");
  const ChildResult pixel = X({"convert", tempRoot + "/before.png", "-crop", "1x1+600+500",
                               "-format", "%[pixel:p{0,0}]", "info:-"});
  // A quick click, press and release in one go, on "About..." opens the box;
  // its white panel covers the middle of the screen.
  X({"xdotool", "mousemove", "--window", window, "490", "12", "click", "1"});
  std::this_thread::sleep_for(500ms);
  X({"import", "-window", "root", tempRoot + "/about.png"});
  KeepShot(tempRoot + "/about.png", "window_about");
  const ChildResult panel = X({"convert", tempRoot + "/about.png", "-crop", "1x1+400+250",
                               "-format", "%[pixel:p{0,0}]", "info:-"});
  EXPECT_NE(panel.out.find("255,255,255"), std::string::npos) << "About panel pixel " << panel.out;
  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(300ms);
  X({"xdotool", "key", "Escape"});
  // Escape asks whether to leave (or leaves at once where no question is
  // asked); "y" answers it.
  int code = WaitFor(shell, 1500ms);
  if (code < 0) {
    X({"import", "-window", "root", tempRoot + "/question.png"});
    KeepShot(tempRoot + "/question.png", "window_exit_question");
    X({"xdotool", "key", "y"});
    code = WaitFor(shell, 10000ms);
  }
  if (code < 0) kill(shell, SIGKILL);
  EXPECT_EQ(code, 1) << std::ifstream(tempRoot + "/shell.log").rdbuf();
  EXPECT_FALSE(fs::exists(Host("DATA/TEMP/RUNSTAT.TMP")));
  EXPECT_NE(pixel.out.find("0,170,170"), std::string::npos) << "centre pixel " << pixel.out;
}

}  // namespace
