#pragma once

// The treasure chest the hero opens by holding its lid up: while he pulls it
// pays out coins one at a time; fully open it shakes the screen, throws out
// its other award at once and stays open. The hero's hold-chest state drives
// it; the chest follows the hero's state.

#include "ActorPatterns.h"
#include "CActorBase.h"

enum ACTOR_CHEST_STATE {
    ACTOR_CHEST_STATE_CLOSED = 0,
    ACTOR_CHEST_STATE_GRABBED = 1,
    ACTOR_CHEST_STATE_PULLING = 2,
    ACTOR_CHEST_STATE_HELD = 3,
    ACTOR_CHEST_STATE_OPEN = 4,
};

class CActor_Chest : public CActorBase {
public:
    enum { SOUND_PULL_1 = 438, SOUND_PULL_2 = 439, SOUND_OPEN = 341, OPEN_AWARD_TIME = 666 };

    CActor_Chest() { m_nChestKind = 1; }
    ~CActor_Chest() override;

    /// 12 bytes: not open, coins given, coins left.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    void Render() override {}
    void Update() override;
    /// CActorBase's, then the body follows.
    void UpdateRotateAndPosition() override;
    /// The hero may grab it only while it is closed.
    bool IsChestActor() override { return m_State.state == ACTOR_CHEST_STATE_CLOSED; }
    float GetChestSize() override { return 500.0f; }
    /// The hint shows and hides with the chest while hints are on.
    void SetVisiable(bool visible) override;
    void Initialize() override;

    /// The hint model over the chest, hidden.
    virtual void InitEffect();
    /// Enters a state and starts its animation; the second argument is not read.
    virtual void EnterState(int state, int unused);
    /// One pull: one coin of the coin award while any are left.
    virtual void AddAwardBonus2();
    /// The other award, all at once.
    virtual void AddAwardBonus();

    SActorStateShell m_State;
    /// 0: the coin award is properties 1 and 2; 1: properties 3 and 4.
    int m_nCoinSlot = 0;
    int m_nCoinsGiven = 0;
    int m_nCoinsLeft = 0;
    int m_nSavedCoinsLeft = 0;
    int m_bPullSound1 = 0, m_bPullSound2 = 0;
    bool m_bHints = false;
    /// Restored as open: no opening sound, no second award.
    bool m_bLoadedOpen = false;
    zoz::scene::ISceneNode* m_pHintNode = nullptr;

private:
    void addBody();
    zoz::core::vector3df sideOfFacing() const;
};
