#include "CZipReader.h"

#include "ArchiveNames.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CReadFile.h"
#include "Crc32.h"
#include "IFileSystem.h"
#include "ioLog.h"
#include "zozAllocator.h"

namespace zoz {
namespace io {

namespace {

const u32 LOCAL_HEADER_SIGNATURE = 0x04034b50u;
const u32 CENTRAL_HEADER_SIGNATURE = 0x02014b50u;
const u32 END_OF_CENTRAL_SIGNATURE = 0x06054b50u;
const u32 DATA_DESCRIPTOR_SIGNATURE = 0x08074b50u;

u16 get16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
u32 get32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

/// The deflate format cannot expand data by more than about 1032 to 1.
bool plausibleInflatedSize(u32 compressed, u32 uncompressed)
{
    return u64(uncompressed) <= u64(compressed) * 1032u + 1024u;
}

} // namespace

/// One entry's inflated bytes, shared by the files opened on it.
struct SInflatedEntry {
    c8* data = nullptr;
    u32 size = 0;
    /// Set once a file hands the bytes out for writing: later opens inflate
    /// a fresh copy.
    bool handedOut = false;

    ~SInflatedEntry() { delete[] data; }
};

namespace {

/// A read file over an entry's shared inflated bytes. Reads leave the bytes
/// as they are; a caller that asks for the block itself (to work on it in
/// place) gets a block of its own.
class CInflatedEntryFile : public IReadFile {
public:
    CInflatedEntryFile(std::shared_ptr<SInflatedEntry> entry, const c8* fileName)
        : Entry(std::move(entry)), Pos(0), Filename(fileName)
    {
    }

    s32 read(void* buffer, u32 sizeToRead) override
    {
        long amount = long(sizeToRead);
        if (Pos + amount > long(Entry->size))
            amount = long(Entry->size) - Pos;
        if (amount <= 0 || !buffer)
            return 0;
        std::memcpy(buffer, Entry->data + Pos, size_t(amount));
        Pos += amount;
        return s32(amount);
    }
    bool seek(long finalPos, bool relativeMovement = false) override
    {
        const long target = relativeMovement ? Pos + finalPos : finalPos;
        if (target > long(Entry->size) || target < 0)
            return false;
        Pos = target;
        return true;
    }
    long getSize() const override { return long(Entry->size); }
    long getPos() const override { return Pos; }
    const c8* getFileName() const override { return Filename.c_str(); }
    void* getBuffer(long* pos) override
    {
        if (pos)
            *pos = Pos;
        if (Entry.use_count() > 1) {
            // Others read these bytes: this file takes a copy of its own.
            std::shared_ptr<SInflatedEntry> own(new (std::nothrow) SInflatedEntry);
            if (!own)
                return 0;
            own->data = new (EMH_DEFAULT) c8[Entry->size ? Entry->size : 1];
            if (!own->data)
                return 0;
            own->size = Entry->size;
            std::memcpy(own->data, Entry->data, Entry->size);
            Entry = std::move(own);
        }
        Entry->handedOut = true;
        return Entry->data;
    }
    bool isAllInMemory() const override { return true; }

private:
    std::shared_ptr<SInflatedEntry> Entry;
    long Pos;
    core::stringc Filename;
};

/// A lookup name and the entry's place in the scan, for sorting.
struct SortKey {
    const c8* name;
    u32 length;
    u32 index;

    /// Byte by byte, each byte a signed value; a name that ends first is smaller.
    int compare(const SortKey& other) const
    {
        const u32 n = std::min(length, other.length);
        u32 i = 0;
        for (; i + 8 <= n; i += 8) {
            u64 a, b;
            std::memcpy(&a, name + i, 8);
            std::memcpy(&b, other.name + i, 8);
            if (a != b)
                break;
        }
        for (; i < n; ++i) {
            const signed char a = static_cast<signed char>(name[i]);
            const signed char b = static_cast<signed char>(other.name[i]);
            if (a != b)
                return a < b ? -1 : 1;
        }
        return length < other.length ? -1 : (length > other.length ? 1 : 0);
    }

    bool operator<(const SortKey& other) const { return compare(other) < 0; }
};

} // namespace

/// Reads the archive front to back through a block of memory, so that the
/// scan of many small entries costs one read of the archive per block rather
/// than several calls (each a system call on a plain file) per entry. The
/// block grows while the scan reads on from its end and falls back to a page
/// after a jump over a large entry, so that skipped data is not read.
class ScanCursor {
public:
    explicit ScanCursor(IReadFile* file)
        : File(file), Pos(file->getPos()), Start(Pos), Length(0), FillSize(MinFill), Block(new u8[MaxFill])
    {
    }

    long pos() const { return Pos; }
    void moveTo(long pos) { Pos = pos; }

    /// The next `count` bytes (at most MaxFill), moving past them; null,
    /// without moving, when the archive holds fewer.
    const u8* take(u32 count)
    {
        if (Pos < Start || Pos + long(count) > Start + long(Length)) {
            const bool onward = Pos >= Start && Pos <= Start + long(Length);
            FillSize = onward ? std::min<u32>(FillSize * 2, MaxFill) : MinFill;
            const u32 want = std::max(FillSize, count);
            Start = Pos;
            Length = 0;
            if (want > MaxFill || !File->seek(Pos))
                return 0;
            const s32 got = File->read(Block.get(), want);
            Length = got > 0 ? u32(got) : 0;
            if (Length < count)
                return 0;
        }
        const u8* p = Block.get() + (Pos - Start);
        Pos += long(count);
        return p;
    }

    static constexpr u32 MinFill = 4096;
    static constexpr u32 MaxFill = 65536;

private:
    IReadFile* File;
    long Pos;
    long Start;  ///< archive position of the block's first byte
    u32 Length;  ///< bytes of the archive in the block
    u32 FillSize;
    std::unique_ptr<u8[]> Block;
};

CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths), CentralRead(false), ArchiveSize(0)
{
    FileList.set_granularity(1);
    if (!File)
        return;
    File->grab();
    ArchiveSize = File->getSize();
    ScanCursor cursor(File);
    while (scanLocalHeader(cursor)) {
    }
    sortEntries();
    CentralSizes.clear();
}

CZipReader::~CZipReader()
{
    if (File)
        File->drop();
}

bool CZipReader::scanLocalHeader(ScanCursor& cursor)
{
    const long headerPos = cursor.pos();
    const u8* raw = cursor.take(30);
    if (!raw)
        return false;

    SZipFileEntry entry;
    SZIPFileHeader& h = entry.header;
    h.Sig = get32(raw);
    if (h.Sig != LOCAL_HEADER_SIGNATURE)
        return false;
    h.VersionToExtract = get16(raw + 4);
    h.GeneralBitFlag = get16(raw + 6);
    h.CompressionMethod = get16(raw + 8);
    h.LastModFileTime = get16(raw + 10);
    h.LastModFileDate = get16(raw + 12);
    h.CRC32 = get32(raw + 14);
    h.CompressedSize = get32(raw + 18);
    h.UncompressedSize = get32(raw + 22);
    h.FilenameLength = get16(raw + 26);
    h.ExtraFieldLength = get16(raw + 28);

    // Name and extra field must lie inside the archive.
    if (long(h.FilenameLength) + long(h.ExtraFieldLength) > ArchiveSize - cursor.pos())
        return false;

    if (h.FilenameLength) {
        const u8* name = cursor.take(h.FilenameLength);
        if (!name)
            return false;
        // The stored name ends at its first zero byte.
        const void* zero = std::memchr(name, 0, h.FilenameLength);
        const u32 length = zero ? u32(static_cast<const u8*>(zero) - name) : h.FilenameLength;
        entry.zipFileName = core::stringc(reinterpret_cast<const c8*>(name), length);
    }
    extractFilename(&entry);

    cursor.moveTo(cursor.pos() + h.ExtraFieldLength);

    // Sizes written after the data: take them from the central directory.
    const bool descriptor = (h.GeneralBitFlag & 0x0008) != 0;
    if (descriptor && !readCentralSizes(u32(headerPos), h))
        return false;

    const long dataPos = cursor.pos();
    if (dataPos > 0x7fffffffL || long(h.CompressedSize) > ArchiveSize - dataPos)
        return false;
    entry.fileDataPosition = s32(dataPos);

    cursor.moveTo(dataPos + long(h.CompressedSize));

    if (descriptor) {
        if (const u8* sig = cursor.take(4))
            cursor.moveTo(cursor.pos() + (get32(sig) == DATA_DESCRIPTOR_SIGNATURE ? 12 : 8));
    }

    // Appended empty and then filled, so the names move instead of being copied.
    const u32 before = FileList.size();
    FileList.push_back(SZipFileEntry());
    if (FileList.size() != before)
        FileList.getLast() = std::move(entry);
    return true;
}

void CZipReader::sortEntries()
{
    const u32 count = FileList.size();
    if (count < 2) {
        FileList.set_sorted(true);
        return;
    }
    const auto keyOf = [this](u32 i) {
        return SortKey{FileList[i].simpleFileName.c_str(), FileList[i].simpleFileName.size(), i};
    };
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (u32 i = 0; i < count; ++i)
        keys.push_back(keyOf(i));
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        const int c = a.compare(b);
        return c < 0 || (c == 0 && a.index < b.index);
    });
    bool repeated = false;
    for (u32 i = 1; i < count && !repeated; ++i)
        repeated = keys[i - 1].compare(keys[i]) == 0;
    if (repeated) {
        // Which of two equal names comes first decides which one a look-up
        // meets: the heap sort decides it, as it does for every archive.
        for (u32 i = 0; i < count; ++i)
            keys[i] = keyOf(i);
        core::heapsort(keys.data(), s32(count));
    }
    // Each entry moves to the place of its key, in place, one cycle of the
    // permutation at a time.
    std::vector<u32> target(count);
    for (u32 i = 0; i < count; ++i)
        target[keys[i].index] = i;
    for (u32 i = 0; i < count; ++i) {
        while (target[i] != i) {
            const u32 j = target[i];
            std::swap(FileList[i], FileList[j]);
            std::swap(target[i], target[j]);
        }
    }
    FileList.set_sorted(true);
}

bool CZipReader::readCentralSizes(u32 headerOffset, SZIPFileHeader& header)
{
    if (!CentralRead) {
        CentralRead = true;
        const long resume = File->getPos();

        // The end record lies in the last 22 + 65535 bytes.
        long tail = ArchiveSize < 22 + 65535 ? ArchiveSize : 22 + 65535;
        core::array<u8> buf;
        buf.set_used(u32(tail));
        if (tail >= 22 && File->seek(ArchiveSize - tail) && File->read(buf.pointer(), u32(tail)) == s32(tail)) {
            for (long i = tail - 22; i >= 0; --i) {
                const u8* e = buf.const_pointer() + i;
                if (get32(e) != END_OF_CENTRAL_SIGNATURE)
                    continue;
                const u32 cdSize = get32(e + 12);
                const u32 cdOffset = get32(e + 16);
                if (u64(cdOffset) + cdSize > u64(ArchiveSize))
                    break;
                core::array<u8> cd;
                cd.set_used(cdSize);
                if (!cdSize || !File->seek(long(cdOffset)) || File->read(cd.pointer(), cdSize) != s32(cdSize))
                    break;
                // Room for every record at once (a record takes 46 bytes at least).
                CentralSizes.reallocate(cdSize / 46);
                u32 p = 0;
                while (p + 46 <= cdSize && get32(cd.const_pointer() + p) == CENTRAL_HEADER_SIGNATURE) {
                    const u8* c = cd.const_pointer() + p;
                    SCentralSizes s;
                    s.crc = get32(c + 16);
                    s.compressedSize = get32(c + 20);
                    s.uncompressedSize = get32(c + 24);
                    s.offset = get32(c + 42);
                    CentralSizes.push_back(s);
                    p += 46u + get16(c + 28) + get16(c + 30) + get16(c + 32);
                }
                break;
            }
        }
        File->seek(resume);
        // One entry stands behind each record: room for them all at once
        // spares the growing entry list its copies.
        if (FileList.allocated_size() < CentralSizes.size())
            FileList.reallocate(CentralSizes.size());
        // Sorted once, so each entry finds its record by halves: an archive of
        // many data-descriptor entries opens in n log n, not n squared. Records
        // usually stand in the order of their entries already.
        bool ascending = true;
        for (u32 i = 1; i < CentralSizes.size() && ascending; ++i)
            ascending = CentralSizes[i - 1].offset < CentralSizes[i].offset;
        if (ascending)
            CentralSizes.set_sorted(true);
        else
            CentralSizes.sort();
    }

    SCentralSizes key = SCentralSizes();
    key.offset = headerOffset;
    const s32 found = CentralSizes.binary_search(key);
    if (found < 0)
        return false;
    const SCentralSizes& sizes = CentralSizes[u32(found)];
    header.CRC32 = sizes.crc;
    header.CompressedSize = sizes.compressedSize;
    header.UncompressedSize = sizes.uncompressedSize;
    return true;
}

void CZipReader::extractFilename(SZipFileEntry* entry)
{
    if (!entry->header.FilenameLength)
        return;
    splitArchiveName(entry->zipFileName, entry->simpleFileName, entry->path, IgnoreCase, IgnorePaths);
}

s32 CZipReader::findFile(const c8* filename)
{
    SZipFileEntry entry;
    entry.simpleFileName = archiveLookupKey(filename, IgnoreCase, IgnorePaths);
    if (FileList.empty())
        return -1;
    return FileList.binary_search(entry);
}

IReadFile* CZipReader::openFile(const c8* filename)
{
    const s32 index = findFile(filename);
    if (index != -1)
        return openFile(index);
    return 0;
}

IReadFile* CZipReader::openFile(s32 index)
{
    if (!File || index < 0 || u32(index) >= FileList.size())
        return 0;
    const SZipFileEntry& e = FileList[u32(index)];
    const SZIPFileHeader& h = e.header;

    if (h.UncompressedSize > MaxEntrySize) {
        logError("Entry larger than an archive may hold", e.simpleFileName.c_str());
        return 0;
    }

    switch (h.CompressionMethod) {
    case 0: {
        // A stored entry holds exactly its bytes; other sizes mean damage.
        if (h.UncompressedSize != h.CompressedSize) {
            logError("Error reading stored entry: sizes differ", e.simpleFileName.c_str());
            return 0;
        }
        File->seek(e.fileDataPosition);
        return createLimitReadFile(e.simpleFileName.c_str(), File, long(h.UncompressedSize));
    }
    case 8: {
        if (Inflated.size() != FileList.size())
            Inflated.resize(FileList.size());
        if (std::shared_ptr<SInflatedEntry> shared = Inflated[u32(index)].lock()) {
            if (!shared->handedOut)
                return new (EMH_DEFAULT) CInflatedEntryFile(std::move(shared), e.zipFileName.c_str());
        }
        const u32 uncompressedSize = h.UncompressedSize;
        const u32 compressedSize = h.CompressedSize;
        if (!plausibleInflatedSize(compressedSize, uncompressedSize)) {
            logError("Error decompressing", e.simpleFileName.c_str());
            return 0;
        }
        c8* pBuf = new (EMH_DEFAULT) c8[uncompressedSize ? uncompressedSize : 1];
        if (!pBuf) {
            logError("Not enough memory for decompressing", e.simpleFileName.c_str());
            return 0;
        }
        c8* pcData = new (EMH_DEFAULT) c8[compressedSize ? compressedSize : 1];
        if (!pcData) {
            delete[] pBuf;
            logError("Not enough memory for decompressing", e.simpleFileName.c_str());
            return 0;
        }

        bool ok = File->seek(e.fileDataPosition) &&
                  File->read(pcData, compressedSize) == s32(compressedSize);
        if (ok) {
            z_stream stream = z_stream();
            stream.next_in = reinterpret_cast<Bytef*>(pcData);
            stream.avail_in = uInt(compressedSize);
            stream.next_out = reinterpret_cast<Bytef*>(pBuf);
            stream.avail_out = uInt(uncompressedSize);
            // Raw deflate data: no zlib or gzip wrapper.
            ok = inflateInit2(&stream, -15) == Z_OK;
            if (ok) {
                const int err = inflate(&stream, Z_FINISH);
                ok = err == Z_STREAM_END && stream.total_out == uncompressedSize;
                inflateEnd(&stream);
            }
            if (ok) {
                ok = crc32Of(reinterpret_cast<const u8*>(pBuf), uncompressedSize) == h.CRC32;
            }
        }
        delete[] pcData;
        if (!ok) {
            logError("Error decompressing", e.simpleFileName.c_str());
            delete[] pBuf;
            return 0;
        }
        std::shared_ptr<SInflatedEntry> inflated(new (std::nothrow) SInflatedEntry);
        if (!inflated) {
            delete[] pBuf;
            logError("Not enough memory for decompressing", e.simpleFileName.c_str());
            return 0;
        }
        inflated->data = pBuf;
        inflated->size = uncompressedSize;
        Inflated[u32(index)] = inflated;
        return new (EMH_DEFAULT) CInflatedEntryFile(std::move(inflated), e.zipFileName.c_str());
    }
    default:
        logError("file has unsupported compression method.", e.simpleFileName.c_str());
        return 0;
    }
}

CUnZipReader::CUnZipReader(IFileSystem* parent, const c8* basename, bool ignoreCase, bool ignorePaths)
    : CZipReader(0, ignoreCase, ignorePaths), Parent(parent), Basename(basename)
{
    Basename.append('/');
}

IReadFile* CUnZipReader::openFile(const c8* filename)
{
    core::stringc fullPath = Basename;
    fullPath.append(filename ? filename : "");
    CUnzipReadFile* file = new (EMH_DEFAULT) CUnzipReadFile(fullPath.c_str(), filename ? filename : "");
    if (file && file->isOpen())
        return file;
    if (file)
        file->drop();
    return 0;
}

s32 CUnZipReader::findFile(const c8* filename)
{
    IReadFile* file = openFile(filename);
    if (!file)
        return -1;
    file->drop();
    return 1;
}

} // namespace io
} // namespace zoz
