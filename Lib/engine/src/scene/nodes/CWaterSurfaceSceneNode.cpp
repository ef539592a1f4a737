/*
 * Animates a mesh as water by rewriting the vertex heights of a private copy from an untouched
 * source. makeCopy() splits the node's mesh into source and copy, and each registration of a
 * visible node moves the copy to the current time. Loading attributes first undoes that split,
 * lets the base class work on the source, and then copies again.
 */
#include "CWaterSurfaceSceneNode.h"

#include "CMeshManipulator.h"
#include "IAttributes.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "SMesh.h"
#include "SceneMath.h"
#include "os.h"

#include <math.h>

namespace zoz {
namespace scene {

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh,
                                               ISceneNode* parent, ISceneManager* mgr, s32 id,
                                               const core::vector3d<f32>& position,
                                               const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
    : CMeshSceneNode(mesh, parent, mgr, id, position,
                     math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale),
      WaveLength(waveLength), WaveSpeed(waveSpeed), WaveHeight(waveHeight), OriginalMesh(0)
{
    // The base constructor has set Mesh by now. OriginalMesh starts as null because makeCopy() may
    // return without setting it.
    makeCopy();
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
    if (OriginalMesh)
        OriginalMesh->drop();
}

// Moves the node's reference from Mesh to OriginalMesh without a grab, then puts the new copy in
// Mesh. OriginalMesh must hold no reference on entry, as it is overwritten. Without a mesh or
// manipulator nothing changes, and the surface stays still.
void CWaterSurfaceSceneNode::makeCopy()
{
    CMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : 0;
    if (!Mesh || !manipulator)
        return;
    OriginalMesh = Mesh;
    Mesh = manipulator->createMeshCopy(OriginalMesh);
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
    // The time is divided by WaveSpeed, so a larger value makes slower waves: at time 600, a value
    // of 300 gives a phase of 2 and 600 gives 1.
    const f32 t = (f32)os::Timer::getTime() / WaveSpeed;
    for (u32 b = 0; b < Mesh->getMeshBufferCount() && b < OriginalMesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* copy = Mesh->getMeshBuffer(b);
        const IMeshBuffer* source = OriginalMesh->getMeshBuffer(b);
        for (u32 j = 0; j < copy->getVertexCount() && j < source->getVertexCount(); ++j) {
            // Heights start from the source each time, so offsets never add up over frames. The
            // sine along X and the cosine along Z together move a vertex by at most twice
            // WaveHeight.
            const core::vector3d<f32>& o = *source->getPosition(j);
            f32 y = o.Y + sinf(t + o.X / WaveLength) * WaveHeight;
            y += WaveHeight * cosf(t + o.Z / WaveLength);
            copy->getPosition(j)->Y = y;
        }
    }
    // The new heights tilt the triangles, so the old normals would light the surface wrongly.
    if (CMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : 0)
        manipulator->recalculateNormals(Mesh);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    out->addFloat("WaveLength", WaveLength);
    out->addFloat("WaveSpeed", WaveSpeed);
    out->addFloat("WaveHeight", WaveHeight);
    CMeshSceneNode::serializeAttributes(out, options);
    // Mesh is the node's private copy, so the file name is looked up by the source mesh. Without a
    // manager, source or name, an empty string is written.
    const c8* name = (SceneManager && OriginalMesh) ? SceneManager->getMeshCache()->getMeshFilename(OriginalMesh) : 0;
    out->setAttribute("Mesh", name ? name : "");
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    WaveLength = in->getAttributeAsFloat("WaveLength");
    WaveSpeed = in->getAttributeAsFloat("WaveSpeed");
    WaveHeight = in->getAttributeAsFloat("WaveHeight");
    // Reverses makeCopy(): the copy is released and the source goes back into Mesh with its
    // reference. Clearing OriginalMesh keeps that one reference from being held twice.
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
