// The shipped files of a per-user tree and how a newer template reaches it.
//
// A user's tree records what the template held when it was last brought up to
// date: DATA/CONFIG/SHIPPED.LST lists every shipped file with a checksum of its
// content, one "<16 hex digits>  <path with />" line each, sorted by path. At
// each start the template is compared with the tree:
// - a shipped file the tree lacks is added, unless the list holds it (then the
//   user removed it, and it stays removed);
// - a file whose content is still the one recorded as shipped is replaced by
//   the template's, when that differs;
// - anything else (a file the user changed or made) is never written or
//   removed.
// A settings file reaches a tree keeping what the tree's settings meant
// (KeepingMeaning): a setting the tree's copy did not name is left out when
// the template gives it other than its default, and the list records the file
// in the form the tree got it.
// A tree without the list (made before there was one) is handled the same way
// with nothing recorded: missing shipped files are added, differing ones kept.
// Files are replaced by renaming a complete copy over them, and the list is
// written last, the same way, so that an interrupted update is redone.
// Nothing is written through a link in the tree, to a file or a folder: a
// shipped file at or below one is left alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Where the list lies in a tree.
extern const char* const ShippedListPath;

// The checksum the list records: 64-bit FNV-1a of the bytes.
uint64_t ContentChecksum(const std::string& bytes);

// The files below dir (relative paths with '/') with their checksums.
std::map<std::string, uint64_t> ListShippedFiles(const std::string& dir);

// The list's text for files, and the files a list's text names (lines that do
// not read as an entry are skipped).
std::string FormatShippedList(const std::map<std::string, uint64_t>& files);
std::map<std::string, uint64_t> ParseShippedList(const std::string& text);

// What an update did, for a report.
struct TreeUpdate {
  int added = 0;
  int replaced = 0;
  int keptAsTheUsers = 0;
  // The links of the tree (paths with /) that a shipped file or folder lies
  // at or beyond: nothing is written through them; each is named once.
  std::vector<std::string> linksLeft;
};

// Brings tree up to date with templateDir as described above and records the
// template's files in the tree's list. false, with a reason in error, when a
// file cannot be written; what was done by then stays done.
bool UpdateUserTree(const std::string& tree, const std::string& templateDir, TreeUpdate& update,
                    std::string& error);
