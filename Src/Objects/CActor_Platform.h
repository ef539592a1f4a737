#pragma once

// A box-shaped platform that shuttles along a chain of way points, waiting
// at both ends, and carries the hero who stands on it. One that does not
// start moving with the level waits at its first point until the hero
// boards it.

#include "CActorBase.h"
#include "PlatformPassenger.h"

class CActor_Platform : public CActorBase {
public:
    enum ACTOR_STATE { STATE_REST = 0, STATE_FORWARD = 1, STATE_BACKWARD = 2, STATE_WAIT = 3 };
    enum { MAX_POINTS = 16, SAVE_SIZE = 20 };

    CActor_Platform();
    ~CActor_Platform() override;

    /// Nothing for a platform that moves from the start; else 20 bytes: a
    /// reserved word, the state and the position.
    void Save(void* buffer, int* size) override;
    /// A record saved at rest puts the platform back at its first point
    /// without passenger; any other record changes nothing.
    void Load(void* buffer, int* size) override;
    /// 1 puts a platform that waits for the hero back at rest on its first
    /// point; anything else, or a platform moving from the start, nothing.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The motion of the frame, the shadow, then the body 300 below.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    /// Onto the current point (when the path has one), the body 220 below.
    void InitiRotateAndPosition();
    /// The motion law of one frame.
    void UpdatePosition();
    /// Moves by delta with the body 200 below and takes the passenger along.
    void MoveBySpeed(zoz::core::vector3df& delta);
    /// The blob shadow on the ground under the platform, turned onto its slope.
    void UpdateShadow();
    /// In view while the route nodes nearest to the hero are; the model and
    /// the shadow show and hide with it.
    void UpdateForCameraClip();

    /// Whether the path leads anywhere: a route needs two points.
    bool HasRoute() const { return m_nLastPoint >= 1; }

    /// The record of the status save: reserved word, state, position.
    int m_SaveBlock[SAVE_SIZE / 4] = {};
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    zoz::core::vector3df m_vPoint[MAX_POINTS];
    /// Per point, in 33.333 ms units.
    int m_nWait[MAX_POINTS] = {};
    /// -1 without way points.
    int m_nLastPoint = -1;
    int m_nCurPoint = 0;
    int m_nState = STATE_REST;
    int m_nPrevState = STATE_REST;
    /// 0 until the platform has been started.
    int m_nMoving = 0;
    /// Level property 2: the platform shuttles from the start of the level.
    int m_nStartsMoving = 0;
    int m_nWaitTimer = 0;
    /// The direction of the latest move.
    zoz::core::vector3df m_vMoveDir;
    SPlatformPassenger m_Passenger;

private:
    void EnterState(int state);
    /// The body's centre dy below the position, turned with the yaw.
    void PlaceBody(float dy);
};
