#pragma once

// A fading ribbon behind a moving point. Its owner feeds it a point and a side
// vector each frame; the node turns them into two edges, runs a spline through
// each and builds a textured strip between the resampled edges whose visible
// length grows after Start and shrinks away once the owner sets fade-out.

#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "S3DVertex.h"
#include "SMaterial.h"

/// Width, shortest and longest visible length (in samples) and sampling density of a trail.
struct STrailStartParam {
    int width;
    int minimum;
    int maximum;
    float density;

    static const STrailStartParam& GetHeroHitTrailParam();
    static const STrailStartParam& GetFlyRotateShieldNoseTrailParam();
    static const STrailStartParam& GetEnemyDueFlyingTrailParam();
    static const STrailStartParam& GetStrongBossHitTrailParam();
    static const STrailStartParam& GetStrongHitTrailParam();
    static const STrailStartParam& GetFlyStoneTrailParam();
};

class CSfxTrailSceneNode : public zoz::scene::ISceneNode {
public:
    enum { MAX_SAMPLES = 144, MAX_VISIBLE = 128, MAX_VERTICES = 768 };

    CSfxTrailSceneNode(zoz::scene::ISceneNode* parent, zoz::scene::ISceneManager* mgr, int id);
    ~CSfxTrailSceneNode() override;

    /// Empties the ribbon and makes the node inactive; width and limits stay.
    void Reset();
    void Start(const STrailStartParam& param);
    /// Adds a sample at point, its edges `side` × half the width to each side.
    void AddTrackPointWithNormal(const zoz::core::vector3d<float>& point, const zoz::core::vector3d<float>& side);
    /// Grows or shrinks the visible length and rebuilds the strip.
    void Update();

    void OnRegisterSceneNode() override;
    void render(void* renderData) override;
    const zoz::core::aabbox3d<float>& getBoundingBox() const override { return m_Box; }
    zoz::video::SMaterial& getMaterial(zoz::u32) override { return m_Material; }
    zoz::u32 getMaterialCount() const override { return 1; }
    zoz::scene::ESCENE_NODE_TYPE getType() const override;

    void SetWidth(float width) { m_fWidth = width; }

    zoz::core::aabbox3d<float> m_Box;
    zoz::video::SMaterial m_Material;
    float m_fWidth = 0.0f;
    zoz::core::vector3df m_EdgeA[MAX_SAMPLES];
    zoz::core::vector3df m_EdgeB[MAX_SAMPLES];
    int m_nSampleCount = 0;
    RNS m_SplineA;
    RNS m_SplineB;
    int m_nNodeCount = 0;
    int m_nSamplesPerSegment = 0;
    zoz::video::S3DVertex m_Vertices[MAX_VERTICES];
    zoz::u16 m_Indices[MAX_VERTICES];
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    int m_nDelay = 0;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    int m_nVisible = 0;
    int m_nStart = 0;
    bool m_bActive = false;
    /// Set by the owner to make the ribbon shrink away; the node then switches itself off.
    bool m_bFadeOut = false;
};
