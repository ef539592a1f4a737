#include "CWaterSurfaceSceneNode.h"

#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "SMesh.h"
#include "SceneMath.h"
#include "os.h"

#include <math.h>

namespace zoz {
namespace scene {

namespace {

// Stand-in: the mesh manipulator's createMeshCopy and recalculateNormals
// (smooth and angle-weighted off) do these two jobs once the mesh
// manipulator edits meshes; until then the water node does them here.

template <class T>
IMeshBuffer* copyBuffer(const IMeshBuffer* b)
{
    CMeshBuffer<T>* c = new CMeshBuffer<T>();
    c->Material = b->getMaterial();
    const T* v = static_cast<const T*>(b->getVertices());
    c->Vertices.reallocate(b->getVertexCount());
    for (u32 i = 0; i < b->getVertexCount(); ++i)
        c->Vertices.push_back(v[i]);
    if (b->getIndexType() == video::EIT_16BIT) {
        const u16* idx = static_cast<const u16*>(b->getIndices());
        c->Indices.reallocate(b->getIndexCount());
        for (u32 i = 0; i < b->getIndexCount(); ++i)
            c->Indices.push_back(idx[i]);
    }
    c->BoundingBox = b->getBoundingBox();
    return c;
}

IMesh* createMeshCopy(IMesh* mesh)
{
    SMesh* copy = new SMesh();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* b = mesh->getMeshBuffer(i);
        IMeshBuffer* c = 0;
        switch (b->getVertexType()) {
        case video::EVT_STANDARD: c = copyBuffer<video::S3DVertex>(b); break;
        case video::EVT_2TCOORDS: c = copyBuffer<video::S3DVertex2TCoords>(b); break;
        case video::EVT_TANGENTS: c = copyBuffer<video::S3DVertexTangents>(b); break;
        default: break;
        }
        if (c) {
            copy->addMeshBuffer(c);
            c->drop();
        }
    }
    copy->BoundingBox = mesh->getBoundingBox();
    return copy;
}

/// Each vertex takes the normal of the last triangle that uses it.
void recalculateFlatNormals(IMesh* mesh)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (mb->getIndexType() != video::EIT_16BIT)
            continue;
        const u16* idx = static_cast<const u16*>(mb->getIndices());
        const u32 vc = mb->getVertexCount();
        for (u32 i = 0; i + 2 < mb->getIndexCount(); i += 3) {
            if (idx[i] >= vc || idx[i + 1] >= vc || idx[i + 2] >= vc)
                continue;
            const core::vector3d<f32>& a = *mb->getPosition(idx[i]);
            const core::vector3d<f32>& p1 = *mb->getPosition(idx[i + 1]);
            const core::vector3d<f32>& p2 = *mb->getPosition(idx[i + 2]);
            core::vector3d<f32> n = (p1 - a).crossProduct(p2 - p1);
            if (n.getLengthSQ() != 0.f)
                n.normalize();
            *mb->getNormal(idx[i]) = n;
            *mb->getNormal(idx[i + 1]) = n;
            *mb->getNormal(idx[i + 2]) = n;
        }
    }
}

} // namespace

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh,
                                               ISceneNode* parent, ISceneManager* mgr, s32 id,
                                               const core::vector3d<f32>& position,
                                               const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
    : CMeshSceneNode(mesh, parent, mgr, id, position,
                     math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale),
      WaveLength(waveLength), WaveSpeed(waveSpeed), WaveHeight(waveHeight), OriginalMesh(0)
{
    makeCopy();
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
    if (OriginalMesh)
        OriginalMesh->drop();
}

void CWaterSurfaceSceneNode::makeCopy()
{
    if (!Mesh)
        return;
    OriginalMesh = Mesh;
    Mesh = createMeshCopy(OriginalMesh);
}

void CWaterSurfaceSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_AUTOMATIC);
    animateWaterSurface();
    CMeshSceneNode::OnRegisterSceneNode();
}

void CWaterSurfaceSceneNode::animateWaterSurface()
{
    if (!Mesh || !OriginalMesh)
        return;
    const f32 t = (f32)os::Timer::getTime() / WaveSpeed;
    for (u32 b = 0; b < Mesh->getMeshBufferCount() && b < OriginalMesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* copy = Mesh->getMeshBuffer(b);
        const IMeshBuffer* source = OriginalMesh->getMeshBuffer(b);
        for (u32 j = 0; j < copy->getVertexCount() && j < source->getVertexCount(); ++j) {
            const core::vector3d<f32>& o = *source->getPosition(j);
            f32 y = o.Y + sinf(t + o.X / WaveLength) * WaveHeight;
            y += WaveHeight * cosf(t + o.Z / WaveLength);
            copy->getPosition(j)->Y = y;
        }
    }
    recalculateFlatNormals(Mesh);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    out->addFloat("WaveLength", WaveLength);
    out->addFloat("WaveSpeed", WaveSpeed);
    out->addFloat("WaveHeight", WaveHeight);
    CMeshSceneNode::serializeAttributes(out, options);
    const c8* name = (SceneManager && OriginalMesh) ? SceneManager->getMeshCache()->getMeshFilename(OriginalMesh) : 0;
    out->setAttribute("Mesh", name ? name : "");
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    WaveLength = in->getAttributeAsFloat("WaveLength");
    WaveSpeed = in->getAttributeAsFloat("WaveSpeed");
    WaveHeight = in->getAttributeAsFloat("WaveHeight");
    if (Mesh) {
        Mesh->drop();
        Mesh = OriginalMesh;
        OriginalMesh = 0;
    }
    CMeshSceneNode::deserializeAttributes(in, options);
    makeCopy();
}

} // namespace scene
} // namespace zoz
