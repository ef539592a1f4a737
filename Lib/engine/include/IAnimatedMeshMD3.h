#pragma once

#include "IAnimatedMesh.h"
#include "quaternion.h"
#include "vector3d.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace scene {

// Stand-in: the MD3 mesh's tag interface as the animated mesh scene node
// uses it; the MD3 format's own work completes it with the mesh class.

/// One attachment tag: a name and a placement.
struct SMD3TagEntry
{
    SMD3TagEntry() {}
    SMD3TagEntry(const core::stringc& n, const core::vector3d<f32>& p, const core::quaternion& r)
        : name(n), position(p), rotation(r)
    {
    }
    bool operator==(const SMD3TagEntry& other) const { return name == other.name; }

    core::stringc name;
    core::vector3d<f32> position;
    core::quaternion rotation;
};

/// A counted list of tags, searchable by name.
struct SMD3QuaterionTagList : public virtual IReferenceCounted
{
    /// The first tag of that name, or null.
    SMD3TagEntry* get(const core::stringc& name)
    {
        for (u32 i = 0; i < Container.size(); ++i)
            if (Container[i].name == name)
                return &Container[i];
        return 0;
    }
    u32 size() const { return Container.size(); }
    void push_back(const SMD3TagEntry& e) { Container.push_back(e); }
    SMD3TagEntry& operator[](u32 i) { return Container[i]; }
    const SMD3TagEntry& operator[](u32 i) const { return Container[i]; }

    core::array<SMD3TagEntry> Container;
};

/// A key-frame mesh that carries attachment tags per frame.
class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
    /// The tags of a frame, or null.
    virtual SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;
};

} // namespace scene
} // namespace zoz
