// The decisions of LaunchProgram that need no files and no screen: the link
// drive, the install-path token and the lines of the hand-off batch file.
#pragma once

#include <string>
#include <vector>

// The drive of a path ("C:" for "C:\GAMES"): its first two characters when its
// 2nd and 3rd characters are ":\", else "".
std::string LinkDrive(const std::string& path);

// Removes one final "\" from a path longer than one character.
void DropFinalBackslash(std::string& path);

// Replaces the first "%TARVO100%" (in any letter case) with the install path
// and then drops one final "\"; a path without the token is returned as it is.
std::string ExpandInstallToken(const std::string& path, const std::string& installPath);

// The document a link's program names, for its file association: the one
// name of a program that is a single word of the host shell (a link made from
// a file holds its name quoted, see ShellWord), else the program itself when
// it holds no blank; "" for a command with arguments of its own.
std::string DocumentName(const std::string& program);
// The extension a document is associated by: everything after the first "."
// of its last component ("2024.TXT" for "REPORT.2024.TXT"); "" when none.
std::string DocumentExtension(const std::string& document);
// A document's name as an argument no program reads as an option: with "./"
// before a name that starts with "-" or "+", else as it is.
std::string DocumentArgument(const std::string& document);
// The command line of RUN.BAT: the program as it is (typed, or one word of the
// host shell already), each argument as one word of the host shell (see
// ShellWord), then the parameters as typed, separated by one blank.
std::string CommandLine(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& parameters);

// The lines of DATA\TEMP\RUN.BAT, without line ends: "@ECHO OFF", the link
// drive (when not empty), "CD\" and "CD path" (when path is not empty), the
// command, "PAUSE" (when pause is set), the install drive (when the install
// path has ":\" as its 2nd and 3rd characters) and "CD" with the install path
// without its last character. A carriage return or line feed inside any of
// them becomes a blank, so that no field can add a line of its own.
std::vector<std::string> RunBatchLines(const std::string& linkDrive, const std::string& path,
                                       const std::string& command, bool pause,
                                       const std::string& installPath);
