#pragma once

// The menus' texts of the sample bundle, in pack 1 of each language's table.

#include "StringTableWriter.h"

#include <map>

namespace bundlemenus {

/// Puts the menu texts of `language` (0-7) into its packs.
void addMenuStrings(int language, std::map<int, fixtures::StringPackDesc>& packs);

} // namespace bundlemenus
