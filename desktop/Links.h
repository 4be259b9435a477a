// Links: the 189-byte link record, the same in memory and in a link file
// (the desktop's is DATA\CONFIG\DESKLINK.DAT), and the file of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Accessories.h"

#pragma pack(push, 1)
struct LinkRecord {
  char Description[25];
  char Program[50];
  char Path[50];  // BuiltInMarker followed by a built-in id marks a built-in link
  char Parameters[50];
  char Image[8];
  int16_t PauseAfter;  // -1 pause after the command
  int16_t X;
  int16_t Y;
};
#pragma pack(pop)
static_assert(sizeof(LinkRecord) == 189, "a link record is 189 bytes on disk and in memory");

// A table of links holds indexes 0 to the upper bound and is never without an
// element: the empty table is one record of all-zero bytes.
//
// The link file's count is a signed 16-bit number, so a table holds at most
// this many links: loading keeps the first ones, and no more can be added.
constexpr size_t MaxLinks = 32767;

// The table in the link file at linkFile (relative to the install path, as
// Paths::LinkFile): at most MaxLinks records, or the empty table (also for a
// file that cannot be read, which is then never written over; see
// OwnedFiles.h).
std::vector<LinkRecord> LoadLinks(const std::string& linkFile);
// Sorts links by X, then Y (stable) and rewrites the link file at linkFile
// with the live records (the first MaxLinks of them), flushed to the disk.
// False, said in a message box, when it could not (see OwnedFiles.h).
bool SaveLinks(const std::string& linkFile, std::vector<LinkRecord>& links);
// The links of a link file's bytes, damaged files read as LoadLinks reads
// them: the single all-zero record when there are none.
std::vector<LinkRecord> LinksOfFile(const std::string& bytes);
// Sorts links as SaveLinks does and gives the bytes of their link file: the
// count and the live records (the first MaxLinks of them).
std::string LinkFileBytes(std::vector<LinkRecord>& links);
// True when links holds MaxLinks live links and no other can be added.
bool LinksFull(const std::vector<LinkRecord>& links);
// Orders links by X, then Y; links at equal positions keep their order.
void SortLinks(std::vector<LinkRecord>& links);
// True when the link starts a built-in accessory.
inline bool IsBuiltIn(const LinkRecord& link) {
  return link.Path[0] == BuiltInMarker;
}
// True when the record's Description, trailing blanks removed, is not empty
// and not 25 bytes of code 0.
bool IsLive(const LinkRecord& record);
