#pragma once

// A small engine file system for the shell tests: plain files only, opened
// by the name given (relative names against the process's directory), plus
// a list of names answered from memory in place of mounted archives, so
// that archive-before-folder lookups can be shown without zip archives.
// Mount requests are recorded.

#include "IFileSystem.h"
#include "IReadFile.h"
#include "IWriteFile.h"

#include <map>
#include <string>
#include <vector>

namespace shelltest {

class PlainFileSystem : public zoz::io::IFileSystem {
public:
    struct Mount {
        std::string name;
        bool ignoreCase;
        bool ignorePaths;
    };

    zoz::io::IReadFile* createAndOpenFile(const zoz::c8* filename) override;
    zoz::io::IReadFile* createMemoryReadFile(void*, zoz::s32, const zoz::c8*, bool) override { return nullptr; }
    zoz::io::IWriteFile* createAndWriteFile(const zoz::c8* filename, bool append) override;
    bool addZipFileArchive(const zoz::c8* filename, bool ignoreCase, bool ignorePaths) override;
    bool addFolderFileArchive(const zoz::c8*, bool, bool) override { return false; }
    bool addPakFileArchive(const zoz::c8*, bool, bool) override { return false; }
    const zoz::c8* getWorkingDirectory() override { return ""; }
    bool changeWorkingDirectoryTo(const zoz::c8*) override { return false; }
    zoz::core::stringc getAbsolutePath(const zoz::core::stringc& filename) const override { return filename; }
    zoz::core::stringc getFileDir(const zoz::core::stringc& filename) const override { return filename; }
    zoz::core::stringc getFileBasename(const zoz::core::stringc& filename, bool) const override { return filename; }
    zoz::io::IFileList* createFileList() const override { return nullptr; }
    bool existFile(const zoz::c8*) const override { return false; }
    bool existFile(const zoz::core::stringc&) const override { return false; }
    zoz::io::IXMLReader* createXMLReader(const zoz::c8*) override { return nullptr; }
    zoz::io::IXMLReader* createXMLReader(zoz::io::IReadFile*) override { return nullptr; }
    zoz::io::IXMLReaderUTF8* createXMLReaderUTF8(const zoz::c8*) override { return nullptr; }
    zoz::io::IXMLReaderUTF8* createXMLReaderUTF8(zoz::io::IReadFile*) override { return nullptr; }
    zoz::io::IXMLWriter* createXMLWriter(const zoz::c8*) override { return nullptr; }
    zoz::io::IXMLWriter* createXMLWriter(zoz::io::IWriteFile*) override { return nullptr; }
    zoz::io::IAttributes* createEmptyAttributes(zoz::video::IVideoDriver*) override { return nullptr; }

    /// A name answered from memory before any plain file (an "archive" entry).
    void addArchiveEntry(const std::string& name, const std::string& data) { m_archive[name] = data; }

    std::vector<Mount> m_mounts;

private:
    std::map<std::string, std::string> m_archive;
};

} // namespace shelltest
