#pragma once

// The flying witch who casts the villain boss's spells (run-time id 10005):
// she drops out of the sky above a point, casts one spell half a second
// into her casting move (black balls at the point, the boss's lightning
// bolts at the hero, or the boss's lightning ring around the point), hovers
// for a set time and flies back up. The hero cannot hit her.

#include "CActorBase.h"

class CEnemy_WitchStandMagic : public CActorBase {
public:
    enum ACTOR_WITCHMAGIC_STATE { STATE_IDLE = 0, STATE_DESCEND = 1, STATE_CAST = 2, STATE_RISE = 3, STATE_GONE = 4 };
    enum ACTOR_WITCHMAGIC_KIND { KIND_BLACK_BALLS = 0, KIND_FLASH_BOLTS = 1, KIND_ELECTRIC_RING = 2 };
    enum { RUNTIME_ID = 10005, BLACK_BALL_ID = 10003, SOUND_BALLS = 449 };

    CEnemy_WitchStandMagic() = default;
    ~CEnemy_WitchStandMagic() override;

    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void InitForTemp() override;

    /// The hidden figure, its collision cylinder and its place in the scene.
    void InitForAll();
    /// Waits, shown, 2100 above point.
    void InitForCreate(zoz::core::vector3df const& point);
    /// Starts a spell: descends, casts (when cast is set) the spell of kind
    /// at point with owner's lightning, hovers duration ms, rises.
    void ActiveMagic(int kind, zoz::core::vector3df point, CActorBase* owner, int count, int duration, bool cast);
    void EnterState(ACTOR_WITCHMAGIC_STATE state);
    void UpdateState();

    int m_nState = STATE_IDLE;
    float m_fStateTimer = 0.0f;
    /// Height covered in the current descent or ascent.
    float m_fTravel = 0.0f;
    /// How long the cast state lasts, in ms.
    float m_fDuration = 0.0f;
    zoz::core::vector3df m_vPoint;
    /// The boss whose lightning the spells use; not owned.
    CActorBase* m_pOwner = nullptr;
    int m_nKind = KIND_BLACK_BALLS;
    int m_nCount = 0;
    bool m_bCast = false;

private:
    void CastSpell();
};
