// The links whose program runs in a window of its own ("Runs in its own
// window" in the link editor): such a link's program starts beside the
// desktop, with no pause, as a graphical program does.
//
// The mark is kept beside the link file, in the settings file
// DATA\CONFIG\OWNWIN.CFG, under a key made from the link's program, path and
// parameters fields ("$W" and 16 hexadecimal digits of their FNV-1a hash), so
// that the 189-byte link record and the link files made before stay as they
// are. A link whose fields change loses the mark unless it is set again.
#pragma once

#include <string>

#include "Links.h"

// The key of a link's mark.
std::string WindowMarkKey(const LinkRecord& link);
// Whether the link is marked.
bool RunsInOwnWindow(const LinkRecord& link);
// Marks the link or takes its mark away.
void MarkOwnWindow(const LinkRecord& link, bool ownWindow);
