/*
 * Resolves file names against the mounted archives and then the disk, and builds the readers,
 * writers and lists that work on the result. Opening and existence tests ask the archives in one
 * order: zip, PAK, then folder, each group in mounting order, and the first hit wins. An archive
 * mounted earlier therefore hides a same-named file in a later one of its group. The path helpers
 * work on the string or ask the operating system, and do not look into archives.
 */
#include "CFileSystem.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "CAttributes.h"
#include "CFileList.h"
#include "CPakReader.h"
#include "CXMLWriter.h"
#include "CZipReader.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "zozAllocator.h"

namespace zoz {
namespace io {

// One buffer for all instances: each getWorkingDirectory call overwrites the text returned before,
// so copy it if it must last.
c8 CFileSystem::WorkingDirectory[1024];

CFileSystem::CFileSystem()
{
    ZipFileSystems.set_granularity(1);
    PakFileSystems.set_granularity(1);
    UnZipFileSystems.set_granularity(1);
}

CFileSystem::~CFileSystem()
{
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        ZipFileSystems[i]->drop();
    for (u32 i = 0; i < PakFileSystems.size(); ++i)
        PakFileSystems[i]->drop();
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        UnZipFileSystems[i]->drop();
}

FILE* CFileSystem::open(const c8* filename, const c8* mode)
{
    if (!filename || !mode)
        return 0;
    FILE* f = std::fopen(filename, mode);
    if (!f)
        return 0;
    // A folder opens as a stream on Linux; it is no file.
    struct stat info;
    // Checks the opened stream and not the name, so the answer is about the very object that was
    // opened. If fstat itself fails, the stream is kept.
    if (fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(f);
        return 0;
    }
    return f;
}

IReadFile* CFileSystem::createAndOpenFile(const c8* filename)
{
    const c8* name = filename ? filename : "";
    // Strips one leading "./", so "./a/b.txt" is looked up in the archives as "a/b.txt". The
    // plain-file fallback gets the shortened name too, which means the same to the disk.
    if (name[0] == '.' && name[1] == '/')
        name += 2;

    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        if (IReadFile* file = ZipFileSystems[i]->openFile(name))
            return file;
    for (u32 i = 0; i < PakFileSystems.size(); ++i)
        if (IReadFile* file = PakFileSystems[i]->openFile(name))
            return file;
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        if (IReadFile* file = UnZipFileSystems[i]->openFile(name))
            return file;
    return createReadFile(name);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped)
{
    if (!memory)
        return 0;
    return io::createMemoryReadFile(memory, len, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* filename, bool append)
{
    return createWriteFile(filename, append);
}

bool CFileSystem::addZipFileArchive(const c8* filename, bool ignoreCase, bool ignorePaths)
{
    // Goes through the mounted archives first, so an archive can itself lie inside one mounted
    // earlier.
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
        return false;
    CZipReader* zipReader = new (EMH_DEFAULT) CZipReader(file, ignoreCase, ignorePaths);
    if (zipReader)
        ZipFileSystems.push_back(zipReader);
    // Gives back the reference from opening, whether or not a reader was made. The reader needs a
    // reference of its own to go on using the file.
    file->drop();
    return zipReader != 0;
}

bool CFileSystem::addFolderFileArchive(const c8* filename, bool ignoreCase, bool ignorePaths)
{
    CUnZipReader* zipReader = new (EMH_DEFAULT) CUnZipReader(this, filename ? filename : "", ignoreCase, ignorePaths);
    if (zipReader)
        UnZipFileSystems.push_back(zipReader);
    return true;
}

bool CFileSystem::addPakFileArchive(const c8* filename, bool ignoreCase, bool ignorePaths)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
        return false;
    CPakReader* pakReader = new (EMH_DEFAULT) CPakReader(file, ignoreCase, ignorePaths);
    if (pakReader)
        PakFileSystems.push_back(pakReader);
    file->drop();
    return pakReader != 0;
}

const c8* CFileSystem::getWorkingDirectory()
{
    // getcwd fails when the path and its terminator do not fit in the 1024 bytes; the caller then
    // gets an empty text, not null.
    if (!getcwd(WorkingDirectory, sizeof(WorkingDirectory)))
        WorkingDirectory[0] = 0;
    return WorkingDirectory;
}

bool CFileSystem::changeWorkingDirectoryTo(const c8* newDirectory)
{
    // Changes the directory of the whole process, so relative names used anywhere in it resolve
    // differently afterwards.
    return newDirectory && chdir(newDirectory) == 0;
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& filename) const
{
    c8 resolved[PATH_MAX > 4096 ? PATH_MAX : 4096];
    // realpath follows links and needs the path to exist. For a name it cannot resolve, the input
    // comes back unchanged and may still be relative.
    if (realpath(filename.c_str(), resolved))
        return core::stringc(resolved);
    return filename;
}

core::stringc CFileSystem::getFileDir(const core::stringc& filename) const
{
    const c8 separators[] = {'/', '\\'};
    // "a/b/c.txt" gives "a/b" without the closing slash; a name with no separator gives ".", the
    // current directory.
    const s32 lastSlash = filename.findLastChar(separators, 2);
    if (lastSlash < 0)
        return core::stringc(".");
    return filename.subString(0, lastSlash);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& filename, bool keepExtension) const
{
    const c8 separators[] = {'/', '\\'};
    const s32 lastSlash = filename.findLastChar(separators, 2);
    const s32 size = (s32)filename.size();
    s32 extension = 0;
    if (!keepExtension) {
        // The last dot alone counts: "a.tar.gz" becomes "a.tar".
        const s32 dot = filename.findLast('.');
        if (dot >= 0)
            extension = size - dot;
    }
    if (lastSlash >= 0) {
        // For "dir/a.txt" without its extension: size 9, slash at 3 and dot at 5, so the extension
        // takes 4 characters with its dot, and 9 - 3 - 1 - 4 leaves the one letter "a".
        const s32 length = size - lastSlash - 1 - extension;
        return filename.subString((u32)(lastSlash + 1), length);
    }
    if (extension)
        return filename.subString(0, size - extension);
    return filename;
}

IFileList* CFileSystem::createFileList() const
{
    return new (EMH_DEFAULT) CFileList();
}

IFileList* CFileSystem::createFileList(const c8* directory) const
{
    return directory ? new (EMH_DEFAULT) CFileList(core::stringc(directory)) : 0;
}

bool CFileSystem::existFile(const c8* filename) const
{
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        if (ZipFileSystems[i]->findFile(filename) != -1)
            return true;
    for (u32 i = 0; i < PakFileSystems.size(); ++i)
        if (PakFileSystems[i]->findFile(filename) != -1)
            return true;
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        if (UnZipFileSystems[i]->findFile(filename) != -1)
            return true;
    // The test opens the file for reading, so one without read permission counts as missing.
    FILE* f = open(filename, "rb");
    if (f) {
        std::fclose(f);
        return true;
    }
    return false;
}

bool CFileSystem::existFile(const core::stringc& filename) const
{
    return existFile(filename.c_str());
}

IXMLReader* CFileSystem::createXMLReader(const c8* filename)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
        return 0;
    IXMLReader* reader = createXMLReader(file);
    // The reference from opening ends here, so the file lives on just as long as the reader holds
    // it.
    file->drop();
    return reader;
}

IXMLReader* CFileSystem::createXMLReader(IReadFile* file)
{
    return file ? createIXMLReader(file) : 0;
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const c8* filename)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
        return 0;
    IXMLReaderUTF8* reader = createXMLReaderUTF8(file);
    file->drop();
    return reader;
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
    return file ? createIXMLReaderUTF8(file) : 0;
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* filename)
{
    IWriteFile* file = createAndWriteFile(filename, false);
    IXMLWriter* writer = createXMLWriter(file);
    if (file)
        file->drop();
    return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file)
{
    return new (EMH_DEFAULT) CXMLWriter(file);
}

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
    return new (EMH_DEFAULT) CAttributes(driver);
}

IFileSystem* createFileSystem()
{
    return new (EMH_DEFAULT) CFileSystem();
}

} // namespace io
} // namespace zoz
