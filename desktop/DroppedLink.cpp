#include "DroppedLink.h"

#include <algorithm>
#include <filesystem>

#include "Dos.h"
#include "HostCommands.h"
#include "LinkFields.h"

namespace fs = std::filesystem;

LinkRecord DroppedLink(const std::string& hostPath, int x, int y) {
  // A folder dropped with a final "/" still has its own name.
  const fs::path path = fs::path(hostPath).lexically_normal();
  const fs::path file = path.has_filename() ? path : path.parent_path();
  const std::string name = file.filename().string();
  std::string directory = file.parent_path().string();
  directory = DosPathOf(directory).value_or(directory);
  if (directory.empty() || directory.back() != '\\') directory += '\\';

  const char* image = "DOCUMENT";
  switch (KindOfFile(file.string())) {
    case FileKind::DosProgram:
      image = "35disk";
      break;
    case FileKind::HostProgram:
      image = "PROGRAM";
      break;
    case FileKind::Directory:
      image = "FOLDER";
      break;
    default:
      break;
  }

  LinkRecord link{};
  const std::string stem = file.stem().string();
  SetField(link.Description, stem.empty() ? name : stem);
  SetField(link.Program, name.find(' ') == std::string::npos ? name : '"' + name + '"');
  SetField(link.Path, directory);
  SetField(link.Parameters, "");
  SetField(link.Image, image);
  link.PauseAfter = 0;
  // The icon's centre on the drop point, the icon on the desktop: below the
  // rows where a press belongs to the menu bar, and within the screen.
  link.X = static_cast<int16_t>(std::clamp(x - 16, 0, 639 - 31));
  link.Y = static_cast<int16_t>(std::clamp(y - 16, 33, 479 - 31));
  return link;
}
