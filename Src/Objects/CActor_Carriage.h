#pragma once

// A parked carriage that serves once as a springboard: a hero who lands on it
// or runs into its side is thrown into a high jump, and the carriage breaks
// and disappears. A looping hint sparkle marks it while it stands. It is
// saved, so that one broken after a checkpoint comes back with it.

#include "CActorBase.h"

struct SSfx3DSprite;

class CActor_Carriage : public CActorBase {
public:
    enum ACTOR_STATE { STATE_STANDING = 0, STATE_SPRINGING = 1, STATE_BROKEN = 2 };
    enum { SAVE_SIZE = 8 };

    CActor_Carriage();
    ~CActor_Carriage() override;

    /// 8 bytes: the active flag and the state.
    void Save(void* buffer, int* size) override;
    /// A carriage saved standing and broken now stands again.
    void Load(void* buffer, int* size) override;
    /// The body's box grown by 200; null once broken.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// Breaks the carriage; only the carriage itself calls it.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// Springs the hero who touches the carriage's side.
    void UpdateAttack();

    float m_fScale = 0.0f;
    int m_nState = STATE_STANDING;
    /// The standing model, also the actor's node.
    zoz::scene::ISceneNode* m_pIntactNode = nullptr;
    /// Under the scene root; one reference held each.
    zoz::scene::ISceneNode* m_pBrokenNode = nullptr;
    zoz::scene::ISceneNode* m_pHintNode = nullptr;
    /// The burst shown when the hero springs; owned.
    SSfx3DSprite* m_pSpringEffect = nullptr;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

private:
    void CreateBody();
};
