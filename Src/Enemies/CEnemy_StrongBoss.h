#pragma once

// The villager boss: a giant strong villager under the boss brain. It can
// be hurt only while idle, dizzy or recovering; hits while it roars, charges
// up, aims or charges throw the hero back. Damage piles up in a guard that
// breaks above a threshold. It never dies by itself: once its life is spent
// the next hit raises its destroyed event for the level script. Scripts can
// make it grow.

#include "CActor_Enemy.h"

class CSfxTrailSceneNode;

class CEnemy_StrongBoss : public CActor_Enemy {
public:
    enum { SAVE_SIZE = RECORD_SIZE };
    static const int REBOUND_STATE = 19;

    CEnemy_StrongBoss();
    ~CEnemy_StrongBoss() override;

    void Save(void* buffer, int* size) override;
    /// Life below 2 sets only life 1; either way it ends hidden and inactive.
    void Load(void* buffer, int* size) override;
    /// 8 start growing (params[0] hundredths of scale per second), 9 stop, 10 back to the base scale.
    void ExecuteMethod(int method, int count, int* params) override;
    /// The box of the current frame of the boss's rows; null past frame 1170.
    zoz::core::aabbox3df* GetAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    /// A life set to 2 or more (by a level script or a status load) brings a
    /// destroyed boss back to the fight; 1 is what a destroyed boss keeps.
    void PROPERTY_SET(int index, int value) override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void SetCinematicState(int state) override { SetEnemyState(state, 0); }
    void SetEnemyState(int state, int arg) override;
    void InitEffect();
    virtual void AddEnergyEffect();
    virtual void RemoveEnergyEffect();
    void UpdateEffect();
    void DeleteEffect();

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    int m_nGrowTime = 0;
    float m_fGrowRate = 0.0f;
    zoz::core::vector3df m_vBaseScale;
    bool m_bGrowing = false;
    int m_nGuard = 0;
    int m_nThudCount = -1;
    int m_nDizzyShowCount = -1;
    zoz::scene::ISceneNode* m_pDizzyNode = nullptr;
    zoz::scene::ISceneNode* m_pEffectNode = nullptr;
    zoz::scene::ITimelineController* m_pDizzyTimeline = nullptr;
    int m_nEnergyState = -1;
    zoz::scene::ISceneNode* m_pEnergyNode = nullptr;
    zoz::scene::ITimelineController* m_pEnergyTimeline = nullptr;
    CSfxTrailSceneNode* m_pChargeTrail = nullptr;
    zoz::scene::ISceneNode* m_pTraceNode = nullptr;
    int m_nChargeTrailPhase = -1;
    /// Its destroyed event has run: it starts no more attacks until its life
    /// is given back.
    bool m_bDestroyed = false;

private:
    void EffectsOff();
    void FinishChargeTrail();
    /// The hero is thrown back.
    void Rebound();
};
