// The applications installed on the host, as the Linux desktop knows them:
// the desktop entries in the "applications" folders of the XDG data
// directories ($XDG_DATA_HOME, by default ~/.local/share, then each of
// $XDG_DATA_DIRS, by default /usr/local/share:/usr/share). An entry's id is its
// path below such a folder with "/" turned into "-" ("kde-kate.desktop" for
// kde/kate.desktop); of entries with the same id the one in the earlier
// directory wins, even when it is hidden (so a user's copy with Hidden=true
// takes an application away).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DesktopEntry.h"

struct Application {
  std::string id;    // the desktop-file id, such as "org.example.Editor.desktop"
  std::string file;  // the host path of the .desktop file
  DesktopEntry entry;
};

// The "applications" folders, in the order they are searched.
std::vector<std::string> ApplicationDirs();

// The locale whose names desktop entries are shown in: LC_ALL, LC_MESSAGES or
// LANG, the first one set.
std::string MessageLocale();

// The desktop names of $XDG_CURRENT_DESKTOP (separated by ":").
std::vector<std::string> CurrentDesktops();

// True when a program named by TryExec (a path, or a name looked up on PATH)
// is there to run.
bool TryExecFound(const std::string& tryExec);

// A program name that means a desktop entry: it ends in ".desktop" (any case).
bool IsDesktopEntryName(const std::string& program);

// Whether the host file lies in one of the application folders (or a folder
// below one), links resolved.
bool InApplicationFolder(const std::string& hostFile);

// The desktop entry a program names: a desktop-file id, looked up in the
// application folders, or the host path of a .desktop file (a name with "/"
// in it). Nothing, with a reason in error, when there is none or it is broken
// or hidden.
std::optional<Application> FindApplication(const std::string& program, std::string& error);

// The applications to offer: the entries of every application folder that
// ShownIn the current desktops and whose TryExec is found, sorted by name
// (letter case ignored), each id once.
std::vector<Application> InstalledApplications();

// Whether program (a bare name or a path, as a command's first word) is the
// program of the Exec line of an installed desktop entry that does not run in
// a terminal (Terminal=false), so that it opens a window of its own: the same
// file, links resolved (so "display" is the display-im6.q16 it leads to), or
// the same name when one side is not found.
bool IsGraphicalProgram(const std::string& program);

// The program that asks the desktop which application opens a MIME type.
inline constexpr const char* DesktopTypeQuery = "xdg-mime";
// Whether the desktop's opener opens the host file or folder at hostPath in a
// window of its own: the application the desktop names as the default for its
// MIME type (xdg-mime query default, as the opener asks it) is an installed
// desktop entry with Terminal=false. False when that cannot be told.
bool OpensInItsOwnWindow(const std::string& hostPath);
