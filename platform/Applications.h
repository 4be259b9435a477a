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

// Whether a shared library, by the name a program gives for it
// ("libXaw.so.7"), is a graphical toolkit's: one whose programs draw windows
// of their own (X Toolkit and Athena, Motif, GTK, Qt's Gui and Widgets, SDL,
// FLTK, Tk, the Enlightenment libraries, wxWidgets' GUI ports, GLUT, GLFW).
// The window system's own libraries (libX11, libxcb, libwayland-client) are
// not toolkits: command-line tools such as xprop or wl-paste link them to ask
// the window system something and print the answer to the terminal.
bool IsToolkitLibrary(const std::string& library);

// Whether program (a bare name or a path, as a command's first word) opens a
// window of its own, the first of these that tells:
// - the installed desktop entries whose Exec program is program by its own
//   name (the same file where both are found, else the same name): graphical
//   when one of them does not run in a terminal (Terminal=false), not when
//   they all do;
// - an installed entry with Terminal=false whose Exec program is another name
//   of the same file, links resolved (so "display" is the display-im6.q16 it
//   leads to);
// - its file, found along PATH with links resolved, is an ELF program that
//   links a toolkit library itself (see IsToolkitLibrary), as xcalc does,
//   which has no desktop entry. A script has no such libraries: it is
//   graphical only through an entry, or through its link's mark.
bool IsGraphicalProgram(const std::string& program);

// The program that asks the desktop which application opens a MIME type.
inline constexpr const char* DesktopTypeQuery = "xdg-mime";
// The desktop-file id the desktop names as the default application for a
// MIME type (xdg-mime query default, its first id): "" when it names none,
// nothing when it cannot be asked (no such program, or it failed).
std::optional<std::string> DefaultApplicationFor(const std::string& type);
// Whether the desktop's opener opens the host file or folder at hostPath in a
// window of its own: the application the desktop names as the default for its
// MIME type (xdg-mime query default, as the opener asks it) is an installed
// desktop entry with Terminal=false. False when that cannot be told.
bool OpensInItsOwnWindow(const std::string& hostPath);
