/*
 * Turns the drive table's text into mappings and back, and keeps the file and the table in force
 * in step. LoadDriveTable goes from the file to SetDriveTable; SaveDriveTable writes the file
 * first and changes the table in force once that has worked. Reading is lenient and drops entries
 * it cannot use, while saving refuses the whole table for one bad folder.
 */
#include "Drives.h"

#include <sys/stat.h>

#include <algorithm>

#include "Paths.h"
#include "Settings.h"

namespace {

std::string TablePath() {
  return InstallPath() + Paths::DriveTable;
}

// The letter a key field names ("$D", "$d"), or 0.
char KeyLetter(const std::string& keyField) {
  if (keyField.size() != 2 || keyField[0] != '$') return 0;
  const char letter = UpperChar(keyField[1]);
  return letter >= 'A' && letter <= 'Z' ? letter : '\0';
}

// A folder without the slashes at its end ("/" stays "/").
std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Why the file cannot hold a folder; "" when it can.
std::string FormatProblem(const std::string& hostDir) {
  if (hostDir.empty() || hostDir[0] != '/') return "A drive stands for a folder named from \"/\".";
  if (hostDir.find_first_of("\"\r\n") != std::string::npos) {
    return "The name of this folder holds a double\rquote or a line break, which the drive\rtable "
           "cannot hold.";
  }
  return "";
}

}  // namespace

std::vector<DriveMapping> ParseDriveTable(const std::string& text) {
  std::vector<DriveMapping> table;
  size_t pos = 0;
  std::string field, value;
  // A field that does not start with "$" is passed over alone, which brings the reading back in
  // step with the next key.
  while (ReadField(text, pos, field)) {
    if (field.empty() || field[0] != '$') continue;
    // The value is read before the key is judged, so that a bad key such as "$12" takes its value
    // with it.
    if (!ReadField(text, pos, value)) break;
    const char letter = KeyLetter(field);
    if (letter == 0 || value.empty() || value[0] != '/') continue;
    // The first entry for a letter wins: after "$D","/a" a later "$d","/b" is dropped, as
    // KeyLetter makes both D.
    const bool named = std::any_of(table.begin(), table.end(),
                                   [&](const DriveMapping& d) { return d.letter == letter; });
    if (!named) table.push_back({letter, WithoutTrailingSlashes(value)});
  }
  std::sort(table.begin(), table.end(),
            [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
  return table;
}

// The table is taken by value, so sorting leaves the caller's order alone. D for "/home/me"
// becomes the line $D,"/home/me".
std::string DriveTableText(std::vector<DriveMapping> table) {
  std::sort(table.begin(), table.end(),
            [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
  std::string text;
  for (const DriveMapping& drive : table) {
    text += std::string("$") + drive.letter + ",\"" + drive.root + "\"\r\n";
  }
  return text;
}

std::vector<DriveMapping> ReadDriveTable() {
  return ParseDriveTable(ReadFile(TablePath()).value_or(""));
}

void LoadDriveTable() {
  SetDriveTable(ReadDriveTable());
}

bool SaveDriveTable(const std::vector<DriveMapping>& table, std::string& error) {
  const std::string path = TablePath();
  // The folders are checked for format alone, not for being there, so a mapping whose folder is
  // gone at the moment does not block saving the others. A double quote would end the quoted value
  // early when the file is read back.
  for (const DriveMapping& drive : table) {
    if (const std::string problem = FormatProblem(drive.root); !problem.empty()) {
      error = problem;
      return false;
    }
  }
  if (FileLength(path) >= 0 && !ReadFile(path)) {
    error = "The drive table " + HostPath(path).value_or(path) +
            "\rcannot be read, so it is not written over.";
    return false;
  }
  if (!ReplaceFile(path, DriveTableText(table), Flush::ToDisk)) {
    error = "The drive table " + HostPath(path).value_or(path) + "\rcannot be written.";
    return false;
  }
  SetDriveTable(table);
  return true;
}

std::string DriveFolderProblem(const std::string& hostDir) {
  // The format comes first, so stat gets an absolute path and the answer does not depend on the
  // current directory.
  if (std::string problem = FormatProblem(hostDir); !problem.empty()) return problem;
  struct stat st;
  if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return "This folder does not exist.";
  }
  return "";
}

std::optional<char> FreeDriveLetter() {
  // Goes by the drives MappedDrives reports, not by the file. With D: and F: taken, the answer is
  // E:.
  const std::vector<DriveMapping> drives = MappedDrives();
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    const bool taken = std::any_of(drives.begin(), drives.end(),
                                   [&](const DriveMapping& d) { return d.letter == letter; });
    if (!taken) return letter;
  }
  return std::nullopt;
}
