/*
 * Stores animated meshes under case-folded names and finds them by name, index, pointer or
 * first-frame mesh. Each entry holds one reference, taken in addMesh and dropped when the entry is
 * removed or the cache is cleared. Name lookup sorts the array on demand for a binary search, so
 * an index may refer to another entry after a lookup or rename.
 */
#include "CMeshCache.h"

#include "IAnimatedMesh.h"

namespace zoz {
namespace scene {

CMeshCache::CMeshCache() {}

CMeshCache::~CMeshCache()
{
    clear();
}

// Folds only ASCII A to Z, so "Tree.X" becomes "tree.x"; other bytes stay as they are, and a null
// name becomes an empty one.
core::stringc CMeshCache::foldName(const c8* name)
{
    core::stringc folded(name ? name : "");
    for (u32 i = 0; i < folded.size(); ++i)
        if (folded[i] >= 'A' && folded[i] <= 'Z')
            folded[i] = (c8)(folded[i] + ('a' - 'A'));
    return folded;
}

void CMeshCache::addMesh(const c8* filename, IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    MeshEntry e;
    e.Name = foldName(filename);
    e.Mesh = mesh;
    // Names and meshes are not checked for duplicates, so adding a mesh twice makes two entries
    // with a reference each.
    Meshes.push_back(e);
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
    const s32 i = getMeshIndex(mesh);
    if (i < 0)
        return;
    // Drop first, while the entry still holds the pointer. This may destroy the mesh if the cache
    // had the last reference.
    Meshes[i].Mesh->drop();
    Meshes.erase(i);
}

void CMeshCache::removeMesh(const IMesh* mesh)
{
    const s32 i = findByFrameZero(mesh);
    if (i < 0)
        return;
    Meshes[i].Mesh->drop();
    Meshes.erase(i);
}

u32 CMeshCache::getMeshCount() const
{
    return Meshes.size();
}

s32 CMeshCache::getMeshIndex(const IAnimatedMesh* mesh) const
{
    if (!mesh)
        return -1;
    for (u32 i = 0; i < Meshes.size(); ++i)
        if (Meshes[i].Mesh == mesh)
            return (s32)i;
    return -1;
}

s32 CMeshCache::findByFrameZero(const IMesh* mesh) const
{
    if (!mesh)
        return -1;
    for (u32 i = 0; i < Meshes.size(); ++i)
        if (Meshes[i].Mesh && Meshes[i].Mesh->getMesh(0, 255, -1, -1) == mesh)
            return (s32)i;
    return -1;
}

s32 CMeshCache::getMeshIndex(const IMesh* mesh) const
{
    return findByFrameZero(mesh);
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
    return index < Meshes.size() ? Meshes[index].Mesh : 0;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const c8* filename)
{
    MeshEntry key;
    key.Name = foldName(filename);
    key.Mesh = 0;
    if (!Meshes.sorted() && Meshes.size() >= 2)
        Meshes.sort();
    // The loop below probes before testing its range, so an empty array has to leave here.
    if (Meshes.size() == 0)
        return 0;
    s32 left = 0;
    s32 right = (s32)Meshes.size() - 1;
    s32 middle = 0;
    do {
        middle = (left + right) >> 1;
        if (key < Meshes[middle])
            right = middle - 1;
        else
            left = middle + 1;
    } while ((key < Meshes[middle] || Meshes[middle] < key) && left <= right);
    // The loop also ends when the range runs out, leaving middle on the last probe, so the name
    // decides whether it is a hit. Among "a", "c", "e", a search for "b" probes "c", then "a", and
    // returns null.
    if (key.Name == Meshes[middle].Name)
        return Meshes[middle].Mesh;
    return 0;
}

const c8* CMeshCache::getMeshFilename(u32 index) const
{
    return index < Meshes.size() ? Meshes[index].Name.c_str() : 0;
}

const c8* CMeshCache::getMeshFilename(const IAnimatedMesh* mesh) const
{
    const s32 i = getMeshIndex(mesh);
    return i < 0 ? 0 : Meshes[i].Name.c_str();
}

const c8* CMeshCache::getMeshFilename(const IMesh* mesh) const
{
    const s32 i = findByFrameZero(mesh);
    return i < 0 ? 0 : Meshes[i].Name.c_str();
}

bool CMeshCache::setMeshFilename(u32 index, const c8* filename)
{
    if (index >= Meshes.size())
        return false;
    // Names are stored folded so that a renamed entry stays reachable by the
    // folding lookups.
    Meshes[index].Name = foldName(filename);
    // The name changed in place, so the order has to be marked stale for the sort to restore what
    // the binary search relies on.
    Meshes.set_sorted(false);
    Meshes.sort();
    return true;
}

bool CMeshCache::setMeshFilename(const IAnimatedMesh* mesh, const c8* filename)
{
    const s32 i = getMeshIndex(mesh);
    return i < 0 ? false : setMeshFilename((u32)i, filename);
}

bool CMeshCache::setMeshFilename(const IMesh* mesh, const c8* filename)
{
    const s32 i = findByFrameZero(mesh);
    return i < 0 ? false : setMeshFilename((u32)i, filename);
}

bool CMeshCache::isMeshLoaded(const c8* filename)
{
    return getMeshByFilename(filename) != 0;
}

void CMeshCache::clear()
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i].Mesh->drop();
    Meshes.clear();
}

void CMeshCache::clearUnusedMeshes()
{
    for (u32 i = 0; i < Meshes.size();) {
        // A count of 1 means only the cache still holds the mesh.
        if (Meshes[i].Mesh->getReferenceCount() == 1) {
            Meshes[i].Mesh->drop();
            // The next entry moves into slot i, so i advances only when nothing was erased.
            Meshes.erase(i);
        } else {
            ++i;
        }
    }
}

} // namespace scene
} // namespace zoz
