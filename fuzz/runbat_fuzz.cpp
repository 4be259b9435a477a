// The hand-off batch file: a link's path, command, pause flag and an install
// path (NUL-separated) give RUN.BAT lines; whatever the fields hold, no line
// holds a line end, so no field can add a line of its own.
#include <cstring>

#include "Dos.h"
#include "FuzzTree.h"
#include "LaunchSteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = InputParts(data, size, 4);
  const std::string& install = parts[3];
  std::string path = parts[0];
  const std::string drive = LinkDrive(path);
  DropFinalBackslash(path);
  path = ExpandInstallToken(path, install);
  const bool pause = !parts[2].empty() && parts[2][0] == '1';
  const std::vector<std::string> lines = RunBatchLines(drive, path, parts[1], pause, install);
  Require(!lines.empty() && lines[0] == "@ECHO OFF", "the batch starts with @ECHO OFF");
  Require(lines.size() <= 8, "at most eight lines");
  for (const std::string& line : lines) {
    Require(line.find_first_of("\r\n") == std::string::npos, "no line holds a line end");
  }
  Require(SplitTextLines(JoinTextLines(lines)) == lines, "the lines read back as written");
  return 0;
}
