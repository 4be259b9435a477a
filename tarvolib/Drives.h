// The drive table: the host folders that drive letters stand for, kept in the
// data tree (DATA\CONFIG\DRIVES.CFG) and put in force for the DOS paths of the
// platform (SetDriveTable).
//
// The file is a settings file: an entry "$D","/home/me/Documents" per letter,
// its value the host folder as the host names it (UTF-8, not code page 437).
// A letter stands for one folder; a folder may have several letters. An entry
// whose key is not one letter, whose folder is not an absolute host path, or
// whose letter an earlier entry already named is left out when the table is
// read. TARVO_DRIVE_<L> overrides the table's letter L for the run it is set
// in (see DosPaths.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Dos.h"

// The mappings a drive table's text holds, by letter (upper case).
std::vector<DriveMapping> ParseDriveTable(const std::string& text);
// The text of a drive table: one entry line per mapping, in letter order.
std::string DriveTableText(std::vector<DriveMapping> table);

// The table of the data tree; empty when the file is missing or unreadable.
std::vector<DriveMapping> ReadDriveTable();
// Puts the table of the data tree in force.
void LoadDriveTable();
// Writes table as the data tree's drive table (beside the file, flushed and
// renamed over it) and puts it in force. False, with the reason in error, when
// a folder cannot be kept in the file (not absolute, or holding a double
// quote or a line break), when the file
// exists but cannot be read (it is then never written over) or when writing
// fails; the table in force is then unchanged.
bool SaveDriveTable(const std::vector<DriveMapping>& table, std::string& error);

// Why a host folder cannot be a drive: "" when it can (an absolute path of an
// existing folder, without the double quote and the line breaks that the file
// format cannot hold).
std::string DriveFolderProblem(const std::string& hostDir);
// The first letter from D: to Z: that no drive stands for; nothing when every
// one does.
std::optional<char> FreeDriveLetter();
