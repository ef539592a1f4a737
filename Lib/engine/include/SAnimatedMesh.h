#pragma once

#include "IAnimatedMesh.h"
#include "IMeshBuffer.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

/// An animated mesh made of one static mesh per frame, each held with one
/// reference.
struct SAnimatedMesh : public IAnimatedMesh
{
    /// Holds the mesh (when given) as frame 0 and takes its box.
    SAnimatedMesh(IMesh* mesh = 0, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN)
        : BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), Type(type)
    {
        if (mesh) {
            addMesh(mesh);
            recalculateBoundingBox();
        }
    }

    virtual ~SAnimatedMesh()
    {
        for (u32 i = 0; i < Meshes.size(); ++i)
            Meshes[i]->drop();
    }

    virtual u32 getFrameCount() const { return Meshes.size(); }

    /// The mesh of the frame; null for a frame out of range.
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1,
                           s32 endFrameLoop = -1)
    {
        (void)detailLevel; (void)startFrameLoop; (void)endFrameLoop;
        if (frame < 0 || (u32)frame >= Meshes.size())
            return 0;
        return Meshes[frame];
    }

    virtual u32 getMeshBufferCount() const
    {
        return Meshes.size() ? Meshes[0]->getMeshBufferCount() : 0;
    }

    virtual IMeshBuffer* getMeshBuffer(u32 i) const
    {
        return Meshes.size() ? Meshes[0]->getMeshBuffer(i) : 0;
    }

    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const
    {
        return Meshes.size() ? Meshes[0]->getMeshBuffer(material) : 0;
    }

    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
    {
        for (u32 i = 0; i < Meshes.size(); ++i)
            Meshes[i]->setMaterialFlag(flag, newvalue);
    }

    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BoundingBox; }
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) { BoundingBox = box; }

    virtual E_ANIMATED_MESH_TYPE getMeshType() const { return Type; }

    /// Grabs the mesh and appends it as the next frame; null is ignored.
    void addMesh(IMesh* mesh)
    {
        if (!mesh)
            return;
        mesh->grab();
        Meshes.push_back(mesh);
    }

    /// The union of the meshes' boxes; the zero box without meshes.
    void recalculateBoundingBox()
    {
        if (Meshes.size() == 0) {
            BoundingBox.reset(0.f, 0.f, 0.f);
            return;
        }
        BoundingBox = Meshes[0]->getBoundingBox();
        for (u32 i = 1; i < Meshes.size(); ++i)
            BoundingBox.addInternalBox(Meshes[i]->getBoundingBox());
    }

    core::aabbox3d<f32> BoundingBox;
    core::array<IMesh*> Meshes;
    E_ANIMATED_MESH_TYPE Type;
};

} // namespace scene
} // namespace zoz
