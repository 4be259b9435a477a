// The built-in text viewer.
#pragma once

#include <string>

// Shows a text file (fileName may be empty: the viewer asks for one).
void RunTextViewer(const std::string& fileName);
