// The link a file dropped on the desktop suggests, for the "Add desktop link"
// editor to show.
#pragma once

#include <string>

#include "Links.h"

// The link for the file or folder at hostPath dropped at (x, y): its icon
// centred on that point as far as the desktop below the menu bar allows; the
// program the file's name (in double quotes when it holds a blank, so that it
// stays one name); the path its directory with a final "\", as a DOS path on
// the drive that maps it or else as the host path; the caption the name
// without its extension; the icon chosen by kind: "35disk" for a DOS program,
// "PROGRAM" for another program, "FOLDER" for a folder, "DOCUMENT" for the
// rest. No pause. Texts longer than their fields are cut.
LinkRecord DroppedLink(const std::string& hostPath, int x, int y);
