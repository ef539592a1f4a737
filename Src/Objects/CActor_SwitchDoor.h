#pragma once

// A stone door that a level script opens (the script of a floor switch or a
// prison switch, say). It can be told to close again after a delay, and
// while it closes it crushes a hero standing inside its frame. Type 185 is
// one slab on "Dummy01" with three ways to open; type 188 two wings on
// "Dummy01" and "Dummy02".

#include "CActorBase.h"

class CActor_SwitchDoor : public CActorBase {
public:
    enum ACTOR_STATE { STATE_OPENING = 1, STATE_OPEN = 2, STATE_CLOSING = 3, STATE_CLOSED = 4 };
    enum { SAVE_SIZE = 20 };

    ~CActor_SwitchDoor() override;

    /// 20 bytes: a reserved word, the state, three reserved words.
    void Save(void* buffer, int* size) override;
    /// Restores a door saved shut; any other record changes nothing.
    void Load(void* buffer, int* size) override;
    /// 1 opens a shut door (a closing one opens again once shut); above 10
    /// arms a close that many ms after the door is open.
    void METHOD_ACTIVATE(int on) override;
    /// The first body's bounds; null without it.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The model, then each body at its node.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// While closing: a hero inside a body's bounds is crushed.
    void UpdateAttack();

    int m_nState = STATE_CLOSED;
    /// Type 185 only, from property 1: the set of clips it plays (0 none).
    int m_nVariant = 0;
    /// The second wing's body of type 188; owned.
    CTavrixPhysicsGeom* m_pPhysicsGeom2 = nullptr;
    zoz::scene::ISceneNode* m_pDummyNode = nullptr;
    zoz::scene::ISceneNode* m_pDummyNode2 = nullptr;
    zoz::core::aabbox3df m_AttackBox;
    /// A close is waiting for the door to come open again.
    bool m_bReopen = false;
    /// Milliseconds the open door has waited, the wait before it closes (-1
    /// none) and whether that close is armed.
    int m_nCloseTimer = 0;
    int m_nCloseDelay = -1;
    bool m_bCloseArmed = false;
    /// The last record written or read.
    unsigned char m_SaveRecord[SAVE_SIZE] = {};

private:
    /// Hits the hero when his position lies inside the body's bounds.
    void CrushInside(const CTavrixPhysicsGeom* body);
};
