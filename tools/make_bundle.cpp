// Writes the sample bundle: the read-only data folder that the game plays
// when started with --bundle. It holds the six resource archives the
// start-up mounts, filled by the bundle parts of tools/ (see BundleParts.h).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <system_error>

#include "BundleParts.h"

namespace {

std::map<std::string, BundlePart>& parts()
{
    // Being local to the function, the map is built on first use, so RegisterBundlePart objects in
    // other source files can register during static initialisation, whatever order those files are
    // initialised in.
    static std::map<std::string, BundlePart> all;
    return all;
}

} // namespace

RegisterBundlePart::RegisterBundlePart(const char* name, BundlePart part)
{
    // A second part registered under the same name replaces the first.
    parts()[name] = part;
}

void BundleArchives::add(const std::string& archive, const std::string& name, const std::string& data)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    // The key is lower-cased, so "Stage/A.tga" and "stage/a.tga" count as one entry. The first one
    // added keeps its spelling and bytes; a repeat with an equal hash is dropped silently, a
    // differing one is noted in clashes.
    const auto [it, fresh] = added[archive].emplace(key, std::hash<std::string>()(data));
    if (!fresh) {
        if (it->second != std::hash<std::string>()(data))
            clashes += " " + archive + ":" + name;
        return;
    }
    archives[archive].add(name, data, data.size() > 64);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bundle OUTPUT_DIR\n");
        return 2;
    }
    BundleArchives bundle;
    bundle.dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(bundle.dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_bundle: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    // Indexing creates the entry, so an archive that no part fills is still written.
    for (const char* name : {"sfx.bar", "sprite.bar", "strings.bar", "data.bar", "data2.bar", "sound.bar"})
        bundle.archives[name];
    // The map runs parts in name order, such as "stage", "strings", "swamp", independent of
    // registration order.
    for (const auto& [name, part] : parts()) {
        if (!part(bundle)) {
            std::fprintf(stderr, "make_bundle: the %s part failed\n", name.c_str());
            return 1;
        }
    }
    // Checked after all parts have run, so one run reports every clash, and before any archive is
    // written.
    if (!bundle.clashes.empty()) {
        std::fprintf(stderr, "make_bundle: names given two different contents:%s\n", bundle.clashes.c_str());
        return 1;
    }
    for (const auto& [name, zip] : bundle.archives) {
        const std::filesystem::path path = bundle.dir / name;
        if (!zip.writeTo(path.string())) {
            std::fprintf(stderr, "make_bundle: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
