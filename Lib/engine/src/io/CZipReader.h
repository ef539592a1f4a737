#pragma once

#include <memory>
#include <vector>

#include "IReadFile.h"
#include "IReferenceCounted.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {

class IFileSystem;
class ScanCursor;
struct SInflatedEntry;

/// The 30-byte local file header of a zip entry, as read.
struct SZIPFileHeader {
    u32 Sig;
    u16 VersionToExtract;
    u16 GeneralBitFlag;
    u16 CompressionMethod;
    u16 LastModFileTime;
    u16 LastModFileDate;
    u32 CRC32;
    u32 CompressedSize;
    u32 UncompressedSize;
    u16 FilenameLength;
    u16 ExtraFieldLength;
};

/// One entry of a zip archive; entries order and compare by lookup name.
struct SZipFileEntry {
    core::stringc zipFileName;     ///< stored name (folded with ignoreCase)
    core::stringc simpleFileName;  ///< lookup name
    core::stringc path;            ///< stored name up to its last '/'
    s32 fileDataPosition;
    SZIPFileHeader header;

    SZipFileEntry() : fileDataPosition(0), header() {}

    bool operator<(const SZipFileEntry& other) const { return simpleFileName < other.simpleFileName; }
    bool operator==(const SZipFileEntry& other) const { return simpleFileName == other.simpleFileName; }
};

/// Reads a zip archive from its local headers and opens its entries by name.
class CZipReader : public virtual IReferenceCounted {
public:
    /// Takes a reference to the file (may be null) and indexes its entries.
    CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
    ~CZipReader() override;

    /// Opens an entry by name; the caller owns the file. Null on a miss.
    virtual IReadFile* openFile(const c8* filename);

    /// Opens the entry at `index`: stored entries as windows, deflated ones in memory.
    IReadFile* openFile(s32 index);

    /// Index of the entry of that name, or -1.
    s32 findFile(const c8* filename);

    u32 getFileCount() const { return FileList.size(); }
    const SZipFileEntry* getFileInfo(u32 index) const { return index < FileList.size() ? &FileList[index] : 0; }

    /// Largest uncompressed size an entry may claim: the longest piece of
    /// music of a bundle, as 16-bit stereo PCM at the mixer's 32,000 Hz
    /// (128,000 bytes a second), is a few minutes; 64 MiB holds 8 minutes 44
    /// seconds. A larger entry is refused at open, before anything is read.
    static const u32 MaxEntrySize = 64u * 1024u * 1024u;

protected:
    /// Reads one local header and its name; false at the end or at damage.
    bool scanLocalHeader(ScanCursor& cursor);
    /// Puts the entries in lookup-name order, the order the engine array's sort gives.
    void sortEntries();
    /// Prepares the lookup name and directory part of an entry.
    void extractFilename(SZipFileEntry* entry);
    /// Sizes of the entry whose local header starts at `headerOffset`, from the central directory.
    bool readCentralSizes(u32 headerOffset, SZIPFileHeader& header);

    IReadFile* File;
    bool IgnoreCase;
    bool IgnorePaths;
    core::array<SZipFileEntry> FileList;

private:
    /// Sizes of one central directory record; ordered by local header offset.
    struct SCentralSizes {
        u32 offset;
        u32 crc;
        u32 compressedSize;
        u32 uncompressedSize;

        bool operator<(const SCentralSizes& other) const { return offset < other.offset; }
    };
    bool CentralRead;
    core::array<SCentralSizes> CentralSizes;
    long ArchiveSize;
    /// The inflated copy of each deflated entry, while a file opened on it
    /// lives: the entry's files share it, so that it is inflated and held
    /// once however many readers open it at a time.
    std::vector<std::weak_ptr<SInflatedEntry>> Inflated;
};

/// Treats a folder of plain files as an archive.
class CUnZipReader : public CZipReader {
public:
    CUnZipReader(IFileSystem* parent, const c8* basename, bool ignoreCase, bool ignorePaths);
    ~CUnZipReader() override {}

    /// The plain file folder + name, reporting the name as asked; null when it does not open.
    IReadFile* openFile(const c8* filename) override;
    /// 1 when the file opens, else -1.
    s32 findFile(const c8* filename);

private:
    [[maybe_unused]] IFileSystem* Parent;
    core::stringc Basename;
};

} // namespace io
} // namespace zoz
