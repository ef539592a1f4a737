#pragma once

// What the sample bundle's movies show, shared with the string tables that
// hold the intro movie's subtitles.

#include <string>

namespace bundlemovies {

/// The subtitle lines of the intro movie (string pack 5, indices 0 to 11)
/// in a game language 0 to 7; English for the languages without a translation.
std::string subtitleLine(int language, int index);

} // namespace bundlemovies
