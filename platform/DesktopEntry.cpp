/*
 * Reads the text of a desktop entry into a DesktopEntry, decides whether an entry is listed for
 * given desktops, and builds the arguments of an Exec line. The parser first gathers the raw pairs
 * of the first group in a map, and only then undoes escapes, picks the localized name and checks
 * the required keys. Exec has two levels of escapes: the parser undoes the first, and
 * ExecArguments the second, inside quotes, so it needs a string that has been through the first.
 * No state is kept between calls; a failure is an empty optional with its reason in error.
 */
#include "DesktopEntry.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "Strings.h"

namespace {

// A string value with \s \n \t \r \\ undone; any other escape is kept as it is
// (Exec has its own second level of escapes).
std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and stands for itself.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

// A list value: items separated by ";" ("\;" is a ";" inside an item), the
// last ";" optional, empty items dropped.
std::vector<std::string> SplitValueList(const std::string& value) {
  std::vector<std::string> items;
  std::string item;
  for (size_t i = 0; i < value.size(); ++i) {
    // Only "\;" is resolved here; other escapes stay in item until Unescape gets the whole of it.
    // "a\;b;c;" gives "a;b" and "c".
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
      item += ';';
      ++i;
    } else if (value[i] == ';') {
      if (!item.empty()) items.push_back(Unescape(item));
      item.clear();
    } else {
      item += value[i];
    }
  }
  if (!item.empty()) items.push_back(Unescape(item));
  return items;
}

// Just the exact word "true" counts, so a missing key, which arrives as "", is false.
bool IsTrue(const std::string& value) {
  return value == "true";
}

// The locale suffixes of key[...] to try, best first.
std::vector<std::string> LocaleCandidates(const std::string& locale) {
  // The modifier is cut off before the encoding because it stands behind it. The "_" and "@" stay
  // with their parts, so candidates are plain concatenations: "de_DE.UTF-8@euro" gives
  // "de_DE@euro", "de_DE", "de@euro" and "de".
  std::string rest = locale;
  std::string modifier;
  if (const size_t at = rest.find('@'); at != std::string::npos) {
    modifier = rest.substr(at);
    rest.erase(at);
  }
  if (const size_t dot = rest.find('.'); dot != std::string::npos) rest.erase(dot);
  // With no candidates the caller keeps the plain Name.
  if (rest.empty() || rest == "C" || rest == "POSIX") return {};
  std::string lang = rest;
  std::string country;
  if (const size_t bar = rest.find('_'); bar != std::string::npos) {
    lang = rest.substr(0, bar);
    country = rest.substr(bar);
  }
  std::vector<std::string> candidates;
  if (!country.empty() && !modifier.empty()) candidates.push_back(lang + country + modifier);
  if (!country.empty()) candidates.push_back(lang + country);
  if (!modifier.empty()) candidates.push_back(lang + modifier);
  candidates.push_back(lang);
  return candidates;
}

}  // namespace

std::optional<DesktopEntry> ParseDesktopEntry(const std::string& text, const std::string& locale,
                                              std::string& error) {
  std::map<std::string, std::string> keys;
  bool inEntry = false;
  bool sawGroup = false;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // getline cuts at "\n" only, so a line ending in "\r\n" still carries its "\r", which the
    // trimming of blanks and tabs would leave.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line, " \t");
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (trimmed[0] == '[') {
      // A lone "[" fails here too, so the header has at least two characters and the length below
      // cannot wrap.
      if (trimmed.back() != ']') {
        error = "line " + std::to_string(number) + ": a group header without \"]\"";
        return std::nullopt;
      }
      const std::string group = trimmed.substr(1, trimmed.size() - 2);
      if (!sawGroup && group != "Desktop Entry") {
        error = "the first group is not [Desktop Entry]";
        return std::nullopt;
      }
      // True for the first group alone: a second [Desktop Entry] header also ends the reading of
      // keys.
      inEntry = !sawGroup;
      sawGroup = true;
      continue;
    }
    const size_t equals = trimmed.find('=');
    // Tested before other groups are skipped, so a malformed line in any group breaks the entry.
    if (!sawGroup || equals == std::string::npos || equals == 0) {
      error = "line " + std::to_string(number) + ": not a key=value line";
      return std::nullopt;
    }
    if (!inEntry) continue;
    const std::string key = Trim(trimmed.substr(0, equals), " \t");
    // The first of repeated keys counts.
    keys.emplace(key, Trim(trimmed.substr(equals + 1), " \t"));
  }
  // A missing key reads as "", so the checks below treat absent and empty values alike.
  auto get = [&](const std::string& key) {
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
  };

  DesktopEntry entry;
  entry.type = get("Type");
  entry.name = Unescape(get("Name"));
  for (const std::string& suffix : LocaleCandidates(locale)) {
    const auto found = keys.find("Name[" + suffix + "]");
    // An empty translation is passed over in favour of the next candidate.
    if (found != keys.end() && !found->second.empty()) {
      entry.name = Unescape(found->second);
      break;
    }
  }
  entry.exec = Unescape(get("Exec"));
  entry.tryExec = Unescape(get("TryExec"));
  entry.path = Unescape(get("Path"));
  entry.icon = Unescape(get("Icon"));
  entry.terminal = IsTrue(get("Terminal"));
  entry.noDisplay = IsTrue(get("NoDisplay"));
  entry.hidden = IsTrue(get("Hidden"));
  entry.onlyShowIn = SplitValueList(get("OnlyShowIn"));
  entry.categories = SplitValueList(get("Categories"));
  entry.notShowIn = SplitValueList(get("NotShowIn"));
  // Text of nothing but comments gets this far; testing for the group first reports that cause
  // rather than a missing Type.
  if (!sawGroup) {
    error = "no [Desktop Entry] group";
  } else if (entry.type.empty()) {
    // The name was chosen above, so a fitting Name[de] is enough without a plain Name.
    error = "no Type";
  } else if (entry.name.empty()) {
    error = "no Name";
  } else if (entry.type == "Application" && entry.exec.empty() && !entry.hidden) {
    error = "no Exec";
  } else {
    return entry;
  }
  return std::nullopt;
}

bool ShownIn(const DesktopEntry& entry, const std::vector<std::string>& currentDesktops) {
  if (entry.type != "Application" || entry.hidden || entry.noDisplay) return false;
  // Whether a list shares a name with currentDesktops. An empty list gives false: right for
  // NotShowIn, but the reason OnlyShowIn is first tested for being empty.
  auto names = [&](const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& desktop) {
      return std::find(currentDesktops.begin(), currentDesktops.end(), desktop) !=
             currentDesktops.end();
    });
  };
  if (!entry.onlyShowIn.empty() && !names(entry.onlyShowIn)) return false;
  return !names(entry.notShowIn);
}

// One pass over the characters: word collects the current argument, and finish stores it at each
// unquoted blank and at the end. The flags tell whether an argument has begun, whether it vanishes
// when empty, and whether a list replaces it.
std::optional<std::vector<std::string>> ExecArguments(const std::string& exec,
                                                      const ExecContext& context,
                                                      std::string& error) {
  std::vector<std::string> args;
  std::string word;
  bool inWord = false;              // a word has begun (it may still be empty: "")
  bool wholeCode = false;           // the word so far is one field code that may vanish
  std::vector<std::string> spread;  // %F or %U standing alone: several arguments
  bool spreading = false;
  auto finish = [&] {
    // An empty spread adds nothing, so %F without files leaves no argument.
    if (spreading) {
      args.insert(args.end(), spread.begin(), spread.end());
    } else if (inWord && !(wholeCode && word.empty())) {
      // Repeated blanks never get here, as inWord is false between them.
      args.push_back(word);
    }
    word.clear();
    inWord = wholeCode = spreading = false;
    spread.clear();
  };

  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      finish();
      continue;
    }
    if (c == '"') {
      // Set before the contents are read, so that "" counts as an argument. A quote does not end
      // the word: a"b c"d is the single argument "ab cd".
      inWord = true;
      wholeCode = false;
      size_t j = i + 1;
      for (; j < exec.size() && exec[j] != '"'; ++j) {
        if (exec[j] == '\\' && j + 1 < exec.size() &&
            std::string("\"`$\\").find(exec[j + 1]) != std::string::npos) {
          ++j;
        }
        word += exec[j];
      }
      if (j == exec.size()) {
        error = "an unclosed quote in Exec";
        return std::nullopt;
      }
      i = j;
      continue;
    }
    if (c == '%' && i + 1 < exec.size()) {
      const char code = exec[++i];
      // The code is a whole argument: nothing came before it in the word, and a blank or the end
      // follows.
      const bool alone = !inWord && (i + 1 == exec.size() || exec[i + 1] == ' ' ||
                                     exec[i + 1] == '\t' || exec[i + 1] == '\n');
      switch (code) {
        case '%':
          word += '%';
          inWord = true;
          wholeCode = false;
          break;
        case 'f':
        case 'u':
          // The name goes into word whole, so blanks or quotes in it do not split the argument.
          // "--open=%f" with a.txt gives "--open=a.txt", and "--open=" with no file.
          if (!context.files.empty()) word += context.files.front();
          wholeCode = alone || (wholeCode && word.empty());
          inWord = true;
          break;
        case 'F':
        case 'U':
          // Several arguments cannot be joined to surrounding text, so "x%F" is an error.
          if (alone) {
            spreading = true;
            spread = context.files;
          } else {
            error = std::string("%") + code + " inside an argument in Exec";
            return std::nullopt;
          }
          inWord = true;
          break;
        case 'i':
          if (alone) {
            spreading = true;
            if (!context.icon.empty()) spread = {"--icon", context.icon};
          } else {
            // Within a longer argument the icon is inserted without "--icon".
            word += context.icon;
          }
          inWord = true;
          break;
        case 'c':
          // An empty name standing alone still yields an empty argument, because wholeCode stays
          // false.
          word += context.name;
          inWord = true;
          break;
        case 'k':
          word += context.location;
          inWord = true;
          break;
        case 'd':
        case 'D':
        case 'n':
        case 'N':
        case 'v':
        case 'm':
          // Inside other text the code simply drops out: "a%db" becomes "ab".
          wholeCode = alone || (wholeCode && word.empty());
          inWord = true;
          break;
        default:
          error = std::string("the unknown field code %") + code + " in Exec";
          return std::nullopt;
      }
      continue;
    }
    // Reached only when "%" is the last character.
    if (c == '%') {
      error = "a \"%\" at the end of Exec";
      return std::nullopt;
    }
    word += c;
    inWord = true;
    wholeCode = false;
  }
  // No blank follows the last word, so it is stored here.
  finish();
  if (args.empty() || args.front().empty()) {
    error = "no program in Exec";
    return std::nullopt;
  }
  return args;
}
