// A main for the fuzz targets outside libFuzzer: "fuzz_replay TARGET ..."
// replays the target's seeds and every file named after it (folders are
// walked, one level), so the normal test run keeps every crash the fuzzer
// once found fixed. "fuzz_replay TARGET --write-seeds DIR" writes the seeds
// into DIR instead, to start a corpus.

#include "ReplayTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> filesIn(const std::string& path)
{
    std::vector<std::string> files;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return files;  // no inputs kept for this target yet
    if (!isDirectory(path)) {
        files.push_back(path);
        return files;
    }
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            std::string full = path + "/" + e->d_name;
            if (!isDirectory(full))
                files.push_back(full);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

const ReplayTarget* findTarget(const char* name)
{
    for (const ReplayTarget& target : ReplayTargets())
        if (std::strcmp(target.name, name) == 0)
            return &target;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const ReplayTarget* target = argc >= 2 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET [--write-seeds DIR | FILE-OR-FOLDER...]\ntargets:");
        for (const ReplayTarget& t : ReplayTargets())
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    const auto run = [target](const std::string& bytes) {
        target->one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    if (argc == 4 && std::strcmp(argv[2], "--write-seeds") == 0) {
        const std::vector<std::string> seeds = target->seeds();
        for (size_t i = 0; i < seeds.size(); ++i) {
            const std::string path = std::string(argv[3]) + "/seed-" + std::to_string(i);
            std::ofstream out(path, std::ios::binary);
            out.write(seeds[i].data(), std::streamsize(seeds[i].size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
        std::printf("%zu seeds written\n", seeds.size());
        return 0;
    }

    size_t count = 0;
    for (const std::string& seed : target->seeds()) {
        run(seed);
        ++count;
    }
    for (int i = 2; i < argc; ++i) {
        for (const std::string& file : filesIn(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            run(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            ++count;
        }
    }
    std::printf("%zu inputs replayed\n", count);
    return 0;
}
