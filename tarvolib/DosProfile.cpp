/*
 * Reads a program's settings out of two DOSBox configurations and writes changes back into the
 * second. Properties go through Effective, base first and then profile, and are parsed from the
 * text it gives; [autoexec] comes from profile alone, where ReadAutoexec gives each line a role.
 * WriteDosSettings first reads the present settings the same way and compares them field by field,
 * so an unchanged property keeps its line even in a spelling this code would not write. The
 * writing helpers must therefore give text that the parsing ones read back as the same value:
 * change both sides together.
 */
#include "DosProfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "HostCommands.h"
#include "Strings.h"

namespace {

// A property of DOSBox's configuration and DOSBox's own default for it.
struct Property {
  // Section and key are in lower case because DosConf::Get compares them exactly with the lowered
  // names of the file.
  std::string_view section, key, fallback;
};
// Valid tells these properties apart by key alone, so the keys must differ even between sections.
constexpr Property CyclesProperty{"cpu", "cycles", "auto"};
constexpr Property MachineProperty{"dosbox", "machine", "svga_s3"};
constexpr Property MemoryProperty{"dosbox", "memsize", "16"};
constexpr Property FullScreenProperty{"sdl", "fullscreen", "false"};
constexpr Property SbTypeProperty{"sblaster", "sbtype", "sb16"};
constexpr Property OplModeProperty{"sblaster", "oplmode", "auto"};
constexpr Property GusProperty{"gus", "gus", "false"};

constexpr std::array<std::string_view, 7> SbTypes = {"sb1",  "sb2", "sbpro1", "sbpro2",
                                                     "sb16", "gb",  "none"};
constexpr std::array<std::string_view, 6> OplModes = {"auto",     "cms",  "opl2",
                                                      "dualopl2", "opl3", "none"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether DOSBox takes the text as the property's value (names of choices
// without regard to case, the cycles' words exactly as DOSBox writes them).
bool Valid(const Property& property, const std::string& text) {
  const std::string lower = ToLower(text);
  if (property.key == MachineProperty.key) return OneOf(DosMachines, lower);
  if (property.key == SbTypeProperty.key) return OneOf(SbTypes, lower);
  if (property.key == OplModeProperty.key) return OneOf(OplModes, lower);
  if (property.key == CyclesProperty.key) {
    // Only the first word is judged: "max 80%" passes as "max". Without a blank find gives npos
    // and the whole text is the word.
    const std::string first = text.substr(0, text.find(' '));
    return first == "auto" || first == "max" || first == "fixed" ||
           (!first.empty() &&
            (std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-'));
  }
  return true;
}

// The value DOSBox takes from the layers in order: each one that sets the
// property replaces it, a value it refuses resetting it to its default.
std::string Effective(const Property& property, std::initializer_list<const DosConf*> layers) {
  std::string value(property.fallback);
  for (const DosConf* layer : layers) {
    if (std::optional<std::string> set = layer->Get(property.section, property.key)) {
      // A refused value does not fall back to the layer before: with "machine=cga" in base and an
      // unknown machine in profile the result is "svga_s3", not "cga".
      value = Valid(property, *set) ? *set : std::string(property.fallback);
    }
  }
  return value;
}

// The number a text starts with, as C's atoi reads it; 0 when none.
int LeadingNumber(const std::string& text) {
  int number = 0;
  const char* start = text.data();
  // from_chars takes a minus sign but no plus, so the plus is skipped here. Reading *start is
  // allowed for an empty text too, as a std::string ends in a null character.
  if (*start == '+') ++start;
  // Reading stops at the first character that is no digit: "16MB" gives 16. With no digits, or a
  // number too large for int, number keeps its 0.
  std::from_chars(start, text.data() + text.size(), number);
  return number;
}

// Gives "fixed 3000" and a bare "3000" the same result, Fixed with 3000. Words after "max" or
// "auto" are dropped from the result, and a text that fits no form, such as one starting with "-",
// becomes Auto.
Cycles ParseCycles(const std::string& text) {
  const std::string first = text.substr(0, text.find(' '));
  if (first == "max") return {CyclesKind::Max, 0};
  if (first == "fixed") {
    // Several blanks may stand before the number. "fixed" without one gives a count of 0.
    const size_t second = text.find_first_not_of(' ', first.size());
    return {CyclesKind::Fixed,
            second == std::string::npos ? 0 : LeadingNumber(text.substr(second))};
  }
  if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
    return {CyclesKind::Fixed, LeadingNumber(first)};
  }
  return {};
}

// The count is written for Fixed alone; ParseCycles reads each of these texts back as the same
// kind and count.
std::string CyclesText(const Cycles& cycles) {
  switch (cycles.kind) {
    case CyclesKind::Max:
      return "max";
    case CyclesKind::Fixed:
      return "fixed " + std::to_string(cycles.count);
    case CyclesKind::Auto:
      break;
  }
  return "auto";
}

bool ParseBool(const std::string& text) {
  const std::string lower = ToLower(text);
  // Any other text counts as true, an empty one included.
  return lower != "false" && lower != "0" && lower != "off";
}

// The three properties that make each sound card: sbtype, oplmode and gus.
struct SoundProperties {
  std::string_view sbType, oplMode, gus;
};
// Each row must come back from ParseSound as the same card. AdLib, for example, needs sbtype
// "none", since any other type is read as a Sound Blaster.
SoundProperties SoundOf(SoundCard card) {
  switch (card) {
    case SoundCard::None:
      return {"none", "none", "false"};
    case SoundCard::Gravis:
      return {"none", "none", "true"};
    case SoundCard::AdLib:
      return {"none", "opl2", "false"};
    case SoundCard::SoundBlaster:
      break;
  }
  return {"sb16", "auto", "false"};
}

// The order decides between cards set together: gus wins over sbtype, and oplmode counts only when
// both others are off. So sbtype "none" with oplmode "auto" or "cms" is None, while "sbpro1" is
// SoundBlaster like "sb16".
SoundCard ParseSound(const std::string& sbType, const std::string& oplMode, bool gus) {
  if (gus) return SoundCard::Gravis;
  if (ToLower(sbType) != "none") return SoundCard::SoundBlaster;
  const std::string opl = ToLower(oplMode);
  return opl == "opl2" || opl == "dualopl2" || opl == "opl3" ? SoundCard::AdLib : SoundCard::None;
}

// The words of a DOS command: blanks and tabs between them, a part in double
// quotes holding blanks.
std::vector<std::string> CommandWords(const std::string& command) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = command.find_first_not_of(" \t", at)) != std::string::npos) {
    std::string word;
    // Quotes do not end a word, they only let blanks into it: a"b c"d is the one word ab cd. A
    // pair with nothing between gives an empty word, so callers must expect one.
    while (at < command.size() && command[at] != ' ' && command[at] != '\t') {
      if (command[at] == '"') {
        const size_t close = command.find('"', at + 1);
        // A quote left open runs to the end of the command. The step below then stops at the end
        // instead of going one past it.
        const size_t end = close == std::string::npos ? command.size() : close;
        word.append(command, at + 1, end - at - 1);
        at = end == command.size() ? end : end + 1;
      } else {
        word += command[at++];
      }
    }
    words.push_back(word);
  }
  return words;
}

// A name as a batch file reads it back: "%%" is one "%".
std::string Unpercent(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    plain += text[i];
    // Skipping the second of a pair makes "100%%" into "100%"; a single "%" stays, and "%%%" gives
    // "%%".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  return plain;
}

// Lets "/games/" and "/games" compare equal. The root "/" keeps its slash, since an empty path
// would mean something else.
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A drive letter word of MOUNT or IMGMOUNT ("d" or "d:"), upper case; 0 when
// the word is none.
char DriveWord(const std::string& word) {
  if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != ':')) return 0;
  const char letter = UpperChar(word[0]);
  // The range stops at Y because DOSBox keeps Z: for its own built-in commands.
  return letter >= 'A' && letter <= 'Y' ? letter : '\0';
}

// What a line of [autoexec] is to the settings.
enum class Role { Other, Mount, Image, Before };
// The text is kept as it stood, so a line that is merely passed along is written back unchanged.
struct AutoexecLine {
  std::string text;
  Role role = Role::Other;
  DiskImage image;  // for Image
};

// Every "mount c" of the folder is the mount, every "imgmount" of the form
// the shell writes an image, so that what is written reads back the same.
std::vector<AutoexecLine> ReadAutoexec(const DosConf& profile, const std::string& hostFolder) {
  std::vector<AutoexecLine> lines;
  for (const std::string& text : profile.AutoexecLines()) {
    AutoexecLine line{text};
    if (IsDosConfCommand(text)) {
      std::string command = DosConfTrim(text);
      // A leading "@" only keeps DOS from echoing the command, so it is dropped before the verb is
      // compared. The text kept in the line still has it.
      if (command[0] == '@') command.erase(0, 1);
      const std::vector<std::string> words = CommandWords(command);
      const std::string verb = words.empty() ? "" : ToLower(words[0]);
      const std::string type = words.size() == 5 ? ToLower(words[4]) : "";
      // Before is the role of every command not recognised below. A "mount c" of another folder,
      // or an "imgmount" with more options, thus counts as a command to run before the program.
      line.role = Role::Before;
      if (verb == "mount" && words.size() == 3 && DriveWord(words[1]) == 'C' &&
          WithoutFinalSlash(Unpercent(words[2])) == WithoutFinalSlash(hostFolder)) {
        line.role = Role::Mount;
      } else if (verb == "imgmount" && words.size() == 5 && DriveWord(words[1]) &&
                 ToLower(words[3]) == "-t" &&
                 (type == "cdrom" || type == "iso" || type == "floppy")) {
        line.role = Role::Image;
        line.image = {Unpercent(words[2]), DriveWord(words[1]),
                      type == "floppy" ? ImageKind::Floppy : ImageKind::CdRom};
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::string MountLine(const std::string& hostFolder) {
  // Must stay a command of three words, or ReadAutoexec would take it for a Before command.
  return "mount c " + EmulatorQuoted(hostFolder);
}

std::string ImageLine(const DiskImage& image) {
  // The word order is the one ReadAutoexec looks for. It accepts "iso" as well, but a CD is
  // written as "cdrom".
  return std::string("imgmount ") + LowerChar(image.letter) + " " + EmulatorQuoted(image.host) +
         (image.kind == ImageKind::Floppy ? " -t floppy" : " -t cdrom");
}

// The position after the last line of lines with one of the roles; npos when
// none has.
size_t After(const std::vector<AutoexecLine>& lines, std::initializer_list<Role> roles) {
  for (size_t i = lines.size(); i-- > 0;) {
    if (std::find(roles.begin(), roles.end(), lines[i].role) != roles.end()) return i + 1;
  }
  return std::string::npos;
}

// The position after the last line that is not blank.
size_t End(const std::vector<AutoexecLine>& lines) {
  // New lines put here stand above the blank lines that end the section. When every line is blank
  // the result is 0.
  size_t end = lines.size();
  while (end > 0 && DosConfTrim(lines[end - 1].text).empty()) --end;
  return end;
}

void Insert(std::vector<AutoexecLine>& lines, size_t at, const std::vector<AutoexecLine>& added) {
  // A position past the end, npos included, appends.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(at, lines.size())),
               added.begin(), added.end());
}

// [autoexec] with the settings' mount, images and commands, its other lines
// (comments, commands the settings do not name) where they stood.
// Whether the shell can write a line that mounts image.
bool Writable(const DiskImage& image) {
  return !image.host.empty() && !UnquotableCharacter(image.host);
}

// [autoexec] with the settings' mount, images and commands, its other lines
// (comments, commands the settings do not name) where they stood. An image
// line stays as it is while its image does.
void WriteAutoexec(DosConf& profile, const std::string& hostFolder, const DosSettings& old,
                   const DosSettings& settings) {
  const std::vector<DiskImage>& images = settings.images;
  const bool mount = settings.drives == DosDrives::OwnFolder;
  // While the commands are unchanged their lines are copied as they stand, with their indentation
  // and any comments between them.
  const bool beforeChanged = old.before != settings.before;
  std::vector<AutoexecLine> lines;
  bool mounted = false, beforeDone = false;
  // Counts the image lines met so far. The nth such line is matched with the nth image of the
  // settings, whatever its letter or path.
  size_t image = 0;
  for (const AutoexecLine& line : ReadAutoexec(profile, hostFolder)) {
    if (line.role == Role::Mount) {
      if (mount) lines.push_back(line);
      mounted = mounted || mount;
    } else if (line.role == Role::Image) {
      if (image < images.size()) {
        const DiskImage& wanted = images[image];
        // An equal image keeps its line without the Writable test, so spelling such as "-t iso"
        // survives.
        if (wanted == line.image) {
          lines.push_back(line);
        } else if (Writable(wanted)) {
          lines.push_back({ImageLine(wanted), Role::Image, wanted});
        }
      }
      // Counted even when the line was dropped, so the next line gets the next image. With two
      // image lines and one image left in the settings, the second line goes.
      ++image;
    } else if (line.role == Role::Before && beforeChanged) {
      if (!beforeDone) {
        // The first old command's place takes the whole new list and later ones are dropped;
        // comments between them stay, now below the list.
        for (const std::string& command : settings.before) lines.push_back({command, Role::Before});
      }
      beforeDone = true;
    } else {
      lines.push_back(line);
    }
  }
  if (mount && !mounted) {
    // The mount goes above the first command or image but below opening comments, because DOSBox
    // runs the lines in order and later commands may need C:. With nothing to run in the section
    // it goes to the end.
    size_t first = 0;
    while (first < lines.size() && lines[first].role == Role::Other) ++first;
    if (first == lines.size()) first = End(lines);
    Insert(lines, first, {{MountLine(hostFolder), Role::Mount}});
  }
  std::vector<AutoexecLine> added;
  // Goes on where the loop above stopped: these are the images for which the profile had no line.
  for (; image < images.size(); ++image) {
    if (Writable(images[image])) added.push_back({ImageLine(images[image]), Role::Image});
  }
  if (!added.empty()) {
    // New images follow the last mount or image line. Without either they go above the first
    // Before command, so that it finds the drives mounted, and failing that to the end.
    size_t at = After(lines, {Role::Mount, Role::Image});
    if (at == std::string::npos) {
      at = 0;
      while (at < lines.size() && lines[at].role != Role::Before) ++at;
      if (at == lines.size()) at = End(lines);
    }
    Insert(lines, at, added);
  }
  // Reached when the old section held no command to replace. Done after the mount and images are
  // in, so the commands come last.
  if (beforeChanged && !beforeDone) {
    added.clear();
    for (const std::string& command : settings.before) added.push_back({command, Role::Before});
    Insert(lines, End(lines), added);
  }
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const AutoexecLine& line : lines) texts.push_back(line.text);
  profile.SetAutoexecLines(texts);
}

void WriteProperty(DosConf& profile, const DosConf& base, const Property& property,
                   const std::string& value) {
  // The comparison is with what base alone gives, its default included. If base has "memsize=32",
  // a wanted 16 must be written although it is DOSBox's default, while 32 removes the line from
  // profile.
  if (ToLower(value) == ToLower(Effective(property, {&base}))) {
    profile.Remove(property.section, property.key);
  } else {
    profile.Set(property.section, property.key, value);
  }
}

}  // namespace

DosSettings ReadDosSettings(const DosConf& base, const DosConf& profile,
                            const std::string& hostFolder) {
  DosSettings settings;
  // The order of the layers matters: profile comes last and so overrides base.
  auto effective = [&](const Property& property) { return Effective(property, {&base, &profile}); };
  settings.cycles = ParseCycles(effective(CyclesProperty));
  settings.machine = ToLower(effective(MachineProperty));
  settings.memory = LeadingNumber(effective(MemoryProperty));
  settings.fullScreen = ParseBool(effective(FullScreenProperty));
  settings.sound = ParseSound(effective(SbTypeProperty), effective(OplModeProperty),
                              ParseBool(effective(GusProperty)));
  for (const AutoexecLine& line : ReadAutoexec(profile, hostFolder)) {
    // Without a mount line of the program's folder, drives keeps its default, AllDrives.
    if (line.role == Role::Mount) settings.drives = DosDrives::OwnFolder;
    if (line.role == Role::Image) settings.images.push_back(line.image);
    // Trimmed here, so a difference in indentation alone does not count as a changed command.
    if (line.role == Role::Before) settings.before.push_back(DosConfTrim(line.text));
  }
  return settings;
}

void WriteDosSettings(DosConf& profile, const DosConf& base, const std::string& hostFolder,
                      const DosSettings& settings) {
  // Taken before any edit, as the comparisons below and WriteAutoexec need the settings as they
  // were.
  const DosSettings old = ReadDosSettings(base, profile, hostFolder);
  if (old.cycles != settings.cycles) {
    WriteProperty(profile, base, CyclesProperty, CyclesText(settings.cycles));
  }
  if (old.machine != settings.machine) {
    WriteProperty(profile, base, MachineProperty, settings.machine);
  }
  if (old.memory != settings.memory) {
    WriteProperty(profile, base, MemoryProperty, std::to_string(settings.memory));
  }
  if (old.fullScreen != settings.fullScreen) {
    WriteProperty(profile, base, FullScreenProperty, settings.fullScreen ? "true" : "false");
  }
  if (old.sound != settings.sound) {
    // All three properties go through WriteProperty, since one left from the old card could decide
    // the new reading: a remaining "gus=true" would still give Gravis. Over an empty base, AdLib
    // sets sbtype and oplmode and removes gus, whose default already fits.
    const SoundProperties sound = SoundOf(settings.sound);
    WriteProperty(profile, base, SbTypeProperty, std::string(sound.sbType));
    WriteProperty(profile, base, OplModeProperty, std::string(sound.oplMode));
    WriteProperty(profile, base, GusProperty, std::string(sound.gus));
  }
  if (old.drives != settings.drives || old.images != settings.images ||
      old.before != settings.before) {
    WriteAutoexec(profile, hostFolder, old, settings);
  }
}

std::optional<ImageKind> ImageKindOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  // The part after the last dot decides, so "game.v2.iso" is a CD. A name without a dot has no
  // kind.
  const std::string extension = dot == std::string::npos ? "" : ToUpper(name.substr(dot + 1));
  if (extension == "ISO" || extension == "CUE") return ImageKind::CdRom;
  if (extension == "IMG") return ImageKind::Floppy;
  return std::nullopt;
}

// A letter counts as taken whichever kind of image holds it: with images on D and E a new CD gets
// F. C is never offered, and the result is 0 when the range is used up, so callers must test for
// it.
char FreeImageLetter(ImageKind kind, const std::vector<DiskImage>& images) {
  auto used = [&](char letter) {
    return std::any_of(images.begin(), images.end(),
                       [&](const DiskImage& image) { return image.letter == letter; });
  };
  const char first = kind == ImageKind::Floppy ? 'A' : 'D';
  const char last = kind == ImageKind::Floppy ? 'B' : 'Y';
  for (char letter = first; letter <= last; ++letter) {
    if (!used(letter)) return letter;
  }
  return 0;
}

std::vector<DiskImage> MissingImages(const DosSettings& settings) {
  std::vector<DiskImage> missing;
  for (const DiskImage& image : settings.images) {
    std::error_code error;
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing, and so does a folder.
    if (!std::filesystem::is_regular_file(image.host, error)) missing.push_back(image);
  }
  return missing;
}
