/*
 * Copies the template tree, then rewrites the copy's settings file in place through
 * KeepingMeaning.
 */
#include "TemplateCopy.h"

#include <fstream>
#include <iterator>
#include <string>

#include "SettingsTable.h"

namespace fs = std::filesystem;

void CopyTemplate(const fs::path& root) {
  // Throws if a file to be copied already exists under root.
  fs::copy(TARVO_TEMPLATE_DIR, root, fs::copy_options::recursive);
  fs::create_directories(root / "DATA/TEMP");
  const fs::path settings = root / "DATA/CONFIG/TARVO.CFG";
  std::ifstream in(settings, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  // Opening with trunc empties the file, so text must be read before this.
  std::ofstream(settings, std::ios::binary | std::ios::trunc)
      << KeepingMeaning(Paths::TarvoCfg, text, "");
}
