#pragma once

// Small helpers of the shell tests: a temporary folder removed at the end of
// the test, whole-file reads and writes, and a guard that puts the working
// directory back; zip archives of small text entries, and whole reads
// through the game's file stream.

#include "CNDSFile.h"
#include "ZipWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace shelltest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_shell_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::string sub(const std::string& name) const
    {
        std::filesystem::create_directories(file(name));
        return file(name);
    }

private:
    std::string m_path;
};

class CwdGuard {
public:
    CwdGuard() { m_path = std::filesystem::current_path().string(); }
    ~CwdGuard()
    {
        if (chdir(m_path.c_str()) != 0) {
        }
    }

private:
    std::string m_path;
};

inline std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

struct ArchiveEntry {
    const char* name;
    const char* data;
};

/// Writes a zip archive of deflated text entries; false when it cannot.
inline bool writeArchive(const std::string& path, std::initializer_list<ArchiveEntry> entries)
{
    fixtures::ZipWriter zip;
    for (const ArchiveEntry& e : entries)
        zip.add(e.name, e.data, true);
    return zip.writeTo(path);
}

/// The whole of a file opened through the game's stream, or "<missing>".
inline std::string readThroughGame(const char* name)
{
    CNDSFile file;
    if (!file.Open(name))
        return "<missing>";
    std::string text(static_cast<size_t>(file.GetFileSize()), '\0');
    if (!text.empty())
        file.Read(&text[0], static_cast<long>(text.size()));
    return text;
}

} // namespace shelltest
