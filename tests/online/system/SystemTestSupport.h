/*
 * Makes a temporary folder and points the library's process-wide resource path at it, then resets
 * the path to "./" and removes the folder; two objects alive at once would overwrite each other's
 * path.
 */
#pragma once

// A folder standing for the bundle's resource folder while a test runs.

#include "FixtureBytes.h"
#include "VDRServices.h"

#include <cstdlib>
#include <string>

namespace systemtest {

class ResourceFolder {
public:
    ResourceFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/thorsk-vdr-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_dir = made ? made : "/tmp";
        vendrel::VDRSetResourcePath(m_dir.c_str());
    }
    ~ResourceFolder()
    {
        vendrel::VDRSetResourcePath("./");
        const std::string command = "rm -rf '" + m_dir + "'";
        // If mkdtemp failed, m_dir is /tmp itself, which must not be deleted.
        if (m_dir != "/tmp")
            (void)std::system(command.c_str());
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    void write(const std::string& name, const fixtures::Bytes& bytes) const { fixtures::saveBytes(path(name), bytes); }
    void write(const std::string& name, const std::string& text) const
    {
        write(name, fixtures::Bytes(text.begin(), text.end()));
    }

private:
    std::string m_dir;
};

} // namespace systemtest
