#include "CGameObjectManager.h"

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CGameObject_Application.h"
#include "CLevelFileReader.h"
#include "CNDSFile.h"
#include "CRandom.h"
#include "LevelValues.h"

#include <cstdio>
#include <cstring>

namespace {

// Element kinds of the level file.
enum {
    ELEMENT_ACTORS = 0,
    ELEMENT_GROUPS = 1,
    ELEMENT_WAYPOINTS = 2,
    ELEMENT_TRIGGERS = 3,
    ELEMENT_AREAS = 4,
    ELEMENT_SCENE_OBJECTS = 5,
    ELEMENT_CINEMATICS = 6,
    ELEMENT_APPLICATION = 7,
    ELEMENT_STRINGS = 9,
    ELEMENT_SCRIPTS = 10,
};

const int kElementHeaderSize = 12;
const int kCountLimit = 1 << 24;

} // namespace

CGameObjectManager::CGameObjectManager() {}

CGameObjectManager::~CGameObjectManager() { ReleaseManager(); }

void CGameObjectManager::InitializeGameObjectManager(CAIManager* ai, CCinematicManager* cinematics)
{
    m_pAIManager = ai;
    m_pCinematicManager = cinematics;
}

int CGameObjectManager::LoadLevelFile(int stage)
{
    char name[64];
    std::snprintf(name, sizeof(name), "Stage/Stage%d/Design.lev", stage);
    ReleaseManager();
    CNDSFile file;
    std::vector<unsigned char> bytes;
    if (!file.Open(name) || !CLevelFileReader::ReadWholeStream(&file, bytes))
        return LOAD_FAILED;
    file.Close();
    if (!LoadFromMemory(bytes.data(), bytes.size(), name))
        return LOAD_FAILED;
    m_nCurrentStage = stage;
    return 0;
}

bool CGameObjectManager::LoadFromMemory(const unsigned char* data, size_t size, const char* fileName)
{
    ReleaseManager();
    CLevelFileReader reader(data, size, fileName);
    int unused = 0, elementCount = 0;
    bool ok = reader.ReadInt(unused) && reader.ReadCount(elementCount, kElementHeaderSize, kCountLimit, "element");
    for (int i = 0; ok && i < elementCount; ++i)
        ok = LoadElement(reader);
    // The way point an actor record names is looked up once the file's last
    // way-point table is known.
    if (ok && m_pActors) {
        const int wayPoints = m_pWayPoints ? m_pWayPoints->GetCount() : 0;
        for (int i = 0; i < m_pActors->GetCount(); ++i) {
            CGameObject_Actor* record = m_pActors->Get(i);
            record->m_nWayPointID
                = CheckLevelWayPointId(record->m_nWayPointID, wayPoints, reader.FileName(), "actor record", i, "way-point id");
        }
    }
    if (!ok) {
        ReleaseManager();
        if (m_pCinematicManager)
            m_pCinematicManager->ReleaseCinematics();
    }
    return ok;
}

bool CGameObjectManager::LoadElement(CLevelFileReader& reader)
{
    int kind = 0, count = 0, extra = 0;
    if (!reader.ReadInt(kind) || !reader.ReadInt(count) || !reader.ReadInt(extra))
        return false;
    switch (kind) {
    case ELEMENT_ACTORS: return loadActors(reader, count);
    case ELEMENT_GROUPS: return loadGroups(reader, count);
    case ELEMENT_WAYPOINTS: return loadWayPoints(reader, count);
    case ELEMENT_TRIGGERS: return loadTriggers(reader, count);
    case ELEMENT_AREAS: return loadAreas(reader, count);
    case ELEMENT_SCENE_OBJECTS: return loadSceneObjects(reader, count);
    case ELEMENT_CINEMATICS: return loadCinematics(reader, count);
    case ELEMENT_APPLICATION: return loadApplication(reader);
    case ELEMENT_STRINGS: return loadStrings(reader, count, extra);
    case ELEMENT_SCRIPTS: return loadScripts(reader, count);
    default: return true; // no body
    }
}

namespace {

// Counts come from the element header; each record has at least minSize bytes.
bool checkCount(CLevelFileReader& reader, int count, size_t minSize, int limit, const char* what)
{
    if (reader.Failed())
        return false;
    if (count < 0 || count > limit || (size_t)count > reader.Remaining() / minSize) {
        std::string problem = std::string(what) + " count out of range";
        return reader.Fail(problem.c_str());
    }
    return true;
}

// The words of a plain line that reach an object as values: a method call's
// parameter count and parameters, and the constant a property is set to.
// Conditions compare as read.
void holdScriptLineValues(const CLevelFileReader& reader, int script, int lineIndex, _ExportDefine_Script_Line& line)
{
    int* w = line.w;
    if ((unsigned)w[0] >> 16 != 0 || w[4] != 0)
        return;
    char record[48];
    std::snprintf(record, sizeof(record), "script %d line", script);
    char field[32];
    if (w[3] == 0) {
        w[5] = ClampLevelValue(w[5], 0, 16, reader.FileName(), record, lineIndex, "parameter count");
        for (int i = 6; i < _ExportDefine_Script_Line::WORDS; ++i) {
            std::snprintf(field, sizeof(field), "parameter %d", i - 6);
            w[i] = reader.Parameter(w[i], record, lineIndex, field);
        }
    } else if (w[3] == 2) {
        w[6] = reader.Parameter(w[6], record, lineIndex, "property value");
    }
}

} // namespace

bool CGameObjectManager::loadActors(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, CGameObject_Actor::FIXED_SIZE, MAX_ACTORS, "actor record"))
        return false;
    std::unique_ptr<CGameObjectManager_Actor> table(new CGameObjectManager_Actor);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CGameObject_Actor> record(new CGameObject_Actor);
        if (!record->LoadFromFile(reader, i))
            return false;
        record->m_pManager = this;
        table->m_Entries.push_back(std::move(record));
    }
    m_pActors = std::move(table);
    return true;
}

bool CGameObjectManager::loadGroups(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, CGameObject_ActorsGroup::RECORD_SIZE, kCountLimit, "actor group"))
        return false;
    std::unique_ptr<CGameObjectManager_ActorsGroup> table(new CGameObjectManager_ActorsGroup);
    table->m_Entries.resize((size_t)count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CGameObject_ActorsGroup> group(new CGameObject_ActorsGroup);
        if (!group->LoadFromFile(reader) || !reader.CheckIndex(group->m_nID, count, "actor group"))
            return false;
        group->m_pManager = this;
        table->m_Entries[(size_t)group->m_nID] = std::move(group);
    }
    m_pActorsGroups = std::move(table);
    return true;
}

bool CGameObjectManager::loadWayPoints(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, CGameObject_WayPoint::FIXED_SIZE, kCountLimit, "way point"))
        return false;
    std::unique_ptr<CGameObjectManager_WayPoint> table(new CGameObjectManager_WayPoint);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CGameObject_WayPoint> wp(new CGameObject_WayPoint);
        if (!wp->LoadFromFile(reader, i))
            return false;
        wp->m_pManager = this;
        table->m_Entries.push_back(std::move(wp));
    }
    // A next id names a way point of this table or none, so that it keeps
    // its meaning wherever it is carried.
    for (int i = 0; i < count; ++i) {
        int& next = table->m_Entries[(size_t)i]->m_nNextID;
        next = CheckLevelWayPointId(next, count, reader.FileName(), "way point", i, "next id");
    }
    // Every way point named as another's next one records that one as its previous.
    for (int i = 0; i < count; ++i) {
        int next = table->m_Entries[(size_t)i]->m_nNextID;
        if (CGameObject_WayPoint* linked = table->GetWayPointFromID(next))
            linked->m_nPreID = i;
    }
    m_pWayPoints = std::move(table);
    return true;
}

bool CGameObjectManager::loadTriggers(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, CGameObject_Trigger::RECORD_SIZE, kCountLimit, "trigger"))
        return false;
    std::unique_ptr<CGameObjectManager_Trigger> table(new CGameObjectManager_Trigger);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CGameObject_Trigger> trigger(new CGameObject_Trigger);
        if (!trigger->LoadFromFile(reader, i))
            return false;
        table->m_Entries.push_back(std::move(trigger));
    }
    m_pTriggers = std::move(table);
    return true;
}

bool CGameObjectManager::loadAreas(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, _GameArea::RECORD_SIZE, kCountLimit, "area"))
        return false;
    std::unique_ptr<CGameObjectManager_Area> table(new CGameObjectManager_Area);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<_GameArea> area(new _GameArea);
        bool ok = reader.ReadInt(area->value);
        for (int p = 0; ok && p < 2; ++p)
            for (int k = 0; ok && k < 3; ++k)
                ok = reader.ReadInt(area->points[p][k]);
        if (!ok)
            return false;
        area->points[0][2] = NegateLevelZ(area->points[0][2]);
        area->points[1][2] = NegateLevelZ(area->points[1][2]);
        static const char* const kField[2][3] = {{"point 0 x", "point 0 y", "point 0 z"},
                                                 {"point 1 x", "point 1 y", "point 1 z"}};
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 3; ++k)
                area->points[p][k] = reader.Coordinate(area->points[p][k], "area", i, kField[p][k]);
        table->m_Entries.push_back(std::move(area));
    }
    m_pAreas = std::move(table);
    return true;
}

bool CGameObjectManager::loadSceneObjects(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, _GameSceneObject::RECORD_SIZE, kCountLimit, "scene object"))
        return false;
    std::unique_ptr<CGameObjectManager_SceneObject> table(new CGameObjectManager_SceneObject);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<_GameSceneObject> object(new _GameSceneObject);
        for (int& v : object->values)
            if (!reader.ReadInt(v))
                return false;
        table->m_Entries.push_back(std::move(object));
    }
    m_pSceneObjects = std::move(table);
    return true;
}

bool CGameObjectManager::loadCinematics(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, 12, kCountLimit, "cinematic"))
        return false;
    // The element must be read through to reach the ones after it, also
    // when nobody plays cinematics.
    CCinematicManager scratch;
    CCinematicManager* manager = m_pCinematicManager ? m_pCinematicManager : &scratch;
    manager->SetCount(count);
    return manager->LoadFromFile(reader);
}

bool CGameObjectManager::loadApplication(CLevelFileReader& reader)
{
    std::unique_ptr<CGameObject_Application> application(new CGameObject_Application);
    if (!application->LoadFromFile(reader))
        return false;
    application->m_pManager = this;
    delete m_pApplication;
    m_pApplication = application.release();
    return true;
}

bool CGameObjectManager::loadStrings(CLevelFileReader& reader, int count, int extra)
{
    if (!checkCount(reader, count, 6, kCountLimit, "string"))
        return false;
    std::unique_ptr<CGameObjectManager_String> table(new CGameObjectManager_String);
    table->m_nExtra = extra;
    table->m_Entries.resize((size_t)count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<_GameString> text(new _GameString);
        unsigned short length = 0;
        if (!reader.ReadInt(text->id) || !reader.ReadUnsignedShort(length)
            || !reader.CheckIndex(text->id, count, "string"))
            return false;
        // Zero-filled with room for a terminator.
        text->text.assign((size_t)length + 4, '\0');
        if (!reader.ReadBytes(text->text.data(), length))
            return false;
        table->m_Entries[(size_t)text->id] = std::move(text);
    }
    m_pStrings = std::move(table);
    return true;
}

bool CGameObjectManager::loadScripts(CLevelFileReader& reader, int count)
{
    if (!checkCount(reader, count, 8, kCountLimit, "script"))
        return false;
    std::unique_ptr<CGameObjectManager_Script> table(new CGameObjectManager_Script);
    table->m_Entries.resize((size_t)count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<_GameScript> script(new _GameScript);
        int lineCount = 0;
        if (!reader.ReadInt(script->id) || !reader.CheckIndex(script->id, count, "script")
            || !reader.ReadCount(lineCount, _ExportDefine_Script_Line::SIZE, kCountLimit, "script line"))
            return false;
        script->lines.resize((size_t)lineCount);
        for (size_t n = 0; n < script->lines.size(); ++n) {
            for (int& w : script->lines[n].w)
                if (!reader.ReadInt(w))
                    return false;
            holdScriptLineValues(reader, script->id, (int)n, script->lines[n]);
        }
        table->m_Entries[(size_t)script->id] = std::move(script);
    }
    for (const std::unique_ptr<_GameScript>& script : table->m_Entries)
        if (script)
            table->m_nLineCount += script->lines.size();
    m_pScripts = std::move(table);
    return true;
}

void CGameObjectManager::ReleaseManager()
{
    m_pActors.reset();
    m_pActorsGroups.reset();
    m_pTriggers.reset();
    m_pWayPoints.reset();
    m_pScripts.reset();
    m_pStrings.reset();
    m_pSceneObjects.reset();
    m_pAreas.reset();
    delete m_pApplication;
    m_pApplication = nullptr;
}

int CGameObjectManager::Update(float frameTime)
{
    if (m_pApplication)
        m_pApplication->Update();
    if (m_pActors) {
        const bool freeze = m_pActors->m_bFreeze != 0;
        for (int i = 0; i < m_pActors->GetCount(); ++i) {
            CGameObject_Actor* record = m_pActors->Get(i);
            const bool runs = !freeze || (record->m_pActor && record->m_pActor == m_pActors->m_pFreezeKeep);
            record->Update(runs ? frameTime : 0.0f);
        }
    }
    if (m_pAIManager && m_pAIManager->m_pActorsManager)
        m_pAIManager->m_pActorsManager->UpdateTempActors(frameTime);
    if (m_pActorsGroups)
        for (int i = 0; i < m_pActorsGroups->GetCount(); ++i)
            if (CGameObject_ActorsGroup* group = m_pActorsGroups->Get(i))
                group->Update();
    CGame* game = CGame::GetGame();
    CBlackScreen* black = game ? game->m_pBlackScreen : nullptr;
    if (m_bLoadScene && black && black->GetBackState() == 2) {
        m_bLoadScene = 0;
        if (m_pAIManager)
            m_pAIManager->StartLoad(m_nLoadSceneStage, m_nLoadSceneEntry);
        black->EnterState(BLACK_STATE_OPEN, true);
    }
    return 0;
}

void CGameObjectManager::SetLoadScene(int stage, int entry, bool keepFlag)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopAllAudio();
    m_bLoadScene = 1;
    m_nLoadSceneStage = stage;
    m_nLoadSceneEntry = entry;
    CGame* game = CGame::GetGame();
    if (game && game->m_pGamePlay) {
        game->m_pGamePlay->m_bLevelLoadScreen = keepFlag;
        game->m_pGamePlay->m_nHintPage = CRandom::Random(1, 6);
    }
    if (game && game->m_pBlackScreen)
        game->m_pBlackScreen->EnterState(BLACK_STATE_CLOSE, stage != 3);
    if (m_pCinematicManager && m_pCinematicManager->IsCinematicRun() && m_pAIManager && m_pAIManager->m_pGameCamera)
        m_pAIManager->m_pGameCamera->SetLoadSceneInCinematic(1);
}

bool CGameObjectManager::IsFirstStageOfLevel(int stage)
{
    CGame* game = CGame::GetGame();
    if (!game)
        return false;
    int level = game->GetLevelIDFromStageID(stage);
    return level >= 0 && game->GetStageIDFromLevelID(level) == stage;
}

void CGameObjectManager::Render()
{
    if (m_pActors)
        for (int i = 0; i < m_pActors->GetCount(); ++i)
            m_pActors->Get(i)->Render();
}

bool CGameObjectManager::IsHeroType(int type)
{
    return type == 1 || type == 116 || type == 157 || type == 174 || type == 193;
}

CActorBase* CGameObjectManager::FindHero() const
{
    if (!m_pActors)
        return nullptr;
    for (int i = 0; i < m_pActors->GetCount(); ++i) {
        CGameObject_Actor* record = m_pActors->Get(i);
        if (record->m_pActor && IsHeroType(record->m_nTypeID))
            return record->m_pActor;
    }
    return nullptr;
}

CGameObjectBase* CGameObjectManager::GetGameObject(int kind, int id) const
{
    switch (kind) {
    case GAME_OBJECT_ACTOR: return m_pActors ? m_pActors->GetActorFromID(id) : nullptr;
    case GAME_OBJECT_ACTORSGROUP: return m_pActorsGroups ? m_pActorsGroups->GetActorsGroupFromID(id) : nullptr;
    case GAME_OBJECT_WAYPOINT: return m_pWayPoints ? m_pWayPoints->GetWayPointFromID(id) : nullptr;
    case GAME_OBJECT_TRIGGER: return m_pTriggers ? m_pTriggers->GetTriggerFromID(id) : nullptr;
    case GAME_OBJECT_APPLICATION: return m_pApplication;
    default: return nullptr;
    }
}

CGameObject_WayPoint* CGameObjectManager_WayPoint::GetWayPointFromName(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& wp : m_Entries)
        if (std::strncmp(wp->m_szName, name, CGameObject_WayPoint::NAME_SIZE) == 0
            && std::strlen(name) < CGameObject_WayPoint::NAME_SIZE)
            return wp.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Progress snapshots

#include "CActor_Hero.h"
#include "SettingBlock.h"

namespace {

// The achievement record: eleven ints of the settings from the achievement
// flags on; its seventh int is the bonuses-collected counter.
const int kAchievementRecord = SETTING_ACHIEVEMENTS;

} // namespace

void CGameObjectManager::CaptureCurrentStatus()
{
    CGame* game = CGame::GetGame();
    int* s = m_CurrentStatus;
    CActorBase* hero = FindHero();
    s[0] = hero ? hero->m_nLife : 0;
    s[5] = m_nCurrentStage;
    if (game) {
        s[1] = GetSettingInt(game->m_Setting, SETTING_COINS);
        s[3] = GetSettingInt(game->m_Setting, SETTING_LIVES);
        const int* totals = m_nCurrentStage >= 0 && m_nCurrentStage < CGame::STAGE_COUNT
                                ? game->m_pStageTotals[m_nCurrentStage]
                                : nullptr;
        s[2] = totals ? totals[3] : 0;
        s[4] = totals ? totals[2] : 0;
        for (int i = 0; i < 11; ++i)
            s[6 + i] = GetSettingInt(game->m_Setting, kAchievementRecord + 4 * i);
    }
}

void CGameObjectManager::SaveStatus()
{
    CaptureCurrentStatus();
    const bool takeAfresh = m_bTakeEntryStatus;
    m_bTakeEntryStatus = false;
    // A level entered at a later stage (from the level chooser's grid) has
    // its entry there: a restart must never find an empty snapshot.
    if (!takeAfresh && !IsFirstStageOfLevel(m_nCurrentStage) && HasEntryStatusOfLevel(m_nCurrentStage))
        return;
    for (int i = 0; i < SNAPSHOT_INTS; ++i)
        m_EntryStatus[i] = m_CurrentStatus[i];
    KeepEntryStatusInSettings();
}

void CGameObjectManager::KeepEntryStatusInSettings()
{
    // The settings keep the level's entry, saved with them: the next start
    // of the game carries its coins, lives and stage.
    if (CGame* game = CGame::GetGame())
        for (int i = 0; i < SNAPSHOT_INTS; ++i)
            SetSettingInt(game->m_Setting, SETTING_CARRIED_STATUS + 4 * i, m_EntryStatus[i]);
}

bool CGameObjectManager::HasEntryStatusOfLevel(int stage) const
{
    CGame* game = CGame::GetGame();
    if (!game)
        return false;
    // One never taken is all zeros.
    const bool taken = std::any_of(m_EntryStatus, m_EntryStatus + SNAPSHOT_INTS, [](int v) { return v != 0; });
    const int level = game->GetLevelIDFromStageID(stage);
    return taken && level >= 0 && game->GetLevelIDFromStageID(m_EntryStatus[5]) == level;
}

void CGameObjectManager::RecordLevelCleared(int nextStage)
{
    CaptureCurrentStatus();
    for (int i = 0; i < SNAPSHOT_INTS; ++i)
        m_EntryStatus[i] = m_CurrentStatus[i];
    // Nothing of the next level is known before its first stage loads: that
    // load takes its entry afresh (the hero's life, the totals the stage
    // places), a continue from the title included.
    m_EntryStatus[2] = m_EntryStatus[4] = 0;
    m_EntryStatus[5] = nextStage;
    KeepEntryStatusInSettings();
    // This entry only says where the next level starts: whichever of its
    // stages loads first (the level chooser's grid may start a later one)
    // takes the real entry there.
    m_bTakeEntryStatus = true;
}

void CGameObjectManager::LoadStatus(int fromEntry)
{
    if (fromEntry)
        for (int i = 0; i < SNAPSHOT_INTS; ++i)
            m_CurrentStatus[i] = m_EntryStatus[i];
    const int* s = m_CurrentStatus;
    // A snapshot of a hero with no life left would kill him on his first frame.
    if (CActorBase* hero = FindHero())
        hero->m_nLife = std::max(s[0], 1);
    CGame* game = CGame::GetGame();
    if (!game)
        return;
    // Snapshots come from the status save: its counters take the ranges
    // the settings save allows them.
    SetSettingInt(game->m_Setting, SETTING_COINS, CheckedSettingInt(SETTING_COINS, s[1], CActorsManager::STATUS_FILE));
    SetSettingInt(game->m_Setting, SETTING_LIVES, CheckedSettingInt(SETTING_LIVES, s[3], CActorsManager::STATUS_FILE));
    // Stage ids of a status save were checked when it was read.
    if (s[5] >= 0 && s[5] < CGame::STAGE_COUNT) {
        if (int* totals = game->m_pStageTotals[s[5]]) {
            totals[3] = CheckedStageTotal(3, s[2], totals[3], CActorsManager::STATUS_FILE);
            totals[2] = CheckedStageTotal(2, s[4], totals[2], CActorsManager::STATUS_FILE);
        }
        m_nCurrentStage = s[5];
    }
    SetSettingInt(game->m_Setting, kAchievementRecord + 4 * 6, s[12]);
}
