// The link file: loaded, drawn, saved and loaded again. The table holds 1 to
// MaxLinks records, the file's count matches its records, and a second save
// writes the same bytes as the first.
#include <cstring>
#include <optional>

#include "DesktopRules.h"
#include "Dos.h"
#include "Exit.h"
#include "FuzzTree.h"
#include "LinkPage.h"
#include "Links.h"
#include "Startup.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  static bool fontsLoaded = (LoadFonts(), true);
  (void)fontsLoaded;
  const std::string file = InstallPath() + Paths::LinkFile;
  WriteTreeFile("DATA/CONFIG/DESKLINK.DAT", InputText(data, size));
  LinkPage desk;
  desk.Load();
  Require(!desk.links.empty() && desk.links.size() <= MaxLinks, "the table holds 1 to MaxLinks");
  try {
    desk.Draw();
  } catch (const ProcessExit&) {
  }
  HitLink(desk.links, 320, 240);
  desk.Save();
  const std::optional<std::string> first = ReadFile(file);
  Require(first && first->size() >= 2, "a saved file holds a count");
  int16_t count = 0;
  std::memcpy(&count, first->data(), 2);
  Require(count >= 0 && first->size() == 2 + static_cast<size_t>(count) * sizeof(LinkRecord),
          "the count matches the records");
  desk.Load();
  desk.Save();
  Require(ReadFile(file) == first, "a second save writes the same bytes");
  return 0;
}
