// tarvo: starts The Tarvo Graphical Shell and runs the programs it hands over,
// as the batch file that started the shell did on the PC (see OuterLoop.h).
//
// The shell program and the template for a new per-user tree are looked up
// from this program's directory: first the installed places
// (TARVO_LIBEXEC_RELATIVE, normally ../libexec/tarvo, and
// TARVO_TEMPLATE_RELATIVE, normally ../share/tarvo/template), then the build
// tree's TARVO100.EXE beside tarvo and ../template, so that tarvo also runs
// from a build.
#include <filesystem>
#include <iostream>
#include <string>

#include "Dos.h"
#include "OuterLoop.h"
#include "ShellVersion.h"

#ifndef TARVO_TEMPLATE_RELATIVE
#define TARVO_TEMPLATE_RELATIVE "../share/tarvo/template"
#endif
#ifndef TARVO_LIBEXEC_RELATIVE
#define TARVO_LIBEXEC_RELATIVE "../libexec/tarvo"
#endif

namespace fs = std::filesystem;

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: tarvo [--help | --version]\n"
         "\n"
         "Starts The Tarvo Graphical Shell. When a link or the Execute dialog starts\n"
         "an external program, the shell window closes, the program runs in this\n"
         "terminal, and the desktop comes back when it ends. DOS programs run in\n"
         "DOSBox (or the emulator DosEmulator names in DATA\\CONFIG\\TARVO.CFG), and\n"
         "documents without an association of the shell's own open with xdg-open.\n"
         "\n"
         "Environment:\n"
         "  TARVO100         the install directory (a host path such as /home/me/tarvo,\n"
         "                   or a DOS path on a mapped drive). When it is not set,\n"
         "                   tarvo uses $XDG_DATA_HOME/tarvo (~/.local/share/tarvo),\n"
         "                   made from the shipped template on first use.\n"
         "  TARVO_DRIVE_<L>  the host directory that drive L: stands for in this run,\n"
         "                   over the drive table DATA\\CONFIG\\DRIVES.CFG (C: is / unless\n"
         "                   one of them names it).\n"
         "  TARVO_SCALE      a whole-number window scale.\n"
         "  TARVO_VIDEO      \"headless\" runs without a window (with TARVO_SCRIPT).\n"
         "\n"
         "tarvo ends with exit code 0 when you leave the shell, and with another\n"
         "code when it cannot run (1 when the data tree is in use by another shell\n"
         "or cannot be made).\n";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
    if (arg == "--version" || arg == "-V") {
      std::cout << "tarvo (The Tarvo Graphical Shell) " << ShellVersion << '\n';
      return 0;
    }
    std::cerr << "tarvo: unknown argument " << arg << "\n\n";
    PrintUsage(std::cerr);
    return 2;
  }
  try {
    const fs::path programDir = fs::canonical("/proc/self/exe").parent_path();
    const std::string shell = FindShellProgram(programDir.string(), TARVO_LIBEXEC_RELATIVE);
    if (shell.empty()) {
      std::cerr << "tarvo: the shell program TARVO100.EXE is missing from "
                << (programDir / TARVO_LIBEXEC_RELATIVE).lexically_normal().string() << '\n';
      return 1;
    }
    std::string installDir = GetEnv("TARVO100");
    if (installDir.empty()) {
      installDir = UserTreeDir();
      if (installDir.empty()) {
        std::cerr << "tarvo: neither TARVO100 nor HOME is set: no place for the shell's data\n";
        return 1;
      }
      // A tree in use is left as it is, so the lock comes before the tree is
      // made or brought up to date.
      std::error_code missing;
      if (fs::is_directory(installDir, missing) && !HoldTree(installDir, std::cerr)) return 1;
      std::string error;
      const std::string templateDir = FindTemplate(programDir.string(), TARVO_TEMPLATE_RELATIVE);
      if (!PrepareUserTree(installDir, templateDir, shell, error)) {
        std::cerr << "tarvo: " << error << '\n';
        return 1;
      }
    }
    return RunOuterLoop(shell, installDir, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tarvo: " << e.what() << '\n';
    return 1;
  }
}
