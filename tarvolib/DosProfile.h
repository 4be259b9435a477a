// The settings of one DOS program: how fast and as what machine DOSBox runs
// it, its memory and sound card, full screen, the disk images it gets as
// drives, the commands run before it, and whether it sees only its own folder.
//
// They are kept in the program's profile, an ordinary DOSBox configuration
// file (DosConf.h) that DOSBox reads after the shell's own one
// (DATA\CONFIG\DOSBOX.CONF) and that it reads the same way when started by
// hand with -conf. The properties go in their sections; [autoexec] holds, in
// this order, "mount c" of the program's folder when it sees only that
// folder, an "imgmount" line for each image and the commands to run before
// the program. A property is written only where it differs from what the
// program gets without it (the shell's own configuration, else DOSBox's
// default); every line the settings do not name stays as it was.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DosConf.h"

enum class CyclesKind { Auto, Max, Fixed };
// DOSBox's "cycles": "auto", "max" or "fixed N" instructions a millisecond.
struct Cycles {
  CyclesKind kind = CyclesKind::Auto;
  int count = 0;  // for Fixed
  bool operator==(const Cycles&) const = default;
};

enum class SoundCard { None, SoundBlaster, Gravis, AdLib };

// What the program sees of the host: the shell's drives under their letters,
// or its own folder alone as C:, the drives then locked against MOUNT.
enum class DosDrives { AllDrives, OwnFolder };

enum class ImageKind { CdRom, Floppy };
struct DiskImage {
  std::string host;  // the image's host path
  char letter = 'D';
  ImageKind kind = ImageKind::CdRom;
  bool operator==(const DiskImage&) const = default;
};
// The images the "DOS settings" page edits; a profile written by hand may
// mount more, which are kept.
inline constexpr size_t MaxDiskImages = 2;

struct DosSettings {
  Cycles cycles;
  std::string machine = "svga_s3";
  int memory = 16;  // MB
  SoundCard sound = SoundCard::SoundBlaster;
  bool fullScreen = false;
  DosDrives drives = DosDrives::AllDrives;
  std::vector<DiskImage> images;
  std::vector<std::string> before;  // DOS commands run before the program
  bool operator==(const DosSettings&) const = default;
};

// The machines DOSBox 0.74 emulates, by their configuration names.
inline constexpr std::array<std::string_view, 12> DosMachines = {
    "hercules", "cga",         "tandy",       "pcjr",          "ega",        "vgaonly",
    "svga_s3",  "svga_et3000", "svga_et4000", "svga_paradise", "vesa_nolfb", "vesa_oldvbe"};
// Memory DOSBox 0.74 gives, in MB.
inline constexpr int MinDosMemory = 1, MaxDosMemory = 63;

// The settings a program in hostFolder gets from base (the shell's own
// configuration) and profile (its own), as DOSBox reads them: a value DOSBox
// refuses counts as its default.
DosSettings ReadDosSettings(const DosConf& base, const DosConf& profile,
                            const std::string& hostFolder);
// Changes profile so that the program gets settings: only what differs from
// what it gets now is touched, a property equal to what the program gets
// without it is removed rather than written. A new image whose name cannot be
// written for DOSBox (see UnquotableCharacter) is left out.
void WriteDosSettings(DosConf& profile, const DosConf& base, const std::string& hostFolder,
                      const DosSettings& settings);

// The image kind of a file by its extension: .ISO and .CUE a CD, .IMG (and
// .IMA) a floppy; nothing for any other.
std::optional<ImageKind> ImageKindOf(const std::string& name);
// The letter a new image of kind takes beside the images there are: A: (then
// B:) for a floppy, D: (then the next free one) for a CD.
char FreeImageLetter(ImageKind kind, const std::vector<DiskImage>& images);
// The images whose files are not there.
std::vector<DiskImage> MissingImages(const DosSettings& settings);
