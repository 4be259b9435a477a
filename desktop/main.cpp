// TARVO100.EXE: the shell. Chooses the backend (TARVO_VIDEO=headless for the
// simulated one, else the SDL window), wires the built-in accessories and runs
// the program entry; every way the process ends arrives here as ProcessExit.
#include <iostream>
#include <string>
#include <vector>

#include "Accessories.h"
#include "Backend.h"
#include "BuiltInAccessories.h"
#include "Dos.h"
#include "Exit.h"
#include "Headless.h"
#include "Input.h"
#include "Launch.h"
#include "Shell.h"
#include "ShellDialogs.h"
#include "Startup.h"
#include "WindowModule.h"

int main(int argc, char** argv) {
  try {
    SetCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (GetEnv("TARVO_VIDEO") == "headless") {
      auto headless = std::make_unique<HeadlessBackend>();
      HeadlessBackend& script = *headless;
      InstallBackend(std::move(headless));
      script.LoadScriptFromEnvironment(CommandLine() == "/BOOT");
    } else {
      std::string error;
      auto window = OpenWindowBackend(error);
      if (!window) {
        std::cerr << "TARVO100.EXE: cannot open the display: " << error << '\n'
                  << "Set TARVO_VIDEO=headless to run without a window.\n";
        return 1;
      }
      InstallBackend(std::move(window));
    }
    SetWindowCloseAction(AskExitOnClose);
    InstallAccessories(BuiltInAccessories());
    ProgramEntry();
  } catch (const ProcessExit& exit) {
    InstallBackend(nullptr);
    return exit.code;
  }
}
