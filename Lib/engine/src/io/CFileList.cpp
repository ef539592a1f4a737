/*
 * Takes a one-time listing of a directory: the constructors settle the path, one read fills and
 * sorts the entries, and the getters work on that stored result by index. Later changes on disk do
 * not show. If the directory cannot be opened, the list still holds the single entry "..", and an
 * index past the end gives null or false.
 */
#include "CFileList.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zozAllocator.h"

namespace zoz {
namespace io {

namespace {

// Folds A-Z alone, so "Ab" equals "aB" while bytes outside ASCII keep their values. When one name
// is the start of the other, the shorter comes first: "abc" against "ab" gives 1.
s32 foldedCompare(const core::stringc& a, const core::stringc& b)
{
    const c8* p = a.c_str();
    const c8* q = b.c_str();
    for (; *p && *q; ++p, ++q) {
        c8 x = *p;
        c8 y = *q;
        if (x >= 'A' && x <= 'Z')
            x = c8(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = c8(y + ('a' - 'A'));
        if (x != y)
            return s32(s8(x)) - s32(s8(y));
    }
    if (*p)
        return 1;
    if (*q)
        return -1;
    return 0;
}

} // namespace

bool CFileList::SFileListEntry::operator<(const SFileListEntry& other) const
{
    if (isDirectory != other.isDirectory)
        return isDirectory;
    return foldedCompare(Name, other.Name) < 0;
}

bool CFileList::SFileListEntry::operator==(const SFileListEntry& other) const
{
    return isDirectory == other.isDirectory && foldedCompare(Name, other.Name) == 0;
}

CFileList::CFileList()
{
    u32 bufferSize = 256;
    // Tries sizes from 256 up to 32768 bytes, as getcwd fails when the path does not fit.
    for (int attempt = 0; attempt < 8; ++attempt, bufferSize *= 2) {
        core::array<c8> buffer;
        buffer.set_used(bufferSize);
        if (getcwd(buffer.pointer(), bufferSize)) {
            Path = buffer.const_pointer();
            break;
        }
    }
    read();
}

CFileList::CFileList(const core::stringc& directory) : Path(directory)
{
    read();
}

void CFileList::read()
{
    Files.set_granularity(1);
    SFileListEntry up;
    up.Name = "..";
    up.Size = 0;
    up.isDirectory = true;
    Files.push_back(up);

    DIR* dir = opendir(Path.c_str());
    if (!dir)
        return;
    while (struct dirent* d = readdir(dir)) {
        const core::stringc name(d->d_name);
        if (name == "." || name == "..")
            continue;
        SFileListEntry entry;
        entry.Name = name;
        entry.Size = 0;
        core::stringc full = Path;
        if (full.size() && full.lastChar() != '/')
            full.append('/');
        full.append(name);
        struct stat buf;
        // stat follows links, so a link to a folder counts as a folder. For a dangling link stat
        // fails and the directory entry's own type decides.
        if (stat(full.c_str(), &buf) == 0) {
            entry.Size = s32(buf.st_size);
            entry.isDirectory = S_ISDIR(buf.st_mode);
        } else {
            entry.isDirectory = d->d_type == DT_DIR;
        }
        Files.push_back(entry);
    }
    closedir(dir);
    // The ".." entry is sorted too and need not stay first: a folder named "-old" comes before it.
    Files.sort();
}

const c8* CFileList::getFileName(u32 index) const
{
    return index < Files.size() ? Files[index].Name.c_str() : 0;
}

const c8* CFileList::getFullFileName(u32 index)
{
    if (index >= Files.size())
        return 0;
    SFileListEntry& e = Files[index];
    // Built on first use: a finished full name contains Name and so is never shorter.
    if (e.FullName.size() < e.Name.size()) {
        e.FullName = Path;
        if (e.FullName.lastChar() != '/')
            e.FullName.append('/');
        e.FullName.append(e.Name);
    }
    return e.FullName.c_str();
}

bool CFileList::isDirectory(u32 index) const
{
    return index < Files.size() && Files[index].isDirectory;
}

} // namespace io
} // namespace zoz
