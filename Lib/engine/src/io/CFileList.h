#pragma once

#include "IFileList.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// A snapshot of a directory: the process's current one by default.
class CFileList : public IFileList {
public:
    CFileList();
    explicit CFileList(const core::stringc& directory);
    ~CFileList() override {}

    u32 getFileCount() const override { return Files.size(); }
    const c8* getFileName(u32 index) const override;
    const c8* getFullFileName(u32 index) override;
    bool isDirectory(u32 index) const override;

private:
    void read();

    struct SFileListEntry {
        core::stringc Name;
        core::stringc FullName;
        s32 Size;
        bool isDirectory;

        /// Directories first, then names compared with A-Z folded.
        bool operator<(const SFileListEntry& other) const;
        bool operator==(const SFileListEntry& other) const;
    };

    core::stringc Path;
    core::array<SFileListEntry> Files;
};

} // namespace io
} // namespace zoz
