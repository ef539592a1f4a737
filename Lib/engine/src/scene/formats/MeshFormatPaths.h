#pragma once

// Names of textures and material libraries read from mesh files are kept
// inside the folder of the mesh: backslashes become slashes, and a name that
// is absolute or climbs with ".." is reduced to its last part.

#include <string>

namespace zoz {
namespace scene {
namespace meshformats {

inline std::string confinedName(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    bool escapes = !name.empty() && name[0] == '/';
    if (name.size() >= 2 && name[1] == ':')
        escapes = true; // a drive letter
    for (size_t at = 0; !escapes && at <= name.size();) {
        const size_t next = name.find('/', at);
        const size_t end = next == std::string::npos ? name.size() : next;
        if (name.compare(at, end - at, "..") == 0 && end - at == 2)
            escapes = true;
        at = end + 1;
    }
    if (escapes) {
        const size_t slash = name.find_last_of('/');
        name = slash == std::string::npos ? name.substr(name.find(':') + 1) : name.substr(slash + 1);
        if (name == "..")
            name.clear();
    }
    return name;
}

} // namespace meshformats
} // namespace scene
} // namespace zoz
