/*
 * Builds shadow volumes for a mesh from the driver's dynamic lights and draws them as stencil
 * shadows. updateShadowVolumes gathers the mesh into flat arrays and calls createShadowVolume for
 * each light that casts shadows and is near enough; render then draws the volumes made by the
 * latest update, so the update has to come first. Arrays and volumes are kept between updates and
 * replaced when too small, with ShadowVolumesUsed telling how many are current.
 */
#include "CShadowVolumeSceneNode.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SLight.h"

namespace zoz {
namespace scene {

namespace {

// A kept face adds up to 6 cap and 18 side vertices: 8 per index.
const s32 kVerticesPerIndex = 8;

// A count of zero or less gives an empty array, which delete[] accepts like any other.
core::vector3d<f32>* zeroedVectors(s32 n)
{
    return new core::vector3d<f32>[n > 0 ? n : 0];
}

} // namespace

CShadowVolumeSceneNode::CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr,
                                               s32 id, bool zfailmethod, f32 infinity)
    : IShadowVolumeSceneNode(parent, mgr, id), Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)),
      Vertices(0), Indices(0), Edges(0), ShadowMesh(shadowMesh), IndexCountAllocated(0), VertexCountAllocated(0),
      IndexCount(0), VertexCount(0), EdgeCount(0), ShadowVolumesUsed(0), Infinity(infinity),
      UseZFailMethod(zfailmethod)
{
    if (ShadowMesh)
        ShadowMesh->grab();
    // The extruded volumes can reach far past the node's box, so culling by that box could remove
    // shadows that are still in view.
    setAutomaticCulling(EAC_OFF);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode()
{
    if (ShadowMesh)
        ShadowMesh->drop();
    for (u32 i = 0; i < ShadowVolumes.size(); ++i)
        delete[] ShadowVolumes[i].vertices;
    delete[] Vertices;
    delete[] Indices;
    delete[] Edges;
}

// Grabbing first keeps the mesh alive if the same one is set again. Existing volumes stay as they
// are until the next updateShadowVolumes.
void CShadowVolumeSceneNode::setShadowMesh(const IMesh* mesh)
{
    if (mesh)
        mesh->grab();
    if (ShadowMesh)
        ShadowMesh->drop();
    ShadowMesh = mesh;
}

void CShadowVolumeSceneNode::updateShadowVolumes()
{
    VertexCount = 0;
    IndexCount = 0;
    ShadowVolumesUsed = 0;
    if (!ShadowMesh)
        return;

    // The totals are taken first so that both arrays are large enough before the second loop
    // writes to them without bounds checks.
    s32 totalVertices = 0, totalIndices = 0;
    const u32 bufferCount = ShadowMesh->getMeshBufferCount();
    for (u32 i = 0; i < bufferCount; ++i) {
        const IMeshBuffer* mb = ShadowMesh->getMeshBuffer(i);
        if (!mb)
            continue;
        totalVertices += (s32)mb->getVertexCount();
        totalIndices += (s32)mb->getIndexCount();
    }
    if (VertexCountAllocated < totalVertices) {
        delete[] Vertices;
        Vertices = zeroedVectors(totalVertices);
        VertexCountAllocated = totalVertices;
    }
    if (IndexCountAllocated < totalIndices) {
        delete[] Indices;
        Indices = new u16[totalIndices]();
        IndexCountAllocated = totalIndices;
    }

    for (u32 i = 0; i < bufferCount; ++i) {
        const IMeshBuffer* mb = ShadowMesh->getMeshBuffer(i);
        if (!mb)
            continue;
        // Taken before this buffer's vertices are appended, it shifts the indices into the joint
        // array: after a first buffer of 100 vertices, index 5 of the second becomes 105.
        const u16 base = (u16)VertexCount;
        const u32 ic = mb->getIndexCount();
        // Only 16-bit triangle lists cast shadows; other index types add no faces.
        if (mb->getIndexType() == video::EIT_16BIT) {
            const u16* idx = static_cast<const u16*>(mb->getIndices());
            for (u32 k = 0; k < ic; ++k)
                Indices[IndexCount++] = (u16)(idx[k] + base);
        }
        const u32 vc = mb->getVertexCount();
        for (u32 k = 0; k < vc; ++k) {
            const core::vector3d<f32>* p = mb->getPosition(k);
            Vertices[VertexCount++] = p ? *p : core::vector3d<f32>();
        }
    }

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || !Parent)
        return;
    // The gathered vertices are in the parent's space, so the light is brought there through the
    // inverse matrix.
    core::CMatrix4<f32> m = Parent->getAbsoluteTransformation();
    core::CMatrix4<f32> inverse;
    if (m.getInverse(inverse))
        m = inverse;
    const core::vector3d<f32> parentPos = Parent->getAbsolutePosition();

    const u32 lights = driver->getDynamicLightCount();
    for (u32 i = 0; i < lights; ++i) {
        const video::SLight* light = driver->getDynamicLight(i);
        if (!light || !light->CastShadows)
            continue;
        const core::vector3d<f32> d = light->Position - parentPos;
        // Compares squares to avoid a root. Lights farther from the parent than twice their radius
        // are skipped: with radius 10 the limit is 20, tested as 400.
        if (d.X * d.X + d.Y * d.Y + d.Z * d.Z > 4.f * light->Radius * light->Radius)
            continue;
        core::vector3d<f32> lpos;
        m.transformVect(lpos, light->Position);
        createShadowVolume(lpos);
    }
}

void CShadowVolumeSceneNode::createShadowVolume(const core::vector3d<f32>& light)
{
    // Room for the worst case, in which each face is kept with caps: 12 faces have 36 indices and
    // get 288 vertices, 24 per face.
    const s32 capacity = IndexCount * kVerticesPerIndex;
    SShadowVolume* svp;
    if ((u32)ShadowVolumesUsed < ShadowVolumes.size()) {
        svp = &ShadowVolumes[ShadowVolumesUsed];
        if (svp->size < capacity) {
            delete[] svp->vertices;
            svp->vertices = zeroedVectors(capacity);
            svp->size = capacity;
        }
        svp->count = 0;
    } else {
        SShadowVolume tmp;
        tmp.size = capacity;
        tmp.count = 0;
        tmp.vertices = zeroedVectors(capacity);
        ShadowVolumes.push_back(tmp);
        svp = &ShadowVolumes.getLast();
    }
    ++ShadowVolumesUsed;

    const s32 faceCount = IndexCount / 3;
    // EdgeCount is the length of Edges in u16 values, not a number of edges. Three edges of two
    // indices each make 6 per face, so 12 faces need 72.
    if (EdgeCount < faceCount * 6) {
        delete[] Edges;
        EdgeCount = faceCount * 6;
        Edges = new u16[EdgeCount]();
    }

    s32 edges = 0;
    // Fills Edges and, for the z-fail method, writes the caps at the start of the volume. The
    // sides are appended after them.
    createZPassVolume(faceCount, edges, light, svp, UseZFailMethod);

    // The same shift applies to each vertex, so the light acts as a direction seen from the mesh's
    // origin.
    const core::vector3d<f32> extrude = light * Infinity;
    for (s32 i = 0; i < edges; ++i) {
        // Six slots must be free for the two triangles of a side: with size 24, a count of 18
        // still fits and 19 stops the loop.
        if (svp->count >= svp->size - 5)
            break;
        const core::vector3d<f32>& a = Vertices[Edges[2 * i]];
        const core::vector3d<f32>& b = Vertices[Edges[2 * i + 1]];
        const core::vector3d<f32> a1 = a - extrude;
        const core::vector3d<f32> b1 = b - extrude;
        svp->vertices[svp->count++] = a;
        svp->vertices[svp->count++] = b;
        svp->vertices[svp->count++] = a1;
        svp->vertices[svp->count++] = b;
        svp->vertices[svp->count++] = b1;
        svp->vertices[svp->count++] = a1;
    }
}

// Keeps the faces whose computed normal does not point toward the light and records their three
// edges. An edge shared by two kept faces is stored twice and later extruded twice, which the
// capacity allows for. light is a copy, so scaling it here leaves the caller's value alone.
void CShadowVolumeSceneNode::createZPassVolume(s32 faceCount, s32& edgeCount, core::vector3d<f32> light,
                                               SShadowVolume* svp, bool caps)
{
    light *= Infinity;
    // With a zero vector each dot product below would be 0, and the far cap would fall onto the
    // near one.
    if (core::iszero(light.X, 0.000001f) && core::iszero(light.Y, 0.000001f) && core::iszero(light.Z, 0.000001f))
        light.set(0.0001f, 0.0001f, 0.0001f);

    for (s32 i = 0; i < faceCount; ++i) {
        const u16 i0 = Indices[3 * i], i1 = Indices[3 * i + 1], i2 = Indices[3 * i + 2];
        // Indices past the gathered vertices (bad mesh data, or a mesh past
        // the 16-bit range) give no face.
        if (i0 >= VertexCount || i1 >= VertexCount || i2 >= VertexCount)
            continue;
        const core::vector3d<f32>& a = Vertices[i0];
        const core::vector3d<f32>& b = Vertices[i1];
        const core::vector3d<f32>& c = Vertices[i2];
        // For a = (0,0,0), b = (1,0,0), c = (0,1,0) this gives (0,0,-1). With a positive Infinity,
        // a light at z = 5 then keeps the face and one at z = -5 skips it. A face without area has
        // a zero normal, is not normalized, and is kept.
        core::vector3d<f32> n = (c - a).crossProduct(b - a);
        if (n.X * n.X + n.Y * n.Y + n.Z * n.Z != 0.f)
            n.normalize();
        if (n.dotProduct(light) > 0.f)
            continue;

        Edges[2 * edgeCount] = i0;
        Edges[2 * edgeCount + 1] = i1;
        ++edgeCount;
        Edges[2 * edgeCount] = i1;
        Edges[2 * edgeCount + 1] = i2;
        ++edgeCount;
        Edges[2 * edgeCount] = i2;
        Edges[2 * edgeCount + 1] = i0;
        ++edgeCount;

        if (caps && svp->count < svp->size - 5) {
            // The near cap runs a, c, b and the far cap a, b, c, so the two wind in opposite
            // directions. light already includes Infinity here.
            svp->vertices[svp->count++] = a;
            svp->vertices[svp->count++] = c;
            svp->vertices[svp->count++] = b;
            svp->vertices[svp->count++] = a - light;
            svp->vertices[svp->count++] = b - light;
            svp->vertices[svp->count++] = c - light;
        }
    }
}

void CShadowVolumeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_SHADOW);
    ISceneNode::OnRegisterSceneNode();
}

void CShadowVolumeSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || ShadowVolumesUsed == 0 || !Parent)
        return;
    // The volumes were built in the parent's space, so they are drawn with its transformation and
    // not this node's own.
    driver->setTransform(video::ETS_WORLD, Parent->getAbsoluteTransformation());
    for (s32 i = 0; i < ShadowVolumesUsed; ++i)
        driver->drawStencilShadowVolume(ShadowVolumes[i].vertices, ShadowVolumes[i].count, UseZFailMethod);
}

} // namespace scene
} // namespace zoz
