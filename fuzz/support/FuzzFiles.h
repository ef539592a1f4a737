#pragma once

// For fuzz targets whose reader takes a file by name: a private folder made
// once per run (in memory where the system offers /dev/shm) and removed with
// everything in it at exit, and a whole-buffer write into it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

class FuzzScratchFolder {
public:
    /// `tag` names the folder, so leftovers of a killed run say whose they are.
    explicit FuzzScratchFolder(const char* tag)
    {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/thorsk_fuzz_" + tag + "_XXXXXX";
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~FuzzScratchFolder()
    {
        if (m_path.empty())
            return;
        if (DIR* dir = opendir(m_path.c_str())) {
            while (dirent* e = readdir(dir)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..")
                    unlink(file(name).c_str());
            }
            closedir(dir);
        }
        rmdir(m_path.c_str());
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    /// The folder, without a trailing slash; empty when it could not be made.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

/// Writes the whole buffer to `path`, replacing what was there.
inline bool writeFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && size > 0) {
        const ssize_t n = write(fd, data, size);
        ok = n > 0;
        if (ok) {
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    return close(fd) == 0 && ok;
}
