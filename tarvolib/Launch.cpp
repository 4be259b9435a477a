#include "Launch.h"

namespace {
BuiltInEntries builtIns;
}

void InstallBuiltIns(const BuiltInEntries& entries) { builtIns = entries; }

// Placeholder until launching lands.
void LaunchProgram(std::string&, std::string&, std::string&, int16_t&) {}
