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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = memfd_create("movie", 0);
    if (fd < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    {
        host::MovieDecoder decoder;
        if (decoder.open("/proc/self/fd/" + std::to_string(fd))) {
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
    std::remove(path);
    return seeds;
}
