#pragma once

// A large prison gate with a blob shadow. A level script opens it (it
// animates open) or slams it shut; while it slams it crushes a hero who
// stands in it. Its body follows the gate's animated "Dummy01".

#include "CActorBase.h"

class CActor_PrisonDoor : public CActorBase {
public:
    enum ACTOR_PRISONDOOR_STATE { STATE_OPENING = 0, STATE_OPEN = 1, STATE_SLAMMING = 3, STATE_SHUT = 4 };
    enum { SAVE_SIZE = 20, START_OPEN = 101 };

    ~CActor_PrisonDoor() override;

    /// 20 bytes: a reserved word, the state, three reserved words.
    void Save(void* buffer, int* size) override;
    /// Restores a door saved shut, or saved open when it starts open;
    /// any other record changes nothing.
    void Load(void* buffer, int* size) override;
    /// 2 slams the door; any other value opens it.
    void METHOD_ACTIVATE(int on) override;
    /// The body's bounds; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The model, then the body at "Dummy01".
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// Lays the shadow on the ground under the door, once.
    void InitShadow();

    /// Property 2; START_OPEN makes the door start open.
    int m_nStartMode = 0;
    int m_nState = STATE_SHUT;
    /// "Actors/shadow.bdae" under the scene root; owned.
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    zoz::core::aabbox3df m_AttackBox;
    /// The model's "Dummy01", which the body follows.
    zoz::scene::ISceneNode* m_pDummyNode = nullptr;
    /// The last record written or read.
    unsigned char m_SaveRecord[SAVE_SIZE] = {};
};
