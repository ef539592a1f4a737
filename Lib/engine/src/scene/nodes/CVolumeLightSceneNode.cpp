/*
 * Builds and draws a light beam as a blended mesh: a flat foot rectangle with upright slices
 * standing on it along both axes. The constructor, the setters and attribute loading all end in
 * constructLight(), which rebuilds the whole mesh from the current fields. Each corner passes
 * through addToBuffer(), which shares equal vertices and writes 16-bit indices. Rendering then
 * needs only the finished buffer, registered for the transparent pass and drawn with the node's
 * absolute transformation.
 */
#include "CVolumeLightSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SceneMath.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

// 16-bit indices: a light of U + V slices adds 12 (U + V) + 30 indices and at
// most as many vertices.
const u32 kMaxSlices = 5458;

// The tolerance is absolute, so coordinates closer than a millionth count as one, whatever the
// size of the light.
bool near6(f32 a, f32 b)
{
    return b - 0.000001f <= a && a <= b + 0.000001f;
}

} // namespace

CVolumeLightSceneNode::CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot,
                                             video::SColor tail, const core::vector3d<f32>& position,
                                             const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
    : IVolumeLightSceneNode(id, position, math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale),
      Buffer(new CMeshBuffer<video::S3DVertex>()), LPDistance(8.f), SubdivideU(subdivU), SubdivideV(subdivV),
      FootColour(foot), TailColour(tail), LightDimensions(1.f, 1.2f, 1.f)
{
    Buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
    // Needs the buffer and all the shape and colour fields, so it runs once the initialisers are
    // done.
    constructLight();
}

CVolumeLightSceneNode::~CVolumeLightSceneNode()
{
    Buffer->drop();
}

// Appends one corner, reusing the index of a stored vertex that matches in position, normal,
// colour and texture coordinates. The search runs from the newest vertex back, as neighbouring
// triangles tend to share recent corners. The index casts rely on constructLight() keeping the
// vertex count within 16 bits.
void CVolumeLightSceneNode::addToBuffer(const video::S3DVertex& v)
{
    for (s32 i = (s32)Buffer->Vertices.size() - 1; i >= 0; --i) {
        const video::S3DVertex& o = Buffer->Vertices[(u32)i];
        if (near6(o.Pos.X, v.Pos.X) && near6(o.Pos.Y, v.Pos.Y) && near6(o.Pos.Z, v.Pos.Z) &&
            near6(o.Normal.X, v.Normal.X) && near6(o.Normal.Y, v.Normal.Y) && near6(o.Normal.Z, v.Normal.Z) &&
            o.Color == v.Color && o.TCoords == v.TCoords) {
            Buffer->Indices.push_back((u16)i);
            return;
        }
    }
    Buffer->Indices.push_back((u16)Buffer->Vertices.size());
    Buffer->Vertices.push_back(v);
}

// Rebuilds the mesh in local space, with the foot centred on the origin at height zero. Every
// three corners added form one triangle.
void CVolumeLightSceneNode::constructLight()
{
    const core::vector3d<f32> zero(0, 0, 0);
    const f32 ax = LightDimensions.X * 0.5f;
    const f32 az = LightDimensions.Z * 0.5f;
    const f32 h = LightDimensions.Y;
    const f32 L = LPDistance * h;

    Buffer->Vertices.clear();
    Buffer->Indices.clear();

    // Counts past what 16-bit indices reach build only the foot.
    const bool fits = (u64)SubdivideU + (u64)SubdivideV <= kMaxSlices;
    if (!fits)
        os::Printer::log("Volume light subdivisions too many for 16-bit indices; only the foot is built", ELL_WARNING);
    // Each family makes one pass more than its count, at 12 corners a pass, and the foot adds 6.
    // The default 32 and 32 give 64 * 12 + 30 = 798; the limit of 5458 slices gives 65526, and one
    // more would give 65538, too many for 16 bits.
    const u32 room = fits ? (SubdivideU + SubdivideV) * 12 + 6 + 24 : 6;
    Buffer->Vertices.reallocate(room);
    Buffer->Indices.reallocate(room);

    auto vertex = [&](f32 x, f32 y, f32 z, video::SColor c, f32 u, f32 v) {
        addToBuffer(video::S3DVertex(core::vector3d<f32>(x, y, z), zero, c, core::vector2d<f32>(u, v)));
    };
    // Pushes a foot point outwards by h along the line from (0, -L, 0) through it, so the beam
    // widens towards its tail. With the default sizes L is 8 * 1.2 = 9.6, and the foot corner
    // (0.5, 0, 0.5) lands at about (0.562, 1.197, 0.562).
    auto raised = [&](f32 px, f32 pz, video::SColor c, f32 u, f32 v) {
        core::vector3d<f32> n(px, L, pz);
        // A zero vector has no direction; it is left as it is, and the point then stays on the
        // foot.
        if ((L * L + px * px) + pz * pz != 0.f)
            n.normalize();
        vertex(px + n.X * h, n.Y * h, pz + n.Z * h, c, u, v);
    };
    const video::SColor F = FootColour, T = TailColour;

    vertex(-ax, 0, az, F, 0, 1);
    vertex(ax, 0, az, F, 1, 1);
    vertex(ax, 0, -az, F, 1, 0);
    vertex(ax, 0, -az, F, 1, 0);
    vertex(-ax, 0, -az, F, 0, 0);
    vertex(-ax, 0, az, F, 0, 1);

    if (fits) {
        const f32 stepU = 1.f / (f32)SubdivideU;
        f32 x = -ax, u = 0.f;
        // The inclusive bound puts a slice on both edges: four subdivisions of a width of 1 give x
        // = -0.5, -0.25, 0, 0.25 and 0.5. Each pass adds one quad at x and one at -x with the
        // opposite winding. Over the whole loop each plane so gets a face towards either side,
        // which keeps it visible under back-face culling.
        for (u32 i = 0; i <= SubdivideU; ++i) {
            vertex(x, 0, az, F, u, 1);
            vertex(x, 0, -az, F, u, 0);
            raised(x, az, T, u, 1);
            vertex(x, 0, -az, F, u, 0);
            raised(x, -az, T, u, 0);
            raised(x, az, T, u, 1);
            raised(-x, -az, T, u, 1);
            vertex(-x, 0, -az, F, u, 1);
            vertex(-x, 0, az, F, u, 0);
            vertex(-x, 0, az, F, u, 0);
            raised(-x, az, T, u, 0);
            raised(-x, -az, T, u, 1);
            u += stepU;
            x += LightDimensions.X * stepU;
        }
        const f32 stepV = 1.f / (f32)SubdivideV;
        f32 z = -az, v = 0.f;
        // The same scheme turned by a quarter: these quads span the X axis and are placed at z and
        // -z.
        for (u32 i = 0; i <= SubdivideV; ++i) {
            vertex(-ax, 0, z, F, 0, v);
            vertex(ax, 0, z, F, 1, v);
            raised(ax, z, T, 1, v);
            raised(ax, z, T, 1, v);
            raised(-ax, z, T, 0, v);
            vertex(-ax, 0, z, F, 0, v);
            vertex(ax, 0, -z, F, 0, v);
            vertex(-ax, 0, -z, F, 1, v);
            raised(-ax, -z, T, 1, v);
            raised(-ax, -z, T, 1, v);
            raised(ax, -z, T, 0, v);
            vertex(ax, 0, -z, F, 0, v);
            v += stepV;
            z += LightDimensions.Z * stepV;
        }
    }

    Buffer->recalculateBoundingBox();
    video::SMaterial& m = Buffer->Material;
    // These settings are applied on every rebuild, so changes made to them through getMaterial()
    // last only until the next parameter change.
    m.setMaterialType(video::EMT_ONETEXTURE_BLEND);
    m.MaterialTypeParam = 66566.f;
    m.setFlag(video::EMF_LIGHTING, false);
    // The slices cross and overlap, so they must not write depth, or the ones drawn first would
    // hide those behind them.
    m.setFlag(video::EMF_ZWRITE_ENABLE, false);
    // The buffer is hinted as static, so a rebuild has to be announced for a hardware copy to be
    // refreshed.
    Buffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CVolumeLightSceneNode::setSubDivideU(const u32 inU)
{
    SubdivideU = inU;
    constructLight();
}

void CVolumeLightSceneNode::setSubDivideV(const u32 inV)
{
    SubdivideV = inV;
    constructLight();
}

// The colours are stored in the vertices, not in the material, so a new one takes a full rebuild.
void CVolumeLightSceneNode::setFootColour(const video::SColor inColour)
{
    FootColour = inColour;
    constructLight();
}

void CVolumeLightSceneNode::setTailColour(const video::SColor inColour)
{
    TailColour = inColour;
    constructLight();
}

void CVolumeLightSceneNode::OnRegisterSceneNode()
{
    // Returning here also skips the base call, so nothing further is registered for a hidden node.
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, &Buffer->Material, 0, ESNRP_TRANSPARENT);
    ISceneNode::OnRegisterSceneNode();
}

void CVolumeLightSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->setMaterial(Buffer->Material);
    driver->drawMeshBuffer(Buffer);
}

// The attribute names must match those read in deserializeAttributes(), including the singular
// "lightDimension".
void CVolumeLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("lpDistance", LPDistance);
    out->addInt("subDivideU", (s32)SubdivideU);
    out->addInt("subDivideV", (s32)SubdivideV);
    out->addColor("footColour", FootColour);
    out->addColor("tailColour", TailColour);
    out->addVector3d("lightDimension", LightDimensions);
}

// Assigns the fields directly instead of using the setters, so the mesh is rebuilt once and not
// after each value. The distance is raised to at least 8 and the subdivisions to at least 1.
void CVolumeLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    LPDistance = in->getAttributeAsFloat("lpDistance");
    if (LPDistance < 8.f)
        LPDistance = 8.f;
    // A negative number turns into a huge count: -1 becomes 4294967295, which is past the slice
    // limit and leaves just the foot.
    SubdivideU = (u32)in->getAttributeAsInt("subDivideU");
    if (!SubdivideU)
        SubdivideU = 1;
    SubdivideV = (u32)in->getAttributeAsInt("subDivideV");
    if (!SubdivideV)
        SubdivideV = 1;
    FootColour = in->getAttributeAsColor("footColour");
    TailColour = in->getAttributeAsColor("tailColour");
    LightDimensions = in->getAttributeAsVector3d("lightDimension");
    constructLight();
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CVolumeLightSceneNode::clone()
{
    CVolumeLightSceneNode* c = new CVolumeLightSceneNode(ID, SubdivideU, SubdivideV, FootColour, TailColour,
                                                         RelativeTranslation, core::vector3d<f32>(0, 0, 0),
                                                         core::vector3d<f32>(1, 1, 1));
    c->cloneMembers(this);
    // The constructor has already built the copy's own mesh and set its default material, so the
    // source's material is assigned afterwards.
    c->Buffer->Material = Buffer->Material;
    return c;
}

} // namespace scene
} // namespace zoz
