#include "Shutdown.h"

#include <iterator>
#include <string>

#include "Dos.h"
#include "Exit.h"
#include "Paths.h"
#include "Screen.h"
#include "Startup.h"

namespace {

// The screen dumps, then the other scratch files of the temporary folder.
const char* const DumpPattern = "*.DAT";
const char* const OtherScratchPatterns[] = {"*.TMP", "*.INT", "*.BLU", "*.RED", "*.GRN"};

}  // namespace

void DeleteScratchFiles(bool keepDumps) {
  const std::string temp = InstallPath() + Paths::TempDir;
  if (!keepDumps) DeleteFiles(temp + DumpPattern);
  for (const char* pattern : OtherScratchPatterns) DeleteFiles(temp + pattern);
}

void ExitShell() {
  DeleteScratchFiles(CommandLine() == "/DEV");
  SetTextMode();
  // Leaving the shell is a success, as a Linux command reports it.
  ExitProcess(0);
}
