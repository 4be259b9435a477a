// The shell test fixture: a small install tree in a temporary directory per
// test, a fresh headless backend with its simulated clock, and every
// process-wide value of the shell reset (ResetProcessState).
//
// The tree lives at <tmp>/C/TARVO, drive C: maps to <tmp>/C and TARVO100 is
// "C:\TARVO", so paths read as they would on the PC. HOME is <tmp>/home. With the template it holds
// the built fonts, icons, themes and configuration files, with the classic
// habits (no TodaysHabits entry) unless a test writes the setting.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Exit.h"
#include "Headless.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whether SetUp copies the built template into the tree (default true).
  virtual bool WithTemplate() const { return true; }

  HeadlessBackend& Headless();
  // Appends input-script events (the script format of the headless backend).
  void Script(const std::string& text);
  // Host path of a file below the install directory ("DATA\CONFIG\TARVO.CFG").
  std::string Host(const std::string& relative) const;
  void WriteText(const std::string& relative, const std::string& content) const;
  std::string ReadText(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Writes the run marker, loads fonts and theme and opens the graphics screen,
  // as a restarted shell does.
  void OpenShell();
  // Runs a routine; returns -1 when it returned, else the exit code it ended
  // the process with (3 when it ran out of script).
  int Run(const std::function<void()>& routine);
  // Writes the canvas to <build>/shots/<name>.png for review.
  void ReviewShot(const std::string& name) const;
  // The current canvas pixels.
  std::vector<uint8_t> Pixels() const;

  std::string tempRoot;  // <tmp>
  std::string root;      // <tmp>/C/TARVO
  std::string home;      // <tmp>/home, the HOME of the test

 private:
  std::string savedHome;

 protected:
};

// Result of running a built program.
struct ChildResult {
  int code = -1;
  std::string out;
  std::string err;
};
// Runs a program (argv[0] a host path) with extra environment variables (an
// empty value unsets one) in a working directory; standard input is /dev/null.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env, const std::string& cwd);

// The bytes of a host file ("" when it cannot be read).
std::string ReadHostFile(const std::string& path);

// The directory of the built programs.
std::string BinDir();
// The built install-tree template.
std::string TemplateDir();

// While it lives, this process acts as an unprivileged user when it runs as
// root (the tree below dir handed to that user), so that a file without read
// permission cannot be read, as for any user. Nothing changes for a user.
class AsUnprivileged {
 public:
  explicit AsUnprivileged(const std::string& dir);
  ~AsUnprivileged();
  AsUnprivileged(const AsUnprivileged&) = delete;
  AsUnprivileged& operator=(const AsUnprivileged&) = delete;

 private:
  std::string dir_;
  bool switched_ = false;
};

// A small file system (tmpfs) mounted on the host folder dir, holding what
// dir held, and then filled up: a write of more than a few bytes fails for
// want of space. Mounted() is false when this process may not mount (then
// dir is left as it was); the destructor frees it and puts dir back.
class FullDisk {
 public:
  explicit FullDisk(const std::string& dir);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool Mounted() const { return mounted_; }
  // Gives the space back, as a user deleting a large file would.
  void Free();

 private:
  std::string dir_;
  bool mounted_ = false;
};
