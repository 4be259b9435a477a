/*
 * Gives each test a throwaway tree under /tmp, with the environment pointing into it and a
 * headless backend in place of a screen, and takes it all down afterwards. SetUp has to come
 * first, since the path helpers work from the root it makes and the script helpers from the
 * backend it installs. RunChild runs a program to its end and collects its output. AsUnprivileged
 * and FullDisk change the conditions around a folder for the life of an object, and do nothing
 * lasting when the process lacks the rights.
 */
#include "Fixture.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Backend.h"
#include "Dos.h"
#include "Png.h"
#include "Process.h"
#include "ProcessState.h"
#include "Screen.h"
#include "Screens.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace fs = std::filesystem;

namespace {

std::string ToHostRelative(std::string relative) {
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return relative;
}

}  // namespace

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string BinDir() {
  return TARVO_BIN_DIR;
}
std::string TemplateDir() {
  return TARVO_TEMPLATE_DIR;
}

void ShellTest::SetUp() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/tarvo-test-XXXXXX";
  tempRoot = mkdtemp(pattern);
  root = tempRoot + "/C/TARVO";
  fs::create_directories(root);
  if (WithTemplate()) {
    fs::copy(TemplateDir(), root, fs::copy_options::recursive);
    fs::create_directories(root + "/DATA/TEMP");
  }
  SetEnv("TARVO_DRIVE_C", tempRoot + "/C");
  SetEnv("TARVO100", "C:\\TARVO");
  // A home folder of the test's own: commands run there, and nothing reaches
  // the user's.
  savedHome = GetEnv("HOME");
  home = tempRoot + "/home";
  fs::create_directories(home);
  SetEnv("HOME", home);
  SetEnv("TARVO_SHOT", "");
  SetEnv("TARVO_SCRIPT", "");
  SetEnv("TARVO_VIDEO", "");
  InstallBackend(std::make_unique<HeadlessBackend>());
  ResetProcessState();
  // The tree keeps the classic habits, as a tree from before the habits
  // setting does, unless a test turns them on.
  if (WithTemplate()) {
    WriteText(Paths::TarvoCfg, KeepingMeaning(Paths::TarvoCfg, ReadText(Paths::TarvoCfg), ""));
  }
}

void ShellTest::TearDown() {
  // Text mode is set while the backend is still installed, as the next line takes it away.
  if (GraphicsOpen()) SetTextMode();
  InstallBackend(nullptr);
  SetEnv("TARVO_DRIVE_C", "");
  SetEnv("TARVO100", "");
  SetEnv("HOME", savedHome);
  std::error_code ignored;
  fs::remove_all(tempRoot, ignored);
}

// The cast is unchecked: a test may install its own backend only if it derives from
// HeadlessBackend, as SnappingBackend does.
HeadlessBackend& ShellTest::Headless() {
  return static_cast<HeadlessBackend&>(CurrentBackend());
}

void ShellTest::Script(const std::string& text) {
  Headless().AddScript(text);
}

std::string ShellTest::Host(const std::string& relative) const {
  return root + "/" + ToHostRelative(relative);
}

void ShellTest::WriteText(const std::string& relative, const std::string& content) const {
  const fs::path path = Host(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string ShellTest::ReadText(const std::string& relative) const {
  return ReadHostFile(Host(relative));
}

bool ShellTest::Exists(const std::string& relative) const {
  return fs::exists(Host(relative));
}

// A test with a backend of its own installs it before this call, as DeskTest does.
void ShellTest::OpenShell() {
  WriteText("DATA\\TEMP\\RUNSTAT.TMP", "1\r\n");
  LoadFonts();
  LoadTheme();
  OpenCanvas();
}

// Gives -1 when routine returns normally and the exit code when it ends in ProcessExit; other
// exceptions pass through.
int ShellTest::Run(const std::function<void()>& routine) {
  try {
    routine();
    return -1;
  } catch (const ProcessExit& exit) {
    return exit.code;
  }
}

void ShellTest::ReviewShot(const std::string& name) const {
  const fs::path dir = fs::path(TARVO_BIN_DIR).parent_path() / "shots";
  fs::create_directories(dir);
  WriteCanvasPng((dir / (name + ".png")).string());
}

std::vector<uint8_t> ShellTest::Pixels() const {
  const auto& p = TheCanvas().pixels;
  return std::vector<uint8_t>(p.begin(), p.end());
}

ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env, const std::string& cwd) {
  char outName[] = "/tmp/tarvo-child-out-XXXXXX";
  char errName[] = "/tmp/tarvo-child-err-XXXXXX";
  const int outFd = mkstemp(outName);
  const int errFd = mkstemp(errName);
  ChildResult result;
  ProcessOptions options;
  options.env = env;
  options.dir = cwd;
  // A child that reads its input meets the end of file at once instead of waiting.
  options.input = "/dev/null";
  // Files rather than pipes: the child can write any amount while the parent only waits, and they
  // are read once it has ended.
  options.output = outName;
  options.errors = errName;
  result.code = WaitProcess(StartProcess(argv, options));
  close(outFd);
  close(errFd);
  result.out = ReadHostFile(outName);
  result.err = ReadHostFile(errName);
  unlink(outName);
  unlink(errName);
  return result;
}

namespace {

constexpr uid_t Nobody = 65534;

void HandOver(const std::string& dir, uid_t user) {
  std::error_code ignored;
  // lchown changes a symbolic link itself, so a link's target outside the tree keeps its owner.
  lchown(dir.c_str(), user, user);
  for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
    lchown(entry.path().c_str(), user, user);
  }
}

}  // namespace

AsUnprivileged::AsUnprivileged(const std::string& dir) : dir_(dir) {
  if (geteuid() != 0) return;
  HandOver(dir_, Nobody);
  chmod(dir_.c_str(), 0755);
  // The group goes first, because setegid to it would be refused once the user is no longer root.
  // The destructor goes the other way round.
  switched_ = setegid(Nobody) == 0 && seteuid(Nobody) == 0;
}

AsUnprivileged::~AsUnprivileged() {
  if (!switched_) return;
  (void)!seteuid(0);
  (void)!setegid(0);
  HandOver(dir_, 0);
}

FullDisk::FullDisk(const std::string& dir) : dir_(dir) {
  std::error_code error;
  const std::string kept = dir + ".kept";
  fs::rename(dir, kept, error);
  if (error) return;
  fs::create_directory(dir, error);
  mounted_ = !error && mount("tarvo-full", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
  // Without a mount the original folder is put back, and mounted_ stays false so the destructor
  // leaves it alone.
  if (!mounted_) {
    fs::remove(dir, error);
    fs::rename(kept, dir, error);
    return;
  }
  fs::copy(kept, dir, fs::copy_options::recursive, error);
  fs::remove_all(kept, error);
  // Filled to the last byte.
  std::ofstream filler(dir + "/FILLER", std::ios::binary);
  // 256k holds 64 such blocks, less what the copied tree takes; flushing each one makes the loop
  // end when the disk is full.
  const std::string block(4096, 'x');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
}

// Only the filler goes: the small disk stays mounted, with room again, until the destructor.
void FullDisk::Free() {
  std::error_code ignored;
  fs::remove(dir_ + "/FILLER", ignored);
}

// Copies the contents back off the disk before unmounting, so what the test changed in the folder
// outlives the mount.
FullDisk::~FullDisk() {
  if (!mounted_) return;
  std::error_code error;
  const std::string kept = dir_ + ".kept";
  fs::create_directory(kept, error);
  for (const auto& entry : fs::directory_iterator(dir_, error)) {
    const std::string name = entry.path().filename().string();
    if (name == "FILLER") continue;
    fs::copy(entry.path(), fs::path(kept) / name, fs::copy_options::recursive, error);
  }
  // MNT_DETACH takes the mount out of the tree even while files on it are open, which frees the
  // name for the rename.
  umount2(dir_.c_str(), MNT_DETACH);
  fs::remove(dir_, error);
  fs::rename(kept, dir_, error);
}
