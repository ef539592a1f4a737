#pragma once

// The sample bundle is written in parts: every file of tools/ that gives the
// game content of a kind registers a part, which puts entries into the six
// resource archives (or loose files into the bundle folder). make_bundle
// runs the parts in name order, then writes each archive once.

#include <filesystem>
#include <map>
#include <string>

#include "ZipWriter.h"

struct BundleArchives {
    /// The resource archives the start-up mounts, by file name ("sprite.bar", ...).
    std::map<std::string, fixtures::ZipWriter> archives;
    /// The bundle folder, for content that lives outside the archives.
    std::filesystem::path dir;
    /// Every name added so far, by archive, in lower case as the game looks
    /// them up, with a hash of the content it was given.
    std::map<std::string, std::map<std::string, size_t>> added;
    /// Names given two different contents: the game would load one or the
    /// other depending on the archive's order.
    std::string clashes;

    /// Adds an entry to an archive (deflated when that makes it smaller). A
    /// name added again with the same content is skipped; with other content
    /// it is noted in `clashes`, which make_bundle reports as a failure.
    void add(const std::string& archive, const std::string& name, const std::string& data);
};

/// A part fills the archives; false (with a message on standard error) stops make_bundle.
using BundlePart = bool (*)(BundleArchives&);

/// Registers a part at static initialisation: `static RegisterBundlePart r("sound", &writeSounds);`
struct RegisterBundlePart {
    RegisterBundlePart(const char* name, BundlePart part);
};
