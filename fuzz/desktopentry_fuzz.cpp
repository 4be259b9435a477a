// The desktop-entry reader, the Exec splitter and the icon-theme index reader.
// Input: the text of a .desktop file (or an index.theme). A parsed entry's
// Exec never loses or splits a file name handed to it, and every folder of an
// index has a size distance of zero or more.
#include <string>
#include <vector>

#include "DesktopEntry.h"
#include "FuzzTree.h"
#include "IconTheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = InputText(data, size);
  std::string error;
  if (const auto entry = ParseDesktopEntry(text, "de_DE.UTF-8@euro", error)) {
    ExecContext context;
    const std::string file =
        "\x01"
        "a b;$(c)\x01";
    context.files = {file};
    context.icon = entry->icon;
    context.name = entry->name;
    context.location = "/x.desktop";
    if (const auto args = ExecArguments(entry->exec, context, error)) {
      Require(!args->empty() && !(*args)[0].empty(), "a command has a program");
      // (The entry's own text may hold the name's start; then the check says
      // nothing.)
      const bool own = text.find(
                           "\x01"
                           "a b") != std::string::npos;
      for (const std::string& arg : *args) {
        if (own) break;
        const size_t at = arg.find(
            "\x01"
            "a b");
        Require(at == std::string::npos || arg.compare(at, file.size(), file) == 0,
                "a file name stays whole");
      }
    } else {
      Require(!error.empty(), "a refused Exec says why");
    }
  } else {
    Require(!error.empty(), "a refused entry says why");
  }
  const IconThemeIndex index = ParseIconThemeIndex(text);
  for (const IconDirectory& dir : index.directories) {
    Require(dir.size > 0 && dir.scale > 0, "a folder has a size and a scale");
    Require(DirectorySizeDistance(dir, 32, 1) >= 0, "a distance is never negative");
    Require(dir.scale != 1 ||
                DirectoryMatchesSize(dir, 32, 1) == (DirectorySizeDistance(dir, 32, 1) == 0),
            "a folder matches exactly when it is at distance zero");
  }
  return 0;
}
