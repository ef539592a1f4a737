#pragma once

// A weapon the hero picks up from the ground, carries in his hand and swings
// or throws: a tree trunk (type 96), stones (133, and 200 thrown at the
// dragon), a broom (241) and the dragon fight's shackles (250). The allied
// princess throws the dragon's two spare stones at a point, and the dragon
// can hold the shackles in a hand. The weapon watches the hero to hang in
// his hand and to let go, and hurts every attackable actor a thrown or
// sliding weapon touches (never the hero).

#include "CActorBase.h"

class CActor_AIParabolaMove;
class CActor_Hero;

class CActor_Weapon : public CActorBase {
public:
    enum ACTOR_WEAPON_STATE {
        STATE_REST = 0,
        STATE_HELD = 1,
        STATE_THROWN = 2,
        STATE_SLIDE = 3,
        STATE_DROP = 4,
        STATE_ARC_AT_TARGET = 5,
        STATE_SHATTERED = 6,
        STATE_GONE = 7,
        STATE_PRINCESS_ARC = 8,
        STATE_PRINCESS_READY = 9,
        STATE_IN_DRAGON_HAND = 10,
    };
    enum { RECORD_SIZE = 16, MIN_THROW_SPEED = 80, MAX_THROW_SPEED = 200, DEFAULT_THROW_SPEED = 160 };
    enum { HIT_HALF_SIZE = 400, HIT_DAMAGE = 100 };

    CActor_Weapon();
    ~CActor_Weapon() override;

    /// Only a weapon resting on the ground is offered to the hero.
    bool IsWeaponActor() override { return m_nState == STATE_REST; }
    /// The distance within which the hero picks it up: 1500 for the shackles, else 400.
    float GetWeaponSize() override;
    /// -1 (any side) for the stones and the shackles, else its yaw.
    int GetWeaponDirection() override;
    /// 16 bytes: 1 and the position.
    void Save(void* buffer, int* size) override;
    /// Back at rest on the ground under the saved position, whatever it was doing.
    void Load(void* buffer, int* size) override;
    /// Only the shackles answer scripts: 8 is ignored, 9 puts them into the
    /// dragon's left (first parameter above 0) or right hand, the rest go
    /// to the base.
    void ExecuteMethod(int method, int count, int* params) override;
    void Initialize() override;
    void InitForTemp() override;
    void Update() override;
    /// The base's; the stones besides sit 80 higher, turned half round and
    /// rolled by their slide speed.
    void UpdateRotateAndPosition() override;
    void Render() override {}

    /// Records the state and runs its entry.
    virtual void EnterState(int state);
    /// Stored within 80 to 200.
    virtual void SetThrowSpeed(float speed);
    /// 0 flies straight; otherwise a stone of type 200 flies at its target
    /// actor's spine, 100 above it, and every other kind straight.
    virtual void SetThrowToTarget(int on);
    /// on, and when on is non-zero the point it flies to.
    virtual void SetThrowToTarget(int on, zoz::core::vector3df point);
    /// The broom's pose in the hand: 0 at the hand, 1 a thousand back.
    virtual void ResetTranslation(int mode);

    /// The file of the kind's model.
    static const char* ModelOf(int type);
    /// The scale on the ground and in flight: 1 for the shackles, else 0.2.
    static float WorldScaleOf(int type);
    static bool IsStone(int type) { return type == 133 || type == 200; }

    CActor_AIParabolaMove* m_pParabola = nullptr;
    /// In the dragon's hand: the node stays where the script hung it.
    bool m_bAttachedToBoss = false;
    /// The actor a stone of type 200 is thrown at; set by the hero.
    CActorBase* m_pTarget = nullptr;
    int m_nThrowToTarget = 0;
    zoz::core::vector3df m_vTargetPoint;
    /// Milliseconds since the last throw, counted in flight.
    float m_fFlightTime = 0.0f;
    /// Per 15 Hz frame; also rolls a stone.
    float m_fSlideSpeed = 0.0f;
    float m_fThrowSpeed = 0.0f;
    /// The holder's bone the weapon hangs from; null when not held.
    zoz::scene::ISceneNode* m_pHolderBone = nullptr;
    int m_nState = STATE_REST;
    /// Read by the hero before a pick-up; no weapon ever sets it.
    int m_nTaken = 0;

private:
    /// Keeps a reference of the weapon's own to its clip controller: hung in
    /// the dragon's hand, the shackles lose their animator whenever the
    /// dragon changes its animation, and the controller must outlive that.
    void HoldTimeline();
    zoz::scene::ITimelineController* m_pHeldTimeline = nullptr;
    CActor_Hero* Hero() const;
    void MoveUnderRoot();
    void ApplyWorldScale();
    /// The node in the scene, its clip controller held, at rest where the
    /// weapon is, thrown at the default speed and at no target.
    void ReadyAtRest();
    /// The node at the position, hung under the scene root at its world
    /// scale, no slide left and the first clip played once.
    void SettleAtPosition();
    /// The hit of a flying or sliding weapon on every actor but the hero.
    int HitTest();
    void UpdateHeld();
    void UpdateThrown();
    void UpdateSlide();
    void UpdateDrop();
    void UpdateArc();
    void StartArc();
    void EnterRest();
};
