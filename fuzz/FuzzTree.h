// What every fuzz target shares: a scratch install tree named by TARVO100,
// holding the shipped fonts, icons, themes and settings, with a headless
// backend so that drawing and input calls have their simulated devices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes the tree on the first call (later calls do nothing): a temporary
// directory (in memory under /dev/shm when there is one), removed when the
// process exits, filled from the built template;
// standard input comes from /dev/null so that a wait for a key never blocks.
void MakeFuzzTree();
// The tree's host path, ending in "/".
const std::string& FuzzTreeHost();
// Writes a file below the tree (a host path relative to it).
void WriteTreeFile(const std::string& relative, const std::string& bytes);
// The input as text.
std::string InputText(const uint8_t* data, size_t size);
// The input cut at each NUL byte into count parts (missing parts are empty,
// the last part takes the rest).
std::vector<std::string> InputParts(const uint8_t* data, size_t size, size_t count);
// Ends the run as a finding when a property does not hold.
void Require(bool holds, const char* property);
