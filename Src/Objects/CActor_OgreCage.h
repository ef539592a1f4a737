#pragma once

// A cage with a small ogre inside, hanging until a level script drops it.
// It falls straight down, hurts the hero it lands on, lands in a big puff of
// smoke, throws out three coins and opens. In mode 0 the ogre inside is set
// free and stands where the cage was, repeating one clip; in mode 1 the
// ogre inside is taken away and the cage runs its on-destroyed script, the
// level's hook for what comes next (freeing a caged CActor_Ogres, say).

#include "CActorBase.h"

class CSfxJumpSmokeParticle;
struct SSfx3DSprite;

class CActor_OgreCage : public CActorBase {
public:
    enum ACTOR_STATE { STATE_WAITING = 0, STATE_FALLING = 1, STATE_LANDED = 2, STATE_OPEN = 3 };
    enum { MODE_FREED = 0, MODE_HANDED_ON = 1 };
    enum { SAVE_SIZE = 20 };

    CActor_OgreCage();
    ~CActor_OgreCage() override;

    /// 20 bytes: a reserved word, the state, the position.
    void Save(void* buffer, int* size) override;
    /// Hangs a cage saved waiting up again; any other record changes nothing. A
    /// record whose position is not a finite number is refused (*size -1).
    void Load(void* buffer, int* size) override;
    /// 1 drops the cage; other values nothing.
    void METHOD_ACTIVATE(int on) override;
    /// The body's bounds.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The model, then the body 100 above "Dummy01".
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// Hurts an attackable hero touching the cage; true then.
    bool UpdateAttackActor();

    int m_nState = STATE_WAITING;
    /// Property 1: 0 frees the ogre inside, 1 hands on to the level's script.
    int m_nMode = MODE_FREED;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    /// The fall, a parabola move with a third of the usual gravity; owned.
    IActor_AI* m_pFallAI = nullptr;
    /// The landing smoke while it plays; borrowed from the effects pool.
    CSfxJumpSmokeParticle* m_pSmoke = nullptr;
    /// The ogre inside: its node, its clip controller and whether its clip has ended; owned.
    SSfx3DSprite* m_pInnerOgre = nullptr;
    /// The model's "Dummy01": the ogre hangs on it and the body follows it.
    zoz::scene::ISceneNode* m_pDummyNode = nullptr;
    /// The last record written or read.
    unsigned char m_SaveRecord[SAVE_SIZE] = {};

private:
    /// Plays clip of the ogre inside, its end marking the record.
    void PlayInnerClip(int clip, bool loop);
};
