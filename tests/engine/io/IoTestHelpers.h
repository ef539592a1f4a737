#pragma once

// Shared helpers of the file layer tests: a temporary folder, reading a whole
// file, and an in-memory write file that can be told to fail.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IReadFile.h"
#include "IWriteFile.h"
#include "zozAllocator.h"

namespace iotest {

/// A fresh folder under /tmp, removed with its content at the end.
class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/zoz-io-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made ? made : "";
    }
    ~TempDir() { removeTree(path); }

    std::string file(const std::string& name) const { return path + "/" + name; }
    void makeDir(const std::string& name) const { mkdir(file(name).c_str(), 0755); }

    std::string path;

private:
    static void removeTree(const std::string& p)
    {
        if (p.empty())
            return;
        if (DIR* d = opendir(p.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n == "." || n == "..")
                    continue;
                const std::string child = p + "/" + n;
                struct stat st;
                if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    removeTree(child);
                else
                    unlink(child.c_str());
            }
            closedir(d);
        }
        rmdir(p.c_str());
    }
};

/// Changes the current directory and restores it at the end.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir)
    {
        char buf[4096];
        old = getcwd(buf, sizeof(buf)) ? buf : "/";
        if (chdir(dir.c_str()) != 0)
            old.clear();
    }
    ~ScopedCwd()
    {
        if (!old.empty() && chdir(old.c_str()) != 0) {
        }
    }

private:
    std::string old;
};

/// Everything from the file's position to its end.
inline std::string readAll(zoz::io::IReadFile* file)
{
    std::string out;
    char buf[4096];
    for (;;) {
        const int n = file->read(buf, sizeof(buf));
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
    }
    return out;
}

inline std::string readBytes(zoz::io::IReadFile* file, unsigned count)
{
    std::string out(count, '\0');
    const int n = file->read(&out[0], count);
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

/// A write file into memory; after `failAfter` bytes every write comes up short.
class MemoryWriteFile : public zoz::io::IWriteFile {
public:
    explicit MemoryWriteFile(long failAfter = -1) : FailAfter(failAfter) {}

    zoz::s32 write(const void* buffer, zoz::u32 sizeToWrite) override
    {
        zoz::u32 n = sizeToWrite;
        if (FailAfter >= 0 && long(data.size() + n) > FailAfter)
            n = FailAfter > long(data.size()) ? zoz::u32(FailAfter - long(data.size())) : 0;
        data.append(static_cast<const char*>(buffer), n);
        return zoz::s32(n);
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return long(data.size()); }
    const zoz::c8* getFileName() const override { return "memory"; }

    std::string data;
    long FailAfter;
};

/// UTF-32LE bytes of an ASCII text, as the XML writer produces them.
inline std::string utf32le(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        out.push_back(char(c));
        out.append(3, '\0');
    }
    return out;
}

} // namespace iotest

namespace iotest {

/// A memory read file holding a copy of the bytes; the caller drops it.
inline zoz::io::IReadFile* memoryFile(const std::string& bytes, const char* name = "archive")
{
    char* block = new (zoz::EMH_DEFAULT) char[bytes.size() + 1];
    if (!bytes.empty())
        std::copy(bytes.begin(), bytes.end(), block);
    return zoz::io::createMemoryReadFile(block, long(bytes.size()), name, true);
}

} // namespace iotest
