#pragma once

// Writing a whole text file in a test's folder.

#include <filesystem>
#include <fstream>
#include <string>

namespace shelltest {

/// Writes `text` to `path`, making its folders first.
inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace shelltest
