// A DOSBox configuration file as DOSBox reads it, and edits of it that keep
// every other line as it was.
//
// DOSBox reads such a file line by line, each line trimmed of blanks, tabs
// and line ends. Empty lines and lines starting with "#" or "%" are comments.
// A line starting with "[" names a section by what stands before its first
// "]"; when DOSBox has a section of that name (without regard to case) it
// becomes the current one, and otherwise the line is passed over, so that the
// lines after an unknown header still belong to the section before it. In the
// [autoexec] section every other line is a DOS command, run in order; in the
// other sections "key=value" sets a property (key without regard to case,
// blanks around key and value trimmed), the last setting winning. Lines
// before the first section, and lines without "=" in a section of
// properties, mean nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DosConf {
 public:
  DosConf() = default;
  // The file's text; a file with line ends of LF alone keeps them when written.
  explicit DosConf(const std::string& text);

  // The text to write: the lines as read, with the edits, each ended as the
  // file's lines were (CR LF for a new file).
  std::string Text() const;
  bool Empty() const { return lines_.empty(); }

  // The value DOSBox takes for a property; nothing when the file sets none.
  // Section and key are given in lower case.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Makes the file set key to value: the line that set it last now does and
  // other lines setting it go; without one, "key=value" follows the section's
  // last property, or the section is added (before [autoexec]).
  void Set(std::string_view section, std::string_view key, const std::string& value);
  // Removes every line setting the property.
  void Remove(std::string_view section, std::string_view key);

  // The lines of [autoexec] below its header as they stand, comments
  // included, every [autoexec] part of the file after another.
  std::vector<std::string> AutoexecLines() const;
  // Makes lines the whole of [autoexec]: they follow its first header, the
  // lines of its other parts go; without the section it is added at the end
  // (nothing is added for no lines).
  void SetAutoexecLines(const std::vector<std::string>& lines);

 private:
  enum class Kind { Nothing, Header, Property, Command };
  struct Line {
    Kind kind = Kind::Nothing;
    std::string section;  // the section DOSBox reads the line in, lower case; "" before any
    std::string key;      // a property's key, lower case
    std::string value;    // a property's value
  };
  std::vector<Line> Scan() const;

  std::vector<std::string> lines_;
  bool crlf_ = true;
};

// The DOS command's text as DOSBox runs it: trimmed as DOSBox trims a line.
std::string DosConfTrim(const std::string& line);
// Whether a line of [autoexec] is one that DOSBox runs (not a comment, blank
// or header).
bool IsDosConfCommand(const std::string& line);
