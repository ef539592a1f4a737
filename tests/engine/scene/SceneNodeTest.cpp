/*
 * Checks single nodes and small trees: how transformations are built from position, rotation and
 * scale, when they are recomputed, and how children, animators, attributes and clones behave.
 * Setters mark parts of a node as changed, and a later query, updateAbsolutePosition() or
 * OnAnimate() uses the marks to rebuild the matrices, so the order of those calls matters in most
 * transformation tests. Nodes made with new keep the creator's reference after addChild(), which
 * is why tests drop them at the end; nodes on the stack must not lose their last reference through
 * drop().
 */
#include "SceneTestSupport.h"

#include "CAttributes.h"
#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"
#include "CMetaTriangleSelector.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;
using scenetest::BoxNode;
using scenetest::nearly;

namespace {

// Treats the point as a row vector, so the translation sits in elements 12 to 14. With m[12] = 7
// and an otherwise identity matrix, (1,0,0) becomes (8,0,0).
core::vector3d<f32> transform(const core::CMatrix4<f32>& m, const core::vector3d<f32>& p)
{
    return core::vector3d<f32>(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12],
                               p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
                               p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
}

// Compares by component, so a failure names the axis. The tolerance is absolute and does not grow
// with the values.
void expectNear(const core::vector3d<f32>& a, const core::vector3d<f32>& b, f32 eps = 1e-4f)
{
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Z, b.Z, eps);
}

// A quaternion holds the half angle: a quarter turn, 1.5707964, gives about (0, 0.7071, 0,
// 0.7071).
core::quaternion aboutY(f32 radians)
{
    return core::quaternion(0.f, std::sin(radians / 2), 0.f, std::cos(radians / 2));
}

} // namespace

TEST(SceneNode, NewNodeHasIdentityMatricesDefaultBoxAndConsumedChangeBits)
{
    BoxNode node;
    EXPECT_TRUE(node.getAbsoluteTransformation().getDefinitelyIdentityMatrix() ||
                node.getAbsoluteTransformation().isIdentity());
    EXPECT_EQ(node.getAutomaticCulling(), EAC_BOX);
    EXPECT_TRUE(node.isVisible());
    // The complete flag word is compared, so a change bit left over from construction would fail
    // here.
    EXPECT_EQ(node.getStateFlags(), 0x240u);
    const core::aabbox3d<f32>& box = node.getTransformedBoundingBox();
    expectNear(box.MinEdge, core::vector3d<f32>(-1, -1, -1));
    expectNear(box.MaxEdge, core::vector3d<f32>(1, 1, 1));
}

TEST(SceneNode, ThreeLevelTreeComposesMovesRotationsAndScales)
{
    BoxNode* root = new BoxNode();
    BoxNode* mid = new BoxNode();
    BoxNode* leaf = new BoxNode();
    root->addChild(mid);
    mid->addChild(leaf);

    root->setPosition(core::vector3d<f32>(10, 0, 0));
    mid->setRotation(aboutY(1.5707964f)); // a quarter turn about Y
    mid->setPosition(core::vector3d<f32>(0, 5, 0));
    leaf->setScale(core::vector3d<f32>(2, 2, 2));
    leaf->setPosition(core::vector3d<f32>(1, 0, 0));
    // One call on the root brings the whole tree up to date. A parent must be finished before its
    // children, since their absolute matrices are built on its own.
    root->OnAnimate(0);

    // The leaf's origin: (1,0,0) turned a quarter about Y is (0,0,-1) under
    // the rotation rows of the quaternion matrix, then lifted and moved.
    const core::vector3d<f32> origin = leaf->getAbsolutePosition();
    const core::vector3d<f32> expectedOrigin =
        transform(mid->getAbsoluteTransformation(), core::vector3d<f32>(1, 0, 0));
    expectNear(origin, expectedOrigin);
    // A turn about Y leaves height alone, so the 5 from the middle node arrives unchanged.
    EXPECT_NEAR(origin.Y, 5.f, 1e-4f);
    // The leaf ends up one unit from the root's axis along X or Z. The sum of absolute values
    // accepts either direction of the turn.
    EXPECT_NEAR(std::fabs(origin.X - 10.f) + std::fabs(origin.Z), 1.f, 1e-4f);
    // The leaf's unit X axis is scaled by 2.
    const core::vector3d<f32> axis = transform(leaf->getAbsoluteTransformation(), core::vector3d<f32>(1, 0, 0)) - origin;
    EXPECT_NEAR(axis.getLength(), 2.f, 1e-4f);

    // Moving the root moves the whole tree on the next pass.
    root->setPosition(core::vector3d<f32>(20, 0, 0));
    root->OnAnimate(16);
    // Only the root moved, from 10 to 20, so the leaf's X must grow by exactly that difference.
    EXPECT_NEAR(leaf->getAbsolutePosition().X - origin.X, 10.f, 1e-4f);

    // Dropping the inner nodes first is fine: their parents still hold them until the root goes.
    mid->drop();
    leaf->drop();
    root->drop();
}

TEST(SceneNode, ScaleWithinOneMillionthOfOneIsNotApplied)
{
    struct Case { f32 y; bool scaled; };
    // The first and third values differ from 1 by about 0.0000005, below the threshold, so element
    // 5 stays exactly 1. The second differs by 0.00001 and is applied.
    const Case cases[] = {{1.0000005f, false}, {1.00001f, true}, {0.9999995f, false}, {0.5f, true}};
    for (const Case& c : cases) {
        BoxNode node;
        node.setScale(core::vector3d<f32>(1, c.y, 1));
        const core::CMatrix4<f32>& m = node.getRelativeTransformation();
        EXPECT_EQ(m[5] != 1.f, c.scaled) << c.y;
    }
}

TEST(SceneNode, AnimatedPositionBitRefreshesTranslationOnEveryQuery)
{
    BoxNode node;
    node.setIsAnimated(ESNAF_POSITION, true);
    node.updateAbsolutePosition(false);
    EXPECT_TRUE(node.isAnimated(ESNAF_POSITION));
    // Writing the position field directly through the setter and reading
    // again rebuilds; the animation bit stays set.
    node.setPosition(core::vector3d<f32>(3, 4, 5));
    EXPECT_EQ(node.getRelativeTransformation()[12], 3.f);
    EXPECT_TRUE(node.isAnimated(ESNAF_POSITION));
    // The animation bits live in the same word as the change bits, but reading the matrix has not
    // cleared this one.
    const u32 before = node.getStateFlags();
    EXPECT_NE(before & ESNAF_POSITION, 0u);
    node.updateAbsolutePosition(false);
    EXPECT_EQ(node.getAbsolutePosition(), core::vector3d<f32>(3, 4, 5));
}

TEST(SceneNode, ChildOfMovedParentRecomputesAndFlagClearsAfterAnimate)
{
    BoxNode* parent = new BoxNode();
    BoxNode* child = new BoxNode();
    parent->addChild(child);
    parent->OnAnimate(0);
    // OnAnimate() clears the flag when it is done, so a change counts for the children within that
    // pass only.
    EXPECT_EQ(parent->getStateFlags() & ESNSF_ABSOLUTE_CHANGED, 0u);

    // Child flags clear, parent changed in this frame: the child follows.
    child->updateAbsolutePosition(false);
    parent->setAbsoluteTransformation(core::CMatrix4<f32>());
    core::CMatrix4<f32> moved;
    moved[12] = 7.f;
    parent->setAbsoluteTransformation(moved);
    EXPECT_NE(parent->getStateFlags() & ESNSF_ABSOLUTE_CHANGED, 0u);
    // The child has no change of its own. It recomputes because its parent carries the changed
    // flag, and takes over the 7 from the parent's matrix.
    child->updateAbsolutePosition(false);
    EXPECT_EQ(child->getAbsolutePosition().X, 7.f);

    child->drop();
    parent->drop();
}

TEST(SceneNode, RecursiveUpdateWalksUnchangedNodes)
{
    BoxNode* root = new BoxNode();
    BoxNode* child = new BoxNode();
    root->addChild(child);
    // Uses up the initial change marks, so that afterwards nothing but the child's new position is
    // pending.
    root->updateAbsolutePosition(true);
    // The child changes while the root does not: a recursive update from
    // the root still reaches it.
    child->setPosition(core::vector3d<f32>(0, 2, 0));
    root->updateAbsolutePosition(true);
    EXPECT_EQ(child->getAbsolutePosition().Y, 2.f);
    child->drop();
    root->drop();
}

TEST(SceneNode, FrozenOrInvisibleNodesSkipTheAnimationPass)
{
    struct Case { bool frozen; bool visible; };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        BoxNode* root = new BoxNode();
        BoxNode* child = new BoxNode();
        root->addChild(child);
        root->SetOption(EOF_FROZEN, c.frozen);
        root->setVisible(c.visible);
        child->setPosition(core::vector3d<f32>(1, 1, 1));
        root->OnAnimate(10);
        // The child's new position is still pending: the pass stops at the root and does not reach
        // the children, so the absolute position keeps its old value.
        EXPECT_EQ(child->getAbsolutePosition(), core::vector3d<f32>(0, 0, 0));
        child->drop();
        root->drop();
    }
}

TEST(SceneNode, AddChildIgnoresSelfAndNullAndMovesWithoutLeakingReferences)
{
    BoxNode* a = new BoxNode();
    BoxNode* b = new BoxNode();
    BoxNode* child = new BoxNode();
    a->addChild(0);
    // If a node became its own child it would hold a reference to itself and be its own ancestor,
    // so the call changes nothing.
    a->addChild(a);
    EXPECT_EQ(a->getChildren().size(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);

    a->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2);
    b->addChild(child);
    // Still 2, one for the test and one for the parent: a has released the child and b has taken
    // it. A forgotten release would show as 3.
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_EQ(child->getParent(), b);
    EXPECT_EQ(a->getChildren().size(), 0u);
    EXPECT_EQ(b->getChildren().size(), 1u);

    BoxNode stranger;
    // A node that is not a child is reported with false and left untouched.
    EXPECT_FALSE(a->removeChild(&stranger));
    EXPECT_TRUE(b->removeChild(child));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1);

    child->drop();
    a->drop();
    b->drop();
}

TEST(SceneNode, MovingASubtreeNotifiesEveryNodeDeepestFirst)
{
    scenetest::SceneFixture f;
    std::vector<std::string> log;
    BoxNode* oldParent = new BoxNode();
    BoxNode* newParent = new BoxNode();
    BoxNode* moved = new BoxNode();
    BoxNode* inner = new BoxNode();
    moved->setName("moved");
    inner->setName("inner");
    f.Smgr->getRootSceneNode()->addChild(oldParent);
    f.Smgr->getRootSceneNode()->addChild(newParent);
    oldParent->addChild(moved);
    moved->addChild(inner);
    // The logs are connected after the tree is built, so the first attachments are not recorded.
    moved->ChangeLog = &log;
    inner->ChangeLog = &log;

    newParent->addChild(moved);
    // The child reports before its parent, so a node's descendants have already been notified when
    // its own turn comes.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "moved"}));
    EXPECT_EQ(inner->getSceneManager(), f.Smgr);

    // A parentless node that already holds the manager is not notified.
    log.clear();
    BoxNode* loose = new BoxNode();
    loose->setName("loose");
    loose->ChangeLog = &log;
    newParent->addChild(loose);
    loose->drop();
    log.clear();
    moved->remove();
    // remove() clears the manager of the removed node alone. Its child keeps the old pointer until
    // the subtree is attached again.
    EXPECT_EQ(moved->getSceneManager(), nullptr);
    EXPECT_EQ(inner->getSceneManager(), f.Smgr);

    oldParent->drop();
    newParent->drop();
    moved->drop();
    inner->drop();
}

TEST(SceneNode, NameSearchIgnoresCaseAndPrefersPreOrder)
{
    BoxNode* root = new BoxNode();
    BoxNode* a = new BoxNode();
    BoxNode* a1 = new BoxNode();
    BoxNode* b = new BoxNode();
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    a->setName("Dummy01");
    a1->setName("dummy01");
    b->setName("DUMMY01");
    // All three names match without regard to case. a is met before its child a1 and before its
    // sibling b.
    EXPECT_EQ(root->getSceneNodeFromName("dummy01"), a);
    // The search includes the node it starts from.
    EXPECT_EQ(a1->getSceneNodeFromName("DUMMY01"), a1);
    EXPECT_EQ(root->getSceneNodeFromName("nothing"), nullptr);
    a->drop();
    a1->drop();
    b->drop();
    root->drop();
}

namespace {

class CountingAnimator : public ISceneNodeAnimator
{
public:
    void animateNode(ISceneNode*, u32 t) override { Times.push_back(t); }
    // A clone starts with empty counters and no shared state, so it can be counted as a separate
    // animator in the clone test below.
    ISceneNodeAnimator* createClone() override { return new CountingAnimator(); }
    void onBind(ISceneNode*) override { ++Binds; }
    void onUnbind(ISceneNode*) override { ++Unbinds; }
    std::vector<u32> Times;
    int Binds = 0;
    int Unbinds = 0;
};

} // namespace

TEST(SceneNode, AnimatorsBindRunAndUnbindWhenTheNodeGoes)
{
    CountingAnimator* run = new CountingAnimator();
    CountingAnimator* bound = new CountingAnimator();
    BoxNode* node = new BoxNode();
    node->addAnimator(run);
    node->addBindedAnimator(bound);
    node->addBindedAnimator(bound);
    EXPECT_EQ(run->Binds, 1);
    // A bound animator is held but gets no onBind() call, and OnAnimate() does not run it. It does
    // get onUnbind() when the node is destroyed.
    EXPECT_EQ(bound->Binds, 0);
    // One reference for the test and one for the node: adding the same animator twice stores it
    // once.
    EXPECT_EQ(bound->getReferenceCount(), 2);

    node->OnAnimate(42);
    EXPECT_EQ(run->Times, std::vector<u32>{42});
    EXPECT_TRUE(bound->Times.empty());

    // The last reference goes here, so the node is destroyed, unbinds both animators and releases
    // them. The test's own references keep them readable.
    node->drop();
    EXPECT_EQ(run->Unbinds, 1);
    EXPECT_EQ(bound->Unbinds, 1);
    EXPECT_EQ(run->getReferenceCount(), 1);
    EXPECT_EQ(bound->getReferenceCount(), 1);
    run->drop();
    bound->drop();
}

TEST(SceneNode, SameTriangleSelectorTwiceStaysAlive)
{
    CMetaTriangleSelector* s = new CMetaTriangleSelector();
    BoxNode node;
    node.setTriangleSelector(s);
    node.setTriangleSelector(s);
    // The second call with the same selector must balance its grab and drop, leaving one reference
    // for the test and one for the node.
    EXPECT_EQ(s->getReferenceCount(), 2);
    node.setTriangleSelector(0);
    EXPECT_EQ(s->getReferenceCount(), 1);
    s->drop();
}

TEST(SceneNode, SetRelativeTransformationRecoversPositionRotationAndScale)
{
    BoxNode node;
    core::CMatrix4<f32> m;
    m.setRotationRadians(core::vector3d<f32>(0, 1.5707964f, 0));
    m[12] = 1; m[13] = 2; m[14] = 3;
    node.setRelativeTransformation(m);
    // Compared exactly, because the position is taken straight from elements 12 to 14 without any
    // arithmetic.
    EXPECT_EQ(node.getPosition(), core::vector3d<f32>(1, 2, 3));
    expectNear(node.getScale(), core::vector3d<f32>(1, 1, 1));
    const core::quaternion& q = node.getRotation();
    EXPECT_NEAR(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W, 1.f, 1e-5f);
    // With no change bit left set, the matrix just given stays in force instead of being rebuilt
    // from the recovered parts.
    EXPECT_EQ(node.getStateFlags() & (ESNSF_SCALE_CHANGED | ESNSF_ROTATION_CHANGED | ESNSF_POSITION_CHANGED), 0u);
}

TEST(SceneNode, ScaledMatrixGivesBackTheRotationItWasBuiltFrom)
{
    // A node's own matrix, taken apart and rebuilt from the parts, must come
    // out the same: the rotation is read with the row scales divided out.
    struct Case { core::quaternion rotation; core::vector3d<f32> scale; };
    const f32 h = 0.70710678f;
    // Uneven scales such as (1, 3, 0.5) matter most: if the rows were not divided by their own
    // scale, the recovered rotation would be skewed.
    const Case cases[] = {
        {core::quaternion(h, 0, 0, h), core::vector3d<f32>(2, 2, 2)},
        {core::quaternion(0, h, 0, h), core::vector3d<f32>(1, 3, 0.5f)},
        {core::quaternion(0.5f, 0.5f, 0.5f, 0.5f), core::vector3d<f32>(4, 1, 2)},
        {core::quaternion(0, 0, 1, 0), core::vector3d<f32>(0.25f, 0.25f, 0.25f)},
    };
    for (const Case& c : cases) {
        BoxNode source;
        source.setRotation(c.rotation);
        source.setScale(c.scale);
        source.setPosition(core::vector3d<f32>(1, 2, 3));
        const core::CMatrix4<f32> m = source.getRelativeTransformation();

        BoxNode node;
        node.setRelativeTransformation(m);
        expectNear(node.getScale(), c.scale);
        const core::quaternion& q = node.getRotation();
        // q and -q describe the same rotation, so the dot product of two equal rotations may be 1
        // or -1; hence the absolute value below.
        const f32 dot = q.X * c.rotation.X + q.Y * c.rotation.Y + q.Z * c.rotation.Z + q.W * c.rotation.W;
        EXPECT_NEAR(std::fabs(dot), 1.f, 1e-5f) << c.scale.X << " " << c.scale.Y << " " << c.scale.Z;

        // Rebuilding from position, rotation and scale gives the same matrix.
        node.setScale(node.getScale());
        // Setting the scale to its own value marks it as changed, so this read rebuilds the matrix
        // from the recovered parts instead of returning the one that was passed in.
        const core::CMatrix4<f32>& rebuilt = node.getRelativeTransformation();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(rebuilt[i], m[i], 1e-4f) << "element " << i;
    }
}

TEST(SceneNode, AttributesRoundTripIncludingEveryCullingKind)
{
    struct Case { s32 culling; };
    const Case cases[] = {{EAC_OFF}, {EAC_BOX}, {EAC_FRUSTUM_BOX}, {EAC_FRUSTUM_BOX_3}};
    for (const Case& c : cases) {
        BoxNode a(7, core::vector3d<f32>(1, 2, 3));
        a.setName("probe");
        a.setAutomaticCulling(c.culling);
        a.setDebugDataVisible(3);
        io::CAttributes* attr = new io::CAttributes();
        a.serializeAttributes(attr);
        // Written without options, the attributes leave the camera offset out.
        EXPECT_FALSE(attr->existsAttribute("Camera Offset"));
        // Starts with defaults, so the values checked below must come from the attributes.
        BoxNode b;
        b.deserializeAttributes(attr);
        EXPECT_EQ(b.getAutomaticCulling(), c.culling);
        EXPECT_STREQ(b.getName(), "probe");
        EXPECT_EQ(b.getID(), 7);
        EXPECT_EQ(b.getPosition(), core::vector3d<f32>(1, 2, 3));
        EXPECT_EQ(b.isDebugDataVisible(), 3);
        attr->drop();
    }
}

TEST(SceneNode, CameraOffsetAndLayerTravelOnlyWithEditorFlags)
{
    struct Case { s32 flags; bool written; };
    // The flags are compared as one number: 3 contains the bit of 2 and still writes nothing.
    const Case cases[] = {{1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        BoxNode a;
        a.setCameraOffset(5.f);
        a.setRenderingLayer(4);
        io::SAttributeReadWriteOptions options;
        options.Flags = c.flags;
        io::CAttributes* attr = new io::CAttributes();
        a.serializeAttributes(attr, &options);
        EXPECT_EQ(attr->existsAttribute("Rendering Layer"), c.written) << c.flags;
        attr->drop();
    }
}

TEST(SceneNode, RotationStoredAsDegreesIsReadAsEulerAngles)
{
    io::CAttributes* attr = new io::CAttributes();
    attr->addVector3d("Rotation", core::vector3d<f32>(90, 0, 0), false);
    attr->addVector3d("Scale", core::vector3d<f32>(1, 1, 1), false);
    BoxNode node;
    node.deserializeAttributes(attr);
    const core::quaternion& q = node.getRotation();
    // 90 degrees about X has a half angle of 45 degrees, whose sine and cosine are both 0.7071068;
    // Y and Z stay zero.
    EXPECT_NEAR(q.X, 0.7071068f, 1e-5f);
    EXPECT_NEAR(q.Y, 0.f, 1e-6f);
    EXPECT_NEAR(q.Z, 0.f, 1e-6f);
    EXPECT_NEAR(q.W, 0.7071068f, 1e-5f);
    attr->drop();
}

TEST(SceneNode, CloneMembersCopiesChildrenAndAnimatorsButNotGameData)
{
    CEmptySceneNode* source = new CEmptySceneNode(3);
    // Children are copied through their own clone; an empty child has none
    // and is skipped.
    CDummyTransformationSceneNode* child = new CDummyTransformationSceneNode(4);
    source->addChild(child);
    child->drop();
    CEmptySceneNode* skipped = new CEmptySceneNode(5);
    source->addChild(skipped);
    skipped->drop();
    CountingAnimator* anim = new CountingAnimator();
    source->addAnimator(anim);
    anim->drop();
    source->setGameData(source);
    source->setRenderingLayer(9);

    // Begins with ID 0, so the 3 checked below shows that the ID is copied too.
    CEmptySceneNode* copy = new CEmptySceneNode(0);
    copy->cloneMembers(source);
    EXPECT_EQ(copy->getID(), 3);
    // Two children went in and one comes out: the node with ID 5 gives no clone and is left out
    // instead of being stored as null.
    EXPECT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ((*copy->getChildren().begin())->getID(), 4);
    EXPECT_EQ(copy->getAnimators().size(), 1u);
    // Game data and the rendering layer keep the copy's own defaults, although the source has a
    // pointer and layer 9.
    EXPECT_EQ(copy->getGameData(), nullptr);
    EXPECT_EQ(copy->getRenderingLayer(), 0);
    copy->drop();
    source->drop();
}

TEST(SceneNode, AnAnimatorMayRemoveItselfWhileItRuns)
{
    class OneShot : public ISceneNodeAnimator
    {
    public:
        void animateNode(ISceneNode* node, u32) override
        {
            ++Runs;
            // The node releases its reference while this method is still running; the test's
            // reference keeps the object alive until it returns.
            node->removeAnimator(this);
        }
        ISceneNodeAnimator* createClone() override { return 0; }
        int Runs = 0;
    };
    BoxNode* node = new BoxNode();
    OneShot* first = new OneShot();
    CountingAnimator* second = new CountingAnimator();
    node->addAnimator(first);
    node->addAnimator(second);
    node->OnAnimate(5);
    node->OnAnimate(6);
    EXPECT_EQ(first->Runs, 1);
    // The second animator sees both times, so it is not skipped in the pass in which the first one
    // leaves the list.
    EXPECT_EQ(second->Times, (std::vector<u32>{5, 6}));
    EXPECT_EQ(node->getAnimators().size(), 1u);
    first->drop();
    second->drop();
    node->drop();
}

TEST(SceneNode, TransformedBoxFollowsTurnsScalesAndMoves)
{
    // Local box (0,0,0)-(1,2,3). A quarter turn about +Y sends local X to
    // world Z and local Z to world -X; the scale applies to local axes.
    const f32 h = 0.70710678f;
    struct Case { core::vector3d<f32> pos; core::quaternion rot; core::vector3d<f32> scale;
                  core::vector3d<f32> min, max; };
    // Last case: scaling gives X 0..2 and Z 0..3; the turn makes world X -3..0 and world Z 0..2;
    // moving by 10 makes X 7..10. In the third case the negative scale swaps the X edges, so
    // minimum and maximum must be sorted again.
    const Case cases[] = {
        {{0, 0, 0}, core::quaternion(0, 0, 0, 1), {1, 1, 1}, {0, 0, 0}, {1, 2, 3}},
        {{10, 0, 0}, core::quaternion(0, 0, 0, 1), {1, 1, 1}, {10, 0, 0}, {11, 2, 3}},
        {{0, 0, 0}, core::quaternion(0, 0, 0, 1), {-1, 2, 1}, {-1, 0, 0}, {0, 4, 3}},
        {{10, 0, 0}, core::quaternion(0, h, 0, h), {2, 1, 1}, {7, 0, 0}, {10, 2, 2}},
    };
    for (const Case& c : cases) {
        BoxNode node;
        node.Box = core::aabbox3d<f32>(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(1, 2, 3));
        node.setPosition(c.pos);
        node.setRotation(c.rot);
        node.setScale(c.scale);
        node.updateAbsolutePosition(false);
        const core::aabbox3d<f32>& box = node.getTransformedBoundingBox();
        expectNear(box.MinEdge, c.min);
        expectNear(box.MaxEdge, c.max);
    }

    // A set absolute transformation leaves the cached box as it was until
    // the next recomputation.
    BoxNode node;
    node.Box = core::aabbox3d<f32>(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(1, 2, 3));
    // Fills the cached box before the matrix is replaced.
    node.getTransformedBoundingBox();
    core::CMatrix4<f32> moved;
    moved[12] = 100.f;
    node.setAbsoluteTransformation(moved);
    expectNear(node.getTransformedBoundingBox().MinEdge, core::vector3d<f32>(0, 0, 0));
    node.setPosition(core::vector3d<f32>(0, 0, 5));
    node.updateAbsolutePosition(false);
    // The update builds the matrix from position, rotation and scale again, so the 100 set
    // directly is lost and the box follows the new position.
    expectNear(node.getTransformedBoundingBox().MinEdge, core::vector3d<f32>(0, 0, 5));
}
