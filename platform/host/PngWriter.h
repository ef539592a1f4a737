#pragma once

// Writes the presented picture as a PNG file (screenshots of a run).

#include <cstdint>
#include <string>

namespace host {

/// Writes width x height RGBA pixels (top row first) as an RGB PNG file.
/// False, with a log line naming the file, when it cannot be written.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height);

} // namespace host
