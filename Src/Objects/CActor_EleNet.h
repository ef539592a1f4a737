#pragma once

// A net of lightning stretched between the corners of a polygon of way
// points. It is dark until something powers it: the flying witch boss
// strikes it with her lightning, or a script switches it on. While powered,
// every diagonal of the polygon carries a bolt that hurts the hero on
// contact; a net powered by a strike goes dark again after 10 s once the
// hero is more than 1000 away. Keeps no record in the save.

#include "CActorBase.h"
#include "HeldActor.h"
#include "SFX_3DSprite.h"

class CActor_EleNet : public CActorBase {
public:
    enum ACTOR_STATE { STATE_STRIKE = 1, STATE_POWERED = 2, STATE_DARK = 3 };
    enum { MAX_CORNERS = 16, MAX_DIAGONALS = 64 };

    ~CActor_EleNet() override;
    void Initialize() override;
    void Update() override { UpdateState(); }
    void UpdateRotateAndPosition() override {}
    void Render() override {}
    /// Above 0: powered until switched off; else dark.
    void METHOD_ACTIVATE(int on) override;

    /// Reads the corners from the record's way point on and builds a bolt
    /// for every diagonal.
    void InitEle();
    /// The struck net lights up: the strike bolt reaches from the net to
    /// 1500 above the striker, then the net is powered.
    void StartLight(CActorBase* striker);
    void EnterState(ACTOR_STATE state);
    void UpdateState();

    struct Diagonal {
        zoz::core::vector3df first;
        zoz::core::vector3df second;
    };

    zoz::core::vector3df m_Corners[MAX_CORNERS];
    int m_nCornerCount = 0;
    Diagonal m_Diagonals[MAX_DIAGONALS];
    int m_nDiagonalCount = 0;
    /// One bolt a diagonal.
    SSfx3DSprite m_Bolts[MAX_DIAGONALS];
    int m_nState = STATE_DARK;
    int m_nTimer = 0;
    zoz::core::vector3df m_vTargetPoint;
    THeldActor<CActorBase> m_Target;
    bool m_bScriptOn = false;

private:
    /// The strike bolt from the net to the target point.
    void AimStrike();
    /// Hurts the hero once for every diagonal he touches.
    void CheckDiagonals();
};
