// tarvo with the shell in a real window: an X server of its own (Xvfb), the
// mouse and keys through xdotool, screenshots with ImageMagick. The shipped
// "Command prompt" link hands over to the user's shell, which reads its
// commands from tarvo's standard input here, and the desktop comes back.
// Skipped, with a message, where those programs are not installed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string GetEnvOr(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool Installed(const std::string& program) {
  return RunChild({"/bin/sh", "-c", "command -v " + program}, {}, "/").code == 0;
}

// Starts a program in a process group of its own, with extra environment
// variables, standard input from a file and the output into a log.
pid_t Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& input, const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    FILE* in = std::fopen(input.c_str(), "r");
    FILE* out = std::fopen(log.c_str(), "w");
    if (in) dup2(fileno(in), 0);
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

// The exit code of a child once it ends within the deadline; -1 otherwise.
int WaitFor(pid_t pid, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

bool Appears(const fs::path& file, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

std::string Log(const std::string& file) {
  std::ifstream in(file);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class TarvoWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (!Installed("Xvfb") || !Installed("xdotool") || !Installed("import")) {
      GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed: no real-window check";
    }
    display = ":" + std::to_string(600 + getpid() % 200);
    xvfb = Start({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {},
                 "/dev/null", tempRoot + "/xvfb.log");
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";
  }
  void TearDown() override {
    // tarvo runs in a process group of its own, with the shell in it.
    if (tarvo > 0 && WaitFor(tarvo, 0ms) < 0) {
      kill(-tarvo, SIGKILL);
      waitpid(tarvo, nullptr, 0);
    }
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
    ShellTest::TearDown();
  }
  // Runs an X client found on the PATH.
  ChildResult X(std::vector<std::string> argv) {
    argv.insert(argv.begin(), "/usr/bin/env");
    return RunChild(argv, {{"DISPLAY", display}}, tempRoot);
  }
  // The shell's window, once it is there.
  std::string Window() {
    const ChildResult found = X({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                                 "--name", "The Tarvo Graphical Shell"});
    if (found.code != 0) return "";
    const std::string window = found.out.substr(0, found.out.find('\n'));
    X({"xdotool", "windowfocus", "--sync", window});
    return window;
  }
  // The colour of a pixel of the window, as ImageMagick writes it.
  std::string WindowPixel(const std::string& window, int x, int y, const std::string& name) {
    const std::string shot = tempRoot + "/" + name + ".png";
    const ChildResult imported = X({"import", "-window", window, shot});
    if (imported.code != 0) return "import failed: " + imported.err;
    const fs::path shots = fs::path(BinDir()).parent_path() / "shots";
    fs::create_directories(shots);
    std::error_code ignored;
    fs::copy_file(shot, shots / (name + ".png"), fs::copy_options::overwrite_existing, ignored);
    return X({"convert", shot, "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y),
              "-format", "%[pixel:p{0,0}]", "info:-"})
        .out;
  }
  // Waits until the desktop is up and polling: the menu bar's buttons, drawn
  // last before the loop starts, are on the screen (the "Exit" button's white
  // top-left edge) over the desktop colour. Keeps the last screenshot.
  bool DesktopShown(const std::string& window, const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      if (WindowPixel(window, 545, 2, name).find("255,255,255") != std::string::npos &&
          WindowPixel(window, 400, 300, name).find("0,170,170") != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  std::string display;
  pid_t xvfb = -1;
  pid_t tarvo = -1;
};

TEST_F(TarvoWindowTest, TheCommandPromptLinkHandsOverAndTheDesktopComesBack) {
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string input = tempRoot + "/commands.txt";
  std::ofstream(input) << "echo typed at the prompt > PROMPT.TXT\n";
  const std::string log = tempRoot + "/tarvo.log";
  tarvo = Start({BinDir() + "/tarvo"},
                {{"DISPLAY", display},
                 {"TARVO100", root},
                 {"TARVO_SCALE", "1"},
                 {"SDL_AUDIODRIVER", "dummy"},
                 {"SHELL", "/bin/sh"},
                 // In a sanitizer build the display libraries' own leaks at
                 // exit would turn the hand-off's exit code into a failure.
                 {"ASAN_OPTIONS", GetEnvOr("ASAN_OPTIONS") + ":detect_leaks=0"}},
                input, log);

  std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << Log(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_desktop")) << Log(log);
  // A press held as a hand holds it, on the "Command prompt" icon; then
  // "Open/run" from its menu.
  X({"xdotool", "mousemove", "--window", window, "36", "184"});
  X({"xdotool", "mousedown", "1"});
  std::this_thread::sleep_for(150ms);
  X({"xdotool", "mouseup", "1"});
  std::this_thread::sleep_for(300ms);
  X({"xdotool", "key", "o"});

  ASSERT_TRUE(Appears(Host("PROMPT.TXT"), 20s)) << "the prompt did not run\n" << Log(log);
  window = Window();
  ASSERT_FALSE(window.empty()) << "the desktop did not come back\n" << Log(log);
  ASSERT_TRUE(DesktopShown(window, "tarvo_window_back")) << Log(log);

  X({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(500ms);
  X({"xdotool", "key", "y"});
  EXPECT_EQ(WaitFor(tarvo, 15s), 1) << Log(log);
}

}  // namespace
