// The light-beam puzzle: a source switched on sends its beam through the
// mirrors on its line to the hourglass, which fires its event once; beams
// stop on a mirror's back, meet the first piece of the list on their line,
// go round a loop of mirrors without end, are sent again when a held mirror
// turns, burn the hero in them, and come back dark after a status load.

#include "CActor_LaserAid.h"
#include "CObjectLight.h"
#include "CObjectSpot.h"
#include "ObjectTestWorld.h"

#include <cmath>
#include <vector>

namespace swingtest {
namespace laser {

using objecttest::World;
using zoz::core::vector3df;

const float kR = 0.70710678f;

/// A puzzle piece's record at p (the stage's own coordinates) facing f.
fixtures::LevelActor Piece(int type, vector3df p, vector3df f, std::vector<int> properties = {0, 1})
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = {(int)p.X, (int)p.Y, -(int)p.Z};
    r.direction = {(int)(p.X + 1000 * f.X), (int)(p.Y + 1000 * f.Y), -(int)(p.Z + 1000 * f.Z)};
    r.properties = properties;
    return r;
}

struct Puzzle {
    explicit Puzzle(const std::vector<fixtures::LevelActor>& pieces)
    {
        w.load(pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            CActor_LaserAid& p = at((int)i);
            World::inView(p);
        }
        w.hero->m_vPosition = vector3df(0, 0, -30000);
    }
    CActor_LaserAid& at(int i) { return w.at<CActor_LaserAid>(i); }
    /// One stage frame of every piece, in list order.
    void frame(int count = 1)
    {
        for (int n = 0; n < count; ++n)
            for (int i = 0; i < w.actors().m_nLevelActorCount; ++i)
                if (CActor_LaserAid* p = dynamic_cast<CActor_LaserAid*>(w.actors().FindActor(i)))
                    World::frame(*p);
    }
    /// The end point of a piece's outgoing beam; (0, 0, 0) without one.
    vector3df beamEnd(int i) { return at(i).m_pBeam->m_nPointCount == 2 ? at(i).m_pBeam->m_Points[1] : vector3df(); }

    World w;
};

void expectNear(const vector3df& e, const vector3df& a, float tolerance = 0.5f)
{
    EXPECT_NEAR(e.X, a.X, tolerance);
    EXPECT_NEAR(e.Y, a.Y, tolerance);
    EXPECT_NEAR(e.Z, a.Z, tolerance);
}

enum { SOURCE, MIRROR_A, MIRROR_B, HOURGLASS };

/// The source at the origin shining along +x, two mirrors turning the beam
/// to +z and then to -x, and the hourglass at the end.
std::vector<fixtures::LevelActor> TwoMirrors()
{
    return {Piece(135, {0, 0, 0}, {1, 0, 0}), Piece(136, {2000, 0, 0}, {-kR, 0, kR}),
            Piece(136, {2000, 0, 2000}, {-kR, 0, -kR}), Piece(137, {0, 0, 2000}, {1, 0, 0})};
}

TEST(LaserPuzzle, PiecesTakeTheirModelBodyAndFacingFromTheirRecords)
{
    Puzzle p(TwoMirrors());
    EXPECT_EQ((std::vector<std::string>{"Actors/mirror_f.bdae", "Actors/mirror.bdae", "Actors/mirror.bdae",
                                        "Actors/hourglass.bdae"}),
              p.w.models);
    expectNear({1, 0, 0}, p.at(SOURCE).m_vFacing, 1e-4f);
    expectNear({-kR, 0, kR}, p.at(MIRROR_A).m_vFacing, 1e-3f);
    EXPECT_EQ(p.at(MIRROR_A).m_vFacing, p.at(MIRROR_A).m_vInitialFacing);
    struct Body {
        int index, kind;
        vector3df size;
    } bodies[] = {{SOURCE, 3, {230, 3000, 130}}, {MIRROR_A, 4, {180, 4000, 200}}, {HOURGLASS, 4, {330, 4000, 50}}};
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.index);
        CTavrixPhysicsGeom* body = p.at(b.index).m_pPhysicsGeom;
        ASSERT_NE(nullptr, body);
        EXPECT_EQ(b.kind, body->m_nType);
        EXPECT_EQ(0x43, body->m_nFlags & 0xFF);
        EXPECT_EQ(&p.at(b.index), body->m_pOwner);
    }
    EXPECT_EQ(3, p.at(MIRROR_A).m_nChestKind);
    EXPECT_EQ(1, p.at(MIRROR_A).m_nTurnable);
    EXPECT_EQ(0, p.at(SOURCE).m_nChestKind);
    EXPECT_TRUE(p.at(HOURGLASS).IsChestActor());
    EXPECT_EQ(400.0f, p.at(HOURGLASS).GetChestSize());
}

TEST(LaserPuzzle, TheSwitchedOnSourceLightsTheMirrorsAndTheHourglassFiresOnce)
{
    Puzzle p(TwoMirrors());
    p.frame(3);
    EXPECT_FALSE(p.at(SOURCE).m_bLit) << "dark until a script switches it on";
    p.at(MIRROR_A).METHOD_ACTIVATE(1);
    p.frame();
    EXPECT_FALSE(p.at(MIRROR_A).m_bLit) << "only a source is switched on";
    p.at(SOURCE).METHOD_ACTIVATE(0);
    p.frame();
    // One frame carries the light all the way.
    EXPECT_TRUE(p.at(SOURCE).m_bLit);
    EXPECT_EQ(&p.at(SOURCE), p.at(SOURCE).m_pSource);
    expectNear({2000, 0, 0}, p.beamEnd(SOURCE));
    expectNear({2000, 0, 2000}, p.beamEnd(MIRROR_A));
    expectNear({0, 0, 2000}, p.beamEnd(MIRROR_B));
    EXPECT_EQ(&p.at(MIRROR_A), p.at(SOURCE).m_pTarget);
    EXPECT_EQ(&p.at(MIRROR_B), p.at(MIRROR_A).m_pTarget);
    EXPECT_EQ(&p.at(HOURGLASS), p.at(MIRROR_B).m_pTarget);
    EXPECT_EQ(&p.at(MIRROR_A), p.at(MIRROR_B).m_pSource);
    expectNear({-1, 0, 0}, p.at(MIRROR_B).m_vOutgoing, 1e-2f);
    EXPECT_EQ(CActor_LaserAid::STATE_LIT_END, p.at(HOURGLASS).m_nState);
    EXPECT_EQ(1, p.at(HOURGLASS).m_bEventFired);
    EXPECT_EQ(1, p.at(HOURGLASS).m_nCurAnimation);
    ASSERT_EQ(1u, p.w.hero->states.size());
    EXPECT_EQ(HERO_STATE_WAIT, p.w.hero->states[0].state);
    p.frame(5);
    EXPECT_EQ(1u, p.w.hero->states.size()) << "the event fires once";
    // The lit pieces show their spots; the source's stands above and ahead of it.
    EXPECT_EQ(0, p.at(MIRROR_A).m_pSpot->m_bVisible);
    p.at(MIRROR_A).Render();
    p.at(SOURCE).Render();
    EXPECT_EQ(1, p.at(MIRROR_A).m_pSpot->m_bVisible);
    expectNear({2000, 0, 0}, p.at(MIRROR_A).m_pSpot->m_vCenter);
    expectNear({100, 250, 0}, p.at(SOURCE).m_pSpot->m_vCenter);
}

TEST(LaserPuzzle, ABeamMeetsNothingStopsOnAMirrorsBackAndMeetsTheFirstPieceListed)
{
    // Nothing on the line: 100000 long.
    {
        Puzzle p({Piece(135, {0, 0, 0}, {0, 0, 1})});
        p.at(SOURCE).METHOD_ACTIVATE(1);
        p.frame();
        expectNear({0, 0, 100000}, p.beamEnd(SOURCE), 1.0f);
        EXPECT_EQ(nullptr, p.at(SOURCE).m_pTarget);
    }
    // A mirror turned away: lit, but it sends nothing.
    {
        Puzzle p({Piece(135, {0, 0, 0}, {1, 0, 0}), Piece(136, {2000, 0, 0}, {kR, 0, kR})});
        p.at(SOURCE).METHOD_ACTIVATE(1);
        p.frame();
        EXPECT_TRUE(p.at(1).m_bLit);
        EXPECT_EQ(CActor_LaserAid::STATE_LIT_END, p.at(1).m_nState);
        EXPECT_EQ(0, p.at(1).m_pBeam->m_nPointCount);
    }
    // Two mirrors on the line: the one listed first takes the beam, though farther.
    {
        Puzzle p({Piece(135, {0, 0, 0}, {1, 0, 0}), Piece(136, {4000, 0, 50}, {-1, 0, 0}),
                  Piece(136, {2000, 0, 0}, {-1, 0, 0})});
        p.at(SOURCE).METHOD_ACTIVATE(1);
        p.frame();
        EXPECT_EQ(&p.at(1), p.at(SOURCE).m_pTarget);
        expectNear({4000, 0, 50}, p.beamEnd(SOURCE));
    }
}

TEST(LaserPuzzle, ALoopOfMirrorsEndsWhereTheBeamComesBackAndATurnInItResetsTheLoopOnce)
{
    // The source sends along +x to A; A, D, C and B turn it round a square
    // back to A, which is lit already.
    enum { S, A, B, C, D };
    Puzzle p({Piece(135, {-2000, 0, 0}, {1, 0, 0}), Piece(136, {0, 0, 0}, {-kR, 0, kR}),
              Piece(136, {2000, 0, 0}, {-kR, 0, kR}), Piece(136, {2000, 0, 2000}, {-kR, 0, -kR}),
              Piece(136, {0, 0, 2000}, {kR, 0, -kR})});
    p.at(S).METHOD_ACTIVATE(1);
    p.frame();
    EXPECT_EQ(&p.at(D), p.at(A).m_pTarget);
    EXPECT_EQ(&p.at(C), p.at(D).m_pTarget);
    EXPECT_EQ(&p.at(B), p.at(C).m_pTarget);
    EXPECT_EQ(&p.at(A), p.at(B).m_pTarget) << "round to A";
    EXPECT_EQ(CActor_LaserAid::STATE_LIT_END, p.at(A).m_nState);
    expectNear({2000, 0, 2000}, p.beamEnd(D));

    // C turns a little: every piece from C's source D round the loop is
    // reset once and D sends again; A, reached now on its back, stops it.
    ASSERT_TRUE(p.at(C).RotateMirror(vector3df(0, 1, 0), 0.0017453f));
    for (int i : {A, B, C, D})
        EXPECT_TRUE(p.at(i).m_bLit) << i;
    EXPECT_EQ(&p.at(A), p.at(D).m_pSource) << "D's own source is kept";
    EXPECT_EQ(&p.at(A), p.at(B).m_pTarget);
    EXPECT_EQ(0, p.at(A).m_pBeam->m_nPointCount) << "A now sends nothing";
    EXPECT_EQ(CActor_LaserAid::STATE_LIT_END, p.at(A).m_nState);
    EXPECT_EQ(&p.at(A), p.at(S).m_pTarget) << "the source's own beam stays";
}

/// A piece's model with its "Dummy01" 600 up, as the sample's are.
zoz::scene::ISceneNode* modelWithEmitPoint(const char*, void*)
{
    objecttest::Model* model = new objecttest::Model;
    objecttest::Model* dummy = new objecttest::Model;
    dummy->setName("Dummy01");
    dummy->setPosition(vector3df(0, 600, 0));
    model->addChild(dummy);
    dummy->drop();
    return model;
}

TEST(LaserPuzzle, BeamsLeaveFromTheModelsEmitPointWherePlacedNotWhereLastDrawn)
{
    World w;
    SetActorSceneLoader(&modelWithEmitPoint, nullptr);
    w.load({Piece(135, {0, 0, 0}, {1, 0, 0}), Piece(137, {3000, 0, 0}, {-1, 0, 0})});
    SetActorSceneLoader(&World::loadModel, &w);
    CActor_LaserAid& source = w.at<CActor_LaserAid>(0);
    CActor_LaserAid& hourglass = w.at<CActor_LaserAid>(1);
    // Before any frame drew the scene, the points stand where the pieces do.
    expectNear({0, 600, 0}, source.m_vEmitPoint);
    expectNear({3000, 600, 0}, hourglass.m_vEmitPoint);
    World::inView(source);
    World::inView(hourglass);
    source.METHOD_ACTIVATE(1);
    World::frame(source);
    EXPECT_EQ(&hourglass, source.m_pTarget);
    ASSERT_EQ(2, source.m_pBeam->m_nPointCount);
    expectNear({0, 600, 0}, source.m_pBeam->m_Points[0]);
    expectNear({3000, 600, 0}, source.m_pBeam->m_Points[1]);
}

TEST(LaserPuzzle, AMirrorTurnsAHundredAndTwentyStepsEachWayAndAnUnlitOneOnlyTurns)
{
    Puzzle p({Piece(136, {0, 0, 0}, {0, 0, 1})});
    CActor_LaserAid& m = p.at(0);
    EXPECT_FALSE(m.RotateMirror(vector3df(0, 1, 0), -0.01f)) << "not back past its first facing";
    int turned = 0;
    for (int i = 0; i < 121; ++i)
        turned += m.RotateMirror(vector3df(0, 1, 0), 0.01f) ? 1 : 0;
    EXPECT_EQ(120, turned);
    EXPECT_EQ(120, m.m_nTurnCount);
    // 1.2 radians to the right of +z, towards +x.
    expectNear({std::sin(1.2f), 0, std::cos(1.2f)}, m.m_vFacing, 1e-3f);
    expectNear(m.m_vFacing, m.m_pSpot->m_vNormal, 1e-6f);
    EXPECT_FALSE(m.m_bLit);
    EXPECT_TRUE(m.RotateMirror(vector3df(0, 1, 0), -0.5f));
    EXPECT_EQ(119, m.m_nTurnCount) << "a step counts one whatever its size";
}

TEST(LaserPuzzle, TheBeamBurnsTheAttackableHeroInItEveryFrame)
{
    Puzzle p({Piece(135, {0, 0, 0}, {1, 0, 0})});
    p.at(SOURCE).METHOD_ACTIVATE(1);
    p.frame();
    struct Case {
        vector3df hero;
        bool attackable;
        int hits;
    } cases[] = {
        {{3000, -100, 0}, true, 3},  // standing in it
        {{3000, -100, 0}, false, 0}, // protected
        {{140, -100, 0}, true, 0},   // within 200 of where it leaves
        {{150, -100, 0}, true, 3},   // its body box reaches 200
        {{3000, -100, 500}, true, 0}, // beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero.X * 10 + c.hero.Z);
        p.w.hero->hits.clear();
        p.w.hero->m_vPosition = c.hero;
        p.w.hero->attackable = c.attackable;
        p.frame(3);
        ASSERT_EQ((size_t)c.hits, p.w.hero->hits.size());
        for (const ATTACK_PARAM& hit : p.w.hero->hits) {
            EXPECT_EQ(0, hit.kind);
            EXPECT_EQ(10, hit.damage);
            EXPECT_EQ(&p.at(SOURCE), hit.attacker);
        }
    }
}

TEST(LaserPuzzle, AStatusLoadPutsEveryPieceBackDarkAtItsInitialFacingSwitchedOnAsSaved)
{
    Puzzle p(TwoMirrors());
    p.at(SOURCE).METHOD_ACTIVATE(1);
    p.frame();
    ASSERT_TRUE(p.at(MIRROR_B).RotateMirror(vector3df(0, 1, 0), 0.2f));
    std::vector<std::vector<unsigned char>> records;
    for (int i = SOURCE; i <= HOURGLASS; ++i) {
        int size = 0;
        p.at(i).Save(nullptr, &size);
        ASSERT_EQ(36, size);
        std::vector<unsigned char> record(36, 0xEE);
        p.at(i).Save(record.data(), &size);
        records.push_back(record);
    }
    // 20 zero bytes, the facing given by the record, the switched-on byte, 3 zero bytes.
    const std::vector<unsigned char>& source = records[SOURCE];
    for (int b = 0; b < 20; ++b)
        EXPECT_EQ(0, source[b]);
    EXPECT_EQ(1.0f, StatusRecordFloat(source.data(), 5));
    EXPECT_EQ(0.0f, StatusRecordFloat(source.data(), 7));
    EXPECT_EQ(1, source[32]);
    EXPECT_EQ(0, source[33] | source[34] | source[35]);
    EXPECT_EQ(0, records[MIRROR_A][32]);

    for (int i = SOURCE; i <= HOURGLASS; ++i) {
        int left = 36;
        p.at(i).Load(records[i].data(), &left);
        EXPECT_EQ(36, left);
    }
    for (int i = SOURCE; i <= HOURGLASS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CActor_LaserAid::STATE_DARK, p.at(i).m_nState);
        EXPECT_FALSE(p.at(i).m_bLit);
        EXPECT_EQ(0, p.at(i).m_pBeam->m_nPointCount);
        EXPECT_EQ(0, p.at(i).m_nTurnCount);
        EXPECT_EQ(p.at(i).m_vInitialFacing, p.at(i).m_vFacing);
        EXPECT_EQ(nullptr, p.at(i).m_pTarget);
    }
    EXPECT_EQ(0, p.at(HOURGLASS).m_bEventFired);
    // Switched on as saved: it shines again at its next frame and the event fires again.
    p.frame();
    EXPECT_EQ(&p.at(HOURGLASS), p.at(MIRROR_B).m_pTarget);
    EXPECT_EQ(2u, p.w.hero->states.size());
    // A record that does not fit is refused and nothing changes.
    int left = 35;
    p.at(SOURCE).Load(records[SOURCE].data(), &left);
    EXPECT_EQ(-1, left);
    EXPECT_TRUE(p.at(SOURCE).m_bLit);
}

} // namespace laser
} // namespace swingtest
