// The desktop's links: the 189-byte link record, the same in memory and in
// DATA\CONFIG\DESKLINK.DAT, and the table of them.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct LinkRecord {
  char Description[25];
  char Program[50];
  char Path[50];  // a carriage return followed by a built-in id marks a built-in link
  char Parameters[50];
  char Image[8];
  int16_t PauseAfter;  // -1 pause after the command
  int16_t X;
  int16_t Y;
};
#pragma pack(pop)
static_assert(sizeof(LinkRecord) == 189, "a link record is 189 bytes on disk and in memory");

// The links, indexes 0 to the upper bound; never without an element. The empty
// table is one record of all-zero bytes.
extern std::vector<LinkRecord> LinkTable;

// Replaces the table with the content of the link file.
void LoadLinks();
// Sorts the table by X, then Y (stable) and rewrites the link file with the
// live records.
void SaveLinks();
// Orders links by X, then Y; links at equal positions keep their order.
void SortLinks(std::vector<LinkRecord>& links);
// True when the record's Description, trailing blanks removed, is not empty
// and not 25 bytes of code 0.
bool IsLive(const LinkRecord& record);
