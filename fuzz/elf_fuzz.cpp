// The reader of the libraries an ELF program names. Input: library names,
// one a line, then after a NUL byte bytes that are laid over a well-formed
// ELF file naming them (from the offset the input's first byte gives, in
// steps of eight), and the input itself read as a file. The reader never
// reads outside what it read, and a name it gives holds no NUL; the file left
// whole gives back exactly its names.
#include <sstream>
#include <string>
#include <vector>

#include "ElfKit.h"
#include "ElfLibraries.h"
#include "FuzzTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  const std::vector<std::string> parts = InputParts(data, size, 2);
  std::vector<std::string> names;
  std::istringstream lines(parts[0]);
  for (std::string line; std::getline(lines, line) && names.size() < 64;) {
    if (!line.empty()) names.push_back(line);
  }
  ElfPlan plan;
  plan.wide = size == 0 || data[0] % 2 == 0;
  plan.bigEndian = size > 0 && data[0] % 4 >= 2;
  plan.needed = names;
  const std::string whole = MakeElf(plan);
  std::string spoiled = whole;
  const size_t at = size == 0 ? 0 : size_t{data[0]} * 8 % (whole.size() + 1);
  spoiled.replace(at, std::min(parts[1].size(), spoiled.size() - at), parts[1]);

  const std::string file = FuzzTreeHost() + "program";
  WriteTreeFile("program", whole);
  const auto read = NeededLibraries(file);
  Require(read.has_value() && *read == names, "a whole file gives back its names");
  for (const std::string& bytes : {spoiled, InputText(data, size)}) {
    WriteTreeFile("program", bytes);
    if (const auto libraries = NeededLibraries(file)) {
      for (const std::string& name : *libraries)
        Require(name.find('\0') == std::string::npos, "a name holds no NUL");
    }
  }
  return 0;
}
