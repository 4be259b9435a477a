/*
 * Holds DOS settings while they are edited and turns them back into a DosSettings. Speed, memory
 * and drive letters stay as typed text until Result parses them; the other choices change the
 * model at once. Speed and memory text that still equals what was loaded keeps the loaded value
 * without a range check. Result works on a copy, so a refusal leaves the model as it was and gives
 * the reason in error.
 */
#include "DosSettingsModel.h"

#include <algorithm>

#include "CodePage.h"
#include "HostCommands.h"
#include "Strings.h"

namespace {

// The names the page shows, in the order of DosMachines.
constexpr std::array<const char*, DosMachines.size()> MachineNames = {
    "Hercules",      "CGA",           "Tandy",         "PCjr",          "EGA",
    "VGA",           "SVGA (S3)",     "SVGA (ET3000)", "SVGA (ET4000)", "SVGA (Paradise)",
    "VESA (no LFB)", "VESA (old VBE)"};

// SoundNames below must keep this order, since an index found here picks the name there.
constexpr std::array<SoundCard, 4> SoundCards = {SoundCard::None, SoundCard::SoundBlaster,
                                                 SoundCard::Gravis, SoundCard::AdLib};
constexpr std::array<const char*, 4> SoundNames = {"None", "Sound Blaster", "Gravis UltraSound",
                                                   "AdLib"};

// The most cycles the speed box takes.
constexpr long MostCycles = 1000000;

// A machine that is not listed counts as index 6, shown as "SVGA (S3)". The setting itself keeps
// its text until StepMachine replaces it with a neighbour of that entry.
size_t MachineIndex(const std::string& machine) {
  const auto found = std::find(DosMachines.begin(), DosMachines.end(), machine);
  return found == DosMachines.end() ? 6 : static_cast<size_t>(found - DosMachines.begin());
}

size_t SoundIndex(SoundCard card) {
  return static_cast<size_t>(std::find(SoundCards.begin(), SoundCards.end(), card) -
                             SoundCards.begin());
}

// index moved by step (-1 or +1) among count, round.
size_t Stepped(size_t index, int step, size_t count) {
  // Adding count first keeps the sum from going negative: index 0 with step -1 among 12 gives 11.
  return static_cast<size_t>(static_cast<int>(index + count) + step) % count;
}

// The number the whole text is, when it is one of digits alone.
std::optional<long> Number(const std::string& text) {
  // Seven digits are enough for MostCycles and always fit a long, so stol cannot throw.
  if (text.empty() || text.size() > 7 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stol(text);
}

std::optional<Cycles> ParseSpeed(const std::string& typed) {
  std::string text = ToLower(Trim(typed));
  if (text == "auto") return Cycles{};
  if (text == "max") return Cycles{CyclesKind::Max, 0};
  // The word is optional: "Fixed 3000" and "3000" both give a fixed count of 3000.
  if (text.rfind("fixed ", 0) == 0) text = Trim(text.substr(6));
  const std::optional<long> count = Number(text);
  if (!count || *count < 1 || *count > MostCycles) return std::nullopt;
  return Cycles{CyclesKind::Fixed, static_cast<int>(*count)};
}

// Takes "d", "D" or " d: " as 'D'. Anything else gives 0, which Result's range checks refuse for
// either kind of image.
char LetterOf(const std::string& typed) {
  std::string text = Trim(typed);
  if (text.size() == 2 && text[1] == ':') text.pop_back();
  if (text.size() != 1) return 0;
  const char letter = UpperChar(text[0]);
  return letter >= 'A' && letter <= 'Z' ? letter : '\0';
}

}  // namespace

std::string SpeedText(const Cycles& cycles) {
  switch (cycles.kind) {
    case CyclesKind::Max:
      return "max";
    case CyclesKind::Fixed:
      return std::to_string(cycles.count);
    case CyclesKind::Auto:
      break;
  }
  return "auto";
}

DosSettingsModel::DosSettingsModel(const DosSettings& settings)
    : settings_(settings), original_(settings) {
  speed = originalSpeed_ = SpeedText(settings.cycles);
  memory = originalMemory_ = std::to_string(settings.memory);
  for (size_t i = 0; i < settings.images.size(); ++i) {
    // Images past the slots have no letter box; they are set aside here and Result appends them
    // again, so that saving does not lose them.
    if (i >= MaxDiskImages) {
      moreImages_.push_back(settings.images[i]);
      continue;
    }
    images_[i] = settings.images[i];
    letters[i] = std::string(1, settings.images[i].letter);
  }
}

std::string DosSettingsModel::MachineName() const {
  return MachineNames[MachineIndex(settings_.machine)];
}

std::string DosSettingsModel::SoundName() const {
  return SoundNames[SoundIndex(settings_.sound)];
}

void DosSettingsModel::StepMachine(int step) {
  settings_.machine =
      DosMachines[Stepped(MachineIndex(settings_.machine), step, DosMachines.size())];
}

void DosSettingsModel::StepSound(int step) {
  settings_.sound = SoundCards[Stepped(SoundIndex(settings_.sound), step, SoundCards.size())];
}

void DosSettingsModel::ToggleOwnFolder() {
  settings_.drives =
      settings_.drives == DosDrives::OwnFolder ? DosDrives::AllDrives : DosDrives::OwnFolder;
}

// The slot must be 0 or 1, as 1 - slot names the other one. Both checks come before the first
// change, so a refused file leaves the slot's image and letter alone.
bool DosSettingsModel::SetImage(size_t slot, const std::string& host, std::string& error) {
  // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole text is the
  // name.
  const std::string name = host.substr(host.find_last_of('/') + 1);
  const std::string shown = Cp437FromUtf8(name).value_or(name);
  const std::optional<ImageKind> kind = ImageKindOf(name);
  if (!kind) {
    error = shown +
            " is not a disk image DOSBox mounts:\rchoose a CD image (.ISO or .CUE) or a\r"
            "floppy image (.IMG).";
    return false;
  }
  if (const std::optional<char> c = UnquotableCharacter(host)) {
    error = shown + "\ror its folder holds " + DosCharacterText(*c) +
            ", which DOSBox cannot be given\rin a name: rename it to mount it.";
    return false;
  }
  std::vector<DiskImage> others = moreImages_;
  const std::optional<DiskImage>& other = images_[1 - slot];
  // Uses the letter now typed for the other slot, not the one stored in its image, which may be
  // out of date.
  if (other) others.push_back({other->host, LetterOf(letters[1 - slot]), other->kind});
  char letter = FreeImageLetter(*kind, others);
  // With no letter free, the image still gets a default one; Result refuses the pair if another
  // image has that letter.
  if (letter == 0) letter = *kind == ImageKind::Floppy ? 'A' : 'D';
  images_[slot] = DiskImage{host, letter, *kind};
  letters[slot] = std::string(1, letter);
  return true;
}

void DosSettingsModel::RemoveImage(size_t slot) {
  images_[slot].reset();
  letters[slot].clear();
}

bool DosSettingsModel::SetCommand(size_t index, const std::string& text, std::string& error) {
  const std::string command = Trim(text, " \t");
  if (command.empty()) {
    error = "A command cannot be empty.";
    return false;
  }
  // DOSBox reads such a line of its configuration as a section or a comment.
  if (command[0] == '[' || command[0] == '#' || command[0] == '%') {
    error = std::string("A command cannot start with \"") + command[0] +
            "\": DOSBox would\rnot run it.";
    return false;
  }
  // An index at or past the end appends one command, however far past it is.
  if (index >= settings_.before.size()) {
    settings_.before.push_back(command);
  } else {
    settings_.before[index] = command;
  }
  return true;
}

void DosSettingsModel::DeleteCommand(size_t index) {
  if (index < settings_.before.size()) {
    settings_.before.erase(settings_.before.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

std::optional<DosSettings> DosSettingsModel::Result(std::string& error) const {
  DosSettings result = settings_;
  if (speed != originalSpeed_) {
    const std::optional<Cycles> cycles = ParseSpeed(speed);
    if (!cycles) {
      error = "The speed is auto, max or a number of\rcycles from 1 to 1000000, such as 3000.";
      return std::nullopt;
    }
    result.cycles = *cycles;
  }
  if (memory != originalMemory_) {
    const std::optional<long> megabytes = Number(Trim(memory));
    if (!megabytes || *megabytes < MinDosMemory || *megabytes > MaxDosMemory) {
      error = "The memory is a number of MB from " + std::to_string(MinDosMemory) + " to " +
              std::to_string(MaxDosMemory) + ".";
      return std::nullopt;
    }
    result.memory = static_cast<int>(*megabytes);
  }
  result.images.clear();
  for (size_t slot = 0; slot < MaxDiskImages; ++slot) {
    if (!images_[slot]) continue;
    DiskImage image = *images_[slot];
    // An image still as loaded in its slot skips the letter check. A CD image loaded as Z stays on
    // Z, but once the box is changed to "z" the letter is parsed and refused, being past Y.
    const bool asRead = slot < original_.images.size() && original_.images[slot] == image &&
                        letters[slot] == std::string(1, image.letter);
    if (!asRead) {
      const char letter = LetterOf(letters[slot]);
      const bool floppy = image.kind == ImageKind::Floppy;
      if (floppy ? letter != 'A' && letter != 'B' : letter < 'D' || letter > 'Y') {
        error =
            floppy ? "A floppy image is drive A: or B:." : "A CD image is a drive from D: to Y:.";
        return std::nullopt;
      }
      image.letter = letter;
    }
    result.images.push_back(image);
  }
  // Added before the comparison below, so that a slot's letter is also checked against the images
  // that have no slot.
  result.images.insert(result.images.end(), moreImages_.begin(), moreImages_.end());
  for (size_t i = 0; i < result.images.size(); ++i) {
    // Stopping at j < i compares each pair once and no image with itself.
    for (size_t j = 0; j < i; ++j) {
      if (result.images[i].letter == result.images[j].letter) {
        error = std::string("Two images are drive ") + result.images[i].letter + ":.";
        return std::nullopt;
      }
    }
  }
  return result;
}
