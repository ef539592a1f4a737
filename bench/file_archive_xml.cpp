// Speed of the file layer beside well-known peers in the same run: opening and
// reading every entry of a 50 MB zip archive of 2,000 mixed stored and deflated
// entries (the engine's zip reader against libzip), and parsing a 5 MB XML file
// (the engine's wide XML reader against expat). The peers are loaded at run
// time; when one is missing its benchmark is skipped. The ratios are printed
// at the end.
//
// Three more pairs run at two sizes each, so that a cost growing faster than
// the input shows as a ratio growing with the size: mounting an archive of
// data-descriptor entries (sizes after the data, as streaming tools write
// them; 4,000 and 32,000 entries) against libzip opening it; parsing a
// document whose text and attribute are full of entities (32 KB and 256 KB)
// against expat; and reading a "stringwarray" attribute of 2,000 and 16,000
// values against expat parsing the same element; and looking every name of a
// list of 2,000 and 16,000 attributes up again (a GUI file's list box reads
// each item by name) against a hash map of the same names.

#include "CFileSystem.h"
#include "IAttributes.h"
#include "IReadFile.h"
#include "zozXML.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using namespace zoz;

namespace {

// Each entry gets 52,428,800 / 2,000 = 26,214 bytes of data before compression. The file on disk
// is smaller than 50 MB, because half the entries are deflated.
const int kEntries = 2000;
const size_t kArchiveBytes = 50u * 1024u * 1024u;
const size_t kXmlBytes = 5u * 1024u * 1024u;

std::string tempPath(const char* name)
{
    // The folder is made on the first call and shared by all later ones, so every generated file
    // of the run lies together and main can remove them by name. mkdtemp overwrites the X
    // characters in place, which is why the template is a writable array.
    static std::string dir = [] {
        char tmpl[] = "/tmp/zoz-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp");
    }();
    return dir + "/" + name;
}

// Low byte first, as zip requires: put32 of 0x04034b50 appends 50 4b 03 04. Bits above the
// sixteenth are dropped by put16, so callers must pass values that fit the field.
void put16(std::string& o, uint32_t v) { o.push_back(char(v)); o.push_back(char(v >> 8)); }
void put32(std::string& o, uint32_t v) { put16(o, v & 0xffff); put16(o, v >> 16); }

// Compresses the whole input in one call. The negative window size asks zlib for a bare deflate
// stream without its header and checksum, which is the form a zip entry holds.
std::string deflateRaw(const std::string& in)
{
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output, so a single call with Z_FINISH has room to
    // complete. The string is cut to the real length afterwards.
    std::string out(deflateBound(&s, uLong(in.size())), '\0');
    s.next_in = (Bytef*)in.data();
    s.avail_in = uInt(in.size());
    s.next_out = (Bytef*)&out[0];
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Filled as a side effect of the first archivePath call, in archive order. It is empty until then,
// so a reader of this list has to call archivePath first.
std::vector<std::string> gNames;

/// Writes the archive once: even entries stored, odd entries deflated text.
const std::string& archivePath()
{
    // Runs once per process; both zip cases then read the same file. The local headers and data
    // gather in one string and the directory records in another, since the directory must follow
    // all the entries.
    static std::string path = [] {
        std::string out, central;
        uint32_t seed = 12345;
        const size_t each = kArchiveBytes / kEntries;
        for (int i = 0; i < kEntries; ++i) {
            std::string data(each, '\0');
            const bool deflated = i % 2 == 1;
            for (size_t k = 0; k < each; ++k) {
                // A fixed generator whose state carries on from entry to entry, so contents differ
                // between entries but are the same in every run. Stored entries take its bits as
                // noise; deflated ones pick from 28 characters, which leaves the compressor
                // something to gain.
                seed = seed * 1103515245u + 12345u;
                data[k] = deflated ? char("etaoin shrdlu\n<>=\"0123456789"[(seed >> 16) % 28]) : char(seed >> 16);
            }
            const std::string payload = deflated ? deflateRaw(data) : data;
            // The checksum covers the data before compression, whichever method is used.
            const uint32_t crc = uint32_t(crc32(0, (const Bytef*)data.data(), uInt(data.size())));
            // Entry 20 is named dir3/entry20.bin, as 20 % 17 is 3; the names spread over 17
            // folders.
            const std::string name = "dir" + std::to_string(i % 17) + "/entry" + std::to_string(i) + ".bin";
            gNames.push_back(name);
            // Taken before the local header is appended, so it is the position the directory
            // record must point to.
            const uint32_t offset = uint32_t(out.size());
            const uint16_t method = deflated ? 8 : 0;
            put32(out, 0x04034b50); put16(out, 20); put16(out, 0); put16(out, method); put16(out, 0); put16(out, 0x21);
            // The compressed size comes before the uncompressed one. For a stored entry the two
            // are equal.
            put32(out, crc); put32(out, uint32_t(payload.size())); put32(out, uint32_t(data.size()));
            put16(out, uint32_t(name.size())); put16(out, 0);
            out += name;
            out += payload;
            // Repeats the method, checksum and sizes of the local header and adds the entry's
            // offset. The two records have to agree, so a change to one needs the same change in
            // the other.
            put32(central, 0x02014b50); put16(central, 20); put16(central, 20); put16(central, 0); put16(central, method);
            put16(central, 0); put16(central, 0x21); put32(central, crc); put32(central, uint32_t(payload.size()));
            put32(central, uint32_t(data.size())); put16(central, uint32_t(name.size())); put16(central, 0);
            put16(central, 0); put16(central, 0); put16(central, 0); put32(central, 0); put32(central, offset);
            central += name;
        }
        // Must be read before the directory is appended; the end record uses it to locate the
        // directory.
        const uint32_t cdStart = uint32_t(out.size());
        out += central;
        // The entry count is written twice, in 16-bit fields, so kEntries cannot exceed 65,535 in
        // this format.
        put32(out, 0x06054b50); put16(out, 0); put16(out, 0); put16(out, kEntries); put16(out, kEntries);
        put32(out, uint32_t(central.size())); put32(out, cdStart); put16(out, 0);
        const std::string p = tempPath("bench.bar");
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            std::fwrite(out.data(), 1, out.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

/// A 5 MB document of nested elements with attributes, texts and comments.
const std::string& xmlPath()
{
    static std::string path = [] {
        std::string doc = "<?xml version=\"1.0\"?>\n<scene>\n";
        int i = 0;
        // The size is tested before each node is added, so the document passes 5 MB by at most one
        // node and the closing tag.
        while (doc.size() < kXmlBytes) {
            // Every name and text holds entities, so decoding them is part of the parse: node 7
            // has the name node&7 once read.
            doc += "  <node type=\"mesh\" id=\"" + std::to_string(i) + "\" name=\"node&amp;" + std::to_string(i) +
                   "\">\n    <vector3d name=\"Position\" value=\"1.500000, -2.000000, 3.000000\"/>\n"
                   "    <!-- comment -->\n    <text>some text &lt;here&gt;</text>\n  </node>\n";
            ++i;
        }
        doc += "</scene>\n";
        const std::string p = tempPath("bench.xml");
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            std::fwrite(doc.data(), 1, doc.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

// libzip, loaded at run time.
struct LibZip {
    // Handles are plain void pointers, because libzip's header is not included. Each signature
    // must match the library's function, as the casts from dlsym are not checked by the compiler.
    void* (*open)(const char*, int, int*) = nullptr;
    int64_t (*numEntries)(void*, uint32_t) = nullptr;
    void* (*fopenIndex)(void*, uint64_t, uint32_t) = nullptr;
    int64_t (*fread)(void*, void*, uint64_t) = nullptr;
    int (*fclose)(void*) = nullptr;
    int (*close)(void*) = nullptr;
    bool ok = false;

    LibZip()
    {
        // The versioned name is tried first, then the unversioned one. The library is never
        // closed, since the function pointers stay in use for the rest of the run.
        void* h = dlopen("libzip.so.4", RTLD_NOW);
        if (!h)
            h = dlopen("libzip.so", RTLD_NOW);
        if (!h)
            return;
        open = (decltype(open))dlsym(h, "zip_open");
        numEntries = (decltype(numEntries))dlsym(h, "zip_get_num_entries");
        fopenIndex = (decltype(fopenIndex))dlsym(h, "zip_fopen_index");
        fread = (decltype(fread))dlsym(h, "zip_fread");
        fclose = (decltype(fclose))dlsym(h, "zip_fclose");
        close = (decltype(close))dlsym(h, "zip_close");
        // One missing function makes the whole peer unavailable, so callers need to test only this
        // flag.
        ok = open && numEntries && fopenIndex && fread && fclose && close;
    }
};

// expat, loaded at run time.
struct Expat {
    // Handler types follow expat's callbacks: user data first, then the element name, then for a
    // start tag the attribute list.
    typedef void (*StartHandler)(void*, const char*, const char**);
    typedef void (*EndHandler)(void*, const char*);
    void* (*create)(const char*) = nullptr;
    void (*setElementHandler)(void*, StartHandler, EndHandler) = nullptr;
    int (*parse)(void*, const char*, int, int) = nullptr;
    void (*free)(void*) = nullptr;
    void (*setUserData)(void*, void*) = nullptr;
    // Not part of the ok test below, so whoever uses it has to check it for null first.
    void (*setCharacterDataHandler)(void*, void (*)(void*, const char*, int)) = nullptr;
    bool ok = false;

    Expat()
    {
        void* h = dlopen("libexpat.so.1", RTLD_NOW);
        if (!h)
            return;
        create = (decltype(create))dlsym(h, "XML_ParserCreate");
        setElementHandler = (decltype(setElementHandler))dlsym(h, "XML_SetElementHandler");
        parse = (decltype(parse))dlsym(h, "XML_Parse");
        free = (decltype(free))dlsym(h, "XML_ParserFree");
        setUserData = (decltype(setUserData))dlsym(h, "XML_SetUserData");
        setCharacterDataHandler = (decltype(setCharacterDataHandler))dlsym(h, "XML_SetCharacterDataHandler");
        ok = create && setElementHandler && parse && free && setUserData;
    }
};

// An iteration covers the full life of the archive: mounting it, reading every entry by name and
// releasing the file system. Nothing stays open from one iteration to the next.
void BM_ZozZipReadAll(benchmark::State& state)
{
    // Has to come before the loop, as this call also fills gNames.
    const std::string path = archivePath();
    // 64 KB, the same as in the libzip case, so both readers are called with equal block sizes.
    std::vector<char> buf(1 << 16);
    int64_t bytes = 0;
    for (auto _ : state) {
        io::CFileSystem* fs = new io::CFileSystem();
        fs->addZipFileArchive(path.c_str(), false, false);
        for (const std::string& name : gNames) {
            io::IReadFile* f = fs->createAndOpenFile(name.c_str());
            if (!f)
                continue;
            // Entries are longer than nothing but of no assumed length: reading goes on until a
            // call returns zero or less.
            for (;;) {
                const s32 n = f->read(buf.data(), u32(buf.size()));
                if (n <= 0)
                    break;
                bytes += n;
            }
            f->drop();
        }
        fs->drop();
    }
    // bytes has grown over all iterations, which is the total this call expects; it is not
    // multiplied by the iteration count.
    state.SetBytesProcessed(bytes);
}

void BM_LibzipReadAll(benchmark::State& state)
{
    // Static, because the library may call a benchmark function several times while it looks for
    // an iteration count; the loading happens once and outside the timing.
    static LibZip zip;
    if (!zip.ok) {
        // SkipWithError only marks the run, so the function must return by itself.
        state.SkipWithError("libzip not found");
        return;
    }
    const std::string path = archivePath();
    std::vector<char> buf(1 << 16);
    int64_t bytes = 0;
    for (auto _ : state) {
        int err = 0;
        void* z = zip.open(path.c_str(), 16 /* read only */, &err);
        if (!z) {
            state.SkipWithError("libzip could not open the archive");
            return;
        }
        const int64_t count = zip.numEntries(z, 0);
        // Entries are opened by index here, while the engine case looks each one up by its name.
        for (int64_t i = 0; i < count; ++i) {
            void* f = zip.fopenIndex(z, uint64_t(i), 0);
            if (!f)
                continue;
            for (;;) {
                const int64_t n = zip.fread(f, buf.data(), buf.size());
                if (n <= 0)
                    break;
                bytes += n;
            }
            zip.fclose(f);
        }
        zip.close(z);
    }
    state.SetBytesProcessed(bytes);
}

void BM_ZozXmlParse(benchmark::State& state)
{
    const std::string path = xmlPath();
    int64_t nodes = 0;
    for (auto _ : state) {
        io::IReadFile* f = io::createReadFile(path.c_str());
        io::IXMLReader* r = io::createIXMLReader(f);
        // The reader carries on after this reference is given up; only the reader is released at
        // the end of the iteration.
        f->drop();
        while (r->read()) {
            ++nodes;
            benchmark::DoNotOptimize(r->getAttributeCount());
        }
        r->drop();
    }
    // nodes counts over all iterations, and kAvgIterations divides it again, so the report shows
    // the nodes of one parse.
    state.counters["nodes"] = benchmark::Counter(double(nodes), benchmark::Counter::kAvgIterations);
}

// expat passes attributes as name, value, name, value and a final null. Steps of two stay on the
// names: with two attributes the walk looks at indexes 0, 2 and 4 and stops there. The user
// pointer must be an int64_t counter.
void countStart(void* user, const char*, const char** attrs)
{
    int64_t* n = static_cast<int64_t*>(user);
    ++*n;
    while (*attrs)
        attrs += 2;
}
// End tags add to the same counter, so every element counts twice, an empty one such as the
// vector3d included.
void countEnd(void* user, const char*) { ++*static_cast<int64_t*>(user); }

void BM_ExpatParse(benchmark::State& state)
{
    static Expat expat;
    if (!expat.ok) {
        state.SkipWithError("expat not found");
        return;
    }
    const std::string path = xmlPath();
    int64_t nodes = 0;
    for (auto _ : state) {
        // Read the file each time, as the engine's reader does.
        FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        std::vector<char> text(size_t(size) + 1);
        const size_t got = std::fread(text.data(), 1, size_t(size), f);
        std::fclose(f);
        // A parser handles a single document, so each iteration makes and frees its own, just as
        // the engine case makes a new reader.
        void* p = expat.create(nullptr);
        expat.setElementHandler(p, countStart, countEnd);
        expat.setUserData(p, &nodes);
        // The last argument marks this block as the end of the document; the whole text goes in at
        // once.
        expat.parse(p, text.data(), int(got), 1);
        expat.free(p);
    }
    // Holds start and end tags only. Texts and comments are parsed but have no handler here, so
    // they are not in the count.
    state.counters["nodes"] = benchmark::Counter(double(nodes), benchmark::Counter::kAvgIterations);
}

/// Writes `text` to a file of the run's folder and returns its path.
std::string writeTemp(const std::string& name, const std::string& text)
{
    const std::string p = tempPath(name.c_str());
    FILE* f = std::fopen(p.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return p;
}

/// An archive of `count` small stored entries whose local headers carry bit 3
/// and no sizes; the sizes follow each entry in a data descriptor and stand in
/// the central directory.
const std::string& descriptorArchivePath(int count)
{
    // One archive per count, kept for the process, so the engine and libzip cases of a size share
    // a file. References into a std::map stay valid when other sizes are added, which lets the
    // function return one.
    static std::map<int, std::string> paths;
    // A new count creates an empty string here, and an empty string means that the file has yet to
    // be written.
    std::string& path = paths[count];
    if (!path.empty())
        return path;
    std::string out, central;
    for (int i = 0; i < count; ++i) {
        const std::string name = "streamed/file" + std::to_string(i) + ".txt";
        const std::string data = "entry " + std::to_string(i) + "\n";
        const uint32_t crc = uint32_t(crc32(0, (const Bytef*)data.data(), uInt(data.size())));
        const uint32_t offset = uint32_t(out.size());
        // The 8 after the version is the flag word with bit 3 set; the next zero is the method,
        // stored.
        put32(out, 0x04034b50); put16(out, 20); put16(out, 8); put16(out, 0); put16(out, 0); put16(out, 0x21);
        // Checksum and both sizes are left at zero, so the local header alone does not tell where
        // the entry's data ends.
        put32(out, 0); put32(out, 0); put32(out, 0);
        put16(out, uint32_t(name.size())); put16(out, 0);
        out += name;
        out += data;
        // The descriptor follows the data directly: signature, checksum, then the compressed and
        // uncompressed sizes, equal here because nothing is compressed.
        put32(out, 0x08074b50); put32(out, crc); put32(out, uint32_t(data.size())); put32(out, uint32_t(data.size()));
        put32(central, 0x02014b50); put16(central, 20); put16(central, 20); put16(central, 8); put16(central, 0);
        // The directory record has the true sizes and the same flag word, so a reader that goes by
        // the directory needs no search for the descriptor.
        put16(central, 0); put16(central, 0x21); put32(central, crc); put32(central, uint32_t(data.size()));
        put32(central, uint32_t(data.size())); put16(central, uint32_t(name.size())); put16(central, 0);
        put16(central, 0); put16(central, 0); put16(central, 0); put32(central, 0); put32(central, offset);
        central += name;
    }
    const uint32_t cdStart = uint32_t(out.size());
    out += central;
    // The mask keeps the count within its 16-bit field. 32,000 fits unchanged; a count above
    // 65,535 would be cut.
    put32(out, 0x06054b50); put16(out, 0); put16(out, 0); put16(out, uint32_t(count) & 0xffff);
    put16(out, uint32_t(count) & 0xffff); put32(out, uint32_t(central.size())); put32(out, cdStart); put16(out, 0);
    path = writeTemp("descriptor" + std::to_string(count) + ".bar", out);
    return path;
}

void BM_ZozZipOpenDescriptors(benchmark::State& state)
{
    // range(0) is the entry count given by Arg at registration. The archive is built before the
    // loop, so its generation is not timed.
    const std::string path = descriptorArchivePath(int(state.range(0)));
    for (auto _ : state) {
        io::CFileSystem* fs = new io::CFileSystem();
        fs->addZipFileArchive(path.c_str(), false, false);
        fs->drop();
    }
    // Counts entries, so the rate can be compared between the two sizes: a rate that falls at
    // 32,000 shows a cost growing faster than the archive.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LibzipOpenDescriptors(benchmark::State& state)
{
    static LibZip zip;
    if (!zip.ok) {
        state.SkipWithError("libzip not found");
        return;
    }
    const std::string path = descriptorArchivePath(int(state.range(0)));
    for (auto _ : state) {
        int err = 0;
        void* z = zip.open(path.c_str(), 16 /* read only */, &err);
        if (!z) {
            state.SkipWithError("libzip could not open the archive");
            return;
        }
        // Opening is all that is measured; the count is read to use the handle, and no entry is
        // opened.
        benchmark::DoNotOptimize(zip.numEntries(z, 0));
        zip.close(z);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// A document of about `bytes` whose one text and one attribute are entities
/// and short words by turns.
const std::string& entityXmlPath(size_t bytes)
{
    static std::map<size_t, std::string> paths;
    std::string& path = paths[bytes];
    if (!path.empty())
        return path;
    std::string run;
    // Each piece is 30 bytes and decodes to 10 characters. For 32,768 bytes the loop stops at 547
    // pieces, or 16,410 bytes, the first length not below half. The run is used twice, so the
    // document comes out slightly above the size asked for.
    while (run.size() < bytes / 2)
        run += "a&amp;b&lt;c&gt;d&quot;e&apos;";
    // The run can stand inside the quoted attribute only because its quotes are written as
    // entities.
    const std::string doc = "<?xml version=\"1.0\"?>\n<root value=\"" + run + "\">" + run + "</root>\n";
    path = writeTemp("entities" + std::to_string(bytes) + ".xml", doc);
    return path;
}

void BM_ZozXmlEntities(benchmark::State& state)
{
    const std::string path = entityXmlPath(size_t(state.range(0)));
    for (auto _ : state) {
        io::IReadFile* f = io::createReadFile(path.c_str());
        io::IXMLReader* r = io::createIXMLReader(f);
        f->drop();
        // Asks for the node's data at every step, so that the decoded text is really used.
        while (r->read())
            benchmark::DoNotOptimize(r->getNodeData());
        r->drop();
    }
    // Uses the requested size, not the exact file length. The expat case does the same, so the two
    // rates stay comparable.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// expat may hand over one text in several pieces; adding up lengths gives the same total however
// it is split.
void countText(void* user, const char*, int len) { *static_cast<int64_t*>(user) += len; }

/// expat over a whole file, counting elements and, when asked, text.
int64_t expatParseFile(const Expat& expat, const std::string& path, bool withText)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives a count of zero.
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // The extra byte keeps the buffer non-empty even for an empty file. Only the bytes really read
    // are passed to the parser.
    std::vector<char> text(size_t(size) + 1);
    const size_t got = std::fread(text.data(), 1, size_t(size), f);
    std::fclose(f);
    int64_t count = 0;
    void* p = expat.create(nullptr);
    expat.setElementHandler(p, countStart, countEnd);
    // The text handler is optional in Expat, hence the second test. Without it the parse still
    // runs, but text does not enter the count.
    if (withText && expat.setCharacterDataHandler)
        expat.setCharacterDataHandler(p, countText);
    // All handlers share one counter. The 32 KB entity document gives 5,470 characters of text
    // plus 2 for the root's start and end tags, 5,472 in all.
    expat.setUserData(p, &count);
    expat.parse(p, text.data(), int(got), 1);
    expat.free(p);
    return count;
}

void BM_ExpatEntities(benchmark::State& state)
{
    static Expat expat;
    if (!expat.ok) {
        state.SkipWithError("expat not found");
        return;
    }
    const std::string path = entityXmlPath(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(expatParseFile(expat, path, true));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

/// An attributes document holding one "stringwarray" of `count` values.
const std::string& stringArrayXmlPath(int count)
{
    // Cached by count in the same way as the descriptor archives, so both parsers read one file
    // per size.
    static std::map<int, std::string> paths;
    std::string& path = paths[count];
    if (!path.empty())
        return path;
    // All values are attributes of a single element: with 2,000 values it has 2,002, counting name
    // and count. The values are numbered from zero, value0 to value1999, and each name is
    // distinct, as XML demands.
    std::string doc = "<?xml version=\"1.0\"?>\n<attributes>\n<stringwarray name=\"Lines\" count=\"" +
                      std::to_string(count) + "\"";
    for (int i = 0; i < count; ++i)
        doc += " value" + std::to_string(i) + "=\"line " + std::to_string(i) + "\"";
    doc += " />\n</attributes>\n";
    path = writeTemp("stringarray" + std::to_string(count) + ".xml", doc);
    return path;
}

void BM_ZozStringArrayAttribute(benchmark::State& state)
{
    const std::string path = stringArrayXmlPath(int(state.range(0)));
    // Made once outside the loop; the reader and the attribute list are new in every iteration, so
    // parsing always fills an empty list.
    io::CFileSystem* fs = new io::CFileSystem();
    for (auto _ : state) {
        io::IXMLReader* r = fs->createXMLReader(path.c_str());
        io::IAttributes* a = fs->createEmptyAttributes();
        a->read(r);
        benchmark::DoNotOptimize(a->getAttributeCount());
        a->drop();
        r->drop();
    }
    fs->drop();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExpatStringArrayAttribute(benchmark::State& state)
{
    static Expat expat;
    if (!expat.ok) {
        state.SkipWithError("expat not found");
        return;
    }
    const std::string path = stringArrayXmlPath(int(state.range(0)));
    // No text is counted, since the values are attributes; countStart steps over them all.
    for (auto _ : state)
        benchmark::DoNotOptimize(expatParseFile(expat, path, false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both look-up cases take their names from here, so they search for the same strings in the same
// order.
std::vector<std::string> attributeNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("text" + std::to_string(i));
    return names;
}

void BM_ZozAttributeLookups(benchmark::State& state)
{
    const std::vector<std::string> names = attributeNames(int(state.range(0)));
    io::CFileSystem* fs = new io::CFileSystem();
    io::IAttributes* a = fs->createEmptyAttributes();
    // Each name is added once, in order, and the value is its index. Filling the list is not
    // timed.
    for (size_t i = 0; i < names.size(); ++i)
        a->addInt(names[i].c_str(), s32(i));
    // One iteration looks up every name once. If a look-up scans the list, the work per iteration
    // grows with the square of the count, and the step from 2,000 to 16,000 names shows it.
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(a->findAttribute(name.c_str()));
    a->drop();
    fs->drop();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashMapAttributeLookups(benchmark::State& state)
{
    const std::vector<std::string> names = attributeNames(int(state.range(0)));
    std::unordered_map<std::string, int> map;
    // Filled ahead of the timed loop like the engine's list, so the comparison is between look-ups
    // alone.
    for (size_t i = 0; i < names.size(); ++i)
        map.emplace(names[i], int(i));
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(map.find(name));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// An iteration works through a whole large file, so at least two seconds are asked for to average
// over several of them.
BENCHMARK(BM_ZozZipReadAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibzipReadAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZozXmlParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExpatParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZozZipOpenDescriptors)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibzipOpenDescriptors)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
// 32 << 10 is 32,768 and 256 << 10 is 262,144. These numbers end up in the benchmark names and in
// the file names, and main spells both out.
BENCHMARK(BM_ZozXmlEntities)->Arg(32 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatEntities)->Arg(32 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZozStringArrayAttribute)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatStringArrayAttribute)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZozAttributeLookups)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapAttributeLookups)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark library's own options out of argc and argv before the run.
    benchmark::Initialize(&argc, argv);
    // Passed to the run to receive the results, then asked for each ratio afterwards, so it has to
    // outlive RunSpecifiedBenchmarks.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Pushes the results table out before the ratio lines are printed.
    std::fflush(stdout);
    // At two sizes: a ratio that grows with the size is a cost that grows
    // faster than the input.
    for (const Ratio& r : std::vector<Ratio>{
             {"zip, against libzip (goal <= 1): engine / peer time", "BM_ZozZipReadAll", "BM_LibzipReadAll"},
             {"XML, against expat (goal <= 2): engine / peer time", "BM_ZozXmlParse", "BM_ExpatParse"},
             {"data-descriptor archive of 4,000 entries, against libzip: engine / peer time",
              "BM_ZozZipOpenDescriptors/4000", "BM_LibzipOpenDescriptors/4000"},
             {"data-descriptor archive of 32,000 entries, against libzip: engine / peer time",
              "BM_ZozZipOpenDescriptors/32000", "BM_LibzipOpenDescriptors/32000"},
             {"32 KB of entities, against expat: engine / peer time", "BM_ZozXmlEntities/32768",
              "BM_ExpatEntities/32768"},
             {"256 KB of entities, against expat: engine / peer time", "BM_ZozXmlEntities/262144",
              "BM_ExpatEntities/262144"},
             {"stringwarray of 2,000 values, against expat: engine / peer time", "BM_ZozStringArrayAttribute/2000",
              "BM_ExpatStringArrayAttribute/2000"},
             {"stringwarray of 16,000 values, against expat: engine / peer time", "BM_ZozStringArrayAttribute/16000",
              "BM_ExpatStringArrayAttribute/16000"},
             {"look-ups in 2,000 attributes, against a hash map: engine / peer time", "BM_ZozAttributeLookups/2000",
              "BM_HashMapAttributeLookups/2000"},
             {"look-ups in 16,000 attributes, against a hash map: engine / peer time", "BM_ZozAttributeLookups/16000",
              "BM_HashMapAttributeLookups/16000"}})
        reporter.printRatio(r);
    // The generated files go with the run.
    std::remove(tempPath("bench.bar").c_str());
    std::remove(tempPath("bench.xml").c_str());
    // The numbers are the sizes given to Arg above. A new size needs its file names added here, or
    // the folder will not be empty when rmdir is reached. Removing a file that a filtered run
    // never wrote just fails without effect.
    for (const char* name : {"descriptor4000.bar", "descriptor32000.bar", "entities32768.xml", "entities262144.xml",
                             "stringarray2000.xml", "stringarray16000.xml"})
        std::remove(tempPath(name).c_str());
    // Comes after the removals, because rmdir deletes only an empty folder.
    rmdir(tempPath("").c_str());
    benchmark::Shutdown();
    return 0;
}
