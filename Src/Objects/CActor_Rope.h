#pragma once

// A rope stretched between two way points (each raised by 1000) that the hero
// grabs in mid-air, hangs on, climbs along and jumps off. The rope sags under
// the hero with a bounce that dies away, and is drawn straight through the
// video driver as two crossed textured strips through its ends and its grab
// point. It has no scene node and saves nothing.

#include "CActorBase.h"
#include "S3DVertex.h"
#include "SMaterial.h"

class CGameObject_WayPoint;

class CActor_Rope : public CActorBase {
public:
    enum ACTOR_ROPE_STATE { STATE_FREE = 0, STATE_HANGING = 1 };

    ~CActor_Rope() override;

    void Initialize() override;
    /// Follows the hero taking hold and letting go, and runs the wave.
    void Update() override;
    void UpdateRotateAndPosition() override {}
    void Render() override;
    /// A rope whose two way points were not both found has no span: it is
    /// neither drawn nor grabbed.
    bool IsSwingActor() override { return m_bHasSpan != 0; }
    bool IsRopeSwingActor() override { return true; }
    float GetSwingSize() override { return 200.0f; }

    /// 0 free, 1 the hero hangs on it; either restarts the wave about its centre.
    void EnterState(int state);
    /// Starts a new bounce about centre with that amplitude.
    void AddWave(int centre, int amplitude);
    /// One step of the wave's offset towards its centre.
    void UpdateWave();
    /// True when the grab point lies farther from either end than the ends lie from each other.
    bool IsGrabPositionOutOfRope() const;

    /// Level property 1: the hero jumps off with his own speeds scaled by 1.2 (non-zero) or straight up.
    int m_nSlide = 0;
    /// Level property 2: 1 draws the second rope texture.
    int m_nTextureKind = 0;
    /// The top (first way point) and the bottom (its linked way point), both raised by 1000.
    zoz::core::vector3df m_vEnd[2];
    /// Where the hero holds the rope; written by the hero and by the reach test.
    zoz::core::vector3df m_vGrabPoint;
    CGameObject_WayPoint* m_pWayPoint[2] = {nullptr, nullptr};
    unsigned char m_bHasSpan = 0;
    int m_nState = STATE_FREE;
    /// 0 the offset grows (the grab point sinks), 1 it shrinks.
    int m_nWaveDirection = 0;
    float m_fWaveStep = 0.0f;
    /// How far the grab point is drawn below its height.
    float m_fSag = 0.0f;
    /// 0 free, 160 with the hero.
    float m_fWaveCentre = 0.0f;
    float m_fWaveAmplitude = 0.0f;
    zoz::video::SMaterial m_Material;

private:
    void restartWave(float centre);
    bool heroHangsHere() const;
};
