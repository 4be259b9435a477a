/*
 * Answers questions about MIME types from one merged copy of the desktop's database files, kept in
 * memory. Load reads the files of every directory, the user's own first, and sorts globs and magic
 * sections so that the first match found is the best one. MimeTypeOf reads the start of a file and
 * hands its name and bytes to MimeTypeFrom, while MimeIsA walks the parent links. CurrentDatabase
 * loads again when the list of directories changes, so a reference taken from it holds only until
 * such a reload.
 */
#include "MimeTypes.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "CodePage.h"
#include "DosFiles.h"
#include "HostFile.h"
#include "ProcessState.h"
#include "Strings.h"
#include "XdgDirs.h"

namespace {

// The bytes of a file's start that are looked at.
constexpr size_t HeadBytes = 4096;

struct Glob {
  int weight = 50;
  std::string type;
  std::string pattern;
  bool caseSensitive = false;
};

// One line of a magic section: its nesting level, where it looks and what it
// compares.
struct MagicRule {
  int indent = 0;
  size_t offset = 0;
  // How many start positions are tried from offset on: offset 10 with range 4 tries 10, 11, 12 and
  // 13.
  size_t range = 1;
  std::string value;
  std::string mask;  // empty: every bit counts
  int wordSize = 1;
};

// One type and its rules in file order. The rules form a tree kept as a flat list: a rule's
// sub-rules follow it directly with a larger indent, so the order must not change.
struct MagicSection {
  int priority = 50;
  std::string type;
  std::vector<MagicRule> rules;
};

struct Database {
  std::vector<Glob> globs;          // highest weight first, then longest pattern
  std::vector<MagicSection> magic;  // highest priority first
  // A type may have several parents, hence the multimap.
  std::multimap<std::string, std::string> parents;
  // The first entry for an alias stays, since emplace does not replace one; a directory read
  // earlier therefore wins.
  std::map<std::string, std::string> aliases;
};

// The order matters: the user's directory comes before the shared ones, and Load lets earlier
// directories win ties.
std::vector<std::string> MimeDirs() {
  std::vector<std::string> dirs;
  if (const std::string home = XdgDataHome(); !home.empty()) dirs.push_back(home + "/mime");
  for (const std::string& dir : XdgDataDirs()) dirs.push_back(dir + "/mime");
  return dirs;
}

void ReadGlobs(const std::string& text, std::vector<Glob>& globs) {
  for (const std::string& line : SplitTextLines(text)) {
    if (line.empty() || line[0] == '#') continue;
    // weight:type:pattern[:flags]
    const size_t first = line.find(':');
    // Without a first colon, second becomes npos too, so the one test below catches both short
    // forms.
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    Glob glob;
    glob.weight = std::atoi(line.substr(0, first).c_str());
    glob.type = line.substr(first + 1, second - first - 1);
    std::string rest = line.substr(second + 1);
    // For "80:text/x-c++src:*.C:cs" rest is "*.C:cs": the flag is looked for from index 3 on, then
    // rest is cut to "*.C".
    if (const size_t flags = rest.find(':'); flags != std::string::npos) {
      glob.caseSensitive = rest.find("cs", flags) != std::string::npos;
      rest.resize(flags);
    }
    glob.pattern = rest;
    if (!glob.type.empty() && !glob.pattern.empty()) globs.push_back(glob);
  }
}

// A decimal number at text[at], moving past it; fallback when none is there.
size_t ReadNumber(const std::string& text, size_t& at, size_t fallback) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return fallback;
  size_t number = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Held at 1048576 on every step, so a long run of digits cannot overflow here, nor offset plus
    // range later; the remaining digits are still consumed.
    number = std::min<size_t>(number * 10 + static_cast<size_t>(text[at] - '0'), 1 << 20);
    ++at;
  }
  return number;
}

// The binary magic file: a header line, then sections "[priority:type]" and
// their rules "[indent]>offset=LLvalue[&mask][~size][+range]", one a line.
void ReadMagic(const std::string& text, std::vector<MagicSection>& sections) {
  // The length is given because the header holds a NUL, at which a plain literal would end.
  const std::string header("MIME-Magic\0\n", 12);
  if (text.compare(0, header.size(), header) != 0) return;
  size_t at = header.size();
  // Moves to the next line. It may run only once a rule's value and mask have been passed by their
  // length, as these are binary and can contain a newline byte themselves.
  auto skipLine = [&] {
    const size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  };
  while (at < text.size()) {
    if (text[at] == '[') {
      const size_t end = text.find(']', at);
      if (end == std::string::npos) return;
      const std::string head = text.substr(at + 1, end - at - 1);
      const size_t colon = head.find(':');
      at = end + 1;
      skipLine();
      if (colon == std::string::npos) continue;
      MagicSection section;
      section.priority = std::atoi(head.substr(0, colon).c_str());
      section.type = head.substr(colon + 1);
      sections.push_back(section);
      continue;
    }
    MagicRule rule;
    rule.indent = static_cast<int>(ReadNumber(text, at, 0));
    // A rule before the first section has no type to belong to and is passed over.
    if (at >= text.size() || text[at] != '>' || sections.empty()) {
      skipLine();
      continue;
    }
    ++at;
    rule.offset = ReadNumber(text, at, 0);
    // Without a readable length the start of the next rule cannot be found, so reading stops here;
    // the sections gathered so far stay in use.
    if (at + 3 > text.size() || text[at] != '=') return;
    // Two bytes, high one first: 0x01 0x04 means a value of 260 bytes.
    const size_t length =
        (static_cast<unsigned char>(text[at + 1]) << 8) | static_cast<unsigned char>(text[at + 2]);
    at += 3;
    if (at + length > text.size()) return;
    rule.value = text.substr(at, length);
    at += length;
    // The mask has no length of its own; it is as long as the value.
    if (at < text.size() && text[at] == '&') {
      if (at + 1 + length > text.size()) return;
      rule.mask = text.substr(at + 1, length);
      at += 1 + length;
    }
    if (at < text.size() && text[at] == '~') {
      ++at;
      rule.wordSize = static_cast<int>(ReadNumber(text, at, 1));
    }
    if (at < text.size() && text[at] == '+') {
      ++at;
      // At least 1, so that "+0" still tests the position at offset.
      rule.range = std::max<size_t>(ReadNumber(text, at, 1), 1);
    }
    // A line may end with parts this reader does not know: they are skipped.
    skipLine();
    sections.back().rules.push_back(rule);
  }
}

// Splits each line at its first blank and hands both halves to add; comments and lines without a
// blank are left out. It serves subclasses (type, parent) and aliases (alias, type) alike.
void ReadPairs(const std::string& text, const std::function<void(std::string, std::string)>& add) {
  for (const std::string& line : SplitTextLines(text)) {
    const size_t blank = line.find(' ');
    if (line.empty() || line[0] == '#' || blank == std::string::npos) continue;
    add(line.substr(0, blank), line.substr(blank + 1));
  }
}

// A file that yields no text adds nothing, so a directory may lack some of the four.
Database Load(const std::vector<std::string>& dirs) {
  Database db;
  for (const std::string& dir : dirs) {
    if (auto text = ReadHostBytes(dir + "/globs2", ReadCap::MimeDatabase))
      ReadGlobs(*text, db.globs);
    if (auto text = ReadHostBytes(dir + "/magic", ReadCap::MimeDatabase))
      ReadMagic(*text, db.magic);
    if (auto text = ReadHostBytes(dir + "/subclasses", ReadCap::MimeDatabase)) {
      ReadPairs(*text, [&](std::string type, std::string parent) {
        db.parents.emplace(std::move(type), std::move(parent));
      });
    }
    if (auto text = ReadHostBytes(dir + "/aliases", ReadCap::MimeDatabase)) {
      ReadPairs(*text, [&](std::string alias, std::string type) {
        db.aliases.emplace(std::move(alias), std::move(type));
      });
    }
  }
  // At equal weight "*.tar.gz" (8 characters) comes before "*.gz" (4). The sort is stable, so full
  // ties keep the order of the directories.
  std::stable_sort(db.globs.begin(), db.globs.end(), [](const Glob& a, const Glob& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.pattern.size() > b.pattern.size();
  });
  std::stable_sort(
      db.magic.begin(), db.magic.end(),
      [](const MagicSection& a, const MagicSection& b) { return a.priority > b.priority; });
  return db;
}

// The database of the XDG directories in force, read once for them.
struct KeptDatabase {
  // The directories db was loaded from. They are the only thing compared, so a change to the files
  // inside them goes unnoticed while the list stays the same.
  std::vector<std::string> dirs;
  std::optional<Database> db;
};
// Built at its first use, so it does not depend on the order in which static objects are set up.
KeptDatabase& Kept() {
  static KeptDatabase kept;
  return kept;
}
const StateReset mimeReset([] { Kept() = KeptDatabase{}; });

const Database& CurrentDatabase() {
  KeptDatabase& kept = Kept();
  std::vector<std::string> dirs = MimeDirs();
  if (!kept.db || kept.dirs != dirs) {
    kept.db = Load(dirs);
    kept.dirs = std::move(dirs);
  }
  return *kept.db;
}

// Tries the value at each start position in the rule's range; a bit that is 0 in the mask is
// ignored on both sides.
bool RuleMatches(const MagicRule& rule, const std::string& head) {
  const size_t n = rule.value.size();
  if (n == 0) return false;
  std::string value = rule.value, mask = rule.mask;
  // Words of 2 or 4 bytes are stored big-endian and compared in the
  // little-endian order of this host.
  if ((rule.wordSize == 2 || rule.wordSize == 4) && n % rule.wordSize == 0) {
    // With wordSize 4 the stored bytes 12 34 56 78 are looked for as 78 56 34 12. The mask turns
    // with them, so that each mask byte stays with its value byte.
    for (size_t i = 0; i < n; i += rule.wordSize) {
      std::reverse(value.data() + i, value.data() + i + rule.wordSize);
      if (!mask.empty()) std::reverse(mask.data() + i, mask.data() + i + rule.wordSize);
    }
  }
  for (size_t start = rule.offset; start < rule.offset + rule.range; ++start) {
    // Later positions reach even further past the end, so none of them can fit either.
    if (start + n > head.size()) return false;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i) {
      const unsigned char m = mask.empty() ? 0xFF : static_cast<unsigned char>(mask[i]);
      same = (static_cast<unsigned char>(head[start + i]) & m) ==
             (static_cast<unsigned char>(value[i]) & m);
    }
    if (same) return true;
  }
  return false;
}

// Whether any rule at rules[at] and its siblings of the same indent matches
// together with, where it has any, one of its sub-rules.
bool RulesMatch(const std::vector<MagicRule>& rules, size_t at, int indent,
                const std::string& head) {
  // The first rule of a smaller indent ends this group. Deeper rules met on the way belong to a
  // sibling and are reached through the recursion below, once that sibling itself has matched.
  for (size_t i = at; i < rules.size() && rules[i].indent >= indent; ++i) {
    if (rules[i].indent != indent || !RuleMatches(rules[i], head)) continue;
    const bool hasChildren = i + 1 < rules.size() && rules[i + 1].indent > indent;
    if (!hasChildren || RulesMatch(rules, i + 1, indent + 1, head)) return true;
  }
  return false;
}

bool LooksLikeText(const std::string& head) {
  if (head.find('\0') != std::string::npos) return false;
  // A character cut at the end of the bytes read does not count against it.
  for (size_t at = 0; at < head.size();) {
    // Only a head that fills the whole buffer can have been cut: at 4094 of 4096, two bytes are
    // left, which may begin a longer character. In a shorter file the same bytes count as
    // malformed.
    if (!NextUtf8Character(head, at)) return head.size() == HeadBytes && head.size() - at < 4;
  }
  return true;
}

// Follows one alias step; a type that is no alias comes back unchanged.
std::string Canonical(const Database& db, const std::string& type) {
  auto it = db.aliases.find(type);
  return it == db.aliases.end() ? type : it->second;
}

}  // namespace

// The contents are looked at only when no glob fits the name, so a matching name wins over what
// the bytes say.
std::string MimeTypeFrom(const std::string& name, const std::string& head) {
  const Database& db = CurrentDatabase();
  for (const Glob& glob : db.globs) {
    const int flags = glob.caseSensitive ? 0 : FNM_CASEFOLD;
    if (fnmatch(glob.pattern.c_str(), name.c_str(), flags) == 0) return Canonical(db, glob.type);
  }
  for (const MagicSection& section : db.magic) {
    if (RulesMatch(section.rules, 0, 0, head)) return Canonical(db, section.type);
  }
  return LooksLikeText(head) ? "text/plain" : "application/octet-stream";
}

std::string MimeTypeOf(const std::string& hostPath) {
  HostFile file(hostPath, HostFileKind::Regular);
  if (!file.IsOpen()) return file.Error() == EISDIR ? "inode/directory" : "";
  std::string head(HeadBytes, '\0');
  const ssize_t got = read(file.Descriptor(), head.data(), head.size());
  // A failed read leaves head empty, as an empty file does; no magic rule fits that, so without a
  // matching glob the answer is "text/plain".
  head.resize(got > 0 ? static_cast<size_t>(got) : 0);
  const size_t slash = hostPath.find_last_of('/');
  return MimeTypeFrom(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1), head);
}

// Searches upwards from type through its parents until base turns up or no type is left to look
// at.
bool MimeIsA(const std::string& type, const std::string& base) {
  const Database& db = CurrentDatabase();
  const std::string target = Canonical(db, base);
  if (base == "application/octet-stream") return true;
  std::set<std::string> seen;
  std::vector<std::string> todo = {Canonical(db, type)};
  while (!todo.empty()) {
    const std::string t = todo.back();
    todo.pop_back();
    if (t == target) return true;
    // A type reached twice is not expanded again; this also ends the walk when the subclass links
    // form a circle.
    if (!seen.insert(t).second) continue;
    if (t.rfind("text/", 0) == 0) todo.push_back("text/plain");
    for (auto [it, end] = db.parents.equal_range(t); it != end; ++it) todo.push_back(it->second);
  }
  return false;
}
