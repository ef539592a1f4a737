#pragma once

// Barrels and crates: breakable props that are also bounce pads and reward
// dispensers. Each bounce (or, for the crate hanging from a balloon, each hit
// from below) throws one pick-up until both awards are spent, and then the
// barrel breaks; the balloon crate's balloon flies off when it breaks.

#include "CActor_DestoryAble.h"

class CActor_Barrel : public CActor_DestoryAble {
public:
    enum ACTOR_BARREL_STATE { STATE_IDLE = 0, STATE_BOUNCED = 1, STATE_BALLOON_FLYING = 2 };
    enum BARREL_KIND { KIND_BARREL = 0, KIND_ARROW = 1, KIND_CRATE = 2, KIND_BALLOON = 3 };
    enum { SAVE_SIZE = 8 };

    ~CActor_Barrel() override;

    void Initialize() override;
    void SetUpActor() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void SetDestoryState(int state) override;
    void AddAttackEffect(ATTACK_PARAM* attack) override;
    /// One roll of the awards, away from the hero.
    void AddAwardBonus() override;
    void ResetPhysics() override;
    /// 8 bytes: 1 unless destroyed, and the pick-ups thrown so far.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;

    void EnterState(int state);
    /// One bounce or hit from below: throws a pick-up (or all of them) and
    /// breaks the barrel once every award is out.
    void OnBeAttack();
    /// The balloon crate's shadow on the ground under it.
    void UpdateShadowRotateAndPosition();

    int m_nState = STATE_IDLE;
    int m_nBarrelKind = KIND_BARREL;
    int m_nThrown = 0;
    /// Property 6: both awards at the first bounce.
    int m_nAllAtOnce = 0;
    unsigned char m_bSolid = 1;
    unsigned char m_bArmed = 1;
    /// The balloon crate's balloon and shadow, under the scene root; owned.
    zoz::scene::ISceneNode* m_pBalloonNode = nullptr;
    zoz::scene::ITimelineController* m_pBalloonTimeline = nullptr;
    unsigned char m_bBalloonEnded = 0;
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;

    /// The balloon's end callback: sets its ended byte.
    static void BalloonFinished(zoz::scene::ITimelineController* controller, void* barrel);

private:
    void ThrowAward(int kind, int count);
    void ResetBalloon();
    void UpdateOwnCameraClip();
    void UpdateBalloonCrate();
};
