// The link store: a link file (the desktop's is DATA\CONFIG\DESKLINK.DAT)
// holds a signed 16-bit count and that many 189-byte records, sorted by
// position.
//
// A damaged file never stops the desktop: a count that is negative or larger
// than the records present loads the whole records that are there (up to
// MaxLinks), a partial record at the end is dropped, and bytes beyond the
// count are ignored.
#include "Links.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "Dos.h"
#include "OwnedFiles.h"
#include "Paths.h"

bool IsLive(const LinkRecord& record) {
  // Looked at in place: saving a large table asks this of every record.
  const char* const first = record.Description;
  const char* const last = first + sizeof record.Description;
  const bool blank = std::all_of(first, last, [](char c) { return c == ' '; });
  const bool zero = std::all_of(first, last, [](char c) { return c == '\0'; });
  return !blank && !zero;
}

namespace {

// How many records a link file of length bytes is read as when its count
// field holds count: the whole records there are, no more than the count
// unless it is negative, and at most MaxLinks.
size_t RecordsToRead(int16_t count, int64_t length) {
  const size_t present = length >= 2 ? static_cast<size_t>(length - 2) / sizeof(LinkRecord) : 0;
  const size_t n = count < 0 ? present : std::min<size_t>(static_cast<size_t>(count), present);
  return std::min(n, MaxLinks);
}

// From this many bytes of records on, a table is read as a mapping of its
// file: a mapping costs its own setting up, which a small read does not,
// while a large read costs the fresh memory it fills, page by page.
constexpr int64_t MappedFrom = int64_t{64} * 1024;

// The n records of the open link file as a table that keeps them where they
// lie in the file (see LinkTable); nothing when the file cannot be mapped or
// its pages read, so that it is read as any other (which then tells why).
std::optional<LinkTable> MappedLinks(const InputFile& file, size_t n) {
  MappedBytes mapping =
      file.Map(2, static_cast<int64_t>(n * sizeof(LinkRecord)), MapAccess::CopyOnWrite);
  const size_t whole = static_cast<size_t>(mapping.Length()) / sizeof(LinkRecord);
  if (mapping.Empty() || whole == 0 || !mapping.Populate() || !mapping.GuardForLife()) {
    return std::nullopt;
  }
  return LinkTable(std::move(mapping), whole);
}

}  // namespace

LinkTable LinksOfFile(const std::string& bytes) {
  int16_t count = 0;
  if (bytes.size() >= 2) std::memcpy(&count, bytes.data(), 2);
  const size_t n = RecordsToRead(count, static_cast<int64_t>(bytes.size()));
  if (n == 0) return LinkTable(1);
  LinkTable links(n);
  std::memcpy(links.data(), bytes.data() + 2, n * sizeof(LinkRecord));
  return links;
}

LinkTable LoadLinks(const std::string& linkFile) {
  const std::string path = InstallPath() + linkFile;
  LinkTable links(1);
  bool unreadable = false;
  // The records are read straight into the table, not through a copy of the
  // file, or left where they lie in a large file.
  const bool read = ReadOwnedFileWith(
      path,
      [&links](const InputFile& file) {
        int16_t count = 0;
        const int64_t head = file.ReadAt(0, reinterpret_cast<char*>(&count), 2);
        if (head < 0) return false;
        const size_t n = RecordsToRead(head == 2 ? count : int16_t{0}, file.Length());
        if (n == 0) return true;
        if (static_cast<int64_t>(n * sizeof(LinkRecord)) >= MappedFrom) {
          if (std::optional<LinkTable> mapped = MappedLinks(file, n)) {
            links = std::move(*mapped);
            return true;
          }
        }
        links.resize(n);
        const int64_t got = file.ReadAt(2, reinterpret_cast<char*>(links.data()),
                                        static_cast<int64_t>(n * sizeof(LinkRecord)));
        if (got < 0) return false;
        // A file cut short meanwhile keeps its whole records.
        const size_t whole = static_cast<size_t>(got) / sizeof(LinkRecord);
        if (whole == 0) {
          links.assign(1, LinkRecord{});
        } else {
          links.resize(whole);
        }
        return true;
      },
      &unreadable);
  if (!read) {
    // A missing file means no links; it is created empty, as opening it did.
    // One that cannot be read is left as it is (see OwnedFiles.h).
    if (!unreadable && FileLength(path) < 0) WriteFile(path, "");
    return LinkTable(1);
  }
  return links;
}

void SortLinks(LinkTable& links) {
  // A stable sort: links at equal positions keep their order. A table loaded
  // from the file is sorted already and costs one pass.
  auto before = [](const LinkRecord& a, const LinkRecord& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  };
  if (std::is_sorted(links.begin(), links.end(), before)) return;
  std::stable_sort(links.begin(), links.end(), before);
}

std::string LinkFileBytes(LinkTable& links) {
  if (links.size() > 1) SortLinks(links);
  std::string bytes(2, '\0');
  bytes.reserve(2 + std::min(links.size(), MaxLinks) * sizeof(LinkRecord));
  size_t live = 0;
  for (const LinkRecord& record : links) {
    if (!IsLive(record) || live == MaxLinks) continue;
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    ++live;
  }
  // The count field is signed 16 bits wide, as the file format has it; live
  // never exceeds MaxLinks, so it fits.
  const int16_t count = static_cast<int16_t>(live);
  std::memcpy(bytes.data(), &count, 2);
  return bytes;
}

bool SaveLinks(const std::string& linkFile, LinkTable& links) {
  // Written beside the old file and renamed over it, so that the links survive
  // a failure half-way, and flushed, so that they survive a power loss.
  return SaveOwnedFile(InstallPath() + linkFile, LinkFileBytes(links));
}

bool LinksFull(const LinkTable& links) {
  return static_cast<size_t>(std::count_if(links.begin(), links.end(), IsLive)) >= MaxLinks;
}
