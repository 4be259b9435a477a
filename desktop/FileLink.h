// A desktop link of a chosen file, made as a dropped file's is: the "Add
// desktop link" editor opens on the link that file suggests.
#pragma once

#include <string>

// Opens the editor on the link for the file or folder at hostPath, placed at
// the first free place of the link area (else where "Add link" puts one);
// true when the user added it (the link file is saved and the table
// reloaded), false when cancelled or when the desktop is full (which is
// said). The caller redraws the screen the editor covered.
bool AddLinkOfFile(const std::string& hostPath);
