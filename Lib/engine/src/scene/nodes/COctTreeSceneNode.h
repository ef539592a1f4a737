#pragma once

#include "ISceneNode.h"
#include "OctTree.h"
#include "S3DVertex.h"
#include "zozString.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace scene {

class IMesh;

/// Draws a static mesh through an octree: each frame only the triangles of
/// octree nodes that are not wholly outside the camera's frustum.
class COctTreeSceneNode : public ISceneNode
{
public:
    COctTreeSceneNode(s32 id, s32 minimalPolysPerNode = 128);
    virtual ~COctTreeSceneNode();

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const { return Materials.size(); }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_OCT_TREE; }

    /// Sorts the mesh's triangles into a new tree; false for a null mesh.
    bool createTree(IMesh* mesh);
    /// Frees the trees, their chunks and the materials.
    void deleteTree();

    /// The tree built for standard vertices, or null.
    const OctTree<video::S3DVertex>* getStandardTree() const { return StandardTree; }
    s32 getVertexType() const { return VertexType; }
    /// Triangles drawn by the last render call.
    u32 getLastPolyCount() const { return LastPolyCount; }

private:
    template <class T>
    void collectChunks(IMesh* mesh, core::array<typename OctTree<T>::SMeshChunk>& chunks, u32& polyCount);
    template <class T>
    void drawTree(video::IVideoDriver* driver, OctTree<T>* tree,
                  const core::array<typename OctTree<T>::SMeshChunk>& chunks, const SViewFrustum& frustum,
                  bool transparentPass);
    bool isTransparent(const video::SMaterial& material) const;

    core::aabbox3d<f32> Box;
    OctTree<video::S3DVertex>* StandardTree;
    core::array<OctTree<video::S3DVertex>::SMeshChunk> StandardChunks;
    OctTree<video::S3DVertex2TCoords>* TwoCoordsTree;
    core::array<OctTree<video::S3DVertex2TCoords>::SMeshChunk> TwoCoordsChunks;
    OctTree<video::S3DVertexTangents>* TangentTree;
    core::array<OctTree<video::S3DVertexTangents>::SMeshChunk> TangentChunks;
    s32 VertexType;
    core::array<video::SMaterial> Materials;
    core::stringc MeshName;
    s32 MinimalPolysPerNode;
    s32 RenderPassCount;
    u32 LastPolyCount;
};

} // namespace scene
} // namespace zoz
