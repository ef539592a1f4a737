/*
 * Serves reads from an in-memory name table first and from disk through C stdio second, so a
 * stored entry hides a disk file of the same name. Both kinds of reader start at position 0,
 * return short counts near the end and refuse seeks outside 0 to the size. Disk-backed readers and
 * writers own their FILE handle and close it on destruction.
 */
#include "PlainFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace shelltest {

namespace {

class MemoryReadFile : public zoz::io::IReadFile {
public:
    MemoryReadFile(const std::string& name, const std::string& data) : m_name(name), m_data(data) {}

    zoz::s32 read(void* buffer, zoz::u32 sizeToRead) override
    {
        // The comparison keeps the unsigned subtraction from wrapping. With 10 bytes held and
        // position 8, a request for 5 copies 2 and returns 2; at the end it returns 0.
        const size_t left = m_pos < m_data.size() ? m_data.size() - m_pos : 0;
        const size_t count = sizeToRead < left ? sizeToRead : left;
        std::memcpy(buffer, m_data.data() + m_pos, count);
        m_pos += count;
        return static_cast<zoz::s32>(count);
    }
    bool seek(long finalPos, bool relative) override
    {
        const long target = relative ? static_cast<long>(m_pos) + finalPos : finalPos;
        if (target < 0 || target > static_cast<long>(m_data.size()))
            return false;
        m_pos = static_cast<size_t>(target);
        return true;
    }
    long getSize() const override { return static_cast<long>(m_data.size()); }
    long getPos() const override { return static_cast<long>(m_pos); }
    const zoz::c8* getFileName() const override { return m_name.c_str(); }

private:
    std::string m_name;
    std::string m_data;
    size_t m_pos = 0;
};

class PlainReadFile : public zoz::io::IReadFile {
public:
    // Needs a non-null, open handle. The size is measured once by seeking to the end, so the
    // rewind must follow or the first read would return nothing.
    PlainReadFile(const std::string& name, FILE* file) : m_name(name), m_file(file)
    {
        std::fseek(m_file, 0, SEEK_END);
        m_size = std::ftell(m_file);
        std::fseek(m_file, 0, SEEK_SET);
    }
    ~PlainReadFile() override { std::fclose(m_file); }

    zoz::s32 read(void* buffer, zoz::u32 sizeToRead) override
    {
        return static_cast<zoz::s32>(std::fread(buffer, 1, sizeToRead, m_file));
    }
    bool seek(long finalPos, bool relative) override
    {
        const long target = relative ? std::ftell(m_file) + finalPos : finalPos;
        // fseek can accept a position past the end, so the bound is checked here; a target equal
        // to the size is allowed.
        if (target < 0 || target > m_size)
            return false;
        return std::fseek(m_file, target, SEEK_SET) == 0;
    }
    long getSize() const override { return m_size; }
    long getPos() const override { return std::ftell(m_file); }
    const zoz::c8* getFileName() const override { return m_name.c_str(); }

private:
    std::string m_name;
    FILE* m_file;
    long m_size = 0;
};

class PlainWriteFile : public zoz::io::IWriteFile {
public:
    PlainWriteFile(const std::string& name, FILE* file) : m_name(name), m_file(file) {}
    ~PlainWriteFile() override { std::fclose(m_file); }

    zoz::s32 write(const void* buffer, zoz::u32 sizeToWrite) override
    {
        return static_cast<zoz::s32>(std::fwrite(buffer, 1, sizeToWrite, m_file));
    }
    bool seek(long finalPos, bool relative) override
    {
        // No range check here. On a file opened for append, output goes to the end whatever
        // position was set.
        return std::fseek(m_file, finalPos, relative ? SEEK_CUR : SEEK_SET) == 0;
    }
    long getPos() const override { return std::ftell(m_file); }
    const zoz::c8* getFileName() const override { return m_name.c_str(); }

private:
    std::string m_name;
    FILE* m_file;
};

std::string baseName(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

zoz::io::IReadFile* PlainFileSystem::createAndOpenFile(const zoz::c8* filename)
{
    std::string name = filename;
    if (name.compare(0, 2, "./") == 0)
        name = name.substr(2);
    auto entry = m_archive.find(name);
    // The full name wins; only then is the part after the last slash tried, so an entry "a.txt"
    // also answers "media/a.txt".
    if (entry == m_archive.end())
        entry = m_archive.find(baseName(name));
    if (entry != m_archive.end())
        return new MemoryReadFile(name, entry->second);
    FILE* file = std::fopen(name.c_str(), "rb");
    return file ? new PlainReadFile(name, file) : nullptr;
}

zoz::io::IWriteFile* PlainFileSystem::createAndWriteFile(const zoz::c8* filename, bool append)
{
    // Without append, an existing file is emptied on opening.
    FILE* file = std::fopen(filename, append ? "ab" : "wb");
    return file ? new PlainWriteFile(filename, file) : nullptr;
}

bool PlainFileSystem::addZipFileArchive(const zoz::c8* filename, bool ignoreCase, bool ignorePaths)
{
    // Recorded before the file is probed, so requests that return false are listed too. Opening
    // only tests that the file can be read; no entries are loaded from it.
    m_mounts.push_back({filename, ignoreCase, ignorePaths});
    FILE* file = std::fopen(filename, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace shelltest
