#include "FileBrowser.h"

#include "Accessories.h"
#include "Dos.h"
#include "FileWindow.h"
#include "HostCommands.h"
#include "HostDirectory.h"
#include "Launch.h"
#include "LinkMaker.h"

OpenCommand OpenCommandOf(const std::string& hostPath) {
  const std::string dir = HostParent(hostPath);
  const size_t slash = hostPath.find_last_of('/');
  std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  if (KindOfFile(hostPath) == FileKind::HostProgram) name = "./" + name;
  OpenCommand command;
  command.program = name.find(' ') == std::string::npos ? name : '"' + name + '"';
  command.path = DosPathOf(dir).value_or(dir);
  if (command.path.empty() || command.path.back() != '\\') command.path += '\\';
  return command;
}

bool RunFileBrowser() {
  bool linkAdded = false;
  FileWindowActions actions;
  actions.openFile = [](const std::string& hostPath) {
    OpenCommand command = OpenCommandOf(hostPath);
    std::string parameters;
    int16_t pause = 0;
    LaunchProgram(command.program, parameters, command.path, pause);
  };
  actions.makeLink = [&linkAdded](const std::string& hostPath) {
    if (MakeDesktopLink(hostPath)) linkAdded = true;
  };
  RunFileWindow(FileWindowMode::Browse, "", actions);
  return linkAdded;
}
