#include "ElfLibraries.h"

#include <cstdint>

#include "HostFile.h"

namespace {

// Where the fields of the headers lie in one class of ELF file.
struct ElfClass {
  size_t word;         // the size of an address or an offset
  size_t phOffAt;      // e_phoff in the file header
  size_t phEntSizeAt;  // e_phentsize
  size_t phNumAt;      // e_phnum
  size_t phSize;       // the size of one program header
  size_t pOffsetAt;    // p_offset in a program header
  size_t pVaddrAt;     // p_vaddr
  size_t pFileSzAt;    // p_filesz
};
constexpr ElfClass Elf32{4, 0x1C, 0x2A, 0x2C, 32, 4, 8, 16};
constexpr ElfClass Elf64{8, 0x20, 0x36, 0x38, 56, 8, 16, 32};

constexpr uint64_t TypeExecutable = 2, TypeShared = 3;                          // e_type
constexpr uint64_t SegmentLoad = 1, SegmentDynamic = 2;                         // p_type
constexpr uint64_t TagNull = 0, TagNeeded = 1, TagStrTab = 5, TagStrSize = 10;  // d_tag

// A run of bytes of the file as read, with the file's byte order.
struct Bytes {
  const std::string& data;
  bool bigEndian;
  // The unsigned number of width bytes at at; the caller has checked that
  // they are there.
  uint64_t Number(size_t at, size_t width) const {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      const size_t index = at + (bigEndian ? i : width - 1 - i);
      value = value << 8 | static_cast<unsigned char>(data[index]);
    }
    return value;
  }
};

// A segment the loader maps: where its bytes lie in the file and in memory.
struct Segment {
  uint64_t offset = 0, address = 0, size = 0;
};

// Exactly size bytes of the file from offset on; nothing when the file ends
// first or the table is larger than the cap.
std::optional<std::string> ReadTable(HostFile& file, uint64_t offset, uint64_t size) {
  if (offset > static_cast<uint64_t>(INT64_MAX) || size > static_cast<uint64_t>(ReadCap::ElfTable))
    return std::nullopt;
  std::optional<std::string> bytes =
      file.ReadAt(static_cast<int64_t>(offset), static_cast<int64_t>(size), ReadCap::ElfTable);
  if (!bytes || bytes->size() != size) return std::nullopt;
  return bytes;
}

// The file offset of size bytes at address in memory: within what one
// loaded segment brings from the file.
std::optional<uint64_t> FileOffsetOf(const std::vector<Segment>& loads, uint64_t address,
                                     uint64_t size) {
  for (const Segment& load : loads) {
    if (address < load.address) continue;
    const uint64_t into = address - load.address;
    if (into <= load.size && size <= load.size - into) return load.offset + into;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> NeededLibraries(const std::string& hostPath) {
  HostFile file(hostPath, HostFileKind::Regular);
  const std::optional<std::string> head = file.ReadAt(0, 64, 64);
  if (!head || head->size() < 52 || head->compare(0, 4, "\177ELF") != 0) return std::nullopt;
  const char elfClass = (*head)[4], order = (*head)[5], version = (*head)[6];
  if ((elfClass != 1 && elfClass != 2) || (order != 1 && order != 2) || version != 1)
    return std::nullopt;
  const ElfClass& c = elfClass == 1 ? Elf32 : Elf64;
  if (head->size() < (elfClass == 1 ? 52u : 64u)) return std::nullopt;
  const Bytes header{*head, order == 2};
  const uint64_t type = header.Number(0x10, 2);
  if (type != TypeExecutable && type != TypeShared) return std::nullopt;
  if (header.Number(c.phEntSizeAt, 2) != c.phSize) return std::nullopt;

  // The program headers: the loaded segments and the dynamic section.
  const uint64_t count = header.Number(c.phNumAt, 2);
  const std::optional<std::string> table =
      ReadTable(file, header.Number(c.phOffAt, c.word), count * c.phSize);
  if (!table) return std::nullopt;
  const Bytes programHeaders{*table, header.bigEndian};
  std::vector<Segment> loads;
  std::optional<Segment> dynamic;
  for (uint64_t k = 0; k < count; ++k) {
    const size_t at = static_cast<size_t>(k * c.phSize);
    const Segment segment{programHeaders.Number(at + c.pOffsetAt, c.word),
                          programHeaders.Number(at + c.pVaddrAt, c.word),
                          programHeaders.Number(at + c.pFileSzAt, c.word)};
    const uint64_t kind = programHeaders.Number(at, 4);
    if (kind == SegmentLoad) loads.push_back(segment);
    if (kind == SegmentDynamic && !dynamic) dynamic = segment;
  }
  if (!dynamic) return std::vector<std::string>{};  // linked statically

  // The dynamic section: the names' offsets and where their table is.
  const std::optional<std::string> section = ReadTable(file, dynamic->offset, dynamic->size);
  if (!section) return std::nullopt;
  const Bytes entries{*section, header.bigEndian};
  std::vector<uint64_t> needed;
  std::optional<uint64_t> strTab, strSize;
  for (size_t at = 0; at + 2 * c.word <= section->size(); at += 2 * c.word) {
    const uint64_t tag = entries.Number(at, c.word), value = entries.Number(at + c.word, c.word);
    if (tag == TagNull) break;
    if (tag == TagNeeded) needed.push_back(value);
    if (tag == TagStrTab) strTab = value;
    if (tag == TagStrSize) strSize = value;
  }
  if (needed.empty()) return std::vector<std::string>{};
  if (!strTab || !strSize) return std::nullopt;
  const std::optional<uint64_t> strOffset = FileOffsetOf(loads, *strTab, *strSize);
  if (!strOffset) return std::nullopt;
  const std::optional<std::string> strings = ReadTable(file, *strOffset, *strSize);
  if (!strings) return std::nullopt;

  std::vector<std::string> names;
  for (const uint64_t offset : needed) {
    const size_t end = offset < strings->size() ? strings->find('\0', offset) : std::string::npos;
    if (end == std::string::npos) return std::nullopt;
    names.push_back(strings->substr(offset, end - offset));
  }
  return names;
}
