/*
 * Keeps a DOSBox configuration as a list of raw lines and edits it in place. The constructor
 * splits the text once; after that lines_ is what each query and edit works on. They begin with
 * Scan, which classifies the lines afresh and gives one entry per line, so that entry i speaks of
 * lines_[i]. An edit that adds or removes lines ends that match, which is why the erasing loops
 * run from the end backwards. Text joins the lines again.
 */
#include "DosConf.h"

#include <algorithm>
#include <array>

#include "Dos.h"
#include "Strings.h"

namespace {

// The sections of DOSBox 0.74's configuration.
constexpr std::array<std::string_view, 14> KnownSections = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};

constexpr const char* TrimmedCharacters = " \t\r\n\f\v";
constexpr std::string_view Autoexec = "autoexec";

// The comparison is exact, so name must already be in lower case, as Scan makes it.
bool IsKnownSection(const std::string& name) {
  return std::find(KnownSections.begin(), KnownSections.end(), name) != KnownSections.end();
}

}  // namespace

std::string DosConfTrim(const std::string& line) {
  return Trim(line, TrimmedCharacters);
}

// A "[" line is refused even when its name is unknown, although Scan counts such a line to
// [autoexec] when it stands there.
bool IsDosConfCommand(const std::string& line) {
  const std::string text = DosConfTrim(line);
  return !text.empty() && text[0] != '#' && text[0] != '%' && text[0] != '[';
}

DosConf::DosConf(const std::string& text) {
  // One CR LF anywhere makes Text end every line so; a text without a line end counts as new.
  crlf_ = text.find('\n') == std::string::npos || text.find("\r\n") != std::string::npos;
  lines_ = SplitTextLines(text);
}

std::string DosConf::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + (crlf_ ? "\r\n" : "\n");
  return text;
}

std::vector<DosConf::Line> DosConf::Scan() const {
  std::vector<Line> scanned(lines_.size());
  std::string section;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string text = DosConfTrim(lines_[i]);
    Line& line = scanned[i];
    if (!text.empty() && text[0] == '[') {
      const size_t close = text.find(']');
      // For "[CPU] x" close is 4, so three characters from position 1 give "cpu". Without a "]"
      // the name is empty, which is no known section.
      const std::string name = close == std::string::npos ? "" : ToLower(text.substr(1, close - 1));
      if (IsKnownSection(name)) {
        section = name;
        line.kind = Kind::Header;
      }
      // An unknown header keeps Kind::Nothing but carries the section before it, so AutoexecLines
      // returns it like a comment.
      line.section = section;
      continue;
    }
    line.section = section;
    if (text.empty() || text[0] == '#' || text[0] == '%' || section.empty()) continue;
    if (section == Autoexec) {
      line.kind = Kind::Command;
      continue;
    }
    const size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    line.kind = Kind::Property;
    line.key = ToLower(DosConfTrim(text.substr(0, equals)));
    // The first "=" divides the line: "a=b=c" gives key "a" and value "b=c".
    line.value = DosConfTrim(text.substr(equals + 1));
  }
  return scanned;
}

std::optional<std::string> DosConf::Get(std::string_view section, std::string_view key) const {
  std::optional<std::string> value;
  for (const Line& line : Scan()) {
    if (line.kind == Kind::Property && line.section == section && line.key == key) {
      // The loop runs on after a match, so that the last setting wins.
      value = line.value;
    }
  }
  return value;
}

void DosConf::Set(std::string_view section, std::string_view key, const std::string& value) {
  const std::string text = std::string(key) + "=" + value;
  const std::vector<Line> scanned = Scan();
  // For these three positions lines_.size() stands for "not found".
  size_t last = lines_.size();      // the last line setting key
  size_t anchor = lines_.size();    // the section's last header or property
  size_t autoexec = lines_.size();  // the first [autoexec] header
  for (size_t i = 0; i < scanned.size(); ++i) {
    const Line& line = scanned[i];
    if (line.kind == Kind::Header && line.section == Autoexec && autoexec == lines_.size()) {
      autoexec = i;
    }
    if (line.section != section) continue;
    // Comments and blank lines do not move the anchor, so a new property goes above those that
    // close the section.
    if (line.kind == Kind::Header || line.kind == Kind::Property) anchor = i;
    if (line.kind == Kind::Property && line.key == key) last = i;
  }
  if (last < lines_.size()) {
    lines_[last] = text;
    for (size_t i = last; i-- > 0;) {
      if (scanned[i].kind == Kind::Property && scanned[i].section == section &&
          scanned[i].key == key) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    return;
  }
  if (anchor < lines_.size()) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(anchor + 1), text);
    return;
  }
  std::vector<std::string> added = {"[" + std::string(section) + "]", text};
  if (autoexec < lines_.size()) {
    added.push_back("");
  } else {
    autoexec = lines_.size();
    // A blank line sets the new section off from the text before it, unless the file is empty or
    // ends in one.
    if (!lines_.empty() && !DosConfTrim(lines_.back()).empty()) added.insert(added.begin(), "");
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(autoexec), added.begin(), added.end());
}

void DosConf::Remove(std::string_view section, std::string_view key) {
  const std::vector<Line> scanned = Scan();
  for (size_t i = scanned.size(); i-- > 0;) {
    if (scanned[i].kind == Kind::Property && scanned[i].section == section &&
        scanned[i].key == key) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

std::vector<std::string> DosConf::AutoexecLines() const {
  std::vector<std::string> lines;
  const std::vector<Line> scanned = Scan();
  for (size_t i = 0; i < scanned.size(); ++i) {
    if (scanned[i].section == Autoexec && scanned[i].kind != Kind::Header) {
      lines.push_back(lines_[i]);
    }
  }
  return lines;
}

void DosConf::SetAutoexecLines(const std::vector<std::string>& lines) {
  const std::vector<Line> scanned = Scan();
  size_t header = lines_.size();
  for (size_t i = scanned.size(); i-- > 0;) {
    if (scanned[i].section != Autoexec) continue;
    if (scanned[i].kind == Kind::Header) {
      // Going backwards, this ends at the first header. Lines erased later lie below that header
      // in the file, so its index stays right.
      header = i;
    } else {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // No header means that nothing was erased either, since a line belongs to [autoexec] only after
  // its header.
  if (header == lines_.size()) {
    if (lines.empty()) return;
    if (!lines_.empty() && !DosConfTrim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[autoexec]");
    header = lines_.size() - 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(header + 1), lines.begin(),
                lines.end());
}
