#pragma once

// Test doubles for the scene tests: a driver that records what the scene
// asks of it, nodes that register and log their drawing, and a clock-free
// way to build scene managers.

#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IMaterialRenderer.h"
#include "IImage.h"
#include "ISceneNode.h"
#include "ITexture.h"

#include <string>
#include <vector>

namespace scenetest {

using namespace zoz;

/// A material renderer whose transparency the test chooses.
class FlagRenderer : public video::IMaterialRenderer
{
public:
    explicit FlagRenderer(bool transparent) : Transparent(transparent) {}
    bool isTransparent() const override { return Transparent; }
    u32 getVertexAttributeMask() const override { return 0; }

private:
    bool Transparent;
};

/// Material types the recording driver knows: 0-12 solid, 13 transparent.
/// Types 14 and above have no renderer.
const video::E_MATERIAL_TYPE kSolidType = (video::E_MATERIAL_TYPE)0;
const video::E_MATERIAL_TYPE kTransparentType = (video::E_MATERIAL_TYPE)13;
const video::E_MATERIAL_TYPE kUnknownType = (video::E_MATERIAL_TYPE)20;

/// A texture without device data, of a size the test chooses.
class FakeTexture : public video::ITexture
{
public:
    FakeTexture(const c8* name, core::dimension2d<s32> size = core::dimension2d<s32>(4, 4))
        : video::ITexture(name), Size(size)
    {
    }
    void* lock(bool) override { return 0; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return (video::E_DRIVER_TYPE)0; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}
    core::dimension2d<s32> Size;
};

/// A null driver that records the scene's calls as text lines.
class RecordingDriver : public video::CNullDriver
{
public:
    RecordingDriver() : video::CNullDriver(0, core::dimension2d<s32>(480, 320)), MaxLights(8)
    {
        for (u32 i = 0; i < 14; ++i) {
            FlagRenderer* r = new FlagRenderer(i == (u32)kTransparentType);
            addMaterialRenderer(r);
            r->drop();
        }
    }

    void setTransform(video::E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override
    {
        Transforms[state] = mat;
        if (state == video::ETS_WORLD)
            WorldTransforms.push_back(mat);
    }
    void setMaterial(const video::SMaterial& material) override { Materials.push_back(material); }
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override { DrawnBuffers.push_back(mb); }
    void draw3DBox(const core::aabbox3d<f32>& box, video::SColor color) override
    {
        Boxes.push_back(box);
        BoxColors.push_back(color);
    }
    void draw3DLine(const core::vector3d<f32>& a, const core::vector3d<f32>& b, video::SColor color) override
    {
        (void)color;
        Lines.push_back(a);
        Lines.push_back(b);
    }
    void addDynamicLight(const video::SLight& light) override { Lights.push_back(light); }
    void deleteAllDynamicLights() override { Log.push_back("deleteLights"); }
    u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
    void setOption(u32 option, bool value) override
    {
        Log.push_back("option " + std::to_string(option) + (value ? " on" : " off"));
        video::CNullDriver::setOption(option, value);
    }
    void drawStencilShadow(bool clear, video::SColor a, video::SColor b, video::SColor c,
                           video::SColor d) override
    {
        (void)a; (void)b; (void)c; (void)d;
        Log.push_back(clear ? "stencilShadow clear" : "stencilShadow");
        ShadowColor = a;
    }
    /// Makes a texture of the image's size and keeps it like a texture table.
    video::ITexture* addTexture(const c8* name, video::IImage* image) override
    {
        if (!name || !image)
            return 0;
        FakeTexture* t = new FakeTexture(name, image->getDimension());
        Textures.push_back(t);
        return t;
    }
    ~RecordingDriver() override
    {
        for (video::ITexture* t : Textures)
            t->drop();
    }

    void setAmbientLight(const video::SColorf& color) override
    {
        Ambient = color;
        Log.push_back("ambient");
    }

    u32 MaxLights;
    core::CMatrix4<f32> Transforms[video::ETS_COUNT];
    std::vector<core::CMatrix4<f32>> WorldTransforms;
    std::vector<video::SMaterial> Materials;
    std::vector<const scene::IMeshBuffer*> DrawnBuffers;
    std::vector<core::aabbox3d<f32>> Boxes;
    std::vector<video::SColor> BoxColors;
    std::vector<core::vector3d<f32>> Lines;
    std::vector<video::SLight> Lights;
    std::vector<std::string> Log;
    std::vector<video::ITexture*> Textures;
    video::SColor ShadowColor;
    video::SColorf Ambient;
};

/// A node that registers itself for one pass with an optional material and
/// logs "name" (and the pass being drawn) when it is drawn.
class PassNode : public scene::ISceneNode
{
public:
    PassNode(const char* name, scene::E_SCENE_NODE_RENDER_PASS pass, std::vector<std::string>* log,
             const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0))
        : scene::ISceneNode(-1, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
          Pass(pass), UseMaterial(false), VertexCount(-1), LogTo(log),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        setName(name);
    }

    void OnRegisterSceneNode() override
    {
        if (isVisible() && SceneManager)
            Registered = SceneManager->registerNodeForRendering(this, UseMaterial ? &Material : 0, 0, Pass);
        ISceneNode::OnRegisterSceneNode();
    }

    void render(void*) override
    {
        if (LogTo)
            LogTo->push_back(std::string(getName()) + "@" +
                             std::to_string((int)SceneManager->getSceneNodeRenderPass()) +
                             (SceneManager->getCurrentRenderedNode() == this ? "" : "!"));
    }

    s32 getRenderVertexCount(void*) const override { return VertexCount; }
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }

    scene::E_SCENE_NODE_RENDER_PASS Pass;
    bool UseMaterial;
    video::SMaterial Material;
    s32 VertexCount;
    std::vector<std::string>* LogTo;
    core::aabbox3d<f32> Box;
    bool Registered = false;
};

/// A plain node that draws nothing, with a box the test chooses.
class BoxNode : public scene::ISceneNode
{
public:
    explicit BoxNode(s32 id = -1, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0))
        : scene::ISceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
    }
    void render(void*) override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    void onChangedSceneManager() override
    {
        if (ChangeLog)
            ChangeLog->push_back(getName());
    }

    core::aabbox3d<f32> Box;
    std::vector<std::string>* ChangeLog = nullptr;
};

/// A scene manager over a recording driver, without file system.
struct SceneFixture
{
    SceneFixture()
    {
        Driver = new RecordingDriver();
        Smgr = new scene::CSceneManager(Driver, 0, 0, 0, 0);
        Mgr = Smgr;
    }
    ~SceneFixture()
    {
        Smgr->drop();
        Driver->drop();
    }

    RecordingDriver* Driver;
    scene::CSceneManager* Smgr;
    /// The same manager through its interface (where the defaults live).
    scene::ISceneManager* Mgr;
};

inline bool nearly(f32 a, f32 b, f32 eps = 1e-4f) { return (a - b) <= eps && (b - a) <= eps; }

} // namespace scenetest
