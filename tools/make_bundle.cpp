// Writes the sample bundle: the read-only data folder that the game plays
// when started with --bundle. It grows as the game reads more formats; for
// now it holds the six resource archives the start-up mounts, each a valid
// zip archive with no entries yet.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

/// A zip archive without entries: only the end-of-central-directory record.
std::vector<uint8_t> emptyZip()
{
    std::vector<uint8_t> out;
    put32(out, 0x06054b50); // end of central directory signature
    put16(out, 0);          // this disk
    put16(out, 0);          // disk of the central directory
    put16(out, 0);          // entries on this disk
    put16(out, 0);          // entries in all
    put32(out, 0);          // size of the central directory
    put32(out, 0);          // its offset
    put16(out, 0);          // comment length
    return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bundle OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_bundle: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    const char* archives[] = {"sfx.bar", "sprite.bar", "strings.bar", "data.bar", "data2.bar", "sound.bar"};
    for (const char* name : archives) {
        if (!writeFile(dir / name, emptyZip())) {
            std::fprintf(stderr, "make_bundle: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    return 0;
}
