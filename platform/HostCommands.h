// What a command's program is on this host, and how to start the ones the
// host shell cannot: DOS programs in a DOS emulator (DOSBox, or the command
// the caller names), with the shell's drives mounted under the same letters;
// documents and folders through the Linux desktop's opener (the outer loop
// does both).
//
// A DOS program is a file whose first bytes make it one: an "MZ" executable
// that is not a Windows program (which is the host's to run, if it can), or a
// file named .COM. A .BAT file counts as one when a drive maps its directory.
// A file whose first bytes are an ELF header or "#!" is always the host's.
//
// DOS names have at most eight characters and a three-character extension.
// DOSBox shows longer host names under invented short names, so a directory on
// the way to the current one or to the program that has a long name is mounted
// as a drive of its own (the first letter from D: on that no drive takes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Dos.h"

// The opener of the Linux desktop: it starts, for a file or a folder, the
// program the desktop's file manager would.
inline constexpr const char* DesktopOpener = "xdg-open";

enum class FileKind { Missing, Directory, Document, HostProgram, DosProgram };

// The kind of a file from its name, its first bytes (at least 64 when the file
// has them), the bytes at the offset an MZ header names for a newer header
// ("" when there are none), whether anyone may execute it and whether a drive
// maps its directory.
FileKind KindFromContent(const std::string& name, const std::string& head,
                         const std::string& newHeader, bool executable, bool onDrive);
// The kind of the host file or directory at hostPath.
FileKind KindOfFile(const std::string& hostPath);

// A command's program and the rest of it: the first word as the host shell
// reads it back when it holds only plain characters and single-quoted parts
// (see LiteralWords), else the first word or a name in
// double or single quotes (without them); rest holds what follows, leading
// blanks removed.
std::string CommandProgram(const std::string& command, std::string& rest);

// The text as one word of the host shell, which /bin/sh reads back as exactly
// these bytes: as it is when it is not empty and holds only letters, digits
// and "+,-./:@_", else in single quotes, each single quote in it written as
// '\''. A line break cannot be held in a command line and stays as it is.
std::string ShellWord(const std::string& text);

// A path as one word of a command line that is always read as that path: as
// it is when it holds only the characters ShellWord leaves unquoted and "\"
// (a DOS path, which is read whole as a command's program), else as
// ShellWord writes it.
std::string PathWord(const std::string& path);

// The words of a command line that means nothing to the host shell beyond
// its words, as /bin/sh would split them: blanks separate words, a word is
// made of the plain characters ShellWord leaves unquoted, single-quoted parts
// and escaped single quotes (\'). Nothing when any other character stands outside quotes (a command
// with the shell's own meaning, or a DOS path whose "\" the shell would take
// for an escape) or a quote is left open.
std::optional<std::vector<std::string>> LiteralWords(const std::string& line);

// The first character of a name that a DOS command line would not pass on as
// part of the name: "<", ">" and "|" (redirections and pipes), '"' (quoting),
// a blank or a tab (which end an argument) and control characters, in this
// order of kinds; nothing when the name holds none. ("%" is written "%%"
// instead, see DosArgument.)
std::optional<char> DosSyntaxCharacter(const std::string& name);
// How a message names such a character: "a blank", "a tab", "character 7" or
// the character in quotes.
std::string DosCharacterText(char c);
// A name made an argument of the emulator's DOS command line, which DOS reads
// back as the name: "./" in front (which keeps a name from being read as a
// host program's option) becomes ".\", as "/" starts a switch in DOS, and
// each "%" is written "%%". Nothing, with a reason in error, when the name
// holds a character of DosSyntaxCharacter.
std::optional<std::string> DosArgument(const std::string& name, std::string& error);

// True for a valid DOS file or directory name: 1 to 8 characters, optionally
// a dot and 1 to 3 more, of letters, digits and the signs DOS allows.
bool IsShortName(const std::string& name);

// The host program a name starts, as a whole path: a name with a "/" when it
// is an executable file (from the current directory), else the first
// executable of that name on PATH; nothing when none.
std::optional<std::string> FindProgram(const std::string& name);

// The words of a command the user names in a setting (the DOS emulator's):
// blanks separate them, a part in double or single quotes may hold blanks.
std::vector<std::string> CommandWords(const std::string& text);

// A disk image a DOS program's profile mounts, as the emulator's drives see it.
struct EmulatorImage {
  char letter = 'D';
  std::string host;
};

// One run of a DOS program in the emulator.
struct EmulatorRun {
  std::vector<std::string> emulator;  // the command words that start it
  std::string currentHostDir;         // made the current directory
  char currentDrive = 'C';            // the drive preferred for it
  std::string programHost;            // the program's host path
  std::string parameters;
  bool pause = false;  // wait for a key after the program, its screen still shown
  // Configuration files given with -conf in this order, after the drives'
  // file: their [autoexec] sections run before the program. With none and no
  // drivesConf, the emulator's own configuration is read without its
  // [autoexec] (-noautoexec).
  std::vector<std::string> confFiles;
  // The host path of the file whose [autoexec] mounts the shell's drives
  // (EmulatorDrivesConf), given as the first -conf; "" mounts them with -c.
  std::string drivesConf;
  // Only the program's folder, as C: (mounted by its profile, see
  // DosProfile.h): no drive of the shell's is mounted, a current directory
  // outside the folder is its top, and MOUNT, IMGMOUNT and BOOT are locked
  // before the program starts, so that it sees nothing else.
  bool ownFolder = false;
  // The images the profile mounts: their letters are not mounted otherwise.
  std::vector<EmulatorImage> images;
};

// The emulator's command line for run: the emulator words, then the
// configuration files, then commands that mount the drives (those of
// MappedDrives whose directories exist, but Z:, which DOSBox keeps for
// itself, and the images' letters; in the drives' file when there is one),
// make the current directory current, start the program with its parameters
// (a batch file through CALL, so that it returns), with pause the emulator's
// own PAUSE, and close the emulator. Every command but the program's and the
// pause's is kept off the emulator's screen. A "%" in a name is written "%%",
// which the emulator reads back as the name's own "%". The emulator runs at
// most eleven commands given with -c; these are never more. Empty, with a
// reason in error, when the program cannot be named in DOS or an image's
// letter is taken twice.
std::vector<std::string> EmulatorArguments(const EmulatorRun& run, std::string& error);
// The text of run.drivesConf: an [autoexec] section that mounts the drives
// EmulatorArguments does not mount with -c; "" when it mounts none.
std::string EmulatorDrivesConf(const EmulatorRun& run);
// A name in double quotes for a command of the emulator's start-up, each "%"
// doubled (see EmulatorArguments); the first character that keeps a name
// from being written so (a sign of DosSyntaxCharacter but the blank), or
// nothing.
std::string EmulatorQuoted(const std::string& name);
std::optional<char> UnquotableCharacter(const std::string& name);

// What the emulator said, in its output, of a configuration it did not take:
// a value it refused (and the default it took instead) in the file it was
// reading then, or the error it stopped with (with the file it read last).
struct EmulatorComplaint {
  std::string file;  // the configuration file as the emulator named it; "" for none
  std::string message;
};
std::vector<EmulatorComplaint> EmulatorComplaints(const std::string& output);
// The environment the emulator gets on top of tarvo's own: for a headless
// run, SDL's dummy video and audio drivers.
std::vector<std::pair<std::string, std::string>> EmulatorEnvironment(bool headless);
