// The shell's modules: parts built as shared objects of their own and loaded
// when first needed, so that a program links the large libraries they use
// (SDL for the window, librsvg for drawings) only when it uses them.
//
// A module is looked for beside the running program (the build's bin/, or the
// installed libexec directory that holds TARVO100.EXE), then in the directory
// modules are installed to. Once loaded it stays loaded until the process
// ends.
#pragma once

#include <string>

// The address of the entry named entry in the module file name; null, with
// the reason in error, when the module is missing, cannot be loaded or lacks
// the entry.
void* ModuleEntry(const std::string& name, const char* entry, std::string& error);
