// DOS services on a Linux host, by what they do: paths and drives
// (DosPaths.h), reading and writing files (DosFiles.h), replacing a file
// safely (DosReplace.h) and listing a directory by wildcards (DosListing.h).
#pragma once

#include "DosFiles.h"
#include "DosListing.h"
#include "DosPaths.h"
#include "DosReplace.h"
