// The shell's table of built-in accessories, one entry each. Adding an
// accessory: its folder with a library that tarvo_accessory() names, one
// entry here, and its link in tools/linkgen/links.txt.
#pragma once

#include <span>

#include "Accessories.h"

// The accessories in the order a link's path is searched for their ids.
std::span<const AccessoryEntry> BuiltInAccessories();
