// Movie files: opens the bytes as a movie and decodes its pictures and
// sound up to ten seconds of movie time.

#include "FuzzTarget.h"

#include "MovieDecoder.h"
#include "MovieWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// Copies the input into an anonymous file in memory, because the decoder opens a path, then steps
// the decoder through movie time until it finishes or the limit is reached. The seeds take the
// opposite way: movies are written to one temporary path, read back into strings, and the first is
// then damaged in its box sizes, its counts and its length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = memfd_create("movie", 0);
    if (fd < 0)
        return 0;
    size_t written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; after an
    // error the decoder gets the part already written.
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    {
        // The inner scope destroys the decoder before the descriptor is closed.
        host::MovieDecoder decoder;
        // Opening through /proc gives a new file position at 0, so the descriptor needs no rewind
        // after the writes.
        if (decoder.open("/proc/self/fd/" + std::to_string(fd))) {
            // Steps of 40000 up to and including 10000000 give at most 251 rounds, which bounds
            // the time a long movie can take.
            for (int64_t t = 0; t <= 10000000 && !decoder.finished(); t += 40000) {
                decoder.advanceTo(t);
                decoder.takeSound();
            }
        }
    }
    close(fd);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    char path[] = "/tmp/thorsk-movie-seed-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return seeds;
    // Only the unique name is needed from here on; each movie is written to the same path.
    close(fd);
    fixtures::MovieDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.frames = 4;
    if (fixtures::writeMovie(path, desc)) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        seeds.push_back(bytes);
        seeds.push_back(bytes.substr(0, bytes.size() / 2));
    }
    desc.toneHz = 0;
    if (fixtures::writeMovie(path, desc)) {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Sound that turns mono part way.
    desc.toneHz = 440;
    desc.monoFromFrame = 2;
    if (fixtures::writeMovie(path, desc)) {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The smallest picture and a movie of one frame; the container's box
    // sizes at 0, 1, and the largest; the file cut at several places.
    fixtures::MovieDesc tiny;
    tiny.width = 2;
    tiny.height = 2;
    tiny.frames = 1;
    tiny.fps = 1;
    if (fixtures::writeMovie(path, tiny)) {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::remove(path);
    if (seeds.empty())
        return seeds;
    // This is a copy because the pushes below can reallocate the vector, which would leave a
    // reference dangling.
    const std::string movie = seeds.front();
    for (const char* box : {"ftyp", "moov", "mvhd", "trak", "tkhd", "mdia", "mdhd", "stsd", "stts", "stsc", "stsz", "stco",
                            "mdat", "esds", "avcC"}) {
        // Finds the first occurrence only; the four bytes before the name hold the box size, hence
        // the check for at least 4.
        const size_t at = movie.find(box);
        if (at == std::string::npos || at < 4)
            continue;
        // Sizes are stored most significant byte first, so 8 becomes 00 00 00 08.
        for (uint32_t size : {0u, 1u, 8u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            std::string s = movie;
            for (int i = 0; i < 4; ++i)
                s[at - 4 + size_t(i)] = char(size >> (24 - 8 * i));
            seeds.push_back(s);
        }
        // The box's first counts (entries, sizes) at their largest.
        std::string s = movie;
        // Skips the four bytes of the name and the four after it, then fills up to eight bytes.
        for (size_t i = at + 8; i < at + 16 && i < s.size(); ++i)
            s[i] = '\xFF';
        seeds.push_back(s);
    }
    // For a movie under 100 bytes the last subtraction wraps to a huge value, which the size check
    // then drops.
    for (size_t cut : {size_t(8), size_t(40), movie.size() / 4, movie.size() - 100})
        if (cut < movie.size())
            seeds.push_back(movie.substr(0, cut));
    return seeds;
}
