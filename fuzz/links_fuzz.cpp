// The link file: loaded, drawn, saved and loaded again. The table holds 1 to
// MaxLinks records, the file's count matches its records, and a second save
// writes the same bytes as the first.
#include <cstring>
#include <optional>

#include "Desktop.h"
#include "DesktopRules.h"
#include "Dos.h"
#include "Exit.h"
#include "FuzzTree.h"
#include "Links.h"
#include "Startup.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  static bool fontsLoaded = (LoadFonts(), true);
  (void)fontsLoaded;
  const std::string file = InstallPath() + "DATA\\CONFIG\\DESKLINK.DAT";
  WriteTreeFile("DATA/CONFIG/DESKLINK.DAT", InputText(data, size));
  LoadLinks();
  Require(!LinkTable.empty() && LinkTable.size() <= MaxLinks, "the table holds 1 to MaxLinks");
  try {
    DrawLinks();
  } catch (const ProcessExit&) {
  }
  HitLink(LinkTable, 320, 240);
  SaveLinks();
  const std::optional<std::string> first = ReadFile(file);
  Require(first && first->size() >= 2, "a saved file holds a count");
  int16_t count = 0;
  std::memcpy(&count, first->data(), 2);
  Require(count >= 0 && first->size() == 2 + static_cast<size_t>(count) * sizeof(LinkRecord),
          "the count matches the records");
  LoadLinks();
  SaveLinks();
  Require(ReadFile(file) == first, "a second save writes the same bytes");
  return 0;
}
