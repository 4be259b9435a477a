// Hostile host trees: FIFOs, devices, sockets, link loops, huge sparse files
// and unreadable folders where the shell looks for applications, icons,
// themes, documents and its own files. Every scanner walks every tree within a
// time limit and a memory limit, in a child process (as an unprivileged user
// when the tests run as root, so that an unreadable folder is one), and still
// finds the good files the tree holds beside the hostile ones.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Applications.h"
#include "Dos.h"
#include "FileLink.h"
#include "FileListing.h"
#include "Fixture.h"
#include "HostCommands.h"
#include "HostFile.h"
#include "IconPicture.h"
#include "IconTheme.h"
#include "Process.h"
#include "ShippedFiles.h"

namespace fs = std::filesystem;

namespace {

// The names a scanner looks at, each made hostile by a tree.
const char* const HostileNames[] = {
    "applications/bad.desktop",
    "applications/sub/bad.desktop",
    "icons/Hostile/index.theme",
    "icons/Hostile/32x32/apps/bad.png",
    "icons/Hostile/32x32/apps/bad.svg",
    "pixmaps/bad.png",
    "config/gtk-3.0/settings.ini",
    "files/bad.txt",
    "files/BAD.COM",
    "user/DATA/FONTS/SYSTEM.FNT",
    "user/DATA/CONFIG/SHIPPED.LST",
};

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void MakeSocket(const fs::path& file) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = file.string();
  ASSERT_LT(name.size(), sizeof address.sun_path) << name;
  name.copy(address.sun_path, name.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << name;
  close(fd);
}

// A tree: what each hostile name becomes, and the folders it leaves unreadable.
struct Tree {
  const char* what;
  std::function<void(const fs::path&)> make;  // makes the file at the path hostile
  bool lockFolders = false;                   // the hostile names' folders unreadable too
};

const Tree Trees[] = {
    {"FIFOs", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0) << p; }},
    {"devices", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"terminals", [](const fs::path& p) { fs::create_symlink("/dev/tty", p); }},
    {"sockets", [](const fs::path& p) { MakeSocket(p); }},
    {"link loops",
     [](const fs::path& p) {
       fs::create_symlink(p.filename(), p);
       // Two links back up in every folder: a walk that follows them never ends.
       std::error_code exists;
       fs::create_directory_symlink(".", p.parent_path() / "x", exists);
       fs::create_directory_symlink(".", p.parent_path() / "y", exists);
     }},
    {"huge sparse files",
     [](const fs::path& p) {
       std::ofstream(p) << "[Desktop Entry]\nType=Application\nName=Big\nExec=big\n";
       fs::resize_file(p, 1ull << 30);
     }},
    {"unreadable folders",
     [](const fs::path& p) {
       std::ofstream(p) << "x";
       chmod(p.c_str(), 0);
     },
     true},
};

// Runs check in a child within the limits; what it reports ("" when all is
// well), or why it did not finish.
std::string RunBounded(const std::function<std::string()>& check) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // Anyone's, not root's: root reads an unreadable folder.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
#if !defined(__SANITIZE_ADDRESS__)
    // (The address sanitizer's shadow memory alone is far larger.)
    rlimit memory{};
    getrlimit(RLIMIT_AS, &memory);
    memory.rlim_cur = 2ull << 30;
    setrlimit(RLIMIT_AS, &memory);
#endif
    alarm(20);
    const std::string problem = check();
    (void)!write(pipeFds[1], problem.data(), problem.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string problem;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) {
    return WTERMSIG(status) == SIGALRM ? "did not finish within 20 s"
                                       : "ended by signal " + std::to_string(WTERMSIG(status));
  }
  if (WEXITSTATUS(status) != 0) return "ended with code " + std::to_string(WEXITSTATUS(status));
  return problem;
}

class HostileTreeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"}) {
      saved.emplace_back(name, GetEnv(name));
    }
    // The child's unprivileged user walks the trees below here.
    chmod(tempRoot.c_str(), 0755);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) SetEnv(name, value);
    // The unreadable folders are the test's to clean up.
    for (const auto& entry : fs::recursive_directory_iterator(
             tempRoot, fs::directory_options::skip_permission_denied)) {
      std::error_code ignored;
      if (!entry.is_symlink(ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    ShellTest::TearDown();
  }

  // Builds the tree below <tmp>/H<number>: good files beside the hostile
  // names.
  std::string Build(const Tree& tree, int number) {
    const fs::path top = tempRoot + "/H" + std::to_string(number);
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Good\nExec=good\n";
    // Several, so that some come after the hostile ones whatever the order.
    for (int i = 0; i < 8; ++i) {
      Write(top / ("applications/good" + std::to_string(i) + ".desktop"), entry);
    }
    Write(top / "applications/sub/zz/good.desktop", entry);
    Write(top / "icons/Hostile/32x32/apps/good.png",
          ReadHostFile(std::string(TARVO_SOURCE_DIR) + "/tests/icons/photo.png"));
    Write(top / "icons/hicolor/index.theme",
          "[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n");
    Write(top / "icons/hicolor/32x32/apps/good.svg", GoodSvg());
    Write(top / "icons/hicolor/32x32/apps/refers.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
          "width='32' height='32'><image xlink:href='bad.png' width='32' height='32'/>"
          "<image href='../../../Hostile/32x32/apps/bad.svg' width='9' height='9'/></svg>");
    Write(top / "files/good.txt", "text");
    Write(top / "user/DATA/CONFIG/TARVO.CFG", "$ThemeFile,\"DEFAULT.THM\"\r\n");
    for (const char* name : HostileNames) {
      const fs::path file = top / name;
      fs::create_directories(file.parent_path());
      tree.make(file);
    }
    if (tree.lockFolders) {
      for (const char* folder : {"applications/sub", "icons/Hostile/32x32", "user/DATA/FONTS"}) {
        chmod((top / folder).c_str(), 0);
      }
    }
    return top.string();
  }
  static std::string GoodSvg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
           "<rect x='8' y='8' width='16' height='16' fill='#f00'/></svg>";
  }
  void PointTheHostAt(const std::string& top) {
    SetEnv("HOME", top + "/home");
    SetEnv("XDG_DATA_HOME", top + "/nothing");
    SetEnv("XDG_DATA_DIRS", top);
    SetEnv("XDG_CONFIG_HOME", top + "/config");
    SetEnv("TARVO_DRIVE_H", top);
  }
  std::vector<std::pair<std::string, std::string>> saved;
};

// What each scanner must still find; "" when all is well.
struct Scanner {
  const char* what;
  std::function<std::string(const std::string& top)> scan;
};

std::string Expect(bool ok, const std::string& what) {
  return ok ? "" : what + "; ";
}

const Scanner Scanners[] = {
    {"the application scan",
     [](const std::string&) {
       std::vector<std::string> ids;
       for (const Application& app : InstalledApplications()) ids.push_back(app.id);
       std::string problem;
       for (int i = 0; i < 8; ++i) {
         const std::string id = "good" + std::to_string(i) + ".desktop";
         problem += Expect(std::count(ids.begin(), ids.end(), id) == 1, id + " not offered");
       }
       return problem;
     }},
    {"looking up an application",
     [](const std::string& top) {
       std::string problem, error;
       for (const char* name : {"bad.desktop", "sub-bad.desktop", "good0.desktop"}) {
         FindApplication(name, error);
         FindApplication(top + "/applications/" + name, error);
       }
       problem += Expect(FindApplication("good0.desktop", error).has_value(), "good0 lost");
       return problem;
     }},
    {"the icon lookup",
     [](const std::string&) {
       UserIconTheme();
       FindIconFile("bad", 32);
       return Expect(FindIconFile("good", 32).has_value(), "good icon lost");
     }},
    {"the file list",
     [](const std::string& top) {
       // The folders of the tree, a few levels down (the link loops lead on
       // for ever), as the file window shows them.
       std::vector<std::pair<std::string, int>> dirs = {{top, 0}};
       while (!dirs.empty()) {
         const auto [dir, depth] = dirs.back();
         dirs.pop_back();
         DirectoryListing listing;
         DirectoryFailure failure;
         if (!listing.Read(dir, failure)) continue;
         for (size_t i = 0; i < listing.Count(); ++i) {
           const DirectoryListing::Row& row = listing.At(i);
           EntryDetails(dir, row.name);
           std::string error;
           LinkFieldsForFile(listing.PathOf(i), error);
           if (row.directory && !row.parent && depth < 4)
             dirs.push_back({listing.PathOf(i), depth + 1});
         }
       }
       return std::string();
     }},
    {"reading files",
     [](const std::string& top) {
       for (const char* name : HostileNames) {
         ReadFile(std::string("H:\\") + name);
         InputFile input(std::string("H:\\") + name);
         KindOfFile(top + "/" + name);
       }
       return Expect(ReadFile("H:\\files\\good.txt") == "text", "good.txt unread");
     }},
    {"converting icons",
     [](const std::string& top) {
       std::string error;
       for (const char* name : {"bad", "refers"}) {
         if (const std::optional<std::string> file = FindIconFile(name, 32)) {
           ConvertIconFile(*file, error);
         }
       }
       for (const char* name : HostileNames) {
         ConvertIconFile(top + "/" + name, error);
         LoadPicture(top + "/" + name, 32, error);
       }
       const std::optional<std::string> good = FindIconFile("good", 32);
       return Expect(good && ConvertIconFile(*good, error), "good icon not converted: " + error);
     }},
    {"the upgrade of a user tree",
     [](const std::string& top) {
       TreeUpdate update;
       std::string error;
       UpdateUserTree(top + "/user", TemplateDir(), update, error);
       return Expect(ReadHostFile(top + "/user/DATA/CONFIG/TARVO.CFG").find("DEFAULT.THM") !=
                         std::string::npos,
                     "the user's settings changed");
     }},
};

TEST_F(HostileTreeTest, EveryScannerWalksEveryTreeInBoundedTime) {
  int number = 0;
  for (const Tree& tree : Trees) {
    SCOPED_TRACE(tree.what);
    const std::string top = Build(tree, ++number);
    PointTheHostAt(top);
    for (const Scanner& scanner : Scanners) {
      EXPECT_EQ(RunBounded([&] { return scanner.scan(top); }), "") << scanner.what;
    }
  }
}

}  // namespace
