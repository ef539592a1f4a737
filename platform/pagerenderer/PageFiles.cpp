#include "PageFiles.h"

#include "PageExchange.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace host {

namespace {

/// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    void reset(int value)
    {
        if (fd >= 0)
            close(fd);
        fd = value;
    }
};

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/// The parts of `path` below `folder`, or false when it does not lie below it,
/// names a "." or ".." part or holds a NUL byte (where the system would end
/// the part it is in, "..\0" naming "..").
bool partsBelow(const std::string& folder, const std::string& path, std::vector<std::string>& parts)
{
    const std::string root = withoutTrailingSlashes(folder);
    if (folder.find('\0') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    if (root.empty() || root[0] != '/' || path.size() <= root.size() || path.compare(0, root.size(), root) != 0 ||
        (root != "/" && path[root.size()] != '/'))
        return false;
    size_t at = root.size();
    while (at < path.size()) {
        while (at < path.size() && path[at] == '/')
            ++at;
        const size_t end = std::min(path.find('/', at), path.size());
        if (end > at) {
            const std::string part = path.substr(at, end - at);
            if (part == "." || part == "..")
                return false;
            parts.push_back(part);
        }
        at = end;
    }
    return !parts.empty() && path.back() != '/';
}

/// The facts of an open file, asked by its descriptor alone: the C library
/// may ask by an empty path, a form the page renderer's filter refuses.
int descriptorFacts(int fd, struct stat& st)
{
#if defined(SYS_fstat) && defined(__LP64__)
    return static_cast<int>(syscall(SYS_fstat, fd, &st));
#else
    return fstat(fd, &st);
#endif
}

} // namespace

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool readFileBeneath(const std::string& folder, const std::string& path, std::string& data, std::string& error)
{
    std::vector<std::string> parts;
    if (!partsBelow(folder, path, parts)) {
        error = "outside the page's folder";
        return false;
    }
    // The folder itself is the program's own; below it, no part is followed
    // if it is a link, so nothing named in the folder can lead out of it.
    Descriptor dir(open(withoutTrailingSlashes(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        error = std::string("cannot open the page's folder: ") + std::strerror(errno);
        return false;
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int next = openat(dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            error = "no folder " + parts[i] + " (or a link)";
            return false;
        }
        dir.reset(next);
    }
    // Not blocking: a FIFO or a device opens at once and is refused below.
    Descriptor file(openat(dir.fd, parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        error = errno == ELOOP ? "a link" : std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (descriptorFacts(file.fd, st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a plain file";
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kMaxPageFileBytes) {
        error = "larger than a page's file may be";
        return false;
    }
    data.assign(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = read(file.fd, &data[done], data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    // A file that shrank while read is what was read of it.
    data.resize(done);
    return true;
}

} // namespace host
