#pragma once

// A big friendly ogre that throws the hero up to high places. The walker
// (mode 0) stands at a home point until the hero roars near it, walks to a
// far point, turns to the camera and waits there; a hero who touches it
// standing still or falling from a jump is thrown high, and after ten
// seconds without a throw it walks home. The catapult (mode 1) throws from
// where it stands from the start; the caged ogre (mode 11) waits inactive
// until a level script frees it and is then a catapult; the static figure
// (mode 10) only plays its idle clip.

#include "CActorBase.h"

class CActor_Ogres : public CActorBase {
public:
    enum ACTOR_OGRES_STATE {
        STATE_HOME = 0,
        STATE_ROUSED = 1,
        STATE_WALK = 2,
        STATE_WAIT = 3,
        STATE_CARRY = 4,
        STATE_THROW = 5,
        STATE_ROUSED_AGAIN = 6,
        STATE_WAIT2 = 7,
        STATE_SETTLE = 8,
        STATE_READY = 9,
    };
    /// The turns of a walk: 1 towards the far point, 2 to the camera, 3
    /// towards home, 4 back at home.
    enum ACTOR_ONSITE_STATE { TURN_TO_FAR = 1, TURN_TO_CAMERA = 2, TURN_TO_HOME = 3, TURN_AT_HOME = 4 };
    enum { PHASE_NONE = 0, PHASE_TURN = 1, PHASE_TO_FAR = 2, PHASE_TO_HOME = 3 };
    enum { MODE_WALKER = 0, MODE_CATAPULT = 1, MODE_STATIC = 10, MODE_CAGED = 11 };
    enum { SAVE_SIZE = 20 };

    ~CActor_Ogres() override;

    /// Only a caged ogre keeps a record: 20 bytes, a reserved word, the
    /// state, the position.
    void Save(void* buffer, int* size) override;
    /// Puts a caged ogre saved before it was freed back in its cage. A
    /// record whose position is not a finite number is refused (*size -1).
    void Load(void* buffer, int* size) override;
    /// 1 frees a caged ogre (makes it active); other values nothing.
    void METHOD_ACTIVATE(int on) override;
    /// The ogre attacks nothing.
    zoz::core::aabbox3df* GetAttackBox() override { return nullptr; }
    void Render() override {}
    void Update() override;
    /// The model, then the cylinder at the position, short while the ogre
    /// waits or carries and tall otherwise.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// One update of the walk: the turns and the straight walks.
    void MoveOgres();
    /// Turns by at most 1000 an update towards the turn's heading; true once there.
    bool RotateOgres(int turn);
    /// Throws a hero in reach who stands still or falls from a jump.
    void UpdateCarryActor();
    /// A roar within 1500 rouses an ogre at home, or turns one walking home back.
    virtual void ProcessHeorRoar();

    int m_nMode = MODE_WALKER;
    int m_nState = STATE_HOME;
    int m_nWalkPhase = PHASE_NONE;
    int m_nTurn = TURN_TO_FAR;
    /// Home point A (the record's way point) and far point B (its link).
    zoz::core::vector3df m_vHome;
    zoz::core::vector3df m_vFar;
    zoz::core::vector3df m_vWalkDir;
    float m_fWalked = 0.0f;
    /// Milliseconds spent waiting since the last throw or arrival.
    float m_fWaitTimer = 0.0f;
    /// The last record written or read.
    unsigned char m_SaveRecord[SAVE_SIZE] = {};

private:
    /// Logs the ogre's mode, what it does and where.
    void LogState(const char* what) const;
    /// One update of a straight walk to target; true on arrival (the ogre then stands on it).
    bool WalkTo(const zoz::core::vector3df& target);
    /// The part of the walk between the two points already behind the ogre,
    /// measured from its target (none at the walk's own start).
    float WalkedTowards(const zoz::core::vector3df& target) const;
};
