/*
 * Follows actors from creation to removal. The factory turns a level record or a run-time id into
 * an object of the matching class, and the actors manager loads records one per call, appends
 * run-time actors behind them, updates them and releases them. Stage writes a small level in
 * memory and loads it into the database; a test then either calls the factory directly or runs
 * loadAll first. A loaded record and its actor point at each other, while a run-time actor has no
 * record.
 */
#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CGameObjectManager.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

using fixtures::Bytes;
using fixtures::LevelActor;
using fixtures::LevelWriter;

namespace {

// A stage world whose database holds one record per type given.
struct Stage {
    CAIManager ai;

    explicit Stage(const std::vector<int>& types)
    {
        ai.InitializeAIManagerByStep();
        std::vector<LevelActor> records;
        // Each id equals its index, so record i can later be compared with the actor in slot i.
        // The x coordinate also depends on the index, which tells the records apart.
        for (size_t i = 0; i < types.size(); ++i) {
            LevelActor a;
            a.id = (int)i;
            a.type = types[i];
            a.position = {10 * (int)i, 20, 30};
            a.direction = {10 * (int)i, 20, 130};
            a.properties = {7, 8};
            records.push_back(a);
        }
        Bytes bytes = LevelWriter().actors(records).application({}).bytes();
        EXPECT_TRUE(db().LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
    }
    CGameObjectManager& db() { return *ai.m_pGameObjectManager; }
    CActorsManager& actors() { return *ai.m_pActorsManager; }
    /// Runs the loading step until it reports done; the number of calls.
    int loadAll()
    {
        actors().StartLoadActorsFromGameObjectManager();
        // Starts at 1 to count the update that ends the loop: with 35 records, 35 updates return
        // -1 and the 36th finishes.
        int calls = 1;
        while (actors().UpdateLoadActorsFromGameObjectManager() == -1)
            ++calls;
        return calls;
    }
};

// One level record of type, built through the factory.
std::type_index levelClass(int type)
{
    // The record lives on the stack and outlasts the actor, which is deleted before the function
    // returns.
    CGameObject_Actor record;
    record.m_nTypeID = type;
    CActorBase* actor = CActorBase::CreateActor(&record);
    // The type must be taken while the actor still exists, since typeid on a polymorphic object
    // reads the object itself.
    const std::type_index t(typeid(*actor));
    delete actor;
    return t;
}

TEST(ActorFactory, LevelRecordsYieldTheirClass)
{
    // Types without a class of their own, including 0, -1 and 267, still yield a plain CActorBase,
    // never null.
    const struct {
        int type;
        std::type_index cls;
    } cases[] = {
        {0, typeid(CActorBase)},          {267, typeid(CActorBase)},
        {-1, typeid(CActorBase)},         {21, typeid(CActorBase)},
        {62, typeid(CActorBase)},         {202, typeid(CActorBase)},
        {225, typeid(CActorBase)},        {1, typeid(CActor_Hero)},
        {157, typeid(CActor_Hero)},       {193, typeid(CActor_Hero)},
        {116, typeid(CActor_HeroMulrow)}, {174, typeid(CActor_HeroCart)},
        {2, typeid(CActor_Deck)},         {69, typeid(CActor_Deck)},
        {84, typeid(CActor_Deck)},        {266, typeid(CActor_Deck)},
        {28, typeid(CActor_Barrel)},      {68, typeid(CActor_Barrel)},
        {26, typeid(CEnemy_VillagerNormal)}, {209, typeid(CEnemy_VillagerRange)},
        {196, typeid(CActor_Heart)},      {240, typeid(CActor_Jumper)},
        {198, typeid(CBoss_Dragon)},      {205, typeid(CActor_Boss_QuibbetZuzzi)},
        {232, typeid(CActor_QTEReactor)}, {259, typeid(CActor_EleNet)},
        {264, typeid(CActor_OgreCage)},   {256, typeid(CActor_Catkins)},
        {188, typeid(CActor_SwitchDoor)}, {181, typeid(CActor_Spear)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cls, levelClass(c.type)) << "type " << c.type;
}

TEST(ActorFactory, EveryLevelIdStandsOnceAndOnlyThirteenHaveNoClass)
{
    std::set<int> plain;
    int decks = 0;
    for (int type = 1; type <= 266; ++type) {
        const std::type_index t = levelClass(type);
        if (t == typeid(CActorBase))
            plain.insert(type);
        if (t == typeid(CActor_Deck))
            ++decks;
    }
    // Comparing the whole set rather than its size also catches two ids that swap places. Of 266
    // ids, 13 are plain and 94 are decks, which leaves 159 for the other classes.
    EXPECT_EQ(std::set<int>({21, 22, 25, 41, 48, 51, 62, 99, 126, 202, 208, 213, 225}), plain);
    EXPECT_EQ(94, decks);
}

TEST(ActorFactory, BarrelsTakeTheirKindFromTheirType)
{
    CGameObject_Actor a, b;
    a.m_nTypeID = 28;
    b.m_nTypeID = 68;
    CActorBase* first = CActorBase::CreateActor(&a);
    CActorBase* second = CActorBase::CreateActor(&b);
    // Both types share one class and differ only in the kind set during creation. The static casts
    // rely on 28 and 68 yielding CActor_Barrel.
    EXPECT_EQ(CActor_Barrel::KIND_BARREL, static_cast<CActor_Barrel*>(first)->m_nBarrelKind);
    EXPECT_EQ(CActor_Barrel::KIND_BALLOON, static_cast<CActor_Barrel*>(second)->m_nBarrelKind);
    EXPECT_EQ(28, first->m_nType);
    EXPECT_EQ(68, second->m_nType);
    delete first;
    delete second;
}

TEST(ActorFactory, ALevelActorIsLinkedWiredAndInitialisedFromItsRecord)
{
    // The loading step is not run, so the record has no actor yet and the factory call below is
    // what links the two.
    Stage stage({0, 267});
    CGameObject_Actor* record = stage.db().GetActors()->GetActorFromID(1);
    CActorBase* actor = CActorBase::CreateActor(record);
    EXPECT_EQ(typeid(CActorBase), typeid(*actor));
    EXPECT_EQ(record, actor->m_pRecord);
    EXPECT_EQ(actor, record->m_pActor);
    EXPECT_EQ(&stage.ai, actor->m_pAIManager);
    EXPECT_EQ(267, actor->m_nType);
    EXPECT_FLOAT_EQ(10.0f, actor->m_vPosition.X);
    EXPECT_FLOAT_EQ(-30.0f, actor->m_vPosition.Z); // level z negated
    EXPECT_EQ(8, actor->PROPERTY_GET(1));
    // Clears the back pointer first, so that the record is not left pointing at a deleted actor
    // while the stage is torn down.
    record->m_pActor = nullptr;
    delete actor;
}

TEST(ActorFactory, RunTimeTableHasFiftyTwoIdsWithTheirPropertyCounts)
{
    std::set<int> ids;
    for (int id = -1; id <= 10100; ++id) {
        // An id without an entry gives null, which delete accepts, so the loop needs no special
        // case.
        CActorBase* actor = CActorBase::CreateTempActor(id);
        if (actor)
            ids.insert(id);
        delete actor;
    }
    EXPECT_EQ(52u, ids.size());
    // 9978 and 10006 lie directly outside 9979 and 10005, the lowest and highest of the high ids.
    EXPECT_EQ(0u, ids.count(9978));
    EXPECT_EQ(0u, ids.count(10006));
    EXPECT_EQ(1u, ids.count(9979));
    EXPECT_EQ(1u, ids.count(10005));

    // Each row is an id and its count. Zero does not mean that an id cannot be created: 31 and
    // 9993 yield actors that simply have no properties.
    const int counts[][2] = {{10, 3},  {26, 9},  {27, 4},  {29, 8},  {30, 9},  {33, 4},  {34, 4},  {52, 9}, {53, 3},
                             {62, 6},  {66, 8},  {103, 12}, {104, 10}, {107, 9}, {139, 3}, {140, 3}, {31, 0}, {9993, 0},
                             {-1, 0}, {54, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(c[1], CActorBase::GetActorPropertyCount(c[0])) << "id " << c[0];
}

TEST(ActorFactory, RunTimeActorsAreWiredByTheActorsManager)
{
    // The two level actors take slots 0 and 1, so the first run-time actor lands in slot 2.
    Stage stage({1, 50});
    stage.loadAll();
    CActorsManager& m = stage.actors();

    CActorBase* rat = m.CreateTempActor(62);
    ASSERT_NE(nullptr, rat);
    EXPECT_EQ(typeid(CEnemy_Rat), typeid(*rat));
    EXPECT_EQ(62, rat->m_nType);
    ASSERT_EQ(6, rat->m_nPropertyCount);
    // With no record to copy from, the six properties must start at zero rather than hold whatever
    // the allocation contained.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0, rat->m_pProperties[i]);
    EXPECT_EQ(nullptr, rat->m_pRecord);
    EXPECT_EQ(&stage.ai, rat->m_pAIManager);
    EXPECT_TRUE(rat->m_bTempActor);
    EXPECT_EQ(1, rat->m_nRemoveDelay);

    CActorBase* heart = m.CreateTempActor(31);
    EXPECT_EQ(typeid(CActor_Heart), typeid(*heart));
    EXPECT_EQ(nullptr, heart->m_pProperties);
    CActorBase* besom = m.CreateTempActor(103);
    EXPECT_EQ(typeid(CEnemy_WitchBesom), typeid(*besom));
    EXPECT_EQ(12, besom->m_nPropertyCount);

    // A refused id must leave the list alone: the count below is 2 level actors plus 3 run-time
    // ones.
    EXPECT_EQ(nullptr, m.CreateTempActor(9978));
    EXPECT_EQ(nullptr, m.CreateTempActor(10006));
    // Run-time actors follow the level actors in creation order.
    EXPECT_EQ(5, m.m_nActorCount);
    EXPECT_EQ(3, m.m_nTempActorCount);
    EXPECT_EQ(rat, m.FindActor(2));
    EXPECT_EQ(heart, m.FindActor(3));
    EXPECT_EQ(besom, m.FindActor(4));
    // FindFirstActor searches by type and FindActor by slot. Slot 1024 is one past the last
    // possible one.
    EXPECT_EQ(heart, m.FindFirstActor(31));
    EXPECT_EQ(nullptr, m.FindFirstActor(999));
    EXPECT_EQ(nullptr, m.FindActor(-1));
    EXPECT_EQ(nullptr, m.FindActor(1024));
}

TEST(ActorsManager, LoadsOneRecordPerCallAndKeepsTheDragonAndThirtyTwoNets)
{
    // Slot 0 becomes the hero and slot 5 the dragon, leaving 33 nets. After the dragon, record r
    // is net r - 2, so record 33 fills the last entry, 31, and record 34 finds no room.
    std::vector<int> types(35, 259);
    types[5] = 198;
    types[0] = 1;
    Stage stage(types);
    EXPECT_EQ(36, stage.loadAll()); // one call per record, then the finishing call
    CActorsManager& m = stage.actors();
    EXPECT_EQ(35, m.m_nLevelActorCount);
    EXPECT_EQ(m.FindActor(5), m.GetBossDragon());
    EXPECT_EQ(32, m.m_nEleNetCount);
    // Records 1-4 and 6-34 are nets: the last one listed is record 33, the 33rd net is left out.
    EXPECT_EQ(m.FindActor(33), m.m_pEleNets[31]);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(m.FindActor(i), stage.db().GetActors()->GetActorFromID(i)->m_pActor) << i;
    EXPECT_EQ(typeid(CActor_Hero), typeid(*m.FindActor(0)));
}

TEST(ActorsManager, BeforeAnyLoadNothingIsFoundOrCreated)
{
    CActorsManager m;
    EXPECT_EQ(nullptr, m.FindActor(0));
    EXPECT_EQ(nullptr, m.FindFirstActor(0));
    EXPECT_EQ(nullptr, m.CreateTempActor(10));
    // These two have nothing to compare; they pass by returning although no list exists.
    m.UpdateTempActors(30.0f);
    m.Render();
}

TEST(ActorsManager, AFullListRefusesRunTimeActors)
{
    Stage stage({50});
    stage.loadAll();
    // Starts at 1 because the level actor already holds slot 0; 1023 more fill the list, and the
    // next request must fail without changing the count.
    for (int i = 1; i < CActorsManager::MAX_ACTORS; ++i)
        ASSERT_NE(nullptr, stage.actors().CreateTempActor(10)) << i;
    EXPECT_EQ(nullptr, stage.actors().CreateTempActor(10));
    EXPECT_EQ(1024, stage.actors().m_nActorCount);
}

TEST(ActorsManager, AnInactiveRunTimeActorRunsOneMoreFrameThenGoes)
{
    Stage stage({50});
    stage.loadAll();
    CActorsManager& m = stage.actors();
    CActorBase* a = m.CreateTempActor(10);
    CActorBase* b = m.CreateTempActor(31);
    a->m_bActive = 1;
    b->m_bActive = 1;
    // The three updates use 30, 31 and 32, so an actor's m_fFrameTime shows which update reached
    // it last.
    m.UpdateTempActors(30.0f);
    EXPECT_FLOAT_EQ(30.0f, b->m_fFrameTime);

    a->m_bActive = 0; // turns inactive in this frame
    m.UpdateTempActors(31.0f);
    EXPECT_EQ(a, m.FindActor(1));
    EXPECT_FLOAT_EQ(31.0f, a->m_fFrameTime);
    // The delay starts at 1 and is used up by this first inactive frame; only the next update
    // removes the actor.
    EXPECT_EQ(0, a->m_nRemoveDelay);

    m.UpdateTempActors(32.0f); // a is updated once more and deleted; b moves down and still runs
    // The pointer a is dead from here on. Since b slides from slot 2 into slot 1, the update has
    // to visit slot 1 again; otherwise b would miss this frame and still show 31.
    EXPECT_EQ(b, m.FindActor(1));
    EXPECT_EQ(nullptr, m.FindActor(2));
    EXPECT_FLOAT_EQ(32.0f, b->m_fFrameTime);
    EXPECT_EQ(2, m.m_nActorCount);
    EXPECT_EQ(1, m.m_nTempActorCount);
}

// Counts the rescale calls that reach it, so a test can tell which actors the manager picked.
class RescalingActor : public CActorBase {
public:
    void UpdateConstantWithAIFPSMode() override { ++rescales; }
    int rescales = 0;
};

TEST(ActorsManager, OnlyActorsActiveExactlyOneRescaleAndReleaseEmptiesAll)
{
    Stage stage({50, 50, 50, 1});
    CActorsManager& m = stage.actors();
    // Only the start call is made, without the updates that build actors from records, so the test
    // can put its own actors into the slots.
    m.StartLoadActorsFromGameObjectManager();
    RescalingActor* actors[3];
    // The value 2 shows that the manager tests for exactly 1, not for any nonzero value.
    const int active[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        actors[i] = new RescalingActor;
        actors[i]->m_bActive = active[i];
        m.m_ppActors[i] = actors[i];
    }
    m.UpdateConstantWithAIFPSMode();
    EXPECT_EQ(1, actors[0]->rescales);
    EXPECT_EQ(0, actors[1]->rescales);
    EXPECT_EQ(0, actors[2]->rescales);

    // The hero is referenced from the list, the database and the manager. Releasing must clear all
    // three, or a later GetHero would return a deleted actor.
    CActor_Hero* hero = new CActor_Hero;
    m.m_ppActors[3] = hero;
    stage.db().m_pHero = hero;
    m.m_pHero = hero;
    m.ReleaseActors();
    EXPECT_EQ(nullptr, stage.db().m_pHero);
    EXPECT_EQ(nullptr, m.GetHero());
    EXPECT_EQ(nullptr, m.m_ppActors);
    EXPECT_EQ(0, m.m_nActorCount);
    EXPECT_EQ(nullptr, m.FindActor(0));
}

} // namespace
