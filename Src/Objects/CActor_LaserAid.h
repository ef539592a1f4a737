#pragma once

// One piece of a light-beam puzzle: a light source (135), a mirror (136) or
// an hourglass target (137). A script switches the source on; its beam runs
// straight ahead to the first mirror or hourglass on its line, a mirror
// reflects it on, and the hourglass that the beam reaches plays its clip and
// fires its level event once. The hero turns a mirror by holding it, which
// sends the beams again from the piece that lights it. Each lit piece draws
// its outgoing beam and a glowing spot, and a beam burns the hero in it.

#include "CActorBase.h"

class CObjectLight;
class CObjectSpot;

class CActor_LaserAid : public CActorBase {
public:
    enum ACTOR_STATE { STATE_DARK = 0, STATE_RESET = 1, STATE_EMIT = 2, STATE_LIT_END = 3 };
    enum { SOURCE = 135, MIRROR = 136, HOURGLASS = 137, RECORD_SIZE = 36, MAX_TURNS = 120 };

    CActor_LaserAid();
    ~CActor_LaserAid() override;

    /// 36 bytes: 20 zero bytes, the initial facing, the switched-on byte, 3 zero bytes.
    void Save(void* buffer, int* size) override;
    /// Puts the piece back dark at its initial facing, switched on as saved.
    void Load(void* buffer, int* size) override;
    /// Switches the source on, whatever the argument; other pieces ignore it.
    void METHOD_ACTIVATE(int on) override;
    void Render() override { RenderLaser(); }
    void Update() override;
    /// The node turned to the facing, the body with it.
    void UpdateRotateAndPosition() override;
    bool IsChestActor() override { return true; }
    float GetChestSize() override { return 400.0f; }
    void Initialize() override;

    void EnterState(int state);
    /// Sends the beam on from this piece, once until it is reset.
    void EmitterLaser();
    /// Burns the hero standing in the outgoing beam.
    void UpdateForAttack();
    void RenderLaser();
    /// Turns the facing by angle about axis and sends the beams again from
    /// the piece that lights this one; false once turned 120 steps away from
    /// the initial facing in the direction of the step, or back past it.
    bool RotateMirror(const zoz::core::vector3df& axis, float angle);

    CObjectLight* m_pBeam = nullptr;
    CObjectSpot* m_pSpot = nullptr;
    int m_nState = STATE_DARK;
    /// Of unit length: the source's beam direction, the mirror's normal.
    zoz::core::vector3df m_vFacing;
    zoz::core::vector3df m_vInitialFacing;
    /// A mirror's level property 1 when it is 0 or 1, else 0: 1 lets the hero turn it.
    int m_nTurnable = 0;
    /// Where beams leave and meet the piece: its model's "Dummy01" (its
    /// position when the model has none).
    zoz::core::vector3df m_vEmitPoint;
    zoz::core::vector3df m_vIncoming;
    zoz::core::vector3df m_vOutgoing;
    zoz::core::vector3df m_vBeamEnd;
    CActor_LaserAid* m_pSource = nullptr;
    CActor_LaserAid* m_pTarget = nullptr;
    int m_nBeamLength = 100000;
    /// Turns of a mirror away from its initial facing, 0 to 120.
    int m_nTurnCount = 0;
    /// Milliseconds the beam's texture has been sliding while lit.
    int m_nScrollTime = 0;
    unsigned char m_bSwitchedOn = 0;
    unsigned char m_bEventFired = 0;
    unsigned char m_bLit = 0;
    unsigned char m_bReceiving = 0;
    unsigned char m_bReceivedBefore = 0;
    /// Sound 357 is playing for this source.
    unsigned char m_bHumming = 0;
    zoz::scene::ISceneNode* m_pEmitNode = nullptr;

private:
    void refreshEmitPoint();
};
