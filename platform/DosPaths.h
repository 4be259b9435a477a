// DOS paths and drives on a Linux host: which host path a DOS path names, the
// current drive and directories, the drive mappings.
//
// Inside the shell every path is a DOS path: "\" or "/" separate components,
// empty components collapse, an optional drive "X:" comes first. A drive letter
// maps to the directory named by TARVO_DRIVE_<LETTER> when that is set, else to
// the one the drive table in force gives it (SetDriveTable); C: defaults to
// "/"; an unmapped drive does not exist. A letter stands for one directory; a
// directory may have several letters. A path without a drive that starts with "/" is
// a host path (so TARVO100=/home/me/tarvo works whatever C: maps to); one that
// starts with "\" starts at the root of the current drive; any other path is
// relative to the current directory of its drive. As in DOS, ".." at the root
// of a drive stays at the root, so no path leaves the directory its drive maps
// to.
//
// A DOS path is text of code page 437, and a host path names files in UTF-8:
// the characters of a DOS path's names are written in UTF-8 on the host (the
// install directory at its start, which TARVO100 gives as host text, is kept
// as it is), and DosPathOf writes host names back in code page 437.
//
// Names match without regard to ASCII letter case, component by component: an
// exact name wins, else the first case-insensitive match in sorted order. A
// created file or directory takes the case it was given unless an entry of
// that name in another case exists.
//
// The current drive and the current directories are the shell's own state; the
// host process's working directory is never changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Strings.h"  // names are matched with ToLower

// The value of an environment variable; "" when unset.
std::string GetEnv(const std::string& name);

// A DOS path or command as the host writes it: its code page 437 characters
// in UTF-8, except the install directory (as TARVO100 gives it, host text
// already) wherever it stands.
std::string HostText(const std::string& dosText);

// The host path a DOS path names; nothing when its drive is not mapped.
std::optional<std::string> HostPath(const std::string& dosPath);

// The current drive letter (upper case), initially C.
char CurrentDrive();
// Makes a mapped, existing drive current; false otherwise.
bool ChangeDrive(char letter);
// Changes the current directory of the path's drive (the current drive when it
// names none), as DOS CD does; false when it is not an existing directory.
bool ChangeDir(const std::string& dosPath);
// The host directory that relative paths of the current drive start from.
std::string CurrentHostDir();
// Forgets drive and directory changes: drive C, the host working directory.
// The drive table stays in force.
void ResetDosState();

// A drive letter and the host directory it stands for.
struct DriveMapping {
  char letter;
  std::string root;
};
// Every drive that exists, A to Z: each TARVO_DRIVE_<L> that is set, each
// letter of the drive table, and C:.
std::vector<DriveMapping> MappedDrives();
// Makes table the drive table in force (the letters' host directories, read
// from the data tree by the layer above); an entry whose letter is not A to Z
// or whose directory is empty is left out, and the first entry of a letter
// wins. A fresh process has an empty table.
void SetDriveTable(const std::vector<DriveMapping>& table);
// The drive table in force, in letter order.
std::vector<DriveMapping> DriveTableInForce();
// Whether TARVO_DRIVE_<letter> is set, so that it, not the table, gives the
// letter's directory in this run.
bool DriveFromEnvironment(char letter);
// The DOS path ("D:\GAMES\KEEN") that names an existing host path through the
// drive whose directory holds it most closely; the drive preferred wins when it
// holds it at all. Its names are in code page 437; a drive below which a name
// has a character the code page lacks does not hold it. Nothing when no drive
// holds it.
std::optional<std::string> DosPathOf(const std::string& hostPath, char preferred = 0);

// Creates one directory; false when it cannot (it exists, or its parent does not).
bool MakeDir(const std::string& dosPath);
// True for an existing directory.
bool IsDirectory(const std::string& dosPath);
