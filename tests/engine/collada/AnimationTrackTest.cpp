// Animation tracks over records loaded from .bdae files: the key search and
// interpolation shared by every kind, each kind's values, blends and targets,
// and the table from channel type to kind.

#include "CAnimationTrackKinds.h"
#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"
#include "SMaterial.h"
#include "TgaWriter.h"
#include "quaternion.h"
#include "vector3d.h"

#include <cmath>
#include <cstring>

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::floatBytes;

// Builds one animation on the target "box". Times are in milliseconds and values are raw bytes
// whose layout depends on the channel type. Interpolation 1 mixes between keys, 0 holds the
// earlier key.
fixtures::BdaeAnimation animation(int type, std::vector<int32_t> times, std::vector<uint8_t> values,
                                  uint32_t interpolation = 1)
{
    fixtures::BdaeAnimation a;
    a.target = "box";
    a.channelType = type;
    a.times = std::move(times);
    a.values = std::move(values);
    a.interpolation = interpolation;
    return a;
}

class TrackTest : public colladatest::ColladaTest {
protected:
    // The loaded files stay cached while the test reads their records.
    void SetUp() override
    {
        // The base class goes first because it provides the Device used on the next line.
        ColladaTest::SetUp();
        Device->getResFileManager()->setAutoUnload(false);
    }
    /// Loads a box document carrying the animations; null when refused.
    CResFile* load(const std::vector<fixtures::BdaeAnimation>& animations)
    {
        fixtures::BdaeDocument d = colladatest::boxDocument();
        d.animations = animations;
        // The counter gives every document of a test its own name. Loaded files stay cached, so a
        // reused name could bring back an earlier document.
        const std::string path = write("anim" + std::to_string(++Files) + ".bdae", d.bytes());
        return Device->getResFileManager()->load(path.c_str());
    }
    /// The single animation of a file made of it.
    const SAnimation& only(const fixtures::BdaeAnimation& a)
    {
        CResFile* file = load({a});
        EXPECT_NE(nullptr, file);
        // The database is a temporary, but the returned reference points at the record in the
        // loaded file. It stays good for as long as the file is loaded, which is why automatic
        // unloading is off.
        return CColladaDatabase(file, &CColladaDatabase::DefaultFactory).getAnimation(0)[0];
    }
    int Files = 0;
};

// Keys at 0, 100 and 200 ms holding 10, 20 and 40.
const std::vector<int32_t> ThreeTimes = {0, 100, 200};
// Four bytes per key, as channel type 28 carries one float.
const std::vector<uint8_t> ThreeValues = floatBytes({10.f, 20.f, 40.f});

// Runs every case twice, through the shared object, which is handed the animation on each call,
// and through a track constructed for one animation. Both must give the same value and key index.
TEST_F(TrackTest, KeySearchAndInterpolationAgreeInBothForms)
{
    const SAnimation& linear = only(animation(28, ThreeTimes, ThreeValues, 1));
    const SAnimation& step = only(animation(28, ThreeTimes, ThreeValues, 0));
    struct Case {
        s32 t;
        bool stepSampler;
        bool interpolate;
        f32 value;
        s32 key;
    };
    // The key is the last one whose time is not after t, or 0 before the first. At 150 that is key
    // 1, and the value is 20 + 0.5 * (40 - 20) = 30. With a step sampler or interpolation off it
    // stays 20.
    const Case cases[] = {
        {-10, false, true, 10.f, 0}, // before the first key
        {0, false, true, 10.f, 0},    {50, false, true, 15.f, 0},  {100, false, true, 20.f, 1}, // on a key
        {150, false, true, 30.f, 1},                                                            // between
        {150, true, true, 20.f, 1},   {150, false, false, 20.f, 1}, // step sampler; interpolation off
        {199, true, true, 20.f, 1},   {200, false, true, 40.f, 2},  {250, false, true, 40.f, 2}, // after the last
    };
    // The lookup goes by channel type and returns one object per kind, so the same pointer serves
    // the linear and the step animation below.
    IAnimationTrackEx* shared = CColladaDatabase::getAnimationTrackEx(&linear);
    ASSERT_EQ(&animation_track::CFloatEx::s_Instance, shared);
    const CColladaDatabase database;
    for (const Case& c : cases) {
        const SAnimation& anim = c.stepSampler ? step : linear;
        // Neither -1 is an expected result, so an output that was not written fails the
        // comparison.
        f32 got = -1.f;
        s32 key = -1;
        shared->getValue(anim, c.t, &got, key, c.interpolate);
        EXPECT_FLOAT_EQ(c.value, got) << "t=" << c.t;
        EXPECT_EQ(c.key, key) << "t=" << c.t;

        // A constructed track is bound to its animation and belongs to the caller, who gives it up
        // with drop.
        CAnimationTrack* track = database.constructAnimation(&anim);
        ASSERT_NE(nullptr, track);
        f32 applied = -1.f;
        key = -1;
        track->applyValue(c.t, &applied, key, c.interpolate);
        EXPECT_FLOAT_EQ(c.value, applied) << "t=" << c.t;
        EXPECT_EQ(c.key, key) << "t=" << c.t;
        track->drop();
    }
}

// With one key there is no second to mix with, so the times before, on and after 500 all give that
// key. With no keys neither the value nor the key index may be touched.
TEST_F(TrackTest, OneKeyGivesItAtEveryTimeAndNoKeysWriteNothing)
{
    const SAnimation& one = only(animation(1, {500}, floatBytes({1.f, 2.f, 3.f})));
    for (s32 t : {-100, 0, 500, 9000}) {
        core::vector3df v(9.f, 9.f, 9.f);
        animation_track::CPositionEx::s_Instance.getValue(one, t, &v, true);
        EXPECT_EQ(core::vector3df(1.f, 2.f, 3.f), v) << t;
    }
    const SAnimation& none = only(animation(1, {}, {}));
    core::vector3df v(9.f, 9.f, 9.f);
    // A starting value that no search would return shows that the index was left alone.
    s32 key = -7;
    animation_track::CPositionEx::s_Instance.applyValue(none, 50, &v, key, true);
    EXPECT_EQ(core::vector3df(9.f, 9.f, 9.f), v);
    EXPECT_EQ(-7, key);
}

TEST_F(TrackTest, PositionsAtChosenTimesAndComponentsKeepTheRest)
{
    // Nine floats are three keys of x, y and z. At 50 each component is halfway from the first key
    // to the second, and at 250 the last key holds.
    const SAnimation& anim =
        only(animation(1, ThreeTimes, floatBytes({0.f, 0.f, 0.f, 10.f, 20.f, 30.f, 10.f, 20.f, 60.f})));
    const struct {
        s32 t;
        core::vector3df expected;
    } cases[] = {{0, {0.f, 0.f, 0.f}}, {50, {5.f, 10.f, 15.f}}, {100, {10.f, 20.f, 30.f}}, {250, {10.f, 20.f, 60.f}}};
    for (const auto& c : cases) {
        core::vector3df v;
        animation_track::CPositionEx::s_Instance.getValue(anim, c.t, &v, true);
        EXPECT_EQ(c.expected, v) << c.t;
    }
    // Type 3 carries a single float per key and writes Y alone. Halfway between 2 and 4 gives 3,
    // while the 7 and 8 in X and Z must survive.
    const SAnimation& y = only(animation(3, {0, 100}, floatBytes({2.f, 4.f})));
    core::vector3df v(7.f, 0.f, 8.f);
    animation_track::CPositionYEx::s_Instance.applyValue(y, 50, &v, true);
    EXPECT_EQ(core::vector3df(7.f, 3.f, 8.f), v);
    // Weighted: the component alone moves a quarter of the way to the key.
    animation_track::CPositionYEx::s_Instance.getValue(y, 100, &v, 0.25f, true);
    EXPECT_EQ(core::vector3df(7.f, 3.25f, 8.f), v);
}

// A quaternion holds the sine and cosine of half the angle, so 90 degrees about Z is about (0, 0,
// 0.7071, 0.7071).
core::quaternion aboutZ(f32 degrees)
{
    const f32 h = degrees * core::DEGTORAD / 2.f;
    return core::quaternion(0.f, 0.f, std::sin(h), std::cos(h));
}

// Lays the keys out as the file stores them, X, Y, Z, W in sixteen bytes each. Going through a
// float array keeps this independent of how the quaternion class is laid out.
std::vector<uint8_t> quaternionBytes(std::initializer_list<core::quaternion> qs)
{
    std::vector<uint8_t> bytes(qs.size() * 16);
    size_t at = 0;
    for (const core::quaternion& q : qs) {
        const float f[4] = {q.X, q.Y, q.Z, q.W};
        std::memcpy(bytes.data() + at, f, 16);
        at += 16;
    }
    return bytes;
}

// Compares component by component. q and -q are the same rotation but count as different here,
// which the hemisphere test relies on.
void expectNear(const core::quaternion& expected, const core::quaternion& got, const char* what)
{
    EXPECT_NEAR(expected.X, got.X, 1e-5f) << what;
    EXPECT_NEAR(expected.Y, got.Y, 1e-5f) << what;
    EXPECT_NEAR(expected.Z, got.Z, 1e-5f) << what;
    EXPECT_NEAR(expected.W, got.W, 1e-5f) << what;
}

TEST_F(TrackTest, RotationKeysInterpolateSphericallyInTheNearHemisphere)
{
    auto& kind = animation_track::CQuaternionEx::s_Instance;
    core::quaternion q;
    // 0 to 90 degrees about Z: a quarter of the way is 22.5 degrees.
    const SAnimation& quarter = only(animation(5, {0, 100}, quaternionBytes({aboutZ(0), aboutZ(90)})));
    kind.getValue(quarter, 25, &q, true);
    expectNear(aboutZ(22.5f), q, "spherical");
    // q then -q: the first key is flipped, so every factor gives -q.
    const core::quaternion p = aboutZ(40);
    const core::quaternion minusP(-p.X, -p.Y, -p.Z, -p.W);
    // Without the flip, halfway between p and -p would be the zero quaternion, which is no
    // rotation and cannot be normalised.
    const SAnimation& flip = only(animation(5, {0, 100}, quaternionBytes({p, minusP})));
    for (s32 t : {10, 50, 90}) {
        kind.getValue(flip, t, &q, true);
        expectNear(minusP, q, "flipped");
    }
    // One degree apart: linear, then normalised.
    const SAnimation& near = only(animation(5, {0, 100}, quaternionBytes({aboutZ(10), aboutZ(11)})));
    kind.getValue(near, 50, &q, true);
    expectNear(aboutZ(10.5f), q, "linear");
    // The dot product with itself is the squared length. An unnormalised mix of these two keys
    // would fall short of 1 by about 2e-5, well outside the tolerance.
    EXPECT_NEAR(1.f, q.dotProduct(q), 1e-6f);
    // Weighted: halfway from the current rotation to the key.
    q = aboutZ(0);
    // Time 100 is exactly on the 90 degree key, so weight 0.5 from 0 degrees gives 45.
    kind.getValue(quarter, 100, &q, 0.5f, true);
    expectNear(aboutZ(45), q, "weighted");
}

TEST_F(TrackTest, AngleKeysTurnAboutTheHeldAxisOrY)
{
    // Type 9 stores one angle in radians per key and no axis. The axis comes from the quaternion
    // passed in, so what q holds before each call is part of the input.
    const SAnimation& anim = only(animation(9, {0, 100}, floatBytes({core::PI, core::PI / 2.f})));
    auto& kind = animation_track::CQuaternionAngleEx::s_Instance;
    core::quaternion q; // identity: no axis, so Y
    kind.getValue(anim, 0, &q, true);
    // Half of PI has sine 1 and cosine 0, hence (0, 1, 0, 0).
    expectNear(core::quaternion(0.f, 1.f, 0.f, 0.f), q, "about Y");
    q = aboutZ(30);
    // Only the axis of the held rotation is kept. Its 30 degrees are replaced, not added to, so
    // the result is 90 and not 120.
    kind.getValue(anim, 100, &q, true);
    expectNear(aboutZ(90), q, "about the held Z axis");
    // Only the per-animation form mixes by weight, towards a turn about Y.
    q = core::quaternion();
    kind.getValue(anim, 0, &q, 0.5f, true);
    expectNear(core::quaternion(), q, "stateless weighted does nothing");
    // The database is gone after this statement, yet the track is still used below: it needs the
    // animation record, not the database.
    CAnimationTrack* track = CColladaDatabase().constructAnimation(&anim);
    ASSERT_NE(nullptr, track);
    // Here q is still the identity from the call above. Weight 1 goes the whole way to the keyed
    // turn.
    track->getValue(0, &q, 1.f, true);
    expectNear(core::quaternion(0.f, 1.f, 0.f, 0.f), q, "per-animation weighted");
    track->drop();
}

TEST_F(TrackTest, VisibilityLightColourAndWeightedApply)
{
    // A node shows only once the value reaches 1. At 99 it is hidden whether the 0.999 is held or
    // mixed to 0.99999.
    const SAnimation& vis = only(animation(20, {0, 100}, floatBytes({0.999f, 1.f})));
    scene::ISceneNode* node = Device->getSceneManager()->addEmptySceneNode();
    auto& visibility = animation_track::CVisibilityEx::s_Instance;
    for (const auto& c : std::vector<std::pair<s32, bool>>{{0, false}, {99, false}, {100, true}, {500, true}}) {
        visibility.applyValue(vis, c.first, node, true);
        EXPECT_EQ(c.second, node->isVisible()) << c.first;
        // Starts at neither 0 nor 1, so that a flag left unwritten is noticed.
        u32 flag = 7;
        visibility.getValue(vis, c.first, &flag, true);
        EXPECT_EQ(c.second ? 1u : 0u, flag);
    }
    // The last case of the loop left the node visible, and retrieveValue reads the flag back from
    // the node rather than from the keys.
    u32 readBack = 0;
    visibility.retrieveValue(node, &readBack);
    EXPECT_EQ(1u, readBack);

    // A light colour key is three bytes, red, green and blue, scaled by 1/255. There is no alpha
    // in it, so the target's 0.25 must stay.
    const SAnimation& light = only(animation(16, {0}, {255, 128, 0}));
    video::SColorf colour(0.f, 0.f, 0.f, 0.25f);
    animation_track::CLightColorEx::s_Instance.applyValue(light, 0, &colour, true);
    EXPECT_FLOAT_EQ(1.f, colour.r);
    EXPECT_FLOAT_EQ(128.f / 255.f, colour.g);
    EXPECT_FLOAT_EQ(0.f, colour.b);
    EXPECT_FLOAT_EQ(0.25f, colour.a);

    // An apply with a weight other than 1 changes nothing, whatever the kind.
    const SAnimation& pos = only(animation(1, {0}, floatBytes({1.f, 2.f, 3.f})));
    CAnimationTrack* track = CColladaDatabase().constructAnimation(&pos);
    ASSERT_NE(nullptr, track);
    core::vector3df v(5.f, 5.f, 5.f);
    s32 key = -1;
    track->applyValue(0, &v, key, 0.5f, true);
    animation_track::CPositionEx::s_Instance.applyValue(pos, 0, &v, 0.5f, true);
    EXPECT_EQ(core::vector3df(5.f, 5.f, 5.f), v);
    // The same weight of 0.5 does take effect through getValue. X goes from 5 towards 1 and ends
    // at 5 + 0.5 * (1 - 5) = 3, and Y and Z follow to 3.5 and 4.
    track->getValue(0, &v, 0.5f, true);
    EXPECT_EQ(core::vector3df(3.f, 3.5f, 4.f), v) << "the weighted get mixes";
    track->drop();
    node->remove();
}

TEST_F(TrackTest, BlendsFollowEachKindsRule)
{
    const f32 two[] = {2.f, 4.f};
    const f32 quarter[] = {0.25f, 0.25f};
    f32 sum = 0.f;
    // The weights add up to 0.5 and the sum is left as it is: 0.25 * 2 + 0.25 * 4 = 1.5. Callers
    // who want an average must pass weights that add up to 1.
    animation_track::CFloatEx::s_Instance.getBlendedValue(two, quarter, 2, &sum);
    EXPECT_FLOAT_EQ(1.5f, sum) << "scalar weights are not normalised";
    const core::vector3df vectors[] = {{2.f, 2.f, 2.f}, {4.f, 4.f, 4.f}};
    core::vector3df v;
    // Vectors do divide by the total weight, so the same two weights give the plain average, 3.
    animation_track::CPositionEx::s_Instance.getBlendedValue(vectors, quarter, 2, &v);
    EXPECT_EQ(core::vector3df(3.f, 3.f, 3.f), v);
    const core::vector3df three[] = {{0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {6.f, 0.f, 0.f}};
    const f32 equal[] = {1.f, 0.f, 1.f};
    // The first vector counts fully, the second is skipped, and the third enters with 1 / (1 + 1):
    // 0 + 0.5 * (6 - 0) = 3.
    animation_track::CPositionEx::s_Instance.getBlendedValue(three, equal, 3, &v);
    EXPECT_EQ(core::vector3df(3.f, 0.f, 0.f), v) << "running average skips zero weights";

    const core::quaternion qs[] = {aboutZ(10), aboutZ(20), aboutZ(30)};
    const f32 none[] = {0.f, 0.f, 0.f};
    // Starts away from the identity, so the next check shows that a blend without weight writes a
    // result instead of leaving the old one.
    core::quaternion q = aboutZ(70);
    animation_track::CQuaternionEx::s_Instance.getBlendedValue(qs, none, 3, &q);
    expectNear(core::quaternion(), q, "no weight: identity");
    const f32 halves[] = {0.5f, 0.5f, 0.f};
    // The third rotation has no weight, so only 10 and 20 degrees meet, at 15.
    animation_track::CQuaternionEx::s_Instance.getBlendedValue(qs, halves, 3, &q);
    expectNear(aboutZ(15), q, "two equal weights meet halfway");

    const u32 flags[] = {1, 0, 1};
    const f32 weights[] = {1.f, 0.f, 1.f};
    u32 visible = 0;
    animation_track::CVisibilityEx::s_Instance.getBlendedValue(flags, weights, 3, &visible);
    EXPECT_EQ(1u, visible) << "a hidden value without weight does not hide";
}

// Types fall into three groups: those with both a shared object and a constructed track, those
// with a constructed track alone (11 and 13), and those with neither, for which both lookups
// return null.
TEST_F(TrackTest, ChannelTypesChooseTheirKinds)
{
    struct Case {
        int type;
        bool perAnimation;
        IAnimationTrackEx* shared;
    };
    using namespace animation_track;
    const Case cases[] = {
        {1, true, &CPositionEx::s_Instance},    {10, true, &CVector3dEx::s_Instance}, {11, true, nullptr},
        {13, true, nullptr},                    {14, true, &CWeightEx::s_Instance},   {28, true, &CFloatEx::s_Instance},
        {33, true, &CVector3dEx::s_Instance},   {46, true, &CFloatEx::s_Instance},    {6, false, nullptr},
        {27, false, nullptr},                   {62, false, nullptr},                 {0, false, nullptr},
    };
    std::vector<fixtures::BdaeAnimation> list;
    // Twelve zero bytes are enough for a key of up to three floats. The animations keep the order
    // of the table, so index i in the file is case i.
    for (const Case& c : cases)
        list.push_back(animation(c.type, {0}, std::vector<uint8_t>(12, 0)));
    CResFile* file = load(list);
    ASSERT_NE(nullptr, file);
    const CColladaDatabase database(file, &CColladaDatabase::DefaultFactory);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SAnimation* anim = database.getAnimation((s32)i);
        EXPECT_EQ(cases[i].shared, CColladaDatabase::getAnimationTrackEx(anim)) << cases[i].type;
        CAnimationTrack* track = database.constructAnimation(anim);
        EXPECT_EQ(cases[i].perAnimation, track != nullptr) << cases[i].type;
        if (track) {
            // The track refers to the very record it was made from, not to a copy.
            EXPECT_EQ(anim, track->getAnimation());
            track->drop();
        }
    }
    // The cast gives the null its type. A null animation is answered with null.
    EXPECT_EQ(nullptr, CColladaDatabase::getAnimationTrackEx(static_cast<const SAnimation*>(nullptr)));
}

TEST_F(TrackTest, ValueSourceWithFewerElementsThanKeysIsRefusedAtLoad)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    // Thirty-two bytes are two quaternion keys of sixteen. The large second key time also serves
    // as a marker to search for in the written file.
    d.animations = {animation(5, {0, 1000000}, std::vector<uint8_t>(32, 0))};
    const std::string good = d.bytes();
    // The bytes of 1000000 in little-endian order. The first key time, 0, takes the four bytes
    // before it.
    const size_t at = good.find(std::string("\x40\x42\x0f\x00", 4));
    ASSERT_NE(std::string::npos, at);
    // The value source's count lies just before the key times.
    std::string bad = good;
    const u32 one = 1;
    // Now the file claims one value for two keys. Accepting it would let a lookup of the second
    // key read beyond the declared source.
    std::memcpy(&bad[at - 12], &one, 4);
    // The unpatched document must load, so that the refusal of the other can be put down to the
    // changed count alone.
    EXPECT_NE(nullptr, Device->getResFileManager()->load(write("good.bdae", good).c_str()));
    EXPECT_EQ(nullptr, Device->getResFileManager()->load(write("bad.bdae", bad).c_str()));
    // Exactly one message, so the good file was not reported.
    EXPECT_EQ(1, Logger->count("Refused binary Collada file"));
}


TEST_F(TrackTest, TransparencySetsTheDiffuseAlphaOnlyWhenItChanges)
{
    const SAnimation& anim = only(animation(26, {0, 100, 200}, floatBytes({0.5f, 1.01f, -0.2f})));
    IAnimationTrackEx* kind = CColladaDatabase::getAnimationTrackEx(&anim);
    ASSERT_EQ(&animation_track::CTransparencyEx::Instance, kind);
    video::SMaterial m;
    // Building the material may have left marks of its own. Clearing them means that what is read
    // below comes from the apply.
    m.setChangeMarks(0);
    kind->applyValue(anim, 0, &m, true);
    // 0.5 * 255 = 127.5, cut down to 127.
    EXPECT_EQ(127u, m.getDiffuseColor().getAlpha());
    EXPECT_EQ((u32)video::EMC_DIFFUSE, m.getChangeMarks() & video::EMC_DIFFUSE);
    m.setChangeMarks(0);
    kind->applyValue(anim, 0, &m, true);
    EXPECT_EQ(0u, m.getChangeMarks()) << "the same alpha again changes nothing";
    // Opacity beyond 1 stays opaque rather than wrapping to almost clear;
    // below 0 it is clear.
    kind->applyValue(anim, 100, &m, true);
    // Without a limit, 1.01 * 255 is 257, which in eight bits would wrap to 1.
    EXPECT_EQ(255u, m.getDiffuseColor().getAlpha());
    kind->applyValue(anim, 200, &m, true);
    EXPECT_EQ(0u, m.getDiffuseColor().getAlpha());
}

TEST_F(TrackTest, TextureTransformChannelsSampleTheirOwnKeys)
{
    // One animation can carry several channels, each with its own key times. The five default
    // values fill the components that have no channel: here offset V and the two scales.
    fixtures::BdaeAnimation a = animation(257, {0, 100}, floatBytes({0.f, 1.f})); // offset U ends at 100
    a.more.push_back({259, {0, 1000}, floatBytes({0.f, core::PI}), 1});          // rotation goes on
    a.defaultValue = floatBytes({0.f, 0.25f, 0.f, 2.f, 3.f});
    const SAnimation& anim = only(a);
    auto& kind = animation_track::CTextureTransformEx::s_Instance;
    ASSERT_EQ(&kind, CColladaDatabase::getAnimationTrackEx(&anim));
    f32 v[5] = {};
    s32 key = -1;
    // At 500 the offset is past its last key and holds 1, while the rotation is halfway to PI. A
    // single key search for both would get one of them wrong.
    kind.getValue(anim, 500, v, key, true);
    const f32 expected[5] = {1.f, 0.25f, core::PI / 2.f, 2.f, 3.f};
    for (int c = 0; c < 5; ++c)
        EXPECT_FLOAT_EQ(expected[c], v[c]) << c;
    EXPECT_EQ(-1, key) << "the key index is not written";

    CAnimationTrack* track = CColladaDatabase().constructAnimation(&anim);
    ASSERT_NE(nullptr, track);
    video::SMaterial m;
    m.setChangeMarks(0);
    // The constructed track turns the same five values into the material's texture matrix.
    track->applyValue(500, &m, key, true);
    const f32* M = m.getTextureMatrix(0).pointer();
    // Rotation by 90 degrees: cos 0, sin 1.
    EXPECT_NEAR(0.f, M[0], 1e-6f);
    // With sine 1 the scales move off the diagonal: 3 lands in element 1, and 2 with its sign
    // turned in element 4.
    EXPECT_NEAR(3.f, M[1], 1e-6f);
    EXPECT_NEAR(-2.f, M[4], 1e-6f);
    EXPECT_NEAR(0.f, M[5], 1e-6f);
    // The offset sits in elements 8 and 9, the third group of four. Element 12, in the last group,
    // must stay 0.
    EXPECT_FLOAT_EQ(1.f, M[8]);
    EXPECT_FLOAT_EQ(0.25f, M[9]);
    EXPECT_FLOAT_EQ(1.f, M[10]);
    EXPECT_FLOAT_EQ(1.f, M[15]);
    EXPECT_FLOAT_EQ(0.f, M[12]);
    EXPECT_EQ((u32)video::EMC_TEXTURE_MATRIX, m.getChangeMarks() & video::EMC_TEXTURE_MATRIX);
    track->drop();

    const f32 none[1] = {};
    f32 blend[5] = {9, 9, 9, 9, 9};
    // With a count of 0 the null value pointer is not read. The nines must be replaced by the
    // neutral transform: no offset, no rotation and scale 1.
    kind.getBlendedValue(nullptr, none, 0, blend);
    const f32 neutral[5] = {0.f, 0.f, 0.f, 1.f, 1.f};
    for (int c = 0; c < 5; ++c)
        EXPECT_FLOAT_EQ(neutral[c], blend[c]) << c;
}

// Keys and defaults are bytes in the order red, green, blue, alpha, while the SColor constructor
// takes alpha first. The default {10, 20, 30, 40} is thus SColor(40, 10, 20, 30).
struct ColourCase {
    int type;
    std::vector<uint8_t> keys;
    std::vector<uint8_t> defaultValue;
    s32 t;
    video::SColor expected; // (a, r, g, b)
};

TEST_F(TrackTest, MaterialColourKeysStartFromTheDefaultColour)
{
    const ColourCase cases[] = {
        // A red track over the default (10, 20, 30, 40).
        {22, {200, 100}, {10, 20, 30, 40}, 0, video::SColor(40, 200, 20, 30)},
        // A whole colour overwrites the default.
        {21, {1, 2, 3, 4, 5, 6, 7, 8}, {10, 20, 30, 40}, 0, video::SColor(4, 1, 2, 3)},
        // Whole colours halfway between black and white: truncated to 127.
        {52, {0, 0, 0, 0, 255, 255, 255, 255}, {}, 50, video::SColor(127, 127, 127, 127)},
        // A component halfway between 0 and 255.
        {61, {0, 255}, {0, 0, 0, 0}, 50, video::SColor(127, 0, 0, 0)},
    };
    for (const ColourCase& c : cases) {
        // Two keys at 0 and 100. Types 21 and 52 use four bytes per key, 22 and 61 just one, which
        // is why the key lists differ in length.
        fixtures::BdaeAnimation a = animation(c.type, {0, 100}, c.keys);
        a.defaultValue = c.defaultValue;
        const SAnimation& anim = only(a);
        IAnimationTrackEx* kind = CColladaDatabase::getAnimationTrackEx(&anim);
        ASSERT_NE(nullptr, kind) << c.type;
        // The old contents are junk on purpose: components without a key must come from the
        // default colour, not from what the target held.
        video::SColor got(0xDEADBEEF);
        kind->getValue(anim, c.t, &got, true);
        EXPECT_EQ(c.expected.color, got.color) << c.type;
        CAnimationTrack* track = CColladaDatabase().constructAnimation(&anim);
        ASSERT_NE(nullptr, track);
        // A constructed colour track hands back the same shared object that the table gives, so
        // both forms must agree on the result.
        EXPECT_EQ(kind, track->getAnimationTrackEx());
        video::SColor again(0xDEADBEEF);
        track->getValue(c.t, &again, true);
        EXPECT_EQ(got.color, again.color);
        track->drop();
    }
}

TEST_F(TrackTest, MaterialColourWritesMarkChangesAndDeriveTheColourMaterialFlag)
{
    const video::SColor grey(255, 128, 128, 128);
    // The same colour as grey, in the byte order of the keys.
    std::vector<uint8_t> key = {128, 128, 128, 255};
    const SAnimation& diffuse = only(animation(21, {0}, key));
    const SAnimation& specular = only(animation(52, {0}, key));

    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, true);
    m.setFlag(video::EMF_COLOR_MATERIAL, false); // no request: the flag follows the colours
    // Ambient grey and diffuse black differ, so the derived flag starts out false and the diffuse
    // write below has something to change.
    m.setAmbientColor(grey);
    m.setDiffuseColor(video::SColor(255, 0, 0, 0));
    ASSERT_FALSE(m.getFlag(video::EMF_COLOR_MATERIAL)) << "diffuse differs from ambient";
    m.setChangeMarks(0);
    // Writing grey makes diffuse equal to ambient, so this one apply changes the colour and also
    // turns the derived flag on.
    CColladaDatabase::getAnimationTrackEx(&diffuse)->applyValue(diffuse, 0, &m, true);
    EXPECT_EQ(grey.color, m.getDiffuseColor().color);
    EXPECT_TRUE(m.getFlag(video::EMF_COLOR_MATERIAL)) << "diffuse now equals ambient";
    // Compared for equality rather than masked, so an extra mark would fail too.
    EXPECT_EQ((u32)(video::EMC_DIFFUSE | video::EMC_HASH_PART1), m.getChangeMarks());
    m.setChangeMarks(0);
    CColladaDatabase::getAnimationTrackEx(&diffuse)->applyValue(diffuse, 0, &m, true);
    EXPECT_EQ(0u, m.getChangeMarks()) << "the current colour again changes nothing";

    const u32 flags = m.getFlags();
    // The marks are still 0 from the repeated apply above, so those checked after this call come
    // from the specular write alone.
    CColladaDatabase::getAnimationTrackEx(&specular)->applyValue(specular, 0, &m, true);
    EXPECT_EQ(grey.color, m.getSpecularColor().color);
    EXPECT_EQ(flags, m.getFlags()) << "specular never touches the derived flag";
    EXPECT_EQ((u32)video::EMC_HASH_PART3, m.getChangeMarks());

    // Blends: a zero weight picks the other colour.
    const video::SColor pair[] = {video::SColor(255, 10, 10, 10), video::SColor(255, 200, 200, 200)};
    const f32 first[] = {0.f, 0.7f};
    const f32 second[] = {0.3f, 0.f};
    video::SColor out;
    IAnimationTrackEx* kind = CColladaDatabase::getAnimationTrackEx(&diffuse);
    // The weights are not used as plain factors: 0.7 gives the full 200 of the second colour, not
    // 140.
    kind->getBlendedValue(pair, first, 2, &out);
    EXPECT_EQ(pair[1].color, out.color);
    kind->getBlendedValue(pair, second, 2, &out);
    EXPECT_EQ(pair[0].color, out.color);
}


// Frame textures are loaded by a real driver.
class ImageListTest : public colladatest::ColladaGLTest {
protected:
    void SetUp() override
    {
        ColladaGLTest::SetUp();
        Device->getResFileManager()->setAutoUnload(false);
    }
};

TEST_F(ImageListTest, ImageFileListCyclesThroughTheFramesByItsLastKeyTime)
{
    // All three files hold the same pixels. The frames are told apart below by texture pointer,
    // not by content.
    const fixtures::Bytes tga = fixtures::makeTga(2, 2, std::vector<fixtures::Rgba8>(4, fixtures::Rgba8{1, 2, 3, 255}),
                                                  fixtures::TgaOptions());
    // The images are written before the document that names them is loaded.
    for (const char* name : {"f0.tga", "f1.tga", "f2.tga"})
        write(name, std::string(tga.begin(), tga.end()));
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.images.push_back({"frames", "", {"f0.tga", "f1.tga", "f2.tga"}}); // keys at 0, 100, 200
    CResFile* file = Device->getResFileManager()->load(write("frames.bdae", d.bytes()).c_str());
    ASSERT_NE(nullptr, file);
    const CColladaDatabase database(file, &CColladaDatabase::DefaultFactory);
    const auto& images = database.getDocument()->Images;
    // The list was appended last, so it is the last image whatever the box document already holds.
    const SImage* image = &images[images.size() - 1];
    CAnimationTrack* track = database.constructAnimation(&image->Sequence->Animation);
    ASSERT_NE(nullptr, track);
    // The cycle length and the two-argument getValue belong to this kind, so the track's real type
    // is checked before they are used.
    auto* list = dynamic_cast<animation_track::CImageFileList*>(track);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(nullptr, track->getAnimationTrackEx()) << "no shared form";
    EXPECT_EQ(200, list->getCycleLength());
    const video::ITexture* frame[3];
    for (s32 k = 0; k < 3; ++k) {
        frame[k] = file->getFrameTexture(image, k);
        ASSERT_NE(nullptr, frame[k]);
    }
    // Its own forms wrap at the cycle length; the common one holds at the end.
    const struct {
        s32 t;
        int cyclic;
        int clamped;
    } cases[] = {{0, 0, 0}, {150, 1, 1}, {250, 0, 2}, {350, 1, 2}, {-50, 0, 0}};
    // The cycle is 200 long: 250 wraps to 50 and shows frame 0, 350 wraps to 150 and shows frame
    // 1. The common form stays on frame 2 for both. Before the first key both give frame 0.
    for (const auto& c : cases) {
        video::ITexture* got = nullptr;
        list->getValue(c.t, &got);
        EXPECT_EQ(frame[c.cyclic], got) << c.t;
        track->getValue(c.t, &got, true);
        EXPECT_EQ(frame[c.clamped], got) << c.t;
    }
    track->drop();

    // One frame: a cycle of length 0, through which the own forms write nothing.
    d.images.back().frames = {"f0.tga"};
    CResFile* single = Device->getResFileManager()->load(write("single.bdae", d.bytes()).c_str());
    ASSERT_NE(nullptr, single);
    const CColladaDatabase singleDatabase(single, &CColladaDatabase::DefaultFactory);
    const auto& singleImages = singleDatabase.getDocument()->Images;
    CAnimationTrack* still = singleDatabase.constructAnimation(&singleImages[singleImages.size() - 1].Sequence->Animation);
    ASSERT_NE(nullptr, still);
    EXPECT_EQ(0, static_cast<animation_track::CImageFileList*>(still)->getCycleLength());
    // Starts null and must still be null after the call.
    video::ITexture* untouched = nullptr;
    static_cast<animation_track::CImageFileList*>(still)->getValue(50, &untouched);
    EXPECT_EQ(nullptr, untouched);
    still->drop();
}
} // namespace
