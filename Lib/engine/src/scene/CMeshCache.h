/*
 * Declares a list that pairs names with animated meshes and reaches them by index, by pointer or
 * by name. Since a lookup by name may sort the list, an index taken before it can stand for
 * another entry afterwards, so indices should not be kept across additions and name lookups.
 */
#pragma once

#include "IMeshCache.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace scene {

/// The scene manager's cache of meshes by folded name. Lookups by name sort
/// the entries once after additions and then search by halves.
class CMeshCache : public IMeshCache
{
public:
    CMeshCache();
    virtual ~CMeshCache();

    virtual void addMesh(const c8* filename, IAnimatedMesh* mesh);
    virtual void removeMesh(const IAnimatedMesh* mesh);
    virtual void removeMesh(const IMesh* mesh);
    virtual u32 getMeshCount() const;
    virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const;
    virtual s32 getMeshIndex(const IMesh* mesh) const;
    virtual IAnimatedMesh* getMeshByIndex(u32 index);
    virtual IAnimatedMesh* getMeshByFilename(const c8* filename);
    virtual const c8* getMeshFilename(u32 index) const;
    virtual const c8* getMeshFilename(const IAnimatedMesh* mesh) const;
    virtual const c8* getMeshFilename(const IMesh* mesh) const;
    virtual bool setMeshFilename(u32 index, const c8* filename);
    virtual bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename);
    virtual bool setMeshFilename(const IMesh* mesh, const c8* filename);
    virtual bool isMeshLoaded(const c8* filename);
    virtual void clear();
    virtual void clearUnusedMeshes();

private:
    struct MeshEntry
    {
        core::stringc Name;
        IAnimatedMesh* Mesh;

        // Orders by name alone: two entries with the same name but different meshes rank as equal,
        // so neither sorting nor searching by name can tell them apart.
        bool operator<(const MeshEntry& other) const { return Name < other.Name; }
    };

    static core::stringc foldName(const c8* name);
    s32 findByFrameZero(const IMesh* mesh) const;

    core::array<MeshEntry> Meshes;
};

} // namespace scene
} // namespace zoz
