// The built-in file browser: the file window on the folders of the mapped
// drives and of the host, where Enter or "Open" opens a file as the Execute
// command would (its association, the DOS emulator for a DOS program, the
// desktop's opener for other documents, the text viewer for a type
// associated with the shell) and "Make link" makes a desktop link of it
// through the "Add desktop link" editor of the page of links it runs over.
#pragma once

#include <string>

#include "Accessories.h"

// Runs the browser over the screen saved as "DESKTOP" and leaves the screen
// drawn over; "Make link" offers the link to backdrop (nothing without one).
// True when a link was added, so that the desktop is repainted. It opens on
// startDir, else where it was left last (kept across the restarts of a
// hand-off), else where the file window starts. A file opened by a hand-off
// brings the restarted shell back to the browser, on the file's row (see
// ResumeAfterHandOff).
bool RunFileBrowser(Backdrop* backdrop, const std::string& startDir = "");
