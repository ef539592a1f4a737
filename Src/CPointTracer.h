#pragma once

// The interaction tracer: the gesture of an interaction point. The player
// swipes along one or two strokes, or taps a spot, near an anchor point of
// the screen; a prompt animation on the qte sprite shows each stroke.

#include "vector2d.h"

class ASprite;
class ASpriteInstance;
class CGame;
class CMouseEventManager;

enum POINT_TRACER_MANAGER_TYPE {
    POINT_TRACER_TWO_STROKES = 0,
    POINT_TRACER_STROKE_DOWN_LEFT = 1,
    POINT_TRACER_STROKE_DOWN_RIGHT = 2,
    POINT_TRACER_TAP = 3,
};

/// The two strokes, each (start dx, start dy, end dx, end dy) from the anchor.
extern const int TracerPos[2][4];

/// One stroke from a start point to an end point.
class CPointTracer {
public:
    CPointTracer();
    virtual ~CPointTracer() = default;

    /// 0 idle, 1 pressed now, 2 held, 3 finished (m_nSuccess holds the verdict).
    int UpdateTracer();

    int m_nSuccess;
    /// The finger being followed; null when idle.
    void* m_pTouch;
    float m_fPressX, m_fPressY;
    float m_fReleaseX, m_fReleaseY;
    float m_fStartX, m_fStartY;
    float m_fEndX, m_fEndY;
    CMouseEventManager* m_pMouseEventManager;
    CGame* m_pGame;
};

/// A sequence of strokes and its prompt animation.
class CPointTracerManager {
public:
    CPointTracerManager();
    virtual ~CPointTracerManager();

    CPointTracerManager(const CPointTracerManager&) = delete;
    CPointTracerManager& operator=(const CPointTracerManager&) = delete;

    void Initialize(int type, zoz::core::vector2d<float> anchor, ASprite* sprite, ASpriteInstance* instance);
    void RenderTracer();
    /// 0 in progress, -1 failed now, 1 finished with the final animation
    /// playing, 2 finished and the final animation over.
    int UpdateTracerManager();

    int m_nBaseAnim;
    int m_nFailAnim;
    int m_nCurrent;
    CPointTracer* m_pTracers;
    int m_nCount;
    int m_nType;
    float m_fX, m_fY;
    ASpriteInstance* m_pInstance;
    ASprite* m_pSprite;
};
