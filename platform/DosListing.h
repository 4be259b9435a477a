// Listing and deleting the files of a directory by a DOS wildcard pattern, and
// the wildcard match itself.
#pragma once

#include <string>
#include <vector>

// Deletes every file matching the wildcard pattern in the last component (for
// example "C:\TARVO\DATA\TEMP\*.TMP"). Returns how many were deleted.
int DeleteFiles(const std::string& dosPattern);
// The names of the files matching the pattern, in code page 437, sorted by
// name without regard to case; names that the code page cannot hold are left
// out.
std::vector<std::string> ListFiles(const std::string& dosPattern);
// DOS wildcards: "*" and "?" in the base name and the extension separately,
// without regard to case ("*.BIF" matches "logo.bif").
bool WildcardMatch(const std::string& pattern, const std::string& name);
