// The skinned mesh on small programmatic meshes: key cleaning, key lookup
// and interpolation, weight normalisation and CPU skinning against values
// worked out by hand.

#include "CBoneSceneNode.h"
#include "CSkinnedMesh.h"
#include "ISceneNode.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace skinnedmeshtest {

using namespace zoz;
using namespace zoz::scene;

namespace {

typedef ISkinnedMesh::SJoint Joint;

const f32 kHalfRoot2 = 0.70710678f;

core::quaternion aboutZ(f32 degrees)
{
    const f32 h = degrees * 3.14159265f / 360.f;
    return core::quaternion(0, 0, std::sin(h), std::cos(h));
}

void expectVec(const core::vector3d<f32>& v, f32 x, f32 y, f32 z, f32 eps = 1e-4f)
{
    EXPECT_NEAR(v.X, x, eps);
    EXPECT_NEAR(v.Y, y, eps);
    EXPECT_NEAR(v.Z, z, eps);
}

/// Two bones: A at the origin, B one unit up as A's child. Vertex 0 follows
/// A, vertex 1 follows B, vertex 2 is bound to A and B with strengths 3 and
/// 1. A turns 90 degrees about Z from frame 0 to 10; B moves from y 1 to 3.
struct TwoBoneMesh
{
    TwoBoneMesh()
    {
        mesh = new CSkinnedMesh();
        SSkinMeshBuffer* b = mesh->createBuffer();
        const f32 ys[3] = {0.f, 2.f, 1.f};
        for (f32 y : ys)
            b->StandardVertices.push_back(video::S3DVertex(0, y, 0, 1, 0, 0, video::SColor(255, 255, 255, 255), 0, 0));
        b->Indices.push_back(0);
        b->Indices.push_back(1);
        b->Indices.push_back(2);

        a = mesh->createJoint();
        a->Name = "A";
        bone = mesh->createJoint(a);
        bone->Name = "B";
        bone->LocalMatrix.setTranslation(core::vector3d<f32>(0, 1, 0));

        weight(a, 0, 1.f);
        weight(bone, 1, 1.f);
        weight(a, 2, 3.f);
        weight(bone, 2, 1.f);

        rotationKey(a, 0.f, core::quaternion(0, 0, 0, 1));
        rotationKey(a, 10.f, aboutZ(90.f));
        positionKey(bone, 0.f, core::vector3d<f32>(0, 1, 0));
        positionKey(bone, 10.f, core::vector3d<f32>(0, 3, 0));
    }
    ~TwoBoneMesh() { mesh->drop(); }

    void weight(Joint* j, u32 vertex, f32 strength)
    {
        ISkinnedMesh::SVertexWeight* w = mesh->createWeight(j);
        w->BufferIndex = 0;
        w->VertexIndex = vertex;
        w->Strength = strength;
    }
    void rotationKey(Joint* j, f32 frame, const core::quaternion& q)
    {
        ISkinnedMesh::SJointRotationKey* k = mesh->createRotationKey(j);
        k->Frame = frame;
        k->Rotation = q;
    }
    void positionKey(Joint* j, f32 frame, const core::vector3d<f32>& p)
    {
        ISkinnedMesh::SJointPositionKey* k = mesh->createPositionKey(j);
        k->Frame = frame;
        k->Position = p;
    }
    const core::vector3d<f32>& pos(u32 i) { return *mesh->getMeshBuffers()[0]->getPosition(i); }

    CSkinnedMesh* mesh;
    Joint* a;
    Joint* bone;
};

TEST(SkinnedMeshTest, SkinsTwoBonesAtHandComputedPositions)
{
    TwoBoneMesh m;
    m.mesh->finalize();
    ASSERT_FALSE(m.mesh->isStatic());
    EXPECT_EQ(m.mesh->getFrameCount(), 10u);
    EXPECT_EQ(m.mesh->getMeshType(), EAMT_SKINNED);

    // Strengths 3 and 1 on vertex 2 become 0.75 and 0.25; lone weights stay 1.
    EXPECT_FLOAT_EQ(m.a->Weights[1].Strength, 0.75f);
    EXPECT_FLOAT_EQ(m.bone->Weights[1].Strength, 0.25f);
    EXPECT_FLOAT_EQ(m.bone->Weights[0].Strength, 1.f);

    // The bind pose is the identity for A and one unit down for B.
    expectVec(m.bone->InverseBindMatrix.getTranslation(), 0, -1, 0);

    // Frame 5: A turned 45 degrees, B at y 2 in A's space. R(q) sends
    // (0, r, 0) to (r sin a, r cos a, 0).
    const u32 changes = m.mesh->getMeshBuffers()[0]->getChangedID_Vertex();
    EXPECT_EQ(m.mesh->getMesh(5), m.mesh);
    expectVec(m.pos(0), 0, 0, 0);
    expectVec(m.pos(1), 3 * kHalfRoot2, 3 * kHalfRoot2, 0);
    // 0.75 * R45 (0, 1, 0) + 0.25 * R45 (0, 2, 0) = R45 (0, 1.25, 0).
    expectVec(m.pos(2), 1.25f * kHalfRoot2, 1.25f * kHalfRoot2, 0);
    EXPECT_EQ(m.mesh->getMeshBuffers()[0]->getChangedID_Vertex(), changes + 1);

    // Frame 10: A turned 90 degrees, B at y 3.
    m.mesh->getMesh(10);
    expectVec(m.pos(1), 4, 0, 0);
    expectVec(m.pos(2), 1.5f, 0, 0);

    // Frame -1 neither animates nor skins.
    m.mesh->getMesh(-1);
    expectVec(m.pos(1), 4, 0, 0);
    EXPECT_EQ(m.mesh->getMeshBuffers()[0]->getChangedID_Vertex(), changes + 2);

    // Hardware skinning puts the rest pose back and stops CPU skinning.
    EXPECT_TRUE(m.mesh->setHardwareSkinning(true));
    expectVec(m.pos(1), 0, 2, 0);
    m.mesh->getMesh(5);
    expectVec(m.pos(1), 0, 2, 0);
}

TEST(SkinnedMeshTest, JointListedTwiceIsWalkedOnce)
{
    // B listed twice below A: its vertices are skinned once, not twice.
    TwoBoneMesh m;
    m.a->Children.push_back(m.bone);
    m.mesh->finalize();
    m.mesh->getMesh(10);
    expectVec(m.pos(1), 4, 0, 0);
    expectVec(m.pos(2), 1.5f, 0, 0);

    // Joints P<i> and Q<i> both list P<i+1> and Q<i+1>: 2^40 paths lead to
    // the deepest joints, which are still walked once each per frame.
    TwoBoneMesh d;
    Joint* p = d.bone;
    Joint* q = d.mesh->createJoint(d.a);
    for (int i = 0; i < 40; ++i) {
        Joint* np = d.mesh->createJoint(p);
        Joint* nq = d.mesh->createJoint(q);
        p->Children.push_back(nq);
        q->Children.push_back(np);
        p = np;
        q = nq;
    }
    d.mesh->finalize();
    d.mesh->getMesh(10);
    expectVec(d.pos(1), 4, 0, 0);
}

TEST(SkinnedMeshTest, NormalsFollowOnlyWhenAsked)
{
    TwoBoneMesh m;
    m.mesh->finalize();
    m.mesh->getMesh(10);
    expectVec(*m.mesh->getMeshBuffers()[0]->getNormal(0), 1, 0, 0);
    m.mesh->updateNormalsWhenAnimating(true);
    m.mesh->getMesh(0);
    m.mesh->getMesh(10);
    // (1, 0, 0) turned by A's 90 degrees: (cos a, -sin a, 0).
    expectVec(*m.mesh->getMeshBuffers()[0]->getNormal(0), 0, -1, 0);
}

TEST(SkinnedMeshTest, FinalizeCleansKeys)
{
    CSkinnedMesh* mesh = new CSkinnedMesh();
    Joint* lone = mesh->createJoint();
    Joint* busy = mesh->createJoint();
    ISkinnedMesh::SJointPositionKey* k = mesh->createPositionKey(lone);
    k->Frame = 5.f;
    k->Position.set(1, 2, 3);
    // Three equal values in a row lose the middle one; a key on the same
    // frame as its predecessor is dropped.
    const struct { f32 frame; f32 x; } keys[] = {{0, 1}, {4, 1}, {8, 1}, {8, 7}, {12, 2}, {20, 3}};
    for (const auto& key : keys) {
        ISkinnedMesh::SJointPositionKey* p = mesh->createPositionKey(busy);
        p->Frame = key.frame;
        p->Position.set(key.x, 0, 0);
    }
    mesh->finalize();

    ASSERT_EQ(lone->PositionKeys.size(), 3u);
    const f32 loneFrames[] = {0, 5, 20};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(lone->PositionKeys[i].Frame, loneFrames[i]);
        expectVec(lone->PositionKeys[i].Position, 1, 2, 3);
    }
    const f32 busyFrames[] = {0, 8, 12, 20};
    ASSERT_EQ(busy->PositionKeys.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(busy->PositionKeys[i].Frame, busyFrames[i]);
    EXPECT_EQ(busy->PositionKeys[1].Position.X, 1.f);
    mesh->drop();
}

// The frame count is the last key's frame rounded down, and at most the
// last frame number an s32 holds, however late a file puts its keys.
TEST(SkinnedMeshTest, FrameCountStopsAtTheLastFrameNumber)
{
    const struct {
        f32 lastKey;
        u32 frames;
    } cases[] = {{20.5f, 20u}, {2147483520.f, 2147483520u}, {2147483648.f, 0x7FFFFFFFu},
                 {3.86856e25f, 0x7FFFFFFFu}, {std::numeric_limits<f32>::max(), 0x7FFFFFFFu},
                 {std::numeric_limits<f32>::infinity(), 0x7FFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastKey);
        CSkinnedMesh* mesh = new CSkinnedMesh();
        Joint* joint = mesh->createJoint();
        for (f32 frame : {0.f, c.lastKey}) {
            ISkinnedMesh::SJointPositionKey* k = mesh->createPositionKey(joint);
            k->Frame = frame;
            k->Position.set(frame > 0.f ? 1.f : 0.f, 0, 0);
        }
        mesh->finalize();
        EXPECT_EQ(mesh->getFrameCount(), c.frames);
        mesh->drop();
    }
}

TEST(SkinnedMeshTest, KeyLookupAndBlending)
{
    struct Case {
        const char* what;
        E_INTERPOLATION_MODE mode;
        f32 frame;
        f32 expectY;
    };
    // B's position keys are y 1 at frame 0 and y 3 at frame 10.
    const Case cases[] = {
        {"linear between keys", INTERPOLATE_LINEAR, 2.5f, 1.5f},
        {"linear on a key", INTERPOLATE_LINEAR, 10.f, 3.f},
        {"before the first key", INTERPOLATE_LINEAR, -4.f, 1.f},
        {"constant takes the next key", INTERPOLATE_CONSTANT, 2.5f, 3.f},
        {"constant on the first key", INTERPOLATE_CONSTANT, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoBoneMesh m;
        m.mesh->finalize();
        m.mesh->setInterpolationMode(c.mode);
        m.mesh->animateMesh(c.frame, 1.f);
        EXPECT_NEAR(m.bone->AnimatedPosition.Y, c.expectY, 1e-5f);
        EXPECT_NEAR(m.bone->LocalAnimatedMatrix[13], c.expectY, 1e-5f);
    }

    // A frame beyond the last key keeps the previous values.
    TwoBoneMesh m;
    m.mesh->finalize();
    m.mesh->animateMesh(5.f, 1.f);
    m.mesh->animateMesh(50.f, 1.f);
    EXPECT_NEAR(m.bone->AnimatedPosition.Y, 2.f, 1e-5f);

    // Blend 0.5 moves halfway from the previous pose; the same frame again changes nothing.
    TwoBoneMesh h;
    h.mesh->finalize();
    h.mesh->animateMesh(0.f, 1.f);
    h.mesh->animateMesh(10.f, 0.5f);
    EXPECT_NEAR(h.bone->AnimatedPosition.Y, 2.f, 1e-5f);
    h.mesh->animateMesh(10.f, 0.5f);
    EXPECT_NEAR(h.bone->AnimatedPosition.Y, 2.f, 1e-5f);
    const core::quaternion r = h.a->AnimatedRotation;
    EXPECT_NEAR(std::fabs(r.Z), aboutZ(45.f).Z, 1e-5f);
    EXPECT_NEAR(std::fabs(r.W), aboutZ(45.f).W, 1e-5f);
}

TEST(SkinnedMeshTest, SlerpAndMatrixRotationRoundTrip)
{
    const core::quaternion id(0, 0, 0, 1);
    struct Case {
        core::quaternion q1, q2;
        f32 t;
        core::quaternion want;
    };
    const Case cases[] = {
        {id, aboutZ(90), 0.f, id},
        {id, aboutZ(90), 1.f, aboutZ(90)},
        {id, aboutZ(90), 0.5f, aboutZ(45)},
        // The shorter way: a negated start gives the same rotations.
        {core::quaternion(0, 0, 0, -1), aboutZ(90), 0.5f, aboutZ(45)},
        // Nearly equal rotations take the normalised straight line.
        {aboutZ(10), aboutZ(12), 0.5f, aboutZ(11)},
    };
    for (const Case& c : cases) {
        const core::quaternion r = CSkinnedMesh::slerp(c.q1, c.q2, c.t);
        EXPECT_NEAR(r.X, c.want.X, 1e-4f);
        EXPECT_NEAR(r.Y, c.want.Y, 1e-4f);
        EXPECT_NEAR(r.Z, c.want.Z, 1e-4f);
        EXPECT_NEAR(r.W, c.want.W, 1e-4f);
    }

    // Q(R(q)) = q for rotations that take each branch of Q.
    const core::quaternion rotations[] = {
        aboutZ(30), core::quaternion(1, 0, 0, 0), core::quaternion(0, 1, 0, 0), core::quaternion(0, 0, 1, 0),
        core::quaternion(0.5f, 0.5f, 0.5f, 0.5f), core::quaternion(0.8f, 0.6f, 0, 0),
    };
    for (const core::quaternion& q : rotations) {
        const core::quaternion back = CSkinnedMesh::rotationFromMatrix(CSkinnedMesh::rotationMatrix(q));
        const f32 sign = back.dotProduct(q) < 0 ? -1.f : 1.f;
        EXPECT_NEAR(back.X * sign, q.X, 1e-5f);
        EXPECT_NEAR(back.Y * sign, q.Y, 1e-5f);
        EXPECT_NEAR(back.Z * sign, q.Z, 1e-5f);
        EXPECT_NEAR(back.W * sign, q.W, 1e-5f);
    }
}

TEST(SkinnedMeshTest, QueriesAndBadWeights)
{
    TwoBoneMesh m;
    ISkinnedMesh::SVertexWeight* far = m.mesh->createWeight(m.bone);
    far->BufferIndex = 3;
    far->Strength = 1.f;
    ISkinnedMesh::SVertexWeight* past = m.mesh->createWeight(m.bone);
    past->VertexIndex = 99;
    past->Strength = 1.f;
    ISkinnedMesh::SVertexWeight* none = m.mesh->createWeight(m.bone);
    none->Strength = 0.f;
    m.mesh->finalize();
    // Out-of-range weights land on vertex 0 of buffer 0; a zero weight goes.
    ASSERT_EQ(m.bone->Weights.size(), 4u);
    EXPECT_EQ(m.bone->Weights[2].VertexIndex, 0u);
    EXPECT_EQ(m.bone->Weights[3].VertexIndex, 0u);

    EXPECT_EQ(m.mesh->createWeight(0), nullptr);
    EXPECT_EQ(m.mesh->createPositionKey(0), nullptr);
    EXPECT_EQ(m.mesh->createScaleKey(0), nullptr);
    EXPECT_EQ(m.mesh->createRotationKey(0), nullptr);
    EXPECT_STREQ(m.mesh->getJointName(1), "B");
    EXPECT_EQ(m.mesh->getJointName(2), nullptr);
    EXPECT_EQ(m.mesh->getJointNumber("B"), 1);
    EXPECT_EQ(m.mesh->getJointNumber("C"), -1);
    EXPECT_EQ(m.mesh->getMeshBuffer(1), nullptr);
    EXPECT_EQ(m.mesh->getMeshBuffer(m.mesh->getMeshBuffers()[0]->Material), m.mesh->getMeshBuffer(0));

    // The box holds the buffer with 5 % to spare on each side.
    expectVec(m.mesh->getBoundingBox().MinEdge, 0, -0.1f, 0);
    expectVec(m.mesh->getBoundingBox().MaxEdge, 0, 2.1f, 0);

    // Weights on a mesh without buffers are ignored rather than followed.
    CSkinnedMesh* bare = new CSkinnedMesh();
    ISkinnedMesh::SVertexWeight* w = bare->createWeight(bare->createJoint());
    w->Strength = 1.f;
    bare->finalize();
    EXPECT_FALSE(bare->isStatic());
    EXPECT_EQ(bare->getFrameCount(), 0u);
    bare->getMesh(1);
    bare->drop();
}

TEST(SkinnedMeshTest, UseAnimationFromMatchesJointsByName)
{
    TwoBoneMesh source;
    source.mesh->finalize();

    CSkinnedMesh* target = new CSkinnedMesh();
    Joint* b = target->createJoint();
    b->Name = "B";
    Joint* c = target->createJoint();
    c->Name = "C";
    c->LocalMatrix.setTranslation(core::vector3d<f32>(5, 0, 0));
    target->finalize();
    EXPECT_TRUE(target->isStatic());

    EXPECT_FALSE(target->useAnimationFrom(source.mesh));
    EXPECT_FALSE(target->isStatic());
    target->animateMesh(5.f, 1.f);
    EXPECT_NEAR(b->LocalAnimatedMatrix[13], 2.f, 1e-5f);
    expectVec(c->LocalAnimatedMatrix.getTranslation(), 5, 0, 0);
    target->drop();
}

} // namespace

} // namespace skinnedmeshtest
