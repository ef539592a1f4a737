#pragma once

// Names that GUI and font files give for other files: only relative names
// without a ".." component are accepted, taken relative to the folder of the
// file that names them.

#include "zozString.h"

namespace zoz {
namespace gui {

inline bool isSafeRelativeName(const core::stringc& name)
{
    if (name.size() == 0 || name[0] == '/' || name[0] == '\\')
        return false;
    u32 start = 0;
    for (u32 i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (i - start == 2 && name[start] == '.' && name[start + 1] == '.')
                return false;
            start = i + 1;
        }
    }
    return true;
}

/// The folder part of a file name with its trailing separator ("" for none).
inline core::stringc folderOf(const core::stringc& filename)
{
    s32 cut = -1;
    for (u32 i = 0; i < filename.size(); ++i)
        if (filename[i] == '/' || filename[i] == '\\')
            cut = (s32)i;
    return cut < 0 ? core::stringc() : filename.subString(0, (u32)cut + 1);
}

/// The name inside the folder of `filename`, or "" when the name is not a
/// safe relative name.
inline core::stringc resolveNextTo(const core::stringc& filename, const core::stringc& name)
{
    if (!isSafeRelativeName(name))
        return core::stringc();
    core::stringc resolved = folderOf(filename);
    resolved += name;
    return resolved;
}

} // namespace gui
} // namespace zoz
