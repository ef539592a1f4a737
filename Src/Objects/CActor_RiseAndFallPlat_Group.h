#pragma once

// A row of up to six box platforms owned by one actor. The boxes start sunk
// below the record's height and rise in equal steps, pausing after each;
// when the first box has made its first step the next one starts, and so on
// down the row, so that the row becomes a staircase. With its repeat flag
// the staircase then falls back step by step and starts over. The hero
// simply stands on the boxes' bodies. Nothing moves while the row is out
// of the camera's view.

#include "CActorBase.h"

class CActor_RiseAndFallPlat_Group;
class CTavrixPhysicsGeom;

/// One box of the row: a plain record owned by its group.
struct CActor_RiseAndFallPlat {
    enum STATE { STATE_IDLE = 0, STATE_PAUSING = 1, STATE_RISING = 2, STATE_FALLING = 3 };
    enum ROLE { ROLE_FIRST = 0, ROLE_MIDDLE = 1, ROLE_LAST = 2 };

    /// The next move after the pause rises (else it falls).
    bool riseNext = true;
    float pauseTimer = 0.0f;
    /// Units moved in the current step.
    int distance = 0;
    CActor_RiseAndFallPlat_Group* group = nullptr;
    zoz::scene::ISceneNode* node = nullptr;
    CTavrixPhysicsGeom* body = nullptr;
    /// Steps above the bottom, 0 to the box count.
    int level = 0;
    int role = ROLE_MIDDLE;
    int state = STATE_IDLE;

    /// One step of the rise by step units.
    void ProcessRise(float step);
    /// One step of the fall by step units.
    void ProcessFall(float step);
};

class CActor_RiseAndFallPlat_Group : public CActorBase {
public:
    enum { MAX_BOXES = 6, RISE_HEIGHT = 1185, BOX_SPACING = 310 };
    enum PHASE { PHASE_STOPPED = 0, PHASE_RUNNING = 1, PHASE_CHAINING = 2, PHASE_ALL_FALL = 3 };

    ~CActor_RiseAndFallPlat_Group() override;

    /// In view on the camera's routes; the box nodes show and hide with it.
    virtual void UpdateForCameraClip();
    void Render() override {}
    void Update() override;
    /// Every box's body takes its node's place.
    void UpdateRotateAndPosition() override;
    /// A record whose box count (property 3) is not 1 to 6 is refused: the
    /// group gets no boxes and stays inactive.
    void Initialize() override;

    /// The boxes' moves of one frame and the phase that follows.
    void UpdateBoxes();
    /// Where a box stands: its node's height.
    float BoxHeight(int i) const;
    void SetBoxHeight(int i, float y);

    int m_nMaxLevel = 0;
    int m_nCount = 0;
    /// 1185 / N.
    int m_nStepHeight = 0;
    /// Units per second.
    int m_nSpeed = 0;
    /// Milliseconds.
    int m_nPause = 0;
    bool m_bRepeat = false;
    /// The record's height, where a risen box stops.
    int m_nTop = 0;
    CActor_RiseAndFallPlat* m_pBoxes[MAX_BOXES] = {};
    int m_nPhase = PHASE_STOPPED;
};
