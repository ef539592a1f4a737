#pragma once

// The big club-carrying villager: the strong brain's charges and dizzy
// spells, a white club trail while charging, stars over its head while
// dizzy, a heavy grounded death with dust and a screen shake, or a flight
// out of the scene when the cart hero runs into it.

#include "CActor_Enemy.h"
#include "EnemyAttackTables.h"

class CSfxTrailSceneNode;

class CEnemy_VillagerStrong : public CActor_Enemy {
public:
    enum { SAVE_SIZE = RECORD_SIZE };
    static const int CART_HERO_TYPE = 174;

    CEnemy_VillagerStrong();
    ~CEnemy_VillagerStrong() override;

    void AddNodeToScene() override;
    /// Life (property 0 at save time), a word always 0, the start position.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// The box of the current attack frame, else null.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void SetVisiable(bool visible) override;
    /// The base's set-up, then Init and InitEx.
    void Initialize() override;
    /// Loads the model; a villager released during play is set up by this
    /// (through the base's InitForTemp) and then by InitEx.
    void Init() override;
    /// The brain, the start way point of a placed villager, the collision
    /// body, the shadow and the effects.
    void InitEx() override;
    void SetEnemyState(int state, int arg) override;
    void InitEffect();
    virtual void AddDieFlyingEffect();
    /// The death thud, the stars, the club trail and the death trail.
    void UpdateEffect();

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    int m_nThudCount = 0;
    int m_nDizzyShowCount = 0;
    zoz::scene::ISceneNode* m_pDizzyNode = nullptr;
    zoz::scene::ISceneNode* m_pEffectNode = nullptr;
    zoz::scene::ITimelineController* m_pDizzyTimeline = nullptr;
    CSfxTrailSceneNode* m_pClubTrail = nullptr;
    zoz::scene::ISceneNode* m_pTraceNode = nullptr;
    int m_nClubTrailPhase = 0;
    int m_nSwingStart = 0;

private:
    /// The id of the record's way point when it exists, else -1; its
    /// position becomes the villager's.
    int PlaceOnWayPoint();
    void EffectsOff();
};
