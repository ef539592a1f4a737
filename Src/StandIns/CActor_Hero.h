#pragma once

// Stand-in: the real actor base carries the scene node, position, animation
// and scripting surface of every actor, and the real hero runs the player's
// state machine. These keep only the fields that the on-screen pad and the
// debug overlay read and write.
class CActorBase {
public:
    virtual ~CActorBase() {}

    /// Actor type id: 116 the ridden companion, 174 the cart hero.
    int m_nType = 0;
};

class CActor_Hero : public CActorBase {
public:
    /// HERO_STATE: 18 holding a chest, 21 balancing.
    int m_nState = 0;
    /// 1 for the ridden companion and the cart.
    int m_nVariant = 0;
    /// Non-zero while flying.
    int m_nFlyMode = 0;
    /// Frames since a run started; the game pad resets it when it lets go.
    int m_nRunStartCounter = 0;
};

class CActor_HeroMulrow : public CActor_Hero {
public:
    CActor_HeroMulrow()
    {
        m_nType = 116;
        m_nVariant = 1;
    }

    /// While 1 the game pad shows button 1 for the companion.
    int m_nSlidePhase = 0;
};
