// A desktop link of a chosen file, made as a dropped file's is: the "Add
// desktop link" editor opens on the link that file suggests.
#pragma once

#include <string>

#include "LinkPage.h"

// Opens page's editor on the link for the file or folder at hostPath, placed
// at the first free place of the link area (else where "Add link" puts one);
// true when the user added it (the link file is saved and the page
// reloaded), false when cancelled, when the page is full or when no
// link can hold the file (the last two are said). The caller redraws the
// screen the editor covered.
bool AddLinkOfFile(LinkPage& page, const std::string& hostPath);
