// The launch path: a program named by a file of any name, started with any
// arguments, through the whole way (the request, RUN.BAT, the outer loop's
// command line, the start), reaches a recording stand-in with exactly its
// name and each argument, or is refused before anything runs; nothing else
// ever runs.
//
// The input, cut at NUL bytes: how the program is started (its first byte:
// through a link to its file, or typed as a word), its name, then its
// arguments.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Backend.h"
#include "Dos.h"
#include "Exit.h"
#include "FuzzTree.h"
#include "Headless.h"
#include "HostCommands.h"
#include "Launch.h"
#include "OuterLoop.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t MaxArguments = 6;

// The stand-in: it appends its argv, each followed by a NUL, to the record.
const char* const Recorder = "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" >> \"$TARVO_FUZZ_RECORD\"\n";

// The argv of each run recorded, in order.
std::vector<std::string> Recorded(const std::string& record) {
  std::ifstream in(record, std::ios::binary);
  std::vector<std::string> fields;
  for (std::string field; std::getline(in, field, '\0');) fields.push_back(field);
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  const std::vector<std::string> parts = InputParts(data, size, 2 + MaxArguments);
  const std::string dir = FuzzTreeHost() + "RUN";
  const std::string record = FuzzTreeHost() + "record";
  static const bool made = [&] {
    fs::create_directories(dir);
    setenv("TARVO_FUZZ_RECORD", record.c_str(), 1);
    // No association takes a program's place because of its name.
    WriteTreeFile("DATA/CONFIG/FILETYPE.CFG", "");
    return true;
  }();
  (void)made;

  // A name the host can hold as one file, in the shell's code page.
  std::string name = parts[1];
  if (name.empty() || name == "." || name == ".." || name.size() > 100 ||
      name.find_first_of(std::string("/\\\r\n\0", 5)) != std::string::npos) {
    name = "prog";
  }
  const std::string hostName = HostText(name);
  const std::string program = dir + "/" + hostName;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  std::ofstream(program, std::ios::binary) << Recorder;
  chmod(program.c_str(), 0755);
  fs::remove(record, ignored);

  LaunchRequest request;
  const bool typed = !parts[0].empty() && (parts[0][0] & 1);
  request.program =
      typed ? ShellWord(HostText(FuzzTreeHost()) + "RUN/" + name) : ShellWord("./" + name);
  request.path = typed ? "" : "%TARVO100%RUN";
  for (size_t i = 2; i < parts.size(); ++i) {
    // A line break cannot be held by a line of RUN.BAT (the request turns it
    // into a blank) and a NUL by no argument, so they are left out here.
    if (parts[i].find_first_of(std::string("\r\n\0", 3)) != std::string::npos) continue;
    request.arguments.push_back(parts[i]);
  }
  // A fresh simulated keyboard: the hand-off empties it, and a long-used one
  // would end the run as a script that ran out.
  InstallBackend(std::make_unique<HeadlessBackend>());
  try {
    LaunchProgram(request);
  } catch (const ProcessExit& exit) {
    Require(exit.code == 2, "an external program is handed over");
  }
  std::ifstream batchFile(FuzzTreeHost() + "DATA/TEMP/RUN.BAT", std::ios::binary);
  std::stringstream batch;
  batch << batchFile.rdbuf();
  std::ostringstream report;
  RunBatchText(batch.str(), report);
  ChangeDir(FuzzTreeHost());

  std::vector<std::string> expected = {typed ? program : "./" + hostName};
  for (const std::string& argument : request.arguments) expected.push_back(HostText(argument));
  const std::vector<std::string> got = Recorded(record);
  if (got != expected && (!got.empty() || report.str().empty())) {
    std::fprintf(stderr, "RUN.BAT:\n%s\nreport: %s\n", batch.str().c_str(), report.str().c_str());
    for (const std::string& field : got) std::fprintf(stderr, "got [%s]\n", field.c_str());
    for (const std::string& field : expected)
      std::fprintf(stderr, "expected [%s]\n", field.c_str());
  }
  Require(got == expected || (got.empty() && !report.str().empty()),
          "the program gets exactly its arguments, or is refused with a reason");
  return 0;
}
