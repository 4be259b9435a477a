// The install trees the benchmarks run on.
#pragma once

#include <filesystem>

// Makes root a copy of the built template with an empty DATA/TEMP, keeping
// the classic habits (as the baselines were measured), as a tree from before
// the habits setting does.
void CopyTemplate(const std::filesystem::path& root);
