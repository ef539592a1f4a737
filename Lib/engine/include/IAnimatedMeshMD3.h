#pragma once

#include <cstring>

#include "IAnimatedMesh.h"
#include "quaternion.h"
#include "vector3d.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace scene {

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

/// The file header of a Quake 3 model, as read.
struct SMD3Header
{
    c8 headerID[4];
    s32 version;
    c8 fileName[64];
    s32 flags;
    s32 numFrames;
    s32 numTags;
    s32 numMeshes;
    s32 numMaxSkins;
    s32 offsetFrames;
    s32 offsetTags;
    s32 offsetSurfaces;
    s32 offsetEnd;
};

/// The header of one surface, as read; offsets count from the surface's start.
struct SMD3MeshHeader
{
    c8 meshID[4];
    c8 meshName[64];
    s32 flags;
    s32 numFrames;
    s32 numShader;
    s32 numVertices;
    s32 numTriangles;
    s32 offsetTriangles;
    s32 offsetShaders;
    s32 offsetTexCoords;
    s32 offsetVertices;
    s32 offsetEnd;
};

/// A packed vertex: position in 1/64 units and the normal's two angles.
struct SMD3Vertex
{
    s16 position[3];
    u8 normal[2];
};

/// A texture coordinate pair of a surface vertex.
struct SMD3TexCoord
{
    f32 u;
    f32 v;
};

/// One surface of the file: its shader names, triangles, texture
/// coordinates and packed vertices of every frame (frame-major).
struct SMD3MeshBuffer : public IReferenceCounted
{
    SMD3MeshHeader MeshHeader;
    core::array<core::stringc> Shader;
    core::array<s32> Indices;
    core::array<SMD3Vertex> Vertices;
    core::array<SMD3TexCoord> Tex;
};

/// The data of a model file: header, surfaces and the tags of every frame
/// (frame-major: entry frame x tag count + tag).
struct SMD3Mesh : public IReferenceCounted
{
    SMD3Mesh() { std::memset(&MD3Header, 0, sizeof MD3Header); }
    ~SMD3Mesh() override
    {
        for (u32 i = 0; i < Buffer.size(); ++i)
            Buffer[i]->drop();
    }

    core::stringc Name;
    core::array<SMD3MeshBuffer*> Buffer;
    SMD3QuaterionTagList TagList;
    SMD3Header MD3Header;
};

/// A key-frame mesh that carries attachment tags per frame.
class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
    /// Frames per key frame as a power of two, and whether frame ranges wrap.
    virtual void setInterpolationShift(u32 shift, u32 loopMode) = 0;
    /// The tags of a frame, or null.
    virtual SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;
    /// The file's data.
    virtual SMD3Mesh* getOriginalMesh() = 0;
};

} // namespace scene
} // namespace zoz
