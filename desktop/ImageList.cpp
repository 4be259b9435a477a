/*
 * Lists the icon files as bare names and maps a stored name to a position that StepImage can move;
 * the list is never empty, so the fallback index 0 is valid.
 */
#include "ImageList.h"

#include "Dos.h"
#include "Paths.h"

std::vector<std::string> ImageNames() {
  std::vector<std::string> names;
  for (std::string name : ListFiles(InstallPath() + Paths::ImagesDir + "*.BIF")) {
    // A name under four characters becomes empty.
    name.erase(name.size() >= 4 ? name.size() - 4 : 0);
    names.push_back(name);
  }
  if (names.empty()) names.push_back("UNKNOWN");
  return names;
}

int ImageIndex(const std::vector<std::string>& names, const std::string& image) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == image) return static_cast<int>(i);
  }
  return 0;
}

int StepImage(int index, int step, int count) {
  index += step;
  if (index < 0) return count - 1;
  if (index > count - 1) return 0;
  return index;
}
