// Bone scene nodes: defaults, attributes, animation of the subtree and the
// absolute transformations brought up to date down the chain.

#include "CAttributes.h"
#include "CBoneSceneNode.h"
#include "ISceneNodeAnimator.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

namespace {

class CountingAnimator : public ISceneNodeAnimator
{
public:
    void animateNode(ISceneNode* node, u32 timeMs) override
    {
        (void)node;
        (void)timeMs;
        ++Calls;
    }
    ISceneNodeAnimator* createClone() override { return 0; }
    int Calls = 0;
};

TEST(BoneSceneNodeTest, StartsAutomaticLocalWithUnitBox)
{
    CBoneSceneNode* bone = new CBoneSceneNode(0, 0, 3, 7, "hip");
    EXPECT_EQ(bone->PositionHint, -1);
    EXPECT_EQ(bone->ScaleHint, -1);
    EXPECT_EQ(bone->RotationHint, -1);
    EXPECT_EQ(bone->getAnimationMode(), BONE_ANIMATION_AUTOMATIC);
    EXPECT_EQ(bone->getSkinningSpace(), SKINNING_SPACE_LOCAL);
    EXPECT_EQ(bone->getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(bone->getBoneIndex(), 7u);
    EXPECT_STREQ(bone->getBoneName(), "hip");
    EXPECT_EQ(bone->getType(), ESNT_UNKNOWN);
    EXPECT_TRUE(bone->setAnimationMode(BONE_ANIMATION_UNANIMATED));
    EXPECT_EQ(bone->getAnimationMode(), BONE_ANIMATION_UNANIMATED);
    bone->drop();
}

TEST(BoneSceneNodeTest, AttributesCarryModeByNameAndNameWins)
{
    CBoneSceneNode* bone = new CBoneSceneNode(0, 0, 0, 2, "knee");
    bone->setAnimationMode(BONE_ANIMATION_ANIMATED);
    io::CAttributes* attr = new io::CAttributes();
    bone->serializeAttributes(attr);
    EXPECT_STREQ(attr->getAttributeAsEnumeration("AnimationMode"), "animated");
    EXPECT_EQ(attr->getAttributeAsInt("BoneIndex"), 2);

    struct Case {
        const char* what;
        const char* name; // null: no "Name" attribute
        const char* wantName;
    };
    const Case cases[] = {
        {"Name replaces BoneName", "shown", "shown"},
        {"no Name leaves the name empty", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        io::CAttributes* in = new io::CAttributes();
        in->addInt("BoneIndex", 5);
        in->addEnum("AnimationMode", "unanimated", BoneAnimationModeNames);
        in->addString("BoneName", "bone text");
        if (c.name)
            in->addString("Name", c.name);
        in->addBool("Visible", true);
        CBoneSceneNode* other = new CBoneSceneNode(0, 0);
        other->deserializeAttributes(in);
        EXPECT_EQ(other->getBoneIndex(), 5u);
        EXPECT_EQ(other->getAnimationMode(), BONE_ANIMATION_UNANIMATED);
        EXPECT_STREQ(other->getName(), c.wantName);
        other->drop();
        in->drop();
    }
    attr->drop();
    bone->drop();
}

TEST(BoneSceneNodeTest, ChainAbsoluteTransformsFollowTheTop)
{
    CBoneSceneNode* top = new CBoneSceneNode(0, 0);
    CBoneSceneNode* mid = new CBoneSceneNode(top, 0);
    CBoneSceneNode* tip = new CBoneSceneNode(mid, 0);
    mid->drop();
    tip->drop();
    top->updateAbsolutePositionOfAllChildren();

    // Move and turn the nodes after a first update, as the skinned mesh does
    // each frame, then bring the chain up to date in one call.
    top->setPosition(core::vector3d<f32>(1, 0, 0));
    mid->setPosition(core::vector3d<f32>(0, 2, 0));
    mid->setRotation(core::quaternion(0, 0, 0.70710678f, 0.70710678f));
    tip->setPosition(core::vector3d<f32>(0, 3, 0));
    top->updateAbsolutePositionOfAllChildren();

    const core::CMatrix4<f32> want =
        top->getRelativeTransformation() * mid->getRelativeTransformation() * tip->getRelativeTransformation();
    EXPECT_TRUE(tip->getAbsoluteTransformation().equals(want, 1e-5f));
    top->drop();
}

TEST(BoneSceneNodeTest, InvisibleBoneAnimatesNothing)
{
    CBoneSceneNode* top = new CBoneSceneNode(0, 0);
    CBoneSceneNode* child = new CBoneSceneNode(top, 0);
    CountingAnimator* own = new CountingAnimator();
    CountingAnimator* childs = new CountingAnimator();
    top->addAnimator(own);
    child->addAnimator(childs);
    top->OnAnimate(10);
    EXPECT_EQ(own->Calls, 1);
    EXPECT_EQ(childs->Calls, 1);
    top->setVisible(false);
    top->OnAnimate(20);
    EXPECT_EQ(own->Calls, 1);
    EXPECT_EQ(childs->Calls, 1);
    own->drop();
    childs->drop();
    child->drop();
    top->drop();
}

} // namespace
