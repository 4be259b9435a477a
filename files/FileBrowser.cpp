#include "FileBrowser.h"

#include <string>

#include "FileLink.h"
#include "FileWindow.h"
#include "Launch.h"

bool RunFileBrowser(Backdrop* backdrop) {
  bool linkAdded = false;
  FileWindowActions actions;
  // A file starts as a link to it would: its name as the program, its folder
  // as the path, no pause.
  actions.openFile = [](const std::string& hostPath) {
    std::optional<FileLinkFields> fields = LinkFieldsOffering(hostPath);
    if (!fields) return;
    LaunchRequest request;
    request.program = fields->program;
    request.path = fields->path;
    LaunchProgram(request);
  };
  actions.makeLink = [&linkAdded, backdrop](const std::string& hostPath) {
    if (backdrop && backdrop->MakeLink(hostPath)) linkAdded = true;
  };
  RunFileWindow(FileWindowMode::Browse, "", actions);
  return linkAdded;
}
