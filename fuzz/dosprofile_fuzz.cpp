// DOS programs' profiles. Input: a line of up to 16 bytes that say which
// settings change and to what, then the text of a profile. The settings
// written into the profile read back as they were given (but new images
// whose names DOSBox cannot be given), writing them again changes nothing,
// and a change of nothing leaves the text as it was.
#include <string>
#include <vector>

#include "DosConf.h"
#include "DosProfile.h"
#include "FuzzTree.h"
#include "HostCommands.h"

namespace {

const std::string Folder = "/games/keen";

// The settings read, changed as the input's first line asks.
DosSettings Changed(DosSettings settings, const std::string& changes) {
  const auto byte = [&](size_t i) {
    return i < changes.size() ? static_cast<uint8_t>(changes[i]) : 0;
  };
  const uint8_t mask = byte(0);
  if (mask & 1) {
    const auto kind = static_cast<CyclesKind>(byte(1) % 3);
    settings.cycles = {kind, kind == CyclesKind::Fixed ? 1 + byte(2) * 100 : 0};
  }
  if (mask & 2) settings.machine = DosMachines[byte(3) % DosMachines.size()];
  if (mask & 4) settings.memory = 1 + byte(4) % 63;
  if (mask & 8) settings.sound = static_cast<SoundCard>(byte(5) % 4);
  if (mask & 16) settings.fullScreen = !settings.fullScreen;
  if (mask & 32) {
    settings.drives =
        settings.drives == DosDrives::OwnFolder ? DosDrives::AllDrives : DosDrives::OwnFolder;
  }
  if (mask & 64) {
    // The page's two images, then those of the file beyond them.
    std::vector<DiskImage> images;
    images.reserve(MaxDiskImages + settings.images.size());
    for (int i = 0; i < byte(6) % 3; ++i) {
      images.push_back({"/img/" + std::string(1, static_cast<char>('a' + i)) + "%.iso",
                        static_cast<char>('D' + i), ImageKind::CdRom});
    }
    for (size_t i = MaxDiskImages; i < settings.images.size(); ++i) {
      images.push_back(settings.images[i]);
    }
    settings.images = images;
  }
  if (mask & 128) {
    // Commands of letters, digits, blanks and "=", as the page gives them.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 =";
    settings.before.clear();
    for (size_t line = 0; line < byte(7) % 4u; ++line) {
      std::string command = "SET";
      for (size_t i = 0; i < 3; ++i) command += alphabet[byte(8 + line * 3 + i) % alphabet.size()];
      // Trimmed, as DOSBox reads a line.
      settings.before.push_back(command.substr(0, command.find_last_not_of(' ') + 1));
    }
  }
  return settings;
}

bool Writable(const DiskImage& image) {
  return !image.host.empty() && !UnquotableCharacter(image.host);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = InputText(data, size);
  const size_t cut = input.find('\n');
  if (cut == std::string::npos || cut > 16) return 0;
  const std::string changes = input.substr(0, cut);
  const std::string text = input.substr(cut + 1);
  const DosConf base("[cpu]\r\ncycles=max\r\n");

  DosConf profile(text);
  const DosSettings read = ReadDosSettings(base, profile, Folder);
  DosSettings wanted = Changed(read, changes);
  WriteDosSettings(profile, base, Folder, wanted);
  if (wanted == read) Require(profile.Text() == DosConf(text).Text(), "no change writes nothing");

  // An image line stays while its image does; a new one is written where it
  // can be.
  std::vector<DiskImage> images;
  for (size_t i = 0; i < wanted.images.size(); ++i) {
    const bool kept = i < read.images.size() && read.images[i] == wanted.images[i];
    if (kept || Writable(wanted.images[i])) images.push_back(wanted.images[i]);
  }
  wanted.images = images;
  DosConf written(profile.Text());
  Require(ReadDosSettings(base, written, Folder) == wanted, "the settings read back as written");
  WriteDosSettings(written, base, Folder, wanted);
  Require(written.Text() == profile.Text(), "writing the same settings again changes nothing");
  return 0;
}
