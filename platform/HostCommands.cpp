#include "HostCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>

#include "HostFile.h"

namespace fs = std::filesystem;

namespace {

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : ToUpper(name.substr(dot + 1));
}

unsigned ReadLittle(const std::string& bytes, size_t at, size_t count) {
  unsigned value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

bool IsExecutable(const fs::path& path) {
  std::error_code error;
  const fs::perms p = fs::status(path, error).permissions();
  return !error && (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                       fs::perms::none;
}

// The DOS place of a host directory as DOSBox can name it: on a drive other
// than Z: and with short names all the way; nothing otherwise.
std::optional<std::string> ShortDosPath(const std::string& hostDir, char preferred) {
  std::optional<std::string> dos = DosPathOf(hostDir, preferred);
  if (!dos || ToUpper(dos->substr(0, 1)) == "Z") return std::nullopt;
  std::istringstream parts(dos->substr(3));
  for (std::string part; std::getline(parts, part, '\\');) {
    if (!IsShortName(part)) return std::nullopt;
  }
  return dos;
}

// Letters and digits, a few signs, and the bytes from 128 up: the letters of
// the PC character set and, once written in UTF-8, of the host, which mean
// nothing of their own to the shell.
bool IsPlainShellCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80 ||
         std::string_view("%+,-./:@_").find(c) != std::string_view::npos;
}

// Reads one word of literal shell text from line at at (a non-blank), leaving
// at after it; false when the word holds a character with a meaning of its
// own to the shell or an open quote.
bool ReadLiteralWord(const std::string& line, size_t& at, std::string& word) {
  word.clear();
  while (at < line.size() && line[at] != ' ') {
    const char c = line[at];
    if (c == '\'') {
      const size_t close = line.find('\'', at + 1);
      if (close == std::string::npos) return false;
      word.append(line, at + 1, close - at - 1);
      at = close + 1;
    } else if (c == '\\' && at + 1 < line.size() && line[at + 1] == '\'') {
      word += '\'';
      at += 2;
    } else if (IsPlainShellCharacter(c)) {
      word += c;
      ++at;
    } else {
      return false;
    }
  }
  return true;
}

// The first character that keeps a host directory from being named, in
// double quotes, on the emulator's command line: blanks can be, the other
// signs of DosSyntaxCharacter cannot.
std::optional<char> UnmountableCharacter(const std::string& hostDir) {
  for (const char c : hostDir) {
    if (c != ' ' && DosSyntaxCharacter(std::string(1, c))) return c;
  }
  return std::nullopt;
}

// Text for a command of the emulator's start-up, which it reads as a batch
// file does: "%%" stands for one "%", so that a name holding "%" is taken as
// it is and not as a variable or a batch parameter.
std::string DosLiteral(const std::string& text) {
  std::string literal;
  for (char c : text) {
    literal += c;
    if (c == '%') literal += '%';
  }
  return literal;
}

}  // namespace

std::string ShellWord(const std::string& text) {
  // "%" means nothing to the host shell, but a name holding it is quoted all
  // the same: a DOS command line takes the quoted words of a line for names,
  // whose "%" it must not read as a variable's (see DosArgument).
  bool plain = !text.empty();
  for (char c : text) plain = plain && c != '%' && IsPlainShellCharacter(c);
  if (plain) return text;
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string PathWord(const std::string& path) {
  const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
    return c == '\\' || IsPlainShellCharacter(c);
  });
  return plain ? path : ShellWord(path);
}

std::optional<std::vector<std::string>> LiteralWords(const std::string& line) {
  std::vector<std::string> words;
  for (size_t at = line.find_first_not_of(' '); at != std::string::npos;
       at = line.find_first_not_of(' ', at)) {
    std::string word;
    if (!ReadLiteralWord(line, at, word)) return std::nullopt;
    words.push_back(word);
  }
  return words;
}

FileKind KindFromContent(const std::string& name, const std::string& head,
                         const std::string& newHeader, bool executable, bool onDrive) {
  if (head.rfind("\177ELF", 0) == 0 || head.rfind("#!", 0) == 0) return FileKind::HostProgram;
  if (head.rfind("MZ", 0) == 0 || head.rfind("ZM", 0) == 0) {
    return newHeader.rfind(std::string("PE\0\0", 4), 0) == 0 ? FileKind::HostProgram
                                                             : FileKind::DosProgram;
  }
  const std::string extension = Extension(name);
  if (extension == "COM" || (extension == "BAT" && onDrive)) return FileKind::DosProgram;
  return executable ? FileKind::HostProgram : FileKind::Document;
}

FileKind KindOfFile(const std::string& hostPath) {
  // What was opened is looked at, so that a file swapped for a FIFO or a
  // device between two looks is never waited on.
  HostFile file(hostPath, HostFileKind::Regular);
  struct stat st = file.Status();
  if (!file.IsOpen()) {
    if (file.Error() == EISDIR) return FileKind::Directory;
    // A file that cannot be read is known by its name and mode alone.
    if (file.Error() == EINVAL || stat(hostPath.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    if (!S_ISREG(st.st_mode)) return FileKind::Missing;
  }
  auto readAt = [&](off_t offset, size_t count) {
    std::string bytes(count, '\0');
    const ssize_t n = file.IsOpen() ? pread(file.Descriptor(), bytes.data(), count, offset) : 0;
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
  };
  const std::string head = readAt(0, 64);
  std::string newHeader;
  // An MZ header whose relocation table starts at 40h or later names a newer
  // header (a Windows program's "PE") at the offset in its bytes 3Ch-3Fh.
  if (head.size() == 64 && (head.rfind("MZ", 0) == 0 || head.rfind("ZM", 0) == 0) &&
      ReadLittle(head, 0x18, 2) >= 0x40) {
    newHeader = readAt(static_cast<off_t>(ReadLittle(head, 0x3C, 4)), 4);
  }
  std::error_code error;
  const fs::path path = fs::absolute(hostPath, error);
  const bool onDrive = DosPathOf(path.parent_path().string()).has_value();
  const bool executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  return KindFromContent(path.filename().string(), head, newHeader, executable, onDrive);
}

std::string CommandProgram(const std::string& command, std::string& rest) {
  const size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) {
    rest.clear();
    return "";
  }
  std::string word;
  size_t after = start;
  if (ReadLiteralWord(command, after, word)) {
    const size_t next = command.find_first_not_of(' ', after);
    rest = next == std::string::npos ? "" : command.substr(next);
    return word;
  }
  size_t end;
  std::string program;
  const char quote = command[start];
  if ((quote == '"' || quote == '\'') && command.find(quote, start + 1) != std::string::npos) {
    end = command.find(quote, start + 1);
    program = command.substr(start + 1, end - start - 1);
    ++end;
  } else {
    end = std::min(command.find(' ', start), command.size());
    program = command.substr(start, end - start);
  }
  const size_t next = command.find_first_not_of(' ', end);
  rest = next == std::string::npos ? "" : command.substr(next);
  return program;
}

std::optional<char> DosSyntaxCharacter(const std::string& name) {
  // The signs that change what the command does are named first.
  for (const std::string_view signs : {"<>|\"", " \t"}) {
    for (const char c : name) {
      if (signs.find(c) != std::string_view::npos) return c;
    }
  }
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32) return c;
  }
  return std::nullopt;
}

std::string DosCharacterText(char c) {
  if (c == ' ') return "a blank";
  if (c == '\t') return "a tab";
  if (static_cast<unsigned char>(c) < 32) return "character " + std::to_string(static_cast<int>(c));
  return std::string("\"") + c + "\"";
}

std::optional<std::string> DosArgument(const std::string& name, std::string& error) {
  if (const std::optional<char> c = DosSyntaxCharacter(name)) {
    error = name + " holds " + DosCharacterText(*c) +
            ", which a DOS command line reads as part of the command: rename it to open it "
            "with a DOS program";
    return std::nullopt;
  }
  return DosLiteral(name.rfind("./", 0) == 0 ? ".\\" + name.substr(2) : name);
}

bool IsShortName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (char c : base + extension) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && std::string("!#$%&'()-@^_`{}~").find(c) == std::string::npos)
      return false;
  }
  return true;
}

std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto usable = [](const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && IsExecutable(path);
  };
  // A name found from here is given as a whole path, so that it names the
  // same file when it is started from another directory.
  std::error_code ignored;
  if (name.find('/') != std::string::npos) {
    if (usable(name)) return fs::absolute(name, ignored).lexically_normal().string();
    return std::nullopt;
  }
  std::istringstream dirs(GetEnv("PATH"));
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (usable(candidate)) return fs::absolute(candidate, ignored).lexically_normal().string();
  }
  return std::nullopt;
}

namespace {

// Where a run's drives and places are.
struct MountPlan {
  std::vector<std::pair<char, std::string>> drives;  // the shell's drives
  std::vector<std::pair<char, std::string>> spares;  // places DOS cannot name otherwise
  std::string current;                               // the DOS directory made current
  std::string programDir;                            // the program's DOS directory
};

// The DOS place of hostDir inside folder, which is C:; C:\ when it is not
// inside, nothing when a name on the way is not a DOS name.
std::optional<std::string> PlaceInFolder(const std::string& hostDir, const std::string& folder) {
  const fs::path relative =
      fs::path(hostDir).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return "C:\\";
  std::string dos = "C:";
  for (const fs::path& part : relative) {
    if (part == ".") continue;
    if (!IsShortName(part.string())) return std::nullopt;
    dos += "\\" + part.string();
  }
  return dos.size() == 2 ? "C:\\" : dos;
}

std::optional<MountPlan> PlanMounts(const EmulatorRun& run, std::string& error) {
  const fs::path program(run.programHost);
  const std::string folder = program.parent_path().string();
  MountPlan plan;
  std::set<char> used = {'Z'};
  for (const EmulatorImage& image : run.images) {
    if (!used.insert(image.letter).second || (run.ownFolder && image.letter == 'C')) {
      error = std::string("the drive letter ") + image.letter + ": is taken twice";
      return std::nullopt;
    }
  }
  std::set<char> mapped;
  if (run.ownFolder) {
    used.insert('C');
    mapped.insert('C');
  } else {
    for (const DriveMapping& drive : MappedDrives()) {
      std::error_code missing;
      if (used.count(drive.letter) || UnmountableCharacter(drive.root) ||
          !fs::is_directory(drive.root, missing)) {
        continue;
      }
      plan.drives.push_back({drive.letter, drive.root});
      used.insert(drive.letter);
      mapped.insert(drive.letter);
    }
  }
  // A place DOS cannot name gets a drive of its own.
  std::vector<std::pair<std::string, std::string>> spareRoots;  // host directory, DOS root
  auto locate = [&](const std::string& hostDir) -> std::optional<std::string> {
    std::optional<std::string> dos =
        run.ownFolder ? PlaceInFolder(hostDir, folder) : ShortDosPath(hostDir, run.currentDrive);
    if (dos && mapped.count((*dos)[0])) return dos;
    for (const auto& [dir, root] : spareRoots) {
      if (dir == hostDir) return root;
    }
    if (const std::optional<char> c = UnmountableCharacter(hostDir)) {
      error = hostDir + " holds " + DosCharacterText(*c) +
              ", which the DOS emulator's command line cannot hold: rename it to start a DOS "
              "program there";
      return std::nullopt;
    }
    char letter = 'D';
    while (letter < 'Z' && used.count(letter)) ++letter;
    if (letter == 'Z') {
      error = "no drive letter is left for DOSBox to reach " + run.programHost;
      return std::nullopt;
    }
    used.insert(letter);
    plan.spares.push_back({letter, hostDir});
    spareRoots.push_back({hostDir, std::string(1, letter) + ":\\"});
    return spareRoots.back().second;
  };
  const std::optional<std::string> current = locate(run.currentHostDir);
  const std::optional<std::string> programDir = locate(folder);
  if (!current || !programDir) return std::nullopt;
  plan.current = *current;
  plan.programDir = *programDir;
  return plan;
}

std::string MountCommand(char letter, const std::string& root) {
  return std::string("@MOUNT ") + letter + " " + EmulatorQuoted(root) + " > NUL";
}

}  // namespace

std::string EmulatorQuoted(const std::string& name) {
  return "\"" + DosLiteral(name) + "\"";
}

std::optional<char> UnquotableCharacter(const std::string& name) {
  return UnmountableCharacter(name);
}

std::vector<std::string> EmulatorArguments(const EmulatorRun& run, std::string& error) {
  const std::string name = fs::path(run.programHost).filename().string();
  if (!IsShortName(name)) {
    error = name +
            " has no DOS name (at most 8 characters, a dot and 3 more): rename it to start it in "
            "the DOS emulator";
    return {};
  }
  const std::optional<MountPlan> plan = PlanMounts(run, error);
  if (!plan) return {};

  std::vector<std::string> args = run.emulator;
  if (!run.drivesConf.empty()) args.insert(args.end(), {"-conf", run.drivesConf});
  for (const std::string& conf : run.confFiles) args.insert(args.end(), {"-conf", conf});
  if (run.drivesConf.empty() && run.confFiles.empty()) args.push_back("-noautoexec");
  auto command = [&](const std::string& text) { args.insert(args.end(), {"-c", text}); };
  if (run.drivesConf.empty()) {
    for (const auto& [letter, root] : plan->drives) command(MountCommand(letter, root));
  }
  for (const auto& [letter, root] : plan->spares) command(MountCommand(letter, root));
  if (run.ownFolder) command("@Z:\\CONFIG.COM -securemode > NUL");
  command("@" + plan->current.substr(0, 2));
  command("@CD " + DosLiteral(plan->current.substr(2)));
  std::string start = plan->programDir;
  if (start.back() != '\\') start += '\\';
  start = DosLiteral(start + name);
  if (Extension(name) == "BAT") start = "CALL " + start;
  if (!run.parameters.empty()) start += " " + run.parameters;
  command(start);
  if (run.pause) command("@PAUSE");
  command("@EXIT");
  return args;
}

std::string EmulatorDrivesConf(const EmulatorRun& run) {
  std::string error;
  const std::optional<MountPlan> plan = PlanMounts(run, error);
  if (!plan || plan->drives.empty()) return "";
  std::string text = "[autoexec]\r\n";
  for (const auto& [letter, root] : plan->drives) text += MountCommand(letter, root) + "\r\n";
  return text;
}

std::vector<EmulatorComplaint> EmulatorComplaints(const std::string& output) {
  constexpr std::string_view loading[] = {"CONFIG:Loading primary settings from config file ",
                                          "CONFIG:Loading additional settings from config file "};
  constexpr std::string_view refused = " is not a valid value for variable: ";
  constexpr std::string_view stopped = "Exit to error: ";
  std::vector<EmulatorComplaint> complaints;
  std::string file;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (std::string_view start : loading) {
      if (line.rfind(start, 0) == 0) file = line.substr(start.size());
    }
    if (line.find(refused) != std::string::npos) {
      std::string next;
      // DOSBox names the default it took instead on the next line.
      if (std::getline(lines, next)) {
        if (!next.empty() && next.back() == '\r') next.pop_back();
        line += "\r" + next;
      }
      complaints.push_back({file, line});
    } else if (line.rfind(stopped, 0) == 0) {
      complaints.push_back({file, line.substr(stopped.size())});
    }
  }
  return complaints;
}

std::vector<std::string> CommandWords(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    std::string word;
    while (at < text.size() && text[at] != ' ') {
      const char quote = text[at];
      const size_t close =
          quote == '"' || quote == '\'' ? text.find(quote, at + 1) : std::string::npos;
      if (close != std::string::npos) {
        word.append(text, at + 1, close - at - 1);
        at = close + 1;
      } else {
        word += text[at++];
      }
    }
    words.push_back(word);
  }
  return words;
}

std::vector<std::pair<std::string, std::string>> EmulatorEnvironment(bool headless) {
  if (!headless) return {};
  return {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
}
