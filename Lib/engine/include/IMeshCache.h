#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IAnimatedMesh;
class IMesh;

/// Loaded and built meshes by name (A to Z folded to lower case). The cache
/// holds one reference to each listed mesh; getters do not grab.
class IMeshCache : public virtual IReferenceCounted
{
public:
    virtual ~IMeshCache() {}

    /// Grabs the mesh and lists it under the folded name.
    virtual void addMesh(const c8* filename, IAnimatedMesh* mesh) = 0;
    /// Drops and unlists the first entry of the mesh.
    virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
    /// Drops and unlists the first entry whose frame-0 mesh is this one.
    virtual void removeMesh(const IMesh* mesh) = 0;
    virtual u32 getMeshCount() const = 0;
    /// Position of the first entry of the mesh; -1 when none.
    virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const = 0;
    virtual s32 getMeshIndex(const IMesh* mesh) const = 0;
    virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;
    /// The mesh listed under the name (case of A to Z ignored), or null.
    virtual IAnimatedMesh* getMeshByFilename(const c8* filename) = 0;
    virtual const c8* getMeshFilename(u32 index) const = 0;
    virtual const c8* getMeshFilename(const IAnimatedMesh* mesh) const = 0;
    virtual const c8* getMeshFilename(const IMesh* mesh) const = 0;
    /// Renames an entry (folded like addMesh); false when none matches.
    virtual bool setMeshFilename(u32 index, const c8* filename) = 0;
    virtual bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) = 0;
    virtual bool setMeshFilename(const IMesh* mesh, const c8* filename) = 0;
    virtual bool isMeshLoaded(const c8* filename) = 0;
    /// Drops every mesh and empties the cache.
    virtual void clear() = 0;
    /// Removes the meshes that only the cache holds.
    virtual void clearUnusedMeshes() = 0;
};

} // namespace scene
} // namespace zoz
