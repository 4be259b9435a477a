// What the DOS files of this layer share and nothing else uses: a DOS path
// taken apart, its host path as written and as matched without regard to
// case, and the host-side helpers of both (existence, joining, sorted
// directory entries, matching one component).
#pragma once

#include <optional>
#include <string>
#include <vector>

// A DOS path taken apart: the host directory it starts from and the components
// that follow, "." and ".." applied.
struct DosPathParts {
  std::string host;
  std::vector<std::string> parts;
};

// The host path with every component as written, taken apart into parts only
// where need be; nothing when it names a drive that is not mapped.
std::optional<std::string> WrittenHostPath(const std::string& dosPath,
                                           std::optional<DosPathParts>& parts);
// The host path with each component matched without regard to case, as far
// as the directories exist, of a path that WrittenHostPath gave a host path
// for.
std::string MatchedHostPath(const std::string& dosPath, std::optional<DosPathParts>& parts);

// Whether anything (a dangling link too) has this host path.
bool Exists(const std::string& host);
// Whether the host path is a regular file, links followed.
bool IsRegularFile(const std::string& host);
// The host directory dir and a name below it, with one "/" between them.
std::string Join(const std::string& dir, const std::string& name);
// The names in a host directory but "." and "..", sorted bytewise.
std::vector<std::string> SortedEntries(const std::string& hostDir);
// Finds a component in a host directory: the exact name, else the first match
// without regard to case, else the name as given.
std::string MatchComponent(const std::string& hostDir, const std::string& name);
