#pragma once

// Small meshes and drivers for the built-in node tests.

#include "../scene/SceneTestSupport.h"
#include "CMeshBuffer.h"
#include "CSkinnedMesh.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

namespace nodetest {

using namespace zoz;

/// A mesh buffer with one triangle (or a quad as two) at the given height.
inline scene::CMeshBuffer<video::S3DVertex>* triangleBuffer(f32 y = 0.f,
                                                          video::E_MATERIAL_TYPE type = video::EMT_SOLID)
{
    scene::CMeshBuffer<video::S3DVertex>* mb = new scene::CMeshBuffer<video::S3DVertex>();
    const video::SColor white(255, 255, 255, 255);
    mb->Vertices.push_back(video::S3DVertex(0, y, 0, 0, 1, 0, white, 0, 0));
    mb->Vertices.push_back(video::S3DVertex(1, y, 0, 0, 1, 0, white, 1, 0));
    mb->Vertices.push_back(video::S3DVertex(0, y, 1, 0, 1, 0, white, 0, 1));
    mb->Indices.push_back(0);
    mb->Indices.push_back(1);
    mb->Indices.push_back(2);
    mb->recalculateBoundingBox();
    mb->getMaterial().setMaterialType(type);
    return mb;
}

/// An animated mesh of `frames` frames; frame f is one triangle at height f.
/// Frame 0 may carry a second, transparent buffer.
inline scene::SAnimatedMesh* framedMesh(u32 frames, bool withTransparent = false)
{
    scene::SAnimatedMesh* am = new scene::SAnimatedMesh();
    for (u32 f = 0; f < frames; ++f) {
        scene::SMesh* m = new scene::SMesh();
        scene::IMeshBuffer* mb = triangleBuffer((f32)f);
        m->addMeshBuffer(mb);
        mb->drop();
        if (withTransparent) {
            mb = triangleBuffer((f32)f, scenetest::kTransparentType);
            m->addMeshBuffer(mb);
            mb->drop();
        }
        m->recalculateBoundingBox();
        am->addMesh(m);
        m->drop();
    }
    am->recalculateBoundingBox();
    return am;
}

/// A skinned mesh of two joints, "root" and its child "arm" one unit up,
/// with one triangle bound to "arm". "root" turns 90 degrees about Z over
/// frames 0 to 10; "arm" moves from y 1 to y 3.
inline scene::CSkinnedMesh* twoJointMesh()
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
    scene::SSkinMeshBuffer* b = mesh->createBuffer();
    const video::SColor white(255, 255, 255, 255);
    b->StandardVertices.push_back(video::S3DVertex(0, 1, 0, 0, 0, 1, white, 0, 0));
    b->StandardVertices.push_back(video::S3DVertex(1, 1, 0, 0, 0, 1, white, 1, 0));
    b->StandardVertices.push_back(video::S3DVertex(0, 2, 0, 0, 0, 1, white, 0, 1));
    for (u16 i = 0; i < 3; ++i)
        b->Indices.push_back(i);
    scene::ISkinnedMesh::SJoint* root = mesh->createJoint();
    root->Name = "root";
    scene::ISkinnedMesh::SJoint* arm = mesh->createJoint(root);
    arm->Name = "arm";
    arm->LocalMatrix.setTranslation(core::vector3d<f32>(0, 1, 0));
    for (u32 v = 0; v < 3; ++v) {
        scene::ISkinnedMesh::SVertexWeight* w = mesh->createWeight(arm);
        w->BufferIndex = 0;
        w->VertexIndex = v;
        w->Strength = 1.f;
    }
    scene::ISkinnedMesh::SJointRotationKey* r = mesh->createRotationKey(root);
    r->Frame = 0;
    r = mesh->createRotationKey(root);
    r->Frame = 10;
    r->Rotation.set(0, 0, 0.70710678f, 0.70710678f);
    scene::ISkinnedMesh::SJointPositionKey* p = mesh->createPositionKey(arm);
    p->Frame = 0;
    p->Position.set(0, 1, 0);
    p = mesh->createPositionKey(arm);
    p->Frame = 10;
    p->Position.set(0, 3, 0);
    mesh->finalize();
    return mesh;
}

/// A recording driver that has a stencil buffer and keeps the shadow
/// volumes it is asked to draw.
class StencilDriver : public scenetest::RecordingDriver
{
public:
    bool queryFeature(video::E_VIDEO_DRIVER_FEATURE feature) const override
    {
        return feature == video::EVDF_STENCIL_BUFFER;
    }
    void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) override
    {
        (void)triangles;
        VolumeCounts.push_back(count);
        ZFail = zfail;
    }
    u32 getDynamicLightCount() const override { return (u32)Lights.size(); }
    const video::SLight* getDynamicLight(u32 idx) const override { return idx < Lights.size() ? &Lights[idx] : 0; }
    std::vector<s32> VolumeCounts;
    bool ZFail = false;
};

/// Keeps the engine's log lines while it lives.
class LogCapture : public ILogger
{
public:
    LogCapture() : Previous(os::Printer::Logger) { os::Printer::Logger = this; }
    ~LogCapture() override { os::Printer::Logger = Previous; }
    ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
    void setLogLevel(ELOG_LEVEL) override {}
    void log(const c8* text, ELOG_LEVEL) override { Lines.push_back(text); }
    void log(const c8* text, const c8* hint, ELOG_LEVEL) override
    {
        Lines.push_back(std::string(text) + " | " + (hint ? hint : ""));
    }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
    void log(const wchar_t*, ELOG_LEVEL) override {}
    std::vector<std::string> Lines;

private:
    ILogger* Previous;
};

/// A recording driver that also keeps the vertex lists and 2D images drawn.
class PrimitiveDriver : public scenetest::RecordingDriver
{
public:
    struct Primitive {
        const void* vertices;
        u32 vertexCount;
        u32 primitiveCount;
        scene::E_PRIMITIVE_TYPE type;
        core::CMatrix4<f32> world;
        std::vector<u16> indices;
    };
    struct Image {
        video::ITexture* texture;
        core::rect<s32> dest, source;
    };
    void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 video::E_INDEX_TYPE iType, video::IDriverBinding** binding) override
    {
        (void)vertexStart; (void)vType; (void)binding;
        Primitive p{vertices, vertexEnd, primitiveCount, pType, Transforms[video::ETS_WORLD], {}};
        if (pType == scene::EPT_TRIANGLES && iType == video::EIT_16BIT) {
            const u16* idx = static_cast<const u16*>(indices);
            p.indices.assign(idx, idx + primitiveCount * 3);
        }
        Primitives.push_back(p);
    }
    void draw2DImage(video::ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, const video::SColor* colors, bool useAlpha) override
    {
        (void)clipRect; (void)colors; (void)useAlpha;
        Images.push_back({texture, destRect, sourceRect});
    }
    using scenetest::RecordingDriver::draw2DImage;
    std::vector<Primitive> Primitives;
    std::vector<Image> Images;
};

/// A scene manager over a primitive-recording driver.
struct PrimitiveScene
{
    PrimitiveScene()
    {
        Driver = new PrimitiveDriver();
        Smgr = new scene::CSceneManager(Driver, 0, 0, 0, 0);
        Mgr = Smgr;
    }
    ~PrimitiveScene()
    {
        Smgr->drop();
        Driver->drop();
    }
    PrimitiveDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::ISceneManager* Mgr;
};

} // namespace nodetest
