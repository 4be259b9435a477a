// The link store: DATA\CONFIG\DESKLINK.DAT holds a signed 16-bit count and
// that many 189-byte records, sorted by position.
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

#include "Dos.h"
#include "LinkFields.h"
#include "Paths.h"
#include "Startup.h"

std::vector<LinkRecord> LinkTable(1);

namespace {

std::string LinkPath() {
  return InstallPath() + Paths::LinkFile;
}

}  // namespace

bool IsLive(const LinkRecord& record) {
  static const char zeros[sizeof record.Description] = {};
  if (FieldText(record.Description).empty()) return false;
  return std::memcmp(record.Description, zeros, sizeof zeros) != 0;
}

void LoadLinks() {
  const std::string path = LinkPath();
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    // A missing file means no links; it is created empty, as opening it did.
    if (FileLength(path) < 0) WriteFile(path, "");
    bytes = std::string();
  }
  int16_t count = 0;
  if (bytes->size() >= 2) std::memcpy(&count, bytes->data(), 2);
  const size_t present = bytes->size() >= 2 ? (bytes->size() - 2) / sizeof(LinkRecord) : 0;
  size_t n = count < 0 ? present : std::min<size_t>(static_cast<size_t>(count), present);
  n = std::min(n, MaxLinks);
  if (n == 0) {
    LinkTable.assign(1, LinkRecord{});
    return;
  }
  LinkTable.assign(n, LinkRecord{});
  std::memcpy(LinkTable.data(), bytes->data() + 2, n * sizeof(LinkRecord));
}

void SortLinks(std::vector<LinkRecord>& links) {
  // Selection sort: each output place takes the smallest position not yet
  // taken, the lowest index among equal ones. Taken records are flagged apart
  // rather than moved to a far position, so that positions of any size from
  // the file sort correctly. The scans run over the positions alone.
  struct Place {
    int16_t x, y;
    bool taken;
  };
  std::vector<Place> places;
  places.reserve(links.size());
  for (const LinkRecord& link : links) places.push_back({link.X, link.Y, false});
  std::vector<LinkRecord> sorted;
  sorted.reserve(links.size());
  for (size_t j = 0; j < links.size(); ++j) {
    size_t best = places.size();
    for (size_t i = 0; i < places.size(); ++i) {
      const Place& p = places[i];
      if (p.taken) continue;
      if (best == places.size() || p.x < places[best].x ||
          (p.x == places[best].x && p.y < places[best].y)) {
        best = i;
      }
    }
    places[best].taken = true;
    sorted.push_back(links[best]);
  }
  links = std::move(sorted);
}

void SaveLinks() {
  if (LinkTable.size() > 1) SortLinks(LinkTable);
  std::string bytes(2, '\0');
  size_t live = 0;
  for (const LinkRecord& record : LinkTable) {
    if (!IsLive(record) || live == MaxLinks) continue;
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    ++live;
  }
  // The count field is signed 16 bits wide, as the file format has it; live
  // never exceeds MaxLinks, so it fits.
  const int16_t count = static_cast<int16_t>(live);
  std::memcpy(bytes.data(), &count, 2);
  // Written beside the old file and renamed over it, so that the links survive
  // a failure half-way, and flushed, so that they survive a power loss.
  ReplaceFile(LinkPath(), bytes, Flush::ToDisk);
}

bool LinkTableFull() {
  return static_cast<size_t>(std::count_if(LinkTable.begin(), LinkTable.end(), IsLive)) >= MaxLinks;
}
