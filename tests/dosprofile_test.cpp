// DOS programs' profiles: DOSBox configuration files read as DOSBox reads
// them, and written back with only what the settings change.
#include "DosProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DosConf.h"

namespace {

// Both tests that read profiles hand this folder to ReadDosSettings. A mount of C: on it reads as
// DosDrives::OwnFolder, even when written "/games/keen/" with a slash at the end. A mount of its
// parent "/games" stays an ordinary command of the user's.
const std::string Folder = "/games/keen";

// Takes the profile first so that most cases can leave the base out, while ReadDosSettings wants
// the base first. Swapping the two would let the shell's own file win over the profile.
DosSettings Read(const std::string& profile, const std::string& base = "") {
  return ReadDosSettings(DosConf(base), DosConf(profile), Folder);
}

TEST(DosProfileTest, HandWrittenFilesReadAsDosBoxReadsThem) {
  struct Case {
    const char* what;
    std::string profile, base;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // check must come from the settings passed in.
    void (*expect)(const DosSettings&);
  };
  const Case cases[] = {
      {"nothing: DOSBox's defaults", "", "",
       [](const DosSettings& s) { EXPECT_EQ(s, DosSettings()); }},
      {"names without regard to case, blanks trimmed", "[CPU]\r\n  Cycles = fixed 3000  \r\n", "",
       [](const DosSettings& s) {
         // The extra parentheses keep the macro from splitting its arguments at the comma inside
         // the braces.
         EXPECT_EQ(s.cycles, (Cycles{CyclesKind::Fixed, 3000}));
       }},
      {"a bare number is fixed", "[cpu]\ncycles=4000\n", "",
       [](const DosSettings& s) {
         // The same result as "fixed 4000" would give: the word may be missing, the number
         // decides.
         EXPECT_EQ(s.cycles, (Cycles{CyclesKind::Fixed, 4000}));
       }},
      {"DOSBox refuses MAX in capitals", "[cpu]\ncycles=MAX\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.cycles.kind, CyclesKind::Auto); }},
      {"an unknown header keeps the section before it", "[cpu]\n[mine]\ncycles=max\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.cycles.kind, CyclesKind::Max); }},
      {"a header with blanks inside is unknown", "[ cpu ]\ncycles=max\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.cycles.kind, CyclesKind::Auto); }},
      {"comments", "[cpu]\n# cycles=max\n%cycles=max\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.cycles.kind, CyclesKind::Auto); }},
      {"the last setting wins", "[cpu]\ncycles=max\n[dosbox]\n[cpu]\ncycles=auto\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.cycles.kind, CyclesKind::Auto); }},
      {"a machine in capitals, memory", "[dosbox]\nmachine=EGA\nmemsize=8\n", "",
       [](const DosSettings& s) {
         // The machine's name is taken in any case and kept in small letters, so EGA becomes
         // "ega". The value of cycles is stricter: MAX in capitals leaves it at Auto.
         EXPECT_EQ(s.machine, "ega");
         EXPECT_EQ(s.memory, 8);
       }},
      {"a machine DOSBox does not know is its default, whatever the base says",
       "[dosbox]\nmachine=vga\n", "[dosbox]\nmachine=cga\n",
       [](const DosSettings& s) { EXPECT_EQ(s.machine, "svga_s3"); }},
      {"the shell's own file is the base", "[sdl]\nfullscreen=off\n",
       "[cpu]\ncycles=max\n[sdl]\nfullscreen=true\n",
       [](const DosSettings& s) {
         // Only the base sets cycles, so its max comes through. Both files set fullscreen, and
         // there the profile's off beats the base's true.
         EXPECT_EQ(s.cycles.kind, CyclesKind::Max);
         EXPECT_FALSE(s.fullScreen);
       }},
      {"full screen is on for anything but false, 0 and off", "[sdl]\nfullscreen=yes\n", "",
       [](const DosSettings& s) { EXPECT_TRUE(s.fullScreen); }},
      {"no Sound Blaster", "[sblaster]\nsbtype=none\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.sound, SoundCard::None); }},
      {"AdLib alone", "[sblaster]\nsbtype=none\noplmode=opl2\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.sound, SoundCard::AdLib); }},
      {"an older Sound Blaster", "[sblaster]\nsbtype=sbpro1\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.sound, SoundCard::SoundBlaster); }},
      {"Gravis", "[gus]\ngus=true\n", "",
       [](const DosSettings& s) { EXPECT_EQ(s.sound, SoundCard::Gravis); }},
      {"[autoexec]: the folder, images and the rest",
       "[autoexec]\n# mine\n@MOUNT C: \"/games/keen/\"\nimgmount d \"/cd/keen 100%%.iso\" -t "
       "iso\nimgmount A: /fd/disk.img -t floppy\nimgmount e /cd/third.iso -t cdrom\nSET "
       "BLASTER=A220\nmount e /other\n",
       "",
       [](const DosSettings& s) {
         // The mount line counts as the folder in spite of its @, the capitals, the colon after C
         // and the slash at the end. It is therefore missing from the commands checked below.
         EXPECT_EQ(s.drives, DosDrives::OwnFolder);
         // Images keep the order of their lines, not of their letters: D, A, E. Letters come out
         // as capitals, "%%" in a name becomes a single "%", and both "-t iso" and "-t cdrom" mean
         // a CD.
         EXPECT_EQ(s.images, (std::vector<DiskImage>{{"/cd/keen 100%.iso", 'D', ImageKind::CdRom},
                                                     {"/fd/disk.img", 'A', ImageKind::Floppy},
                                                     {"/cd/third.iso", 'E', ImageKind::CdRom}}));
         // Whatever is neither the folder nor an image stays as text, in its order. That includes
         // the mount of E:, since only C: on the program's own folder is special. The comment line
         // is not among the commands.
         EXPECT_EQ(s.before, (std::vector<std::string>{"SET BLASTER=A220", "mount e /other"}));
       }},
      {"another folder as C: is a command of the user's", "[autoexec]\nmount c /games\n", "",
       [](const DosSettings& s) {
         // Without a mount of its own folder a program has every drive, and the line is kept word
         // for word so that writing can put it back.
         EXPECT_EQ(s.drives, DosDrives::AllDrives);
         EXPECT_EQ(s.before, std::vector<std::string>{"mount c /games"});
       }},
  };
  for (const Case& c : cases) {
    // The checks run inside lambdas, so a failure alone would not tell which case it belongs to;
    // the trace adds its name.
    SCOPED_TRACE(c.what);
    c.expect(Read(c.profile, c.base));
  }
}

// The profile after the settings are changed by change, from a hand-written
// one and a base.
struct WriteCase {
  const char* what;
  std::string profile, base;
  // Edits settings already read from profile and base, so whatever it does not touch keeps the
  // value it was read with.
  void (*change)(DosSettings&);
  // The whole text, compared byte for byte, line ends included.
  std::string written;
};

TEST(DosProfileTest, OnlyWhatDiffersFromTheDefaultsIsWrittenAndEveryOtherLineStays) {
  // Holds what writing must not disturb: a comment, CRLF line ends, a section DOSBox does not know
  // and a comment inside [autoexec]. [autoexec] comes last, so a case can show that new sections
  // go in front of it.
  const std::string handWritten =
      "# Keen, tuned by hand\r\n[sdl]\r\nfullscreen=true\r\n\r\n[mine]\r\nanswer=42\r\n\r\n"
      "[autoexec]\r\n# before the game\r\nSET BLASTER=A220\r\n";
  const WriteCase cases[] = {
      {"an unchanged page writes nothing", handWritten, "", [](DosSettings&) {}, handWritten},
      {"a section is added before [autoexec]", handWritten, "",
       [](DosSettings& s) {
         // The text has no [cpu] yet, so the header comes with the key, followed by a blank line
         // and with the CRLF of the rest.
         s.cycles = {CyclesKind::Fixed, 3000};
       },
       "# Keen, tuned by hand\r\n[sdl]\r\nfullscreen=true\r\n\r\n[mine]\r\nanswer=42\r\n\r\n"
       "[cpu]\r\ncycles=fixed 3000\r\n\r\n[autoexec]\r\n# before the game\r\nSET "
       "BLASTER=A220\r\n"},
      {"a value back at its default goes", handWritten, "",
       [](DosSettings& s) { s.fullScreen = false; },
       "# Keen, tuned by hand\r\n[sdl]\r\n\r\n[mine]\r\nanswer=42\r\n\r\n[autoexec]\r\n# "
       "before the game\r\nSET BLASTER=A220\r\n"},
      {"a new key follows its section's last one, LF line ends kept",
       "[dosbox]\nmemsize=8\n# video\n[cpu]\ncore=normal\n", "",
       [](DosSettings& s) { s.machine = "tandy"; },
       "[dosbox]\nmemsize=8\nmachine=tandy\n# video\n[cpu]\ncore=normal\n"},
      {"the value in force is replaced, duplicates go", "[cpu]\ncycles=max\ncycles=3000\n", "",
       [](DosSettings& s) {
         // The file says max and then 3000, so 3000 is in force when the settings are read. Going
         // to max must leave a single line; changing only the first would let the later 3000 win
         // again.
         s.cycles = {CyclesKind::Max, 0};
       },
       "[cpu]\ncycles=max\n"},
      {"the default a program gets is the shell's own file's", "", "[cpu]\ncycles=max\n",
       [](DosSettings& s) { s.cycles = {}; }, "[cpu]\r\ncycles=auto\r\n"},
      {"AdLib", "", "", [](DosSettings& s) { s.sound = SoundCard::AdLib; },
       "[sblaster]\r\nsbtype=none\r\noplmode=opl2\r\n"},
      {"Gravis in place of AdLib", "[sblaster]\nsbtype=none\noplmode=opl2\n", "",
       [](DosSettings& s) { s.sound = SoundCard::Gravis; },
       "[sblaster]\nsbtype=none\noplmode=none\n\n[gus]\ngus=true\n"},
      {"the folder and images go first in [autoexec], the user's lines after", handWritten, "",
       [](DosSettings& s) {
         // The new lines go below the comment that opens [autoexec] but above SET BLASTER, so the
         // user's commands run with the drives already there. The "%" in the image's name is
         // doubled, the reverse of what reading does.
         s.drives = DosDrives::OwnFolder;
         s.images = {{"/cd/100% keen.iso", 'D', ImageKind::CdRom}};
       },
       "# Keen, tuned by hand\r\n[sdl]\r\nfullscreen=true\r\n\r\n[mine]\r\nanswer=42\r\n\r\n"
       "[autoexec]\r\n# before the game\r\nmount c \"/games/keen\"\r\nimgmount d \"/cd/100%% "
       "keen.iso\" -t cdrom\r\nSET BLASTER=A220\r\n"},
      {"an image is replaced where it stands, the second one follows it",
       "[autoexec]\nimgmount d /cd/a.iso -t iso\nREM x\n", "",
       [](DosSettings& s) {
         // The old image on D: is not kept: its line becomes the one for E:, the floppy's line
         // comes right after it, and REM x stays behind both.
         s.images = {{"/cd/b.cue", 'E', ImageKind::CdRom}, {"/fd/c.img", 'A', ImageKind::Floppy}};
       },
       "[autoexec]\nimgmount e \"/cd/b.cue\" -t cdrom\nimgmount a \"/fd/c.img\" -t floppy\nREM "
       "x\n"},
      {"the user's commands are replaced where the first stood, the folder goes",
       "[autoexec]\nmount c \"/games/keen\"\nA\n# keep\nB\n", "",
       [](DosSettings& s) {
         // Having every drive needs no line in the profile, so the mount is taken out. C1 and C2
         // stand where A stood, B goes, and the comment between them stays.
         s.drives = DosDrives::AllDrives;
         s.before = {"C1", "C2"};
       },
       "[autoexec]\nC1\nC2\n# keep\n"},
      {"a name DOSBox cannot be given is left out", "", "",
       [](DosSettings& s) {
         // The name is written between double quotes, so one that holds a quote cannot be given.
         // With nothing else to write, not even the [autoexec] header appears.
         s.images = {{"/cd/a\"b.iso", 'D', ImageKind::CdRom}};
       },
       ""},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Not const, unlike the base: WriteDosSettings changes this object in place, and Text() then
    // gives the result.
    DosConf profile(c.profile);
    const DosConf base(c.base);
    DosSettings settings = ReadDosSettings(base, profile, Folder);
    c.change(settings);
    WriteDosSettings(profile, base, Folder, settings);
    EXPECT_EQ(profile.Text(), c.written);
    // What was written reads back as the settings, names DOSBox can be given.
    DosSettings back = ReadDosSettings(base, DosConf(profile.Text()), Folder);
    // Such an image was not written and cannot be read back. Without taking it out here, the last
    // case would compare one image with none.
    std::erase_if(settings.images,
                  [](const DiskImage& i) { return i.host.find('"') != std::string::npos; });
    // Compares the settings as a whole, so a value lost or changed on the way through the text
    // fails even where the expected text was typed wrongly.
    EXPECT_EQ(back, settings);
  }
}

TEST(DosProfileTest, ImagesByExtensionAndTheirFreeLetters) {
  EXPECT_EQ(ImageKindOf("KEEN.ISO"), ImageKind::CdRom);
  EXPECT_EQ(ImageKindOf("keen.cue"), ImageKind::CdRom);
  EXPECT_EQ(ImageKindOf("disk.IMG"), ImageKind::Floppy);
  EXPECT_FALSE(ImageKindOf("keen.bin").has_value());
  // A name without a dot has no extension, even if the whole name spells one.
  EXPECT_FALSE(ImageKindOf("iso").has_value());
  const std::vector<DiskImage> none;
  const std::vector<DiskImage> both = {{"/a.img", 'A', ImageKind::Floppy},
                                       {"/d.iso", 'D', ImageKind::CdRom}};
  EXPECT_EQ(FreeImageLetter(ImageKind::Floppy, none), 'A');
  EXPECT_EQ(FreeImageLetter(ImageKind::CdRom, none), 'D');
  // Floppies are lettered from A and CDs from D. With A and D taken, the next free ones are B and
  // E.
  EXPECT_EQ(FreeImageLetter(ImageKind::Floppy, both), 'B');
  EXPECT_EQ(FreeImageLetter(ImageKind::CdRom, both), 'E');
}

}  // namespace
