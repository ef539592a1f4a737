// A main for fuzz targets outside libFuzzer. Replays the target's seeds and
// every file named on the command line (folders are walked, one level), so
// the normal test run keeps every crash the fuzzer once found fixed. With
// "--write-seeds DIR" it writes the seeds into DIR instead, to start a corpus.

#include "FuzzTarget.h"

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

void run(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
        const std::vector<std::string> seeds = ThorskFuzzSeeds();
        for (size_t i = 0; i < seeds.size(); ++i) {
            const std::string path = std::string(argv[2]) + "/seed-" + std::to_string(i);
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
    for (const std::string& seed : ThorskFuzzSeeds()) {
        run(seed);
        ++count;
    }
    for (int i = 1; i < argc; ++i) {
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
