#pragma once

// The princess as the hero's ally in the dragon fight (type 194): she
// stands in the arena facing the hero and, whenever one of the dragon's two
// hand stones is free, throws it onto the ground where the hero last stood,
// for him to pick up and throw at the dragon.

#include "CActorBase.h"

class CActor_Hero;
class CActor_Weapon;
class CBoss_Dragon;

class CActor_Elvaria : public CActorBase {
public:
    enum ACTOR_ELVARIA_STATE { STATE_IDLE = 0, STATE_THROW = 2 };
    enum { DRAGON_TYPE = 198, HERO_TYPE = 193 };

    void SetUpActor() override;
    void Initialize() override;
    void Update() override;
    /// Turned half round about y at the position; the body follows.
    void UpdateRotateAndPosition() override;
    void Render() override {}

    void SetState(int state, int arg = 0);
    /// Lets go of the held stone 300 ms into the throw and waits for its end.
    void ProcessState_Throw();
    /// Throws a free stone once the interval since one became free has passed.
    void UpdateForThrowStone();
    /// Updates between throws: 90 at 30 ms frames, 45 at 60 ms.
    int ThrowInterval() const;

    int m_nState = STATE_IDLE;
    int m_nHeading = 0;
    int m_nTargetHeading = 0;
    /// Always 0: she never walks.
    int m_nSpeed = 0;
    zoz::core::vector3df m_vVelocity;
    zoz::core::vector3df m_vGroundNormal{0.0f, 1.0f, 0.0f};
    /// Updates since the last throw.
    int m_nThrowCounter = 0;
    CBoss_Dragon* m_pDragon = nullptr;
    CActor_Hero* m_pHero = nullptr;
    CActor_Weapon* m_pHeldStone = nullptr;
    zoz::scene::ISceneNode* m_pHandNode = nullptr;
};
