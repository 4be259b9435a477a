// The icon names the link editor steps through.
#pragma once

#include <string>
#include <vector>

// The names of the files matching DATA\IMAGES\*.BIF under the install path, in
// the order of the directory listing, each without its last four characters
// (".BIF"); the single name "UNKNOWN" when there is none.
std::vector<std::string> ImageNames();
// The position of the first name equal to image (case included), or 0.
int ImageIndex(const std::vector<std::string>& names, const std::string& image);
// index moved by step (-1 or +1) within count names, wrapping around at both
// ends.
int StepImage(int index, int step, int count);
