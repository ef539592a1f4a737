#pragma once

// A file system over named byte strings for the Quake 3 tests: scripts and
// textures exist when the test puts them there, and every name opened is
// recorded.

#include <map>
#include <string>
#include <vector>

#include "CFileSystem.h"
#include "MeshFormatTestSupport.h"

namespace meshtest {

class MemoryFileSystem : public io::CFileSystem {
public:
    bool existFile(const c8* name) const override
    {
        Checked.push_back(name);
        return Files.count(name) > 0;
    }
    bool existFile(const core::stringc& name) const override { return existFile(name.c_str()); }
    io::IReadFile* createAndOpenFile(const c8* name) override
    {
        Opened.push_back(name);
        const auto f = Files.find(name);
        return f == Files.end() ? nullptr : memoryFile(f->second, name);
    }

    std::map<std::string, std::string> Files;
    mutable std::vector<std::string> Checked;
    std::vector<std::string> Opened;
};

} // namespace meshtest
