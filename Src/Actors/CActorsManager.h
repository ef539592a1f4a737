#pragma once

// The actors of the running stage and their status save: the checkpoint
// file "thorskstatus.sav" with the two progress snapshots, the camera's last
// checkpoint, one block per level actor as each class saves it, one byte per
// trigger and one per camera route node.

#include "aabbox3d.h"
#include "line3d.h"
#include "vector3d.h"

#include <vector>

class CAIManager;
class CActorBase;
class CHeldActorLink;
struct ATTACK_PARAM;
class CBackGround;
class CBoss_Dragon;
class CActor_Hero;
class CGameObjectManager;
class CCinematicManager;
class CGameCamera;

class CActorsManager {
public:
    enum { HEADER_SIZE = 220, SNAPSHOT_INTS = 17, ACHIEVEMENT_INTS = 11, MAX_ACTORS = 1024, MAX_ELE_NETS = 32 };
    static const char* const STATUS_FILE;

    CActorsManager() = default;
    ~CActorsManager();
    CActorsManager(const CActorsManager&) = delete;
    CActorsManager& operator=(const CActorsManager&) = delete;

    /// The current hero, or null while none exists.
    CActor_Hero* GetHero() const { return m_pHero; }
    /// The actor at index of the actor list, or null.
    CActorBase* FindActor(int index) const;
    /// The first actor in list order of that type, or null.
    CActorBase* FindFirstActor(int type) const;
    CBoss_Dragon* GetBossDragon() const { return m_pBossDragon; }
    /// The level actors: record i's actor is list entry i.
    int GetLevelActorCount() const;

    /// Releases the previous stage's actors and makes an empty list for the
    /// level database's records (at most 1024).
    void StartLoadActorsFromGameObjectManager();
    /// Turns the next record into its actor: -1 while records remain; 0 once
    /// all are done, after every actor's SetUpActor.
    int UpdateLoadActorsFromGameObjectManager();
    /// Constructs and wires an actor spawned during play, after every other
    /// actor of the list; null for an id outside the run-time table or a full list.
    CActorBase* CreateTempActor(int id);
    /// Updates the run-time actors; one that stayed inactive past its remove
    /// delay is deleted and the later ones move down.
    void UpdateTempActors(float frameTime);
    /// Every actor whose active flag is exactly 1 rescales its constants.
    void UpdateConstantWithAIFPSMode();
    /// Deletes every actor, the list and the status buffers.
    void ReleaseActors();

    /// Sizes the actor, trigger and camera buffers for the loaded stage.
    void InitiaSavedStatusBuffer();
    /// Captures the stage and writes the file; during a cinematic the save waits.
    void SaveStatus();
    /// Writes the header and the buffers, whole or not at all; true when written.
    bool SaveStatusToFile();
    /// Reads the file: with buffers for a continue or respawn, without for the
    /// main menu's probe. A file of another stage layout gives up its buffers
    /// and restarts from its level-entry snapshot. False when nothing was taken.
    bool LoadStatusFromFile(int withBuffers);
    /// True when the file last read was kept at a level's end, before the
    /// break between the levels: its level-entry snapshot names a stage of
    /// another level than its current one, a level not entered yet.
    bool NextLevelNotEntered() const { return m_bNextLevelNotEntered; }
    /// Applies the buffers to the actors, triggers and camera nodes and restarts the music.
    /// False (m_nLevelEntry raised) when the actor records do not match the
    /// stage's actors; their sizes are checked before any record is applied.
    /// The stage's taken record follows: the one kept with these buffers
    /// when they were captured, or, for buffers read from the file, every
    /// pick-up a record takes off the stage counted as taken (unless the
    /// file was the one this launch last wrote, whose record was kept).
    bool LoadStatus();
    /// Draws the run-time actors and retries a save deferred by a cinematic.
    void Render();

    /// Attacks every active, attackable actor whose body box the attack box
    /// touches (except attacker, other and the two skipped types): 0 nothing
    /// touched, 1 touched without harm, 2 at least one actor hurt.
    int CheckAttckByAttackBox(zoz::core::aabbox3df* box, CActorBase* attacker, ATTACK_PARAM* attack,
                              CActorBase* other, int skipType1, int skipType2);
    /// Lists a link that holds a pointer to an actor (see HeldActor.h), or
    /// takes it off the list.
    void AddHeldLink(CHeldActorLink* link);
    void RemoveHeldLink(CHeldActorLink* link);
    /// Sets every listed link that points at actor to null and takes it off
    /// the list; an actor's destructor calls it.
    void ForgetHeldActor(CActorBase* actor);

    /// Kills every enemy of the stage with the kill-all attack.
    void MakeAllDie();
    /// A weapon within its reach that the hero faces (or takes from any side), or null.
    CActorBase* IsHeroNearWeaponActor();
    /// The nearest witch stand within 4000 that the hero faces, or null.
    CActorBase* IsHeroNearWitchStandActor();
    /// The first electric net closer to position than radius, or null.
    CActorBase* IsActorNearWeaponEleNet(const zoz::core::vector3df& position, float radius);

    /// Scares the enemies in reach of the hero's roar and wakes the objects
    /// that answer it; always 0.
    int CheckRoarByHero();
    /// The first hero or pushable statue inside the tread's trigger box, or null.
    CActorBase* CheckTriggerForSwitchTread(CActorBase* tread);
    /// The first chest, prison switch, laser mirror or statue the hero can use, or null.
    CActorBase* IsHeroNearChestActor();
    /// The first swing point or rope in the hero's grab, or null; a rope keeps
    /// the point where it is grabbed.
    CActorBase* IsHeroNearSwingActor();
    /// The first laser mirror or hourglass other than emitter whose emit point
    /// the beam meets, or null; met tells which of the two it answered.
    CActorBase* CheckLaserAid(CActorBase* emitter, const zoz::core::line3df& beam, bool& met);
    /// Collects every coin, heart, life, key and gift in the hero's reach.
    void CheckEatAble(CActorBase* hero);
    /// Every actor prepares its camera clip and its distance to the hero.
    void InitializeAll();

    CActor_Hero* m_pHero = nullptr;
    CAIManager* m_pAIManager = nullptr;
    CBackGround* m_pBackGround = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
    CGameCamera* m_pGameCamera = nullptr;
    CCinematicManager* m_pCinematicManager = nullptr;

    int m_bDeferredSave = 0;
    /// Checkpoint, the two snapshots, bookkeeping, achievement record,
    /// music and level-entry flag, as the file's first 220 bytes.
    int m_nCheckpoint = -1;
    int m_Current[SNAPSHOT_INTS] = {};
    int m_Entry[SNAPSHOT_INTS] = {};
    int m_Bookkeeping[7] = {};
    int m_Achievements[ACHIEVEMENT_INTS] = {};
    int m_nMusic = -1;
    int m_nLevelEntry = 0;
    bool m_bNextLevelNotEntered = false;
    /// Sizes of the loaded stage.
    int m_nSavedActorCount = 0;
    std::vector<unsigned char> m_ActorBlocks;
    std::vector<unsigned char> m_TriggerBytes;
    std::vector<unsigned char> m_CameraBytes;
    /// The stage's taken record (coins, lives, -, gifts) when the buffers
    /// were last captured, and that stage; -1 while the buffers hold none
    /// captured in this stage (a new load, or read from a file other than
    /// the one this launch last wrote).
    int m_CheckpointTaken[4] = {};
    int m_nCheckpointTakenStage = -1;
    /// The status file this launch last wrote, whole, with the taken record
    /// kept with its buffers and that stage (-1: none kept). Reading back
    /// those very bytes brings back that record; any other file (of an
    /// earlier launch, or changed since) has its record counted instead.
    std::vector<unsigned char> m_WrittenStatus;
    int m_WrittenTaken[4] = {};
    int m_nWrittenTakenStage = -1;

    /// The next record to turn into an actor while the stage loads.
    int m_nLoadIndex = 0;
    /// The electric nets in load order (at most 32).
    CActorBase* m_pEleNets[MAX_ELE_NETS] = {};
    int m_nEleNetCount = 0;
    /// 1024 slots while a stage exists: the level actors in record order
    /// (null for an empty record), then the run-time actors; owned.
    CActorBase** m_ppActors = nullptr;
    int m_nActorCount = 0;
    int m_nLevelActorCount = 0;
    int m_nTempActorCount = 0;
    CBoss_Dragon* m_pBossDragon = nullptr;

    /// The links that hold pointers to actors of this stage.
    std::vector<CHeldActorLink*> m_HeldLinks;

private:
    void captureSnapshotAndTail();
    /// The current stage's taken record, or null.
    int* stageTaken() const;
};
