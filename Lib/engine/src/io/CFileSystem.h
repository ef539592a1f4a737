/*
 * Declares a file system that layers mounted archives over plain disk files. Mounting adds a
 * reader to one of three lists, and later opens and existence tests walk those lists before they
 * turn to the disk. New objects are handed out as raw pointers with a reference that the caller
 * has to drop.
 */
#pragma once

#include <cstdio>

#include "IFileSystem.h"
#include "zozArray.h"

namespace zoz {
namespace io {

// Pointers suffice here, so includers are spared the reader headers; code that calls a reader
// needs the full type.
class CZipReader;
class CPakReader;
class CUnZipReader;

/// The file system: zip, PAK and folder archives in mounting order, then plain files.
class CFileSystem : public IFileSystem {
public:
    CFileSystem();
    ~CFileSystem() override;

    IReadFile* createAndOpenFile(const c8* filename) override;
    IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
                                    bool deleteMemoryWhenDropped = false) override;
    IWriteFile* createAndWriteFile(const c8* filename, bool append = false) override;
    bool addZipFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) override;
    bool addFolderFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) override;
    bool addPakFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) override;
    const c8* getWorkingDirectory() override;
    bool changeWorkingDirectoryTo(const c8* newDirectory) override;
    core::stringc getAbsolutePath(const core::stringc& filename) const override;
    core::stringc getFileDir(const core::stringc& filename) const override;
    core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const override;
    IFileList* createFileList() const override;
    IFileList* createFileList(const c8* directory) const override;
    bool existFile(const c8* filename) const override;
    bool existFile(const core::stringc& filename) const override;
    IXMLReader* createXMLReader(const c8* filename) override;
    // A file passed in stays the caller's to drop; the overload above drops the one it opened
    // itself.
    IXMLReader* createXMLReader(IReadFile* file) override;
    IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) override;
    IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) override;
    IXMLWriter* createXMLWriter(const c8* filename) override;
    IXMLWriter* createXMLWriter(IWriteFile* file) override;
    IAttributes* createEmptyAttributes(video::IVideoDriver* driver = 0) override;

    /// The one place where the engine opens a plain file.
    static FILE* open(const c8* filename, const c8* mode);

    /// Filled and returned by getWorkingDirectory.
    static c8 WorkingDirectory[1024];

private:
    // Each list holds a reference to its readers until the destructor drops them. New archives go
    // at the end, and the order decides which one answers first.
    core::array<CZipReader*> ZipFileSystems;
    core::array<CPakReader*> PakFileSystems;
    core::array<CUnZipReader*> UnZipFileSystems;
};

/// Creates the engine's file system with one reference.
IFileSystem* createFileSystem();

} // namespace io
} // namespace zoz
