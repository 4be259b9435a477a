// linkgen: turns the readable list of a fresh installation's desktop links
// (links.txt) into the link file DATA\CONFIG\DESKLINK.DAT.
//
//   linkgen LIST OUTPUT
//
// The list holds one block per link, opened by "link" and the caption, then
// one field per line: "program", "parameters", "path" (text to the end of the
// line), "builtin ID" (the path becomes a carriage return and the id),
// "image NAME", "pause yes|no" and "at X Y". A link without "at" takes the
// desktop's first free place (FreeLinkPlace) once every placed link stands,
// in the order of the list. Blank lines and lines starting with "#" are
// ignored. A text longer than its field is an error rather than cut, so the
// file never holds what the list did not say.
//
// The records are written sorted by position as the shell keeps them, so
// that loading and saving the shipped file leaves it byte for byte the same.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltInAccessories.h"
#include "DesktopRules.h"
#include "Links.h"

namespace {

struct Entry {
  std::string description, program, path, parameters, image;
  bool builtIn = false;
  int16_t pause = 0;
  bool placed = false;  // "at" given
  int x = -1, y = -1;
  int line = 0;
};

template <size_t N>
bool Store(char (&field)[N], const std::string& text) {
  if (text.size() > N) return false;
  for (size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : ' ';
  return true;
}

bool Fail(const std::string& list, int line, const std::string& what) {
  std::cerr << list << ":" << line << ": " << what << '\n';
  return false;
}

bool Parse(const std::string& list, std::vector<Entry>& entries) {
  std::ifstream in(list);
  if (!in) return Fail(list, 0, "cannot be read");
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    const std::string line = raw.substr(start);
    const size_t cut = line.find(' ');
    const std::string word = line.substr(0, cut);
    const std::string rest = cut == std::string::npos ? "" : line.substr(cut + 1);
    if (word == "link") {
      if (rest.empty()) return Fail(list, number, "a link needs a caption");
      entries.push_back(Entry{});
      entries.back().description = rest;
      entries.back().line = number;
      continue;
    }
    if (entries.empty()) return Fail(list, number, "a field before the first \"link\"");
    Entry& e = entries.back();
    if (word == "program") {
      e.program = rest;
    } else if (word == "parameters") {
      e.parameters = rest;
    } else if (word == "path") {
      e.path = rest;
    } else if (word == "builtin") {
      const std::span<const AccessoryEntry> accessories = BuiltInAccessories();
      if (std::none_of(accessories.begin(), accessories.end(),
                       [&rest](const AccessoryEntry& entry) { return rest == entry.id; })) {
        return Fail(list, number, "unknown built-in id \"" + rest + "\"");
      }
      e.path = BuiltInMarker + rest;
      e.builtIn = true;
    } else if (word == "image") {
      e.image = rest;
    } else if (word == "pause") {
      if (rest != "yes" && rest != "no") return Fail(list, number, "pause is yes or no");
      e.pause = rest == "yes" ? -1 : 0;
    } else if (word == "at") {
      std::istringstream numbers(rest);
      std::string extra;
      if (!(numbers >> e.x >> e.y) || (numbers >> extra)) {
        return Fail(list, number, "\"at\" needs two numbers");
      }
      e.placed = true;
    } else {
      return Fail(list, number, "unknown field \"" + word + "\"");
    }
  }
  return true;
}

bool ToRecord(const std::string& list, const Entry& e, LinkRecord& record) {
  record = LinkRecord{};
  if (e.image.empty()) return Fail(list, e.line, "the link has no image");
  if (e.x == -1 && e.y == -1) return Fail(list, e.line, "no free place is left for the link");
  if (e.x < 0 || e.x > 608 || e.y < 30 || e.y > 448) {
    return Fail(list, e.line, "the link needs \"at X Y\" within 0..608 x 30..448");
  }
  if (!Store(record.Description, e.description)) return Fail(list, e.line, "caption too long");
  if (!Store(record.Program, e.program)) return Fail(list, e.line, "program too long");
  if (!Store(record.Path, e.path)) return Fail(list, e.line, "path too long");
  if (!Store(record.Parameters, e.parameters)) return Fail(list, e.line, "parameters too long");
  if (!Store(record.Image, e.image)) return Fail(list, e.line, "image name too long");
  record.PauseAfter = e.pause;
  record.X = static_cast<int16_t>(e.x);
  record.Y = static_cast<int16_t>(e.y);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: linkgen LIST OUTPUT\n";
    return 2;
  }
  const std::string list = argv[1];
  std::vector<Entry> entries;
  if (!Parse(list, entries)) return 1;
  LinkTable records(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].placed && !ToRecord(list, entries[i], records[i])) return 1;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].placed) continue;
    if (const std::optional<LinkPlace> place = FreeLinkPlace(records)) {
      entries[i].x = place->x;
      entries[i].y = place->y;
    }
    if (!ToRecord(list, entries[i], records[i])) return 1;
  }
  std::stable_sort(records.begin(), records.end(), [](const LinkRecord& a, const LinkRecord& b) {
    return a.X != b.X ? a.X < b.X : a.Y < b.Y;
  });
  const int16_t count = static_cast<int16_t>(records.size());
  std::string bytes(reinterpret_cast<const char*>(&count), 2);
  for (const LinkRecord& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
