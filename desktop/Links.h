// Links: the 189-byte link record, the same in memory and in a link file
// (the desktop's is DATA\CONFIG\DESKLINK.DAT), the table of them, and the
// file of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "Accessories.h"
#include "MappedBytes.h"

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

// A table of link records in a row, with the members of a std::vector that
// the shell uses (its iterators are pointers). A table read from a large
// link file holds the records where they lie in a private mapping of the
// file (see LoadLinks), which saves reading them into fresh memory: a record
// written there becomes the table's own copy page by page and the file never
// changes; a change of the table's size first copies all the records into
// memory of the table's own. A mapped table is guarded for its life
// (MappedBytes::GuardForLife): when the file becomes shorter meanwhile, the
// records past its new end read as zero bytes (not live).
class LinkTable {
 public:
  using value_type = LinkRecord;
  using size_type = size_t;
  using iterator = LinkRecord*;
  using const_iterator = const LinkRecord*;

  LinkTable() = default;
  // count records of all-zero bytes, or count copies of record.
  explicit LinkTable(size_t count) : records_(count) {}
  LinkTable(size_t count, const LinkRecord& record) : records_(count, record) {}
  LinkTable(std::initializer_list<LinkRecord> records) : records_(records) {}
  template <class Iterator>
  LinkTable(Iterator first, Iterator last) : records_(first, last) {}
  // The count records from the first byte of a CopyOnWrite mapping, guarded
  // for its life, kept where they lie.
  LinkTable(MappedBytes mapping, size_t count);
  LinkTable(const LinkTable& other) : records_(other.begin(), other.end()) {}
  LinkTable& operator=(const LinkTable& other);
  LinkTable(LinkTable&& other) noexcept = default;
  LinkTable& operator=(LinkTable&& other) noexcept = default;

  // Whether the records lie in a mapping of their file.
  bool Mapped() const { return !mapped_.Empty(); }

  size_t size() const { return Mapped() ? mappedCount_ : records_.size(); }
  bool empty() const { return size() == 0; }
  LinkRecord* data() {
    return Mapped() ? reinterpret_cast<LinkRecord*>(mapped_.Writable()) : records_.data();
  }
  const LinkRecord* data() const {
    return Mapped() ? reinterpret_cast<const LinkRecord*>(mapped_.Data()) : records_.data();
  }
  iterator begin() { return data(); }
  iterator end() { return data() + size(); }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size(); }
  std::reverse_iterator<const_iterator> rbegin() const { return std::make_reverse_iterator(end()); }
  std::reverse_iterator<const_iterator> rend() const { return std::make_reverse_iterator(begin()); }
  LinkRecord& operator[](size_t i) { return data()[i]; }
  const LinkRecord& operator[](size_t i) const { return data()[i]; }
  LinkRecord& front() { return data()[0]; }
  const LinkRecord& front() const { return data()[0]; }
  LinkRecord& back() { return data()[size() - 1]; }
  const LinkRecord& back() const { return data()[size() - 1]; }

  void push_back(const LinkRecord& record);
  LinkRecord& emplace_back();
  void pop_back();
  iterator erase(const_iterator at);
  iterator erase(const_iterator first, const_iterator last);
  iterator insert(const_iterator at, const LinkRecord& record);
  void resize(size_t count);
  void reserve(size_t count);
  void clear();
  void assign(size_t count, const LinkRecord& record);
  template <class Iterator>
  void assign(Iterator first, Iterator last) {
    std::vector<LinkRecord> records(first, last);
    Release();
    records_ = std::move(records);
  }

 private:
  // Copies mapped records into the table's own memory.
  void Own();
  // Drops the mapping and the records.
  void Release();

  std::vector<LinkRecord> records_;
  MappedBytes mapped_;
  size_t mappedCount_ = 0;
};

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
LinkTable LoadLinks(const std::string& linkFile);
// Sorts links by X, then Y (stable) and rewrites the link file at linkFile
// with the live records (the first MaxLinks of them), flushed to the disk.
// False, said in a message box, when it could not (see OwnedFiles.h).
bool SaveLinks(const std::string& linkFile, LinkTable& links);
// The links of a link file's bytes, damaged files read as LoadLinks reads
// them: the single all-zero record when there are none.
LinkTable LinksOfFile(const std::string& bytes);
// Sorts links as SaveLinks does and gives the bytes of their link file: the
// count and the live records (the first MaxLinks of them).
std::string LinkFileBytes(LinkTable& links);
// True when links holds MaxLinks live links and no other can be added.
bool LinksFull(const LinkTable& links);
// Orders links by X, then Y; links at equal positions keep their order.
void SortLinks(LinkTable& links);
// True when the link starts a built-in accessory.
inline bool IsBuiltIn(const LinkRecord& link) {
  return link.Path[0] == BuiltInMarker;
}
// True when the record's Description, trailing blanks removed, is not empty
// and not 25 bytes of code 0.
bool IsLive(const LinkRecord& record);
