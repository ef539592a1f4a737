#pragma once

// The platform's file access: the folders of the installed application and
// the files opened in them.

#include "IStreamBase.h"

class FileSystemBase {
public:
    virtual ~FileSystemBase() {}

    /// Folder of the executable, ending in "/".
    virtual const char* getRootPath() = 0;
    /// The bundle's resource folder, ending in "/".
    virtual const char* getResourcesPath() = 0;
    /// Deletes the stream (closing its file) and nulls the pointer; null does nothing.
    virtual void closeFile(IFileStream*& stream) = 0;
    /// Opens a file of the root folder for reading; null when it cannot be opened.
    virtual IFileStream* openFile(const char* name) = 0;
    /// Opens a file of the resource folder for reading ("\" in the name read as "/").
    virtual IFileStream* openResource(const char* name) = 0;
    /// Opens a file of the Documents folder, for reading and writing when write is set.
    virtual IFileStream* openSavefile(const char* name, bool write) = 0;
};
