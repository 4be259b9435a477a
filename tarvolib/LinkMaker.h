// Making a desktop link of a file from inside an accessory. The desktop owns
// the links and the "Add desktop link" editor, so the program entry installs
// the desktop's way of doing it here, as it installs the accessories.
#pragma once

#include <string>

// Makes a link of the file or folder at hostPath through the desktop's editor;
// true when the user added it.
using LinkMaker = bool (*)(const std::string& hostPath);
void InstallLinkMaker(LinkMaker maker);
// Runs the installed maker; false (nothing made) when none is installed.
bool MakeDesktopLink(const std::string& hostPath);
