// The shared libraries a program names for the dynamic loader, read from its
// ELF file (the DT_NEEDED entries of its dynamic section): what it links
// itself, not what those libraries link in turn.
//
// The file is read through HostFile, never run and never handed to a tool:
// the ELF header, the program headers, the dynamic section and its string
// table, each read where the headers place it and each at most
// ReadCap::ElfTable bytes, so that a program of any size costs a few small
// reads. Both classes (32 and 64 bits) and both byte orders are read. A file
// whose headers do not hold together (a table outside the file, a name
// without its end, a string table no loaded segment holds) gives nothing
// rather than a guess.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The libraries the ELF executable or shared object at hostPath names, in its
// order ("libX11.so.6", "libc.so.6"); empty for a program linked statically.
// Nothing when the file cannot be read or is no such ELF file.
std::optional<std::vector<std::string>> NeededLibraries(const std::string& hostPath);
