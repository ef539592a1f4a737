// The hanging-bridge plank: blows change nothing, script method 0 drops it
// (its body 10,000 down, with a creak) and puts it back, and the status save
// puts it back in place with its body under it.

#include "CActor_BridgePiece.h"
#include "ObjectTestWorld.h"

using namespace objecttest;

namespace {

// A fresh stage with one plank at height 500. bodyY reads the physics body and not the plank's own
// position, because it is the body that a fall moves.
struct Bridge {
    World w;
    CActor_BridgePiece* plank = nullptr;
    Bridge() { plank = &w.one<CActor_BridgePiece>(Record(36, {1000, 500, 0})); }
    float bodyY() const { return plank->m_pPhysicsGeom->m_vPosition.Y; }
};

} // namespace

TEST(Plank, BlowsChangeNothing)
{
    Bridge b;
    ATTACK_PARAM hit;
    hit.damage = 10000;
    EXPECT_FALSE(b.plank->BeAttacked(&hit));
    EXPECT_EQ(0, b.plank->m_nDestoryState);
    EXPECT_TRUE(b.plank->IsActivate());
    EXPECT_FLOAT_EQ(500.0f, b.bodyY());
}

TEST(Plank, ScriptMethodZeroDropsRestoresOrOnlySwitches)
{
    // The argument n has two special values: 1 drops the plank and 2 puts it back. Any other value
    // just switches it on or off, so 3 leaves it active and 0 inactive, with the body unmoved. A 2
    // on a plank already in place must not lift the body to 10,500.
    struct Case {
        int n;
        bool active;
        int state;
        float bodyY;
    } cases[] = {
        {1, true, CActor_BridgePiece::STATE_FALLEN, 500.0f - 10000.0f},
        {2, true, CActor_BridgePiece::STATE_IN_PLACE, 500.0f},
        {0, false, CActor_BridgePiece::STATE_IN_PLACE, 500.0f},
        {3, true, CActor_BridgePiece::STATE_IN_PLACE, 500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Bridge b;
        int params[1] = {c.n};
        b.plank->ExecuteMethod(0, 1, params);
        EXPECT_EQ(c.active, b.plank->IsActivate());
        EXPECT_EQ(c.state, b.plank->m_nPlankState);
        EXPECT_FLOAT_EQ(c.bodyY, b.bodyY());
    }
    // Down and back up: the body is back under the plank.
    Bridge b;
    b.plank->METHOD_ACTIVATE(1);
    b.plank->METHOD_ACTIVATE(2);
    EXPECT_FLOAT_EQ(500.0f, b.bodyY());
    EXPECT_EQ(CActor_BridgePiece::STATE_IN_PLACE, b.plank->m_nPlankState);
}

TEST(Plank, TheStatusSavePutsItsBodyWhereItsStateSays)
{
    struct Case {
        const char* what;
        bool fallenBefore;
        int savedState;
        float bodyY;
    } cases[] = {
        {"saved in place over a fallen plank: back with its body", true, 0, 500.0f},
        {"saved fallen over one in place: falls silently, body 10,000 below", false, 1, -9500.0f},
        {"saved fallen over a fallen plank: still 10,000 below, not 20,000", true, 1, -9500.0f},
        {"saved in place over one in place", false, 0, 500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bridge b;
        int size = 0;
        // With no buffer, Save just reports the size: two ints, 8 bytes.
        b.plank->Save(nullptr, &size);
        ASSERT_EQ(8, size);
        unsigned char record[8];
        // The record is written by hand: the first int is 1 for a plank in place and 0 for a
        // fallen one, the second is the state.
        SetStatusRecordInt(record, 0, c.savedState == 0 ? 1 : 0);
        SetStatusRecordInt(record, 1, c.savedState);
        // The fall comes before the load, so the body is already at 500 - 10,000 = -9500. Loading
        // a fallen record must leave it there; lowering it again would give -19,500.
        if (c.fallenBefore)
            b.plank->METHOD_ACTIVATE(1);
        size = 8;
        b.plank->Load(record, &size);
        // The size stays 8, which tells the caller that the whole record was used.
        EXPECT_EQ(8, size);
        EXPECT_EQ(c.savedState, b.plank->m_nPlankState);
        EXPECT_FLOAT_EQ(c.bodyY, b.bodyY());
    }
}
