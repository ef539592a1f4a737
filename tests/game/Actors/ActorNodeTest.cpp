// The actor's work on its scene node: animators and materials.

#include "CActorBase.h"
#include "CDevice.h"
#include "CGame.h"
#include "ESceneNodeTypes.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "SMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zoz;

namespace {

// ModifyMaterialType is expected to change the materials of nodes with either of the first two
// ids. A node of the third kind keeps its own, even under the same parent.
const scene::ESCENE_NODE_TYPE kMesh = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'm');
const scene::ESCENE_NODE_TYPE kSkinned = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 's');
const scene::ESCENE_NODE_TYPE kPlain = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'n');

// Draws nothing and reports the type and material count it was built with. getMaterial hands out
// references into materials, so the tests read changes straight from that vector.
class Node : public scene::ISceneNode {
public:
    Node(scene::ISceneNode* parent, const char* name, scene::ESCENE_NODE_TYPE type = kPlain, int materials = 0)
        : ISceneNode(-1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)), type(type),
          materials((size_t)materials)
    {
        setName(name);
        // new leaves one reference and addChild takes another, so the drop makes the parent the
        // sole holder and one drop of the root frees the whole tree. A node without a parent keeps
        // the reference from new, which its creator must drop.
        if (parent) {
            parent->addChild(this);
            drop(); // the parent holds it
        }
    }
    void render(void*) override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return box; }
    scene::ESCENE_NODE_TYPE getType() const override { return type; }
    u32 getMaterialCount() const override { return (u32)materials.size(); }
    video::SMaterial& getMaterial(u32 i) override { return materials[i]; }

    scene::ESCENE_NODE_TYPE type;
    std::vector<video::SMaterial> materials;
    core::aabbox3d<f32> box;
};

class Animator : public scene::ISceneNodeAnimator {
public:
    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone() override { return nullptr; }
};

// Records what SetCurrentAnimation asks of it. The clip start is a fixed 250, so a jump to 250
// shows that the actor asked where the clip begins; jumped starts at -1 to tell no jump from a
// jump to 0.
class Timeline : public scene::ITimelineController {
public:
    void setClip(s32 clip) override { clips.push_back(clip); }
    void setClip(const char*) override {}
    s32 getClipIndex(const char*) const override { return 0; }
    s32 getCurrentClipStart() const override { return 250; }
    void setLoop(bool l) override { loop = l; }
    void setScale(f32 s) override { scale = s; }
    void jumpTo(s32 ms) override { jumped = ms; }
    std::vector<int> clips;
    bool loop = false;
    float scale = 0.0f;
    int jumped = -1;
};

class Texture : public video::ITexture {
public:
    explicit Texture(const char* name) : ITexture(name) {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return size; }
    const core::dimension2d<s32>& getSize() const override { return size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}
    core::dimension2d<s32> size{1, 1};
};

size_t animatorsOf(scene::ISceneNode* n) { return n->getAnimators().size(); }

TEST(ActorNode, APreparedAnimatorReplacesEveryOtherOutsideTheKeptSubtree)
{
    Node* root = new Node(nullptr, "root");
    Node* arm = new Node(root, "arm");
    Node* hand = new Node(arm, "hand");
    Node* weapon = new Node(root, "weapon");
    Node* blade = new Node(weapon, "blade");
    // One animator a node, held by the node alone once the local reference is dropped, so the
    // counts below tell cleared nodes from kept ones.
    for (scene::ISceneNode* n : {(scene::ISceneNode*)root, (scene::ISceneNode*)arm, (scene::ISceneNode*)hand,
                                 (scene::ISceneNode*)weapon, (scene::ISceneNode*)blade}) {
        Animator* a = new Animator;
        n->addAnimator(a);
        a->drop();
    }
    CActorBase actor;
    actor.m_pSceneNode = root;
    // Stale values, so that the zeros checked after the switch must come from a reset.
    actor.m_nAnimTime = 900;
    actor.m_bAnimEnded = 1;
    Timeline timeline;
    Animator* walk = new Animator;
    _Actor_Animator prepared{&timeline, walk, 12};
    actor.SetCurrentAnimation(&prepared, true, weapon);
    EXPECT_EQ(1u, animatorsOf(root));
    EXPECT_EQ(walk, *root->getAnimators().begin());
    EXPECT_EQ(0u, animatorsOf(arm));
    EXPECT_EQ(0u, animatorsOf(hand));
    EXPECT_EQ(1u, animatorsOf(weapon)); // the kept subtree keeps its own
    EXPECT_EQ(1u, animatorsOf(blade));
    EXPECT_EQ(12, actor.GetCurrentAnimation());
    EXPECT_EQ(&timeline, actor.m_pTimeline);
    EXPECT_EQ(std::vector<int>{0}, timeline.clips);
    EXPECT_TRUE(timeline.loop);
    EXPECT_EQ(250, timeline.jumped);
    EXPECT_FLOAT_EQ(1.0f, timeline.scale);
    EXPECT_EQ(0, actor.m_nAnimTime);
    EXPECT_EQ(0, actor.m_bAnimEnded);

    // The same animation again only restarts its clip.
    actor.m_nAnimTime = 400;
    // No subtree is kept this time, so a full switch would strip weapon as well. Its count of 1
    // shows that the removal is skipped when the animation is already the current one.
    actor.SetCurrentAnimation(&prepared, false, nullptr);
    EXPECT_EQ(1u, animatorsOf(root));
    EXPECT_EQ(1u, animatorsOf(weapon));
    EXPECT_FALSE(timeline.loop);
    EXPECT_EQ(0, actor.m_nAnimTime);
    // Plays the timeline's part at the end of a clip: it calls the callback left on the timeline
    // with the user data left beside it, and the actor then reports the end.
    timeline.EndCallback(&timeline, timeline.EndCallbackUserData);
    EXPECT_TRUE(actor.IsAnimationEnd());
    actor.SetCurrentAnimation(nullptr, true, nullptr); // nothing prepared: nothing changes
    EXPECT_EQ(12, actor.GetCurrentAnimation());

    // timeline was declared after actor and is destroyed before it, and the node tree is dropped
    // below, so both pointers are cleared before they can dangle.
    actor.m_pSceneNode = nullptr;
    actor.m_pTimeline = nullptr;
    walk->drop();
    root->drop();
}

TEST(ActorNode, MaterialTypeAndTextureReachTheColladaMeshesUnderTheNamedParent)
{
    Node* root = new Node(nullptr, "root");
    Node* body = new Node(root, "body");
    Node* skin = new Node(body, "skin", kSkinned, 2);
    Node* plainUnderBody = new Node(body, "plain", kPlain, 1);
    Node* head = new Node(root, "head");
    Node* face = new Node(head, "face", kMesh, 1);
    // A mesh with no materials: the walk has to respect its zero count and not ask for material 0.
    Node* bare = new Node(body, "bare", kMesh, 0);
    (void)bare;

    CActorBase::ModifyMaterialType(root, "body", video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(video::EMT_TRANSPARENT_ADD_COLOR, skin->materials[0].getMaterialType());
    EXPECT_EQ(video::EMT_TRANSPARENT_ADD_COLOR, skin->materials[1].getMaterialType());
    EXPECT_EQ(video::EMT_SOLID, plainUnderBody->materials[0].getMaterialType()); // not a Collada mesh
    EXPECT_EQ(video::EMT_SOLID, face->materials[0].getMaterialType());            // another parent
    // No node here bears this name, yet the meshes under both body and head change, so it stands
    // for the whole tree. The node type still counts: the plain node stays solid.
    CActorBase::ModifyMaterialType(root, "all_add", video::EMT_SOLID_2_LAYER);
    EXPECT_EQ(video::EMT_SOLID_2_LAYER, skin->materials[0].getMaterialType());
    EXPECT_EQ(video::EMT_SOLID_2_LAYER, face->materials[0].getMaterialType());
    EXPECT_EQ(video::EMT_SOLID, plainUnderBody->materials[0].getMaterialType());
    CActorBase::ModifyMaterialType(nullptr, "all_add", video::EMT_SOLID);

    Texture* tex = new Texture("t");
    CActorBase actor;
    actor.ModifyMaterialTexture(root, "head", tex);
    EXPECT_EQ(tex, face->materials[0].getTexture(0));
    EXPECT_EQ(nullptr, skin->materials[0].getTexture(0));
    face->materials[0].setTexture(0, nullptr);
    tex->drop();
    root->drop();
}

TEST(ActorNode, TheRimLightSwitchesOpaqueTexturedMaterialsOnTheFasterDeviceOnly)
{
    std::unique_ptr<CGame> game(new CGame);
    CDevice device;
    game->m_pDevice = &device;
    Texture* rim = new Texture("rim");
    Texture* base = new Texture("base");
    game->m_pRimTexture[3] = rim;

    // The first materials of root and child are solid and textured and should switch. The second
    // of child is textured but transparent, the third solid but untextured. The two nodes differ
    // in type, so the choice does not rest on the node type.
    Node* root = new Node(nullptr, "root", kMesh, 1);
    Node* child = new Node(root, "child", kPlain, 3);
    root->materials[0].setTexture(0, base);
    child->materials[0].setTexture(0, base);
    child->materials[1].setTexture(0, base);
    child->materials[1].setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    // child->materials[2] has no texture.

    const struct {
        int deviceClass, rim;
        bool on, changed;
    } cases[] = {
        {1, 3, true, false}, // the slower device class
        {2, 4, true, false}, // no rim texture of that index
        {2, 3, true, true},
    };
    CActorBase actor;
    // The materials carry over from case to case, so the one case that changes them has to come
    // last.
    for (const auto& c : cases) {
        device.m_nDeviceClass = c.deviceClass;
        actor.SetEnvMap(root, c.on, c.rim);
        for (video::SMaterial* m : {&root->materials[0], &child->materials[0]}) {
            EXPECT_EQ(c.changed ? video::EMT_REFLECTION_2_LAYER : video::EMT_SOLID, m->getMaterialType()) << c.rim;
            EXPECT_EQ(c.changed ? rim : nullptr, m->getTexture(1));
        }
        EXPECT_EQ(video::EMT_TRANSPARENT_ALPHA_CHANNEL, child->materials[1].getMaterialType());
        EXPECT_EQ(nullptr, child->materials[1].getTexture(1));
        EXPECT_EQ(video::EMT_SOLID, child->materials[2].getMaterialType());
    }
    // Switching off has to undo both halves of the change: the type returns to solid and the
    // second texture layer is emptied.
    actor.SetEnvMap(root, false, 3);
    EXPECT_EQ(video::EMT_SOLID, root->materials[0].getMaterialType());
    EXPECT_EQ(nullptr, child->materials[0].getTexture(1));
    actor.SetEnvMap(nullptr, true, 3);

    root->drop();
    // device was declared after game and is destroyed first, and rim is dropped below, so the
    // game's pointers to both are cleared beforehand.
    game->m_pRimTexture[3] = nullptr;
    game->m_pDevice = nullptr;
    rim->drop();
    base->drop();
}

} // namespace
