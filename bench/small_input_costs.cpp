// What a small input costs after its reader, beside the sample bundle's own
// files in the same run: loading a sound from an archive and making two
// emitters of it (the bundle's title music against an entry at the archive's
// cap of silent 16-bit stereo, 65 KB deflated); opening a deflated entry
// twice; the wide XML reader over a short document and over the same
// document zero-padded to 4 MiB inside an archive; and opening a Vorbis
// stream (written headers, plain and with twelve codebooks of 2^23 - 1
// entries). Each run reports the peak of the process's resident memory
// above what it held before (peak_MB) and what the result holds (held_MB).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "CFileSystem.h"
#include "CZipReader.h"
#include "AudioOutputUnit.h"
#include "DecoderStbVorbis.h"
#include "PellixAlloc.h"
#include "IReadFile.h"
#include "PellixEngine.h"
#include "PellixUtils.h"
#include "PullAudioOutput.h"
#include "SoundWriter.h"
#include "StreamMemoryBuffer.h"
#include "StreamReadFile.h"
#include "VorbisSetupWriter.h"
#include "ZipWriter.h"
#include "zozXML.h"

namespace {

// Each benchmark below takes heldMb() as a baseline, or goes without it, then builds a Peak, does
// the work and reads both gauges while the objects it made are still alive. Only then does it
// release them, so that the next iteration starts from a like state. The gauges differ in kind:
// Peak asks the kernel about resident pages through statusKb, while heldMb asks the allocator
// about live blocks. The counters carry the last iteration's figures. Archives are temporary
// files, and the one from capArchive is shared by two benchmarks and removed by main.
long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, std::strlen(field), field) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return 0;
}

/// Peak resident memory from now on, in MB above the present.
class Peak {
public:
    Peak()
    {
        // Hands free heap pages back first; pages left resident by earlier work would raise the
        // baseline and hide the same amount of new use.
        malloc_trim(0);
        // Writing 5 resets the kernel's high-water mark (VmHWM) to the present resident size. The
        // temporary stream closes at the end of the statement, so the reset has happened before
        // VmRSS is read.
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = statusKb("VmRSS:");
    }
    double mb() const { return double(statusKb("VmHWM:") - m_start) / 1024.0; }

private:
    // In kB, as the kernel reports it; mb() divides the difference by 1024.
    long m_start;
};

// Bytes in live allocations: blocks inside the heap plus those the allocator mapped on their own.
// Large buffers usually land in the second figure, so both are needed.
double heldMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The process id keeps two runs at the same time from writing each other's files.
std::string tempPath(const char* name) { return "/tmp/thorsk-small-input-" + std::to_string(::getpid()) + name; }

/// A zip of one entry at the archive's cap: silent 16-bit stereo.
const std::string& capArchive()
{
    static const std::string path = [] {
        // A frame is two channels of two bytes, hence the division by 4, and the vector holds
        // frames * 2 samples. The samples stay at least 64 bytes under the cap.
        const size_t frames = (zoz::io::CZipReader::MaxEntrySize - 64) / 4;
        std::string sound =
            fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, std::vector<int16_t>(frames * 2, 0)));
        fixtures::ZipWriter zip;
        zip.add("Sound/music/m_title.dyx", sound, true);
        const std::string p = tempPath("-cap.bar");
        zip.writeTo(p);
        return p;
    }();
    return path;
}

// The pointer stays valid because both strings are statics. The large archive is built only when a
// nonzero argument first asks for it.
const char* archiveOf(int which)
{
    static const std::string bundle = std::string(THORSK_BUNDLE_DIR) + "/sound.bar";
    return which == 0 ? bundle.c_str() : capArchive().c_str();
}

void BM_SoundLoadFromArchive(benchmark::State& state)
{
    host::PullAudioOutput::install();
    pellix::PellixEngine* engine = pellix::PellixEngine::GetPellixEngine();
    engine->Initialize();
    zoz::io::CFileSystem* fs = new zoz::io::CFileSystem;
    fs->addZipFileArchive(archiveOf(int(state.range(0))), true, false);
    pellix::StreamReadFile::SetFileSystem(fs);
    double peak = 0, held = 0;
    for (auto _ : state) {
        // Read before anything is loaded, so the difference taken below covers the sound data and
        // both emitters together.
        const double before = heldMb();
        Peak p;
        pellix::DataHandle data = pellix::PellixUtils::LoadDataSourceFromFileAutoDetectDecoder(
            "./Sound/music/m_title.wav", 1);
        pellix::EmitterHandle first = engine->CreateEmitter(data, 1, nullptr);
        pellix::EmitterHandle second = engine->CreateEmitter(data, 1, nullptr);
        held = heldMb() - before;
        peak = p.mb();
        if (!engine->IsValid(first) || !engine->IsValid(second))
            state.SkipWithError("no emitter");
        engine->KillEmitter(first);
        engine->KillEmitter(second);
        // The handles are emptied before Update, so this function refers to neither the emitters
        // nor the data when the engine runs and the next baseline is read.
        first = pellix::EmitterHandle();
        second = pellix::EmitterHandle();
        data = pellix::DataHandle();
        engine->Update(1.0f / 15.0f);
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    // The stream class is given a null file system before this one is dropped, so it is not left
    // with a stale pointer. The whole setup is undone because the function runs again for the
    // other argument.
    pellix::StreamReadFile::SetFileSystem(nullptr);
    fs->drop();
    pellix::PellixDelete(pellix::PellixEngine::s_pellixEngine);
    pellix::SetAudioOutputUnitFactory(nullptr);
}
BENCHMARK(BM_SoundLoadFromArchive)->ArgName("cap_entry")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EntryOpenedTwice(benchmark::State& state)
{
    zoz::io::CFileSystem* fs = new zoz::io::CFileSystem;
    fs->addZipFileArchive(archiveOf(int(state.range(0))), true, false);
    double peak = 0, held = 0;
    for (auto _ : state) {
        const double before = heldMb();
        Peak p;
        zoz::io::IReadFile* a = fs->createAndOpenFile("Sound/music/m_title.dyx");
        zoz::io::IReadFile* b = fs->createAndOpenFile("Sound/music/m_title.dyx");
        // Both files are open here, so a second copy of the unpacked entry would show in this
        // figure.
        held = heldMb() - before;
        peak = p.mb();
        if (!a || !b)
            state.SkipWithError("no entry");
        if (a)
            a->drop();
        if (b)
            b->drop();
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    fs->drop();
}
BENCHMARK(BM_EntryOpenedTwice)->ArgName("cap_entry")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_XmlReaderOverArchiveEntry(benchmark::State& state)
{
    std::string doc = "<?xml version=\"1.0\"?>\n<scene><node type=\"mesh\" name=\"a\"/></scene>\n";
    // The padding brings the whole document to 4,194,304 bytes; the markup at its start is
    // unchanged.
    if (state.range(0))
        doc.resize(4u << 20, '\0');
    fixtures::ZipWriter zip;
    zip.add("scene.xml", doc, true);
    const std::string path = tempPath("-xml.zip");
    zip.writeTo(path);
    zoz::io::CFileSystem* fs = new zoz::io::CFileSystem;
    fs->addZipFileArchive(path.c_str(), true, false);
    double peak = 0, held = 0;
    for (auto _ : state) {
        const double before = heldMb();
        Peak p;
        zoz::io::IXMLReader* reader = fs->createXMLReader("scene.xml");
        // Taken before the first read(), so it shows what opening alone holds; the peak below also
        // covers the walk through the nodes.
        held = heldMb() - before;
        int nodes = 0;
        while (reader && reader->read())
            ++nodes;
        peak = p.mb();
        benchmark::DoNotOptimize(nodes);
        if (reader)
            reader->drop();
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    fs->drop();
    std::remove(path.c_str());
}
BENCHMARK(BM_XmlReaderOverArchiveEntry)->ArgName("zero_padded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VorbisOpen(benchmark::State& state)
{
    fixtures::VorbisHeaderDesc desc;
    // Twelve codebooks of 8,388,607 entries declare 100,663,284 in all, while input_bytes shows
    // how few bytes it took to say so.
    if (state.range(0))
        desc.extraCodebookEntries.assign(12, (1u << 23) - 1);
    const std::string bytes = fixtures::writeVorbisHeaders(desc);
    double peak = 0;
    for (auto _ : state) {
        Peak p;
        pellix::StreamMemoryBufferParams params{bytes.data(), int(bytes.size()), false};
        pellix::StreamInterface* stream = pellix::StreamMemoryBufferFactory(&params);
        pellix::StreamCursorInterface* streamCursor = stream->CreateNewCursor();
        pellix::DecoderInterface* decoder = pellix::DecoderStbVorbisFactory(nullptr);
        pellix::DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
        peak = p.mb();
        // Taken down in reverse: the decoder's cursor was made over the stream's cursor, so it
        // goes first, and each cursor goes before the object that made it.
        decoder->DestroyCursor(cursor);
        stream->DestroyCursor(streamCursor);
        pellix::PellixDelete(decoder);
        pellix::PellixDelete(stream);
    }
    state.counters["peak_MB"] = peak;
    state.counters["input_bytes"] = double(bytes.size());
}
BENCHMARK(BM_VorbisOpen)->ArgName("huge_codebooks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter left out the runs that use this archive, the call builds it here and then
    // removes it.
    std::remove(capArchive().c_str());
    return 0;
}
