#pragma once

#include "IReadFile.h"
#include "IReferenceCounted.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// The 12-byte header of a PAK archive.
struct SPAKFileHeader {
    c8 tag[4];
    s32 offset;
    s32 length;
};

/// One directory entry; entries order and compare by lookup name.
struct SPakFileEntry {
    core::stringc pakFileName;     ///< stored name (folded with ignoreCase)
    core::stringc simpleFileName;  ///< lookup name
    core::stringc path;
    s32 pos;
    s32 length;

    SPakFileEntry() : pos(0), length(0) {}

    bool operator<(const SPakFileEntry& other) const { return simpleFileName < other.simpleFileName; }
    bool operator==(const SPakFileEntry& other) const { return simpleFileName == other.simpleFileName; }
};

/// Reads the directory of a PAK archive and opens its entries as windows.
class CPakReader : public IReferenceCounted {
public:
    CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
    ~CPakReader() override;

    /// Opens an entry by name; the caller owns the file. Null on a miss.
    virtual IReadFile* openFile(const c8* filename);

    /// Index of the entry of that name, or -1.
    s32 findFile(const c8* filename);

    u32 getFileCount() const { return FileList.size(); }
    const SPakFileEntry* getFileInfo(u32 index) const { return index < FileList.size() ? &FileList[index] : 0; }

private:
    /// Reads the header and the directory; false when the file is no PAK archive.
    bool scanLocalHeader();
    void extractFilename(SPakFileEntry* entry);

    IReadFile* File;
    SPAKFileHeader header;
    core::array<SPakFileEntry> FileList;
    bool IgnoreCase;
    bool IgnorePaths;
};

} // namespace io
} // namespace zoz
