#include "DosListing.h"

#include <unistd.h>

#include <algorithm>

#include "CodePage.h"
#include "DosHost.h"
#include "DosPaths.h"
#include "Strings.h"

namespace {

// Splits a DOS pattern path into its directory (host) and its last component.
bool SplitPattern(const std::string& dosPattern, std::string& hostDir, std::string& pattern) {
  size_t cut = dosPattern.find_last_of("\\/");
  std::string dirPart;
  if (cut == std::string::npos) {
    if (dosPattern.size() >= 2 && dosPattern[1] == ':') {
      dirPart = dosPattern.substr(0, 2);
      pattern = dosPattern.substr(2);
    } else {
      pattern = dosPattern;
    }
  } else {
    dirPart = dosPattern.substr(0, cut + 1);
    pattern = dosPattern.substr(cut + 1);
  }
  auto host = HostPath(dirPart.empty() ? std::string(".") : dirPart);
  if (!host) return false;
  hostDir = *host;
  return true;
}

// Matches one part (base name or extension) against a pattern of "*" and "?"
// without regard to case. A mismatch after a "*" lets that "*" take one more
// character and tries again from there; only the last "*" ever needs to, so
// the cost stays within the product of the two lengths however many "*" the
// pattern holds.
bool MatchPart(const std::string& p, const std::string& n) {
  auto same = [](char a, char b) { return LowerChar(a) == LowerChar(b); };
  size_t pi = 0, ni = 0;
  size_t star = std::string::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (pi < p.size() && (p[pi] == '?' || same(p[pi], n[ni]))) {
      ++pi;
      ++ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

void SplitName(const std::string& name, std::string& base, std::string& ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

}  // namespace

int DeleteFiles(const std::string& dosPattern) {
  std::string dir, pattern;
  if (!SplitPattern(dosPattern, dir, pattern)) return 0;
  int deleted = 0;
  for (const std::string& name : SortedEntries(dir)) {
    // The pattern is matched against the name in code page 437 where the
    // code page can hold it.
    if (!WildcardMatch(pattern, Cp437FromUtf8(name).value_or(name))) continue;
    const std::string host = Join(dir, name);
    if (IsRegularFile(host) && unlink(host.c_str()) == 0) ++deleted;
  }
  return deleted;
}

std::vector<std::string> ListFiles(const std::string& dosPattern) {
  std::vector<std::string> names;
  std::string dir, pattern;
  if (!SplitPattern(dosPattern, dir, pattern)) return names;
  for (const std::string& name : SortedEntries(dir)) {
    // A name the code page cannot hold could not be used as it is.
    const std::optional<std::string> shellName = Cp437FromUtf8(name);
    if (shellName && WildcardMatch(pattern, *shellName) && IsRegularFile(Join(dir, name))) {
      names.push_back(*shellName);
    }
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ToLower(a) < ToLower(b);
  });
  return names;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::string pb, pe, nb, ne;
  SplitName(pattern, pb, pe);
  SplitName(name, nb, ne);
  if (pattern.find('.') == std::string::npos) {
    // A pattern without an extension: "*" alone matches every name.
    if (pattern == "*") return true;
    return name.find('.') == std::string::npos && MatchPart(pb, nb);
  }
  return MatchPart(pb, nb) && MatchPart(pe, ne);
}
