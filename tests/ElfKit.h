// Small ELF files made in a test or a fuzz target, without a compiler: a
// file header, a loaded segment that holds the whole file, a dynamic segment,
// the string table of names and the dynamic section, in either class and
// byte order, and spoiled on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What an ELF file made here holds, and how it is spoiled.
struct ElfPlan {
  bool wide = true;  // 64 bits, else 32
  bool bigEndian = false;
  std::vector<std::string> needed;
  bool dynamic = true;          // has a dynamic section
  uint16_t type = 3;            // a position-independent executable
  uint64_t tableShift = 0;      // moves the string table's address away
  bool cutLastName = false;     // the table's size leaves off the last name's end
  size_t keep = SIZE_MAX;       // the file cut to this many bytes
  uint16_t programHeaders = 0;  // a count of program headers other than the real one
};

class ElfWriter {
 public:
  explicit ElfWriter(const ElfPlan& plan) : plan_(plan) {}
  void Put(uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
      const size_t shift = 8 * (plan_.bigEndian ? width - 1 - i : i);
      bytes_.push_back(static_cast<char>(value >> shift & 0xFF));
    }
  }
  void Word(uint64_t value) { Put(value, plan_.wide ? 8 : 4); }
  std::string& Bytes() { return bytes_; }

 private:
  const ElfPlan& plan_;
  std::string bytes_;
};

// A minimal ELF file: its header, a loaded segment that holds the whole file,
// a dynamic segment, the string table of names, the dynamic section.
inline std::string MakeElf(const ElfPlan& plan) {
  const uint64_t base = 0x400000;
  const size_t headerSize = plan.wide ? 64 : 52, phSize = plan.wide ? 56 : 32;
  const size_t count = plan.dynamic ? 2 : 1;
  std::string strings(1, '\0');
  std::vector<uint64_t> nameAt;
  for (const std::string& name : plan.needed) {
    nameAt.push_back(strings.size());
    strings += name + '\0';
  }
  const size_t stringsAt = headerSize + count * phSize;
  const size_t dynamicAt = stringsAt + strings.size();
  const size_t entrySize = plan.wide ? 16 : 8;
  const size_t dynamicSize = (plan.needed.size() + 3) * entrySize;
  const size_t total = dynamicAt + dynamicSize;

  ElfWriter w(plan);
  w.Bytes() = std::string("\177ELF") + static_cast<char>(plan.wide ? 2 : 1) +
              static_cast<char>(plan.bigEndian ? 2 : 1) + '\1' + std::string(9, '\0');
  w.Put(plan.type, 2);
  w.Put(62, 2);  // the machine
  w.Put(1, 4);   // the version
  w.Word(base);  // the entry point
  w.Word(headerSize);
  w.Word(0);  // no section headers
  w.Put(0, 4);
  w.Put(headerSize, 2);
  w.Put(phSize, 2);
  w.Put(plan.programHeaders ? plan.programHeaders : count, 2);
  w.Put(0, 6);
  auto segment = [&](uint32_t kind, uint64_t offset, uint64_t size) {
    w.Put(kind, 4);
    if (plan.wide) w.Put(4, 4);  // p_flags comes second in 64 bits
    w.Word(offset);
    w.Word(base + offset);
    w.Word(base + offset);
    w.Word(size);
    w.Word(size);
    if (!plan.wide) w.Put(4, 4);
    w.Word(8);
  };
  segment(1, 0, total);
  if (plan.dynamic) segment(2, dynamicAt, dynamicSize);
  w.Bytes() += strings;
  for (const uint64_t at : nameAt) {
    w.Word(1);
    w.Word(at);
  }
  w.Word(5);
  w.Word(base + stringsAt + plan.tableShift);
  w.Word(10);
  w.Word(plan.cutLastName ? strings.size() - 1 : strings.size());
  w.Word(0);
  w.Word(0);
  return w.Bytes().substr(0, plan.keep);
}
