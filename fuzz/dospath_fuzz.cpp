// DOS path mapping and wildcards. Input: a path, a pattern and a name,
// NUL-separated. With drive D: mapped to a directory of the tree (and current,
// in a folder below its root), every path of that drive maps inside it.
#include <string>

#include "Dos.h"
#include "FuzzTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  static const std::string drive = FuzzTreeHost() + "DATA";
  static bool mapped = [] {
    setenv("TARVO_DRIVE_D", drive.c_str(), 1);
    return ChangeDrive('D') && ChangeDir("D:\\CONFIG");
  }();
  Require(mapped, "drive D: is mapped");
  const std::vector<std::string> parts = InputParts(data, size, 3);
  const std::string& path = parts[0];
  const std::optional<std::string> host = HostPath(path);
  const bool onD = path.size() >= 2 && path[1] == ':' && (path[0] == 'D' || path[0] == 'd');
  const bool noDrive = (path.size() < 2 || path[1] != ':') && (path.empty() || path[0] != '/');
  if (onD || noDrive) {
    Require(host.has_value(), "a path of a mapped drive maps");
    Require(*host == drive || host->compare(0, drive.size() + 1, drive + "/") == 0,
            "a path of drive D: stays inside it");
  }
  WildcardMatch(parts[1], parts[2]);
  return 0;
}
