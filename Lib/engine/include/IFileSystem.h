#pragma once

#include "IReferenceCounted.h"
#include "zozString.h"
#include "zozTypes.h"
#include "zozXML.h"

namespace zoz {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class IReadFile;
class IWriteFile;
class IFileList;
class IXMLWriter;
class IAttributes;

/// The engine's one door to files: mounted archives first, then plain files.
class IFileSystem : public virtual IReferenceCounted {
public:
    /// Opens a file by name from the zip, PAK and folder archives, in that order,
    /// then as a plain file; one leading "./" is ignored. Null when nothing opens it.
    virtual IReadFile* createAndOpenFile(const c8* filename) = 0;

    /// A read file over a memory block (not copied); null for a null block.
    virtual IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
                                            bool deleteMemoryWhenDropped = false) = 0;

    /// A plain write file relative to the current directory; emptied unless `append`.
    virtual IWriteFile* createAndWriteFile(const c8* filename, bool append = false) = 0;

    /// Mounts a zip archive opened through this file system; false when it does not open.
    virtual bool addZipFileArchive(const c8* filename, bool ignoreCase = true,
                                   bool ignorePaths = true) = 0;
    /// Mounts a folder as an archive; always true.
    virtual bool addFolderFileArchive(const c8* filename, bool ignoreCase = true,
                                      bool ignorePaths = true) = 0;
    /// Mounts a PAK archive; false when it does not open.
    virtual bool addPakFileArchive(const c8* filename, bool ignoreCase = true,
                                   bool ignorePaths = true) = 0;

    /// The process's current directory, in a buffer shared by every call.
    virtual const c8* getWorkingDirectory() = 0;
    /// Changes the process's current directory; true when that worked.
    virtual bool changeWorkingDirectoryTo(const c8* newDirectory) = 0;
    /// The resolved absolute path, or the name unchanged when it does not resolve.
    virtual core::stringc getAbsolutePath(const core::stringc& filename) const = 0;
    /// Text before the last '/' or '\'; "." without one.
    virtual core::stringc getFileDir(const core::stringc& filename) const = 0;
    /// Text after the last '/' or '\', without the extension unless `keepExtension`.
    virtual core::stringc getFileBasename(const core::stringc& filename,
                                          bool keepExtension = true) const = 0;

    /// A listing of the current directory as it is now.
    virtual IFileList* createFileList() const = 0;
    /// A listing of `directory` as it is now, leaving the current directory
    /// alone; null when this file system cannot list folders.
    virtual IFileList* createFileList(const c8* directory) const { return 0; }

    /// True when an archive or the current directory holds the file.
    virtual bool existFile(const c8* filename) const = 0;
    virtual bool existFile(const core::stringc& filename) const = 0;

    virtual IXMLReader* createXMLReader(const c8* filename) = 0;
    virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;

    /// A writer over a new file (emptied); over no file when it cannot be created.
    virtual IXMLWriter* createXMLWriter(const c8* filename) = 0;
    virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;

    /// A new, empty attribute list bound to the driver (may be null).
    virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = 0) = 0;
};

} // namespace io
} // namespace zoz
