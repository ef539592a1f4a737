#pragma once

// The statue soldier: an armoured statue that, at a fixed rhythm, swings a
// heavy weapon the way it faces. The swing leaves a red trail and, where the
// weapon lands, cracks run out along the ground; the weapon's edge and the
// cracks hurt the hero. It cannot be hurt, is never beaten and keeps no save
// record; its state machine is a plain timer.

#include "CComponentEnemy.h"

class CSfxTrailSceneNode;
struct SSfx3DSprite;

namespace zoz {
namespace scene {
class ISceneNode;
}
} // namespace zoz

class CEnemy_SoldierStatuary : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Swing = 1, Recover = 2 };

    CEnemy_SoldierStatuary();
    ~CEnemy_SoldierStatuary() override;

    /// Null: the hero's blows never reach it.
    zoz::core::aabbox3df* GetBeAttackBox() override { return nullptr; }
    /// Nothing is saved or restored.
    void Save(void* buffer, int* size) override { CActor_Enemy::Save(buffer, size); }
    void Load(void* buffer, int* size) override { CActor_Enemy::Load(buffer, size); }
    /// Every id is a clip of the model.
    void SetCurrentAnimation(int id, bool loop) override { PlayClip(id, loop); }
    /// The enemy base's distance clip.
    void UpdateForCameraClip() override { CActor_Enemy::UpdateForCameraClip(); }
    /// The enemy base's placement.
    void UpdateRotateAndPosition() override { CActor_Enemy::UpdateRotateAndPosition(); }
    /// The base, the facing from the record's direction point, Init, InitEx, Wait.
    void Initialize() override;
    void Init() override;
    /// Zeroes the state timer.
    void InitEx() override { m_nStateTimer = 0; }
    /// While shown: the base update, the state step, the hit test and the
    /// placement; then the clip test.
    void Update() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    int m_nStateTimer = 0;
    /// The cracks of the impact; owned with its node.
    SSfx3DSprite* m_pImpact = nullptr;
    /// The red ribbon of the swing; owned.
    CSfxTrailSceneNode* m_pTrail = nullptr;
    unsigned char m_bImpact = 0;
    zoz::core::vector3df m_vImpactPoint;
    /// The horizontal unit direction the statue faces.
    zoz::core::vector3df m_vFacing;
    zoz::core::vector3df m_vCrack[3];
    int m_nImpactTimer = 0;
    zoz::scene::ISceneNode* m_pWeaponStart = nullptr;
    zoz::scene::ISceneNode* m_pWeaponEnd = nullptr;
    zoz::scene::ISceneNode* m_pCrackNode[3] = {nullptr, nullptr, nullptr};

private:
    void Impact();
    /// The weapon's edge, then both cracks, against the hero's body box:
    /// the first that touches it hurts him {kind 6, damage 10}.
    void HitTest();
};
