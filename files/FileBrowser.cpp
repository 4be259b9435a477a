#include "FileBrowser.h"

#include <string>
#include <vector>

#include "Dos.h"
#include "FileLink.h"
#include "FileWindow.h"
#include "FileWindowModel.h"
#include "HostDirectory.h"
#include "Launch.h"
#include "Paths.h"

namespace {

struct Place {
  std::string folder;
  std::string row;
};

std::string PlaceFile() {
  return InstallPath() + Paths::BrowserPlace;
}

// Where the browser was left ("" and "" when it has not been left yet).
Place LeftPlace() {
  const std::vector<std::string> lines = SplitTextLines(ReadFile(PlaceFile()).value_or(""));
  Place place;
  if (!lines.empty()) place.folder = lines[0];
  if (lines.size() > 1) place.row = lines[1];
  return place;
}

void LeavePlace(const Place& place) {
  WriteFile(PlaceFile(), place.folder + "\r\n" + place.row + "\r\n");
}

}  // namespace

bool RunFileBrowser(Backdrop* backdrop, const std::string& startDir) {
  bool linkAdded = false;
  FileWindowModel model(FileWindowMode::Browse);
  const Place left = LeftPlace();
  if (startDir.empty()) {
    model.Start(left.folder, left.row);
  } else {
    model.Start(startDir);
  }
  FileWindowActions actions;
  // A file starts as a link to it would: its name as the program, its folder
  // as the path, no pause; but the folder may be of any depth, as no link
  // holds it. When that hands over, the restarted shell comes back to the
  // browser on the file's row.
  actions.openFile = [](const std::string& hostPath) {
    std::optional<FileLinkFields> fields = LinkFieldsOffering(hostPath, FieldUse::Opening);
    if (!fields) return;
    LaunchRequest request;
    request.program = fields->program;
    request.path = fields->path;
    const size_t slash = hostPath.find_last_of('/');
    LeavePlace(
        {HostParent(hostPath), slash == std::string::npos ? hostPath : hostPath.substr(slash + 1)});
    ResumeAfterHandOff(FileBrowserId);
    LaunchProgram(request);
    // Opened in the shell itself (the text viewer): no hand-off to come back from.
    ResumeAfterHandOff("");
  };
  actions.makeLink = [&linkAdded, backdrop](const std::string& hostPath) {
    if (backdrop && backdrop->MakeLink(hostPath)) linkAdded = true;
  };
  RunFileWindow(model, actions);
  LeavePlace({model.Folder(), model.SelectedName()});
  return linkAdded;
}
