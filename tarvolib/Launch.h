// Starting what a link or the Run dialog names: a built-in accessory inside the
// shell, or an external program through the restart hand-off (RUN.BAT and exit
// code 2).
#pragma once

#include <string>
#include <vector>

#include "Accessories.h"
#include "OwnedFiles.h"

// What to start, as a link or the Run dialog gives it.
struct LaunchRequest {
  // A program, DOS command or document: a command line as a person typed it,
  // or a file's name as one word of the host shell (see ShellWord), which is
  // read back as exactly that name and never as shell code.
  std::string program;
  // Arguments that reach the program exactly, each as one argument, after
  // the program and before the parameters.
  std::vector<std::string> arguments;
  std::string parameters;  // command-line parameters, as typed
  std::string path;        // working directory including the drive, or a built-in marker
  bool pause = false;      // wait for a key after the command
  // The program opens a window of its own: it starts beside the desktop, with
  // no pause (the link's "Runs in its own window").
  bool ownWindow = false;
  // The page of links the start comes from, for an accessory that runs over
  // it (a folder's file browser makes links there); null for none.
  Backdrop* backdrop = nullptr;
};

// Starts what request names. Returns only for a built-in target, for a
// document opened in the built-in text viewer, for a DOS program that
// cannot start (DosProgramReady, after its message box) and for a document
// of a type the desktop names no program for (after NoProgramNotice's box);
// otherwise writes DATA\TEMP\RUN.BAT and ends the process with exit code 2.
void LaunchProgram(const LaunchRequest& request);

// The message box that says no program opens the host file at host, of MIME
// type type: the file's name, cut from the left to fit, and its type.
FileNotice NoProgramNotice(const std::string& host, const std::string& type);
