#pragma once

// The menus' texts of the sample bundle: pack 1 of each language's table, the
// achievements of pack 22, the help pages of pack 23 and a few credit lines in pack 21.

#include "StringTableWriter.h"

#include <map>

namespace bundlemenus {

/// Puts the menu texts of `language` (0-7) into its packs.
void addMenuStrings(int language, std::map<int, fixtures::StringPackDesc>& packs);

} // namespace bundlemenus
