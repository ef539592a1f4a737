#pragma once

// A big feather the villain on the goose throws in volleys. It rises in his
// hand with a short clip, then flies a flat arc to a point near the hero
// (moved on by as much as the hero moved while it rose), hurting the hero
// on every frame it touches him, sticks in the ground for a second and is
// gone. Feathers of the fight's last phase glow. Made only at run time;
// keeps no record in the save.

#include "CActorBase.h"
#include "quaternion.h"

class CActor_AIParabolaMove;
class CSfxTrailSceneNode;

class CActor_WeaponPlume : public CActorBase {
public:
    enum ACTOR_PLUME_LIFE { LIFE_RISING = 0, LIFE_FLYING = 1, LIFE_STUCK = 2, LIFE_GONE = 3 };
    enum { STUCK_TIME = 1000, GLOWING_KIND = 2 };

    CActor_WeaponPlume();
    ~CActor_WeaponPlume() override;

    void Initialize() override;
    void InitForTemp() override;
    void Update() override;
    void Render() override {}
    /// The base's (or the turn along its flight), then the box 100 higher.
    void UpdateRotateAndPosition() override;
    /// The bounds of its collision box.
    zoz::core::aabbox3df* GetAttackBox() override;

    /// Starts rising at start, aimed at target while the hero stood at
    /// heroPosition; the speed is not used; kind is the boss's phase.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target,
                       zoz::core::vector3df& heroPosition, float speed, int kind);
    /// Model, box, the node in the scene, the trail, the glow, the bone.
    void InitForAll();
    /// Hurts the hero its box touches: 1, else 0.
    int CheckAttackToHero();
    /// Records the state, resets the timer and runs its entry.
    void EnterState(int state);
    void UpdateState();
    /// Plans the flat throw from the position to the target.
    void ReInitMoveAI();

    int m_nState = LIFE_RISING;
    /// Updates since it was made.
    int m_nFrameCount = 0;
    float m_fTimer = 0.0f;
    zoz::core::vector3df m_vStart;
    zoz::core::vector3df m_vTarget;
    zoz::core::vector3df m_vHeroPosition;
    int m_nKind = 0;
    /// "Dummy01" of the model: where the flight starts.
    zoz::scene::ISceneNode* m_pBone = nullptr;
    zoz::scene::ISceneNode* m_pGlow = nullptr;
    CActor_AIParabolaMove* m_pParabola = nullptr;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    /// Turned along its rise or flight, in place of its yaw.
    bool m_bTurned = false;
    zoz::core::quaternion m_qTurn;

private:
    void EndTrail();
    void TurnAlong(const zoz::core::vector3df& direction);
    void UpdateFlying();
    zoz::core::aabbox3df m_AttackBox;
    bool m_bTrailRegistered = false;
};
