// The status save of a stage of the component-driven enemies: each keeps
// its 20-byte block of life and position (the porter its 24 bytes with its
// segment, the statue none), and loading the save back brings each one as
// it was, whatever happened in between: the beaten come back where they
// stood, the dead stay dead.

#include "ComponentTestWorld.h"
#include "CFileSystem.h"
#include "CZozDevice.h"
#include "GamePaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace componenttest {

TEST(ComponentStatusSave, EveryRecordRoundTripsThroughTheStatusFile)
{
    char pattern[] = "/tmp/thorsk-component-status-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string documents = pattern;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
    zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    g_zozFileSystem = fs;
    {
        World w;
        w.floor();
        struct Placed {
            int type;
            std::vector<int> properties;
            int recordSize;
        };
        const Placed placed[] = {
            {120, {10, -1, 0, -1, 0, 0, 100, 0, 0}, 20},   // cook
            {210, {10, -1, 0, -1, 0, 0}, 20},              // pig
            {211, {10, -1, 0, -1, 0, 0, 0}, 20},           // wolf
            {122, {10, -1, 0, -1, 0}, 20},                 // cleaner
            {158, {10, -1, 0, -1, 0, 0, 500, 500}, 20},    // skeleton defender
            {119, {0, 0, 100}, 0},                         // statue soldier
            {134, {10, -1, 0, -1, 0, 0, 100, 30}, 24},     // porter
            {189, {10, -1, 0, -1, 0, 0, 0, 0}, 20},        // porcupine
            {159, {10, -1, 0, -1, 0, 0, 500}, 20},         // skeleton rogue
            {160, {10, -1, 0, -1, 0, 0, 500}, 20},         // skeleton swordsman
            {161, {10, -1, 0, -1, 0, 0, 500, 0}, 20},      // skeleton mage
            {107, {10, -1, 0, -1, 0}, 20},                 // lightning witch
        };
        std::vector<fixtures::LevelActor> records;
        size_t total = 0;
        for (size_t i = 0; i < std::size(placed); ++i) {
            records.push_back(Record(placed[i].type, {(int)i * 1000, 0, 0}, placed[i].properties));
            records.back().wayPoint = 0;
            total += (size_t)placed[i].recordSize;
        }
        w.load(records, {WayPoint(0, 0, 0, 1), WayPoint(1, 1000, 0, -1)});
        w.hero->m_vPosition = vector3df(-30000, 0, 0);
        w.db().m_nCurrentStage = 0;
        w.actors().InitiaSavedStatusBuffer();
        EXPECT_EQ(total, w.actors().m_ActorBlocks.size());
        // All are moved; the first six are wounded, the rest are beaten.
        std::vector<vector3df> saved;
        for (size_t i = 0; i < std::size(placed); ++i) {
            CComponentEnemy& e = w.at<CComponentEnemy>((int)i);
            e.m_vPosition += vector3df(0, 0, 250);
            e.PROPERTY_SET(0, i < 6 ? 7 : 0);
            saved.push_back(e.m_vPosition);
        }
        w.actors().SaveStatus();

        // Everything changes: all are hit hard and flown off or thrown.
        for (size_t i = 0; i < std::size(placed); ++i) {
            CComponentEnemy& e = w.at<CComponentEnemy>((int)i);
            World::inView(e);
            e.PROPERTY_SET(0, 5);
            ATTACK_PARAM hit = Blow(100, nullptr);
            e.BeAttacked(&hit);
            w.run(e, 3000);
        }

        ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
        ASSERT_TRUE(w.actors().LoadStatus());
        for (size_t i = 0; i < std::size(placed); ++i) {
            SCOPED_TRACE(placed[i].type);
            CComponentEnemy& e = w.at<CComponentEnemy>((int)i);
            if (placed[i].recordSize == 0)
                continue; // the statue keeps nothing
            if (placed[i].type == 134) {
                // The porter keeps no life: it is back on its segment, waiting.
                EXPECT_TRUE(e.IsActivate());
                EXPECT_EQ(saved[i], e.m_vPosition);
                EXPECT_EQ(CEnemy_FixedPorter::Wait, e.m_nState);
                continue;
            }
            if (i < 6) {
                EXPECT_TRUE(e.IsActivate());
                EXPECT_EQ(7, e.Property(0));
                EXPECT_EQ(saved[i], e.m_vPosition);
                EXPECT_EQ(saved[i], e.m_vHomePos);
                EXPECT_EQ(0, e.m_nState);
                EXPECT_NE(nullptr, e.m_pPhysicsGeom) << "its body is back";
                EXPECT_FALSE(e.IsVisiable()) << "until the camera sees it";
            } else if (placed[i].type == 189) {
                // A dead porcupine's record restores nothing: it stays as its last hit left it.
                EXPECT_EQ(0, e.Property(0));
                EXPECT_EQ(CEnemy_Hedegepig::Fly, e.m_nState);
            } else {
                EXPECT_FALSE(e.IsActivate());
                EXPECT_FALSE(e.IsVisiable());
                EXPECT_EQ(0, e.Property(0));
            }
        }
    }
    g_zozFileSystem = nullptr;
    fs->drop();
    g_AppDocumentPath[0] = '\0';
    std::filesystem::remove_all(documents);
}

TEST(ComponentStatusSave, AShortRecordOrOneOfAnEnemyPlacedNowhereIsRefusedAndChangesNothing)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int left;
        float x;
        int life;
        int taken;
    };
    const Case cases[] = {
        {"a short record", 19, 100.0f, 3, -1},
        {"a position of no number", 20, nan, 3, -1},
        {"an infinite position", 20, inf, 3, -1},
        {"a dead enemy's position is not read", 20, nan, 0, 20},
        {"a sound record", 20, 100.0f, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.floor();
        CEnemy_Cook& cook = w.one<CEnemy_Cook>(Record(120, {0, 0, 0}, {10}));
        unsigned char record[20] = {};
        SetStatusRecordInt(record, 0, c.life);
        SetStatusRecordFloat(record, 2, c.x);
        int size = c.left;
        cook.Load(record, &size);
        EXPECT_EQ(c.taken, size);
        if (c.taken < 0) {
            EXPECT_EQ(10, cook.Property(0)) << "unchanged";
            EXPECT_EQ(vector3df(0, 0, 0), cook.m_vPosition);
        }
    }
    // And the porter's record likewise.
    World w;
    w.floor();
    CEnemy_FixedPorter& porter = w.one<CEnemy_FixedPorter>(Record(134, {0, 0, 0}, {10}));
    unsigned char record[24] = {};
    SetStatusRecordFloat(record, 3, nan);
    int size = 24;
    porter.Load(record, &size);
    EXPECT_EQ(-1, size);
}

} // namespace componenttest
