#pragma once

// The enemies that run a state machine of their own over the small
// behaviour components (IActor_AI) instead of a brain: the cook, pig, wolf,
// cleaner, porcupine, statue soldier, porter and its cabinet's scissors, the
// four skeletons and the lightning witch. This base holds what they share:
// the state, the previous state and a state timer; the life cycle of
// Initialize (the base, Init, InitEx, state 0); the 20-byte save block of
// life and position and its restore; the update that runs the state step
// only while the enemy is shown; the flight of a beaten enemy through the
// die component and its defeat; the map from a component's animation
// request to a clip of the model; contact hits on the hero and on itself;
// and the skeletons' body box and baked attack boxes. The base enemy state
// stays 0 (some classes set it during their flight) and no brain is attached.

#include "CActor_Enemy.h"
#include "IActor_AI.h"

class CActor_Hero;
struct SSfx3DSprite;
struct SSkeletonAttackTable;

class CComponentEnemy : public CActor_Enemy {
public:
    enum { SAVE_SIZE = 20 };
    /// No state: the flight state of a class without one.
    enum { NO_STATE = -1 };

    /// One row of the map from a component's animation request (kind ×
    /// 1000 + state) to a clip of the model: the kind, its states first to
    /// last, and the clip.
    struct SClipMapRow {
        int kind;
        int first, last;
        int clip;
    };
    /// A class's clip map: its rows in order (none by default).
    struct SClipMap {
        const SClipMapRow* rows = nullptr;
        int count = 0;
        SClipMap() = default;
        template <int N>
        SClipMap(const SClipMapRow (&table)[N]) : rows(table), count(N)
        {
        }
    };

    CComponentEnemy();
    ~CComponentEnemy() override;

    // CActorBase
    /// CActor_Enemy::Initialize, Init, InitEx, then state 0.
    void Initialize() override;
    /// The save block: life, a reserved 0 and the position.
    void Save(void* buffer, int* size) override;
    /// The save block back. A life below 1 leaves the enemy dead (LoadDead);
    /// a position that is not finite refuses the record (*size = -1);
    /// otherwise life and position come back, home is the loaded position,
    /// the body is registered again when it was removed (InitEx), and the
    /// enemy is active and hidden until the next camera test shows it, in
    /// state 0.
    void Load(void* buffer, int* size) override;
    void Render() override {}
    /// The clip test, then only while shown: the base update (events,
    /// clip time), the state step and the placement.
    void Update() override;
    /// The enemy base's placement; in flight the shadow on the ground below;
    /// then the body follows the position.
    void UpdateRotateAndPosition() override;
    /// A component's animation request goes to the clip the class maps it
    /// to; any other id is ignored.
    void SetCurrentAnimation(int id, bool loop) override;
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }

    // CActor_Enemy
    /// Nothing in flight (the flying body stays shown); otherwise the
    /// camera test of CActorBase.
    void UpdateForCameraClip() override;

    /// Records the previous state, zeroes the state timer and stores the
    /// state; a class's own EnterState then runs the state's entry.
    virtual void EnterState(int state, void* arg = nullptr);
    /// The step of the current state.
    virtual void UpdateState() {}

    int m_nState = 0;
    int m_nPrevState = 0;
    /// Milliseconds in the current state, counted where a state says so.
    int m_nStateTime = 0;
    /// The flight of the beaten enemy (kind 16); owned, made by the class.
    IActor_AI* m_pDieAI = nullptr;
    /// Set by Init and by a restore; nothing reads it.
    unsigned char m_bInitialized = 0;
    /// The playback speed last given to the clips.
    float m_fPlaybackScale = 1.0f;

protected:
    /// The state in which the enemy flies beaten (no clip test, the shadow on the ground).
    virtual int FlyState() const { return NO_STATE; }
    /// The state the enemy enters once its flight has landed.
    virtual int DefeatedState() const { return NO_STATE; }
    virtual SClipMap ClipMap() const { return SClipMap(); }
    /// What a restore with a life below 1 does: life 0, hidden, inactive.
    virtual void LoadDead() { LoadAsDead(); }
    /// What a class resets beyond the common restore, before state 0 is entered.
    virtual void OnRestored() {}

    // Models and the body.

    /// Loads the model into the enemy's node, hung hidden under the scene
    /// root with its first animator's clips; nothing when it has a node.
    void LoadModel(const char* file);
    /// LoadModel and the shadow; the enemy is initialised and its position is home.
    void InitModel(const char* file);
    /// Plays a clip of the model directly (not through the clip map).
    void PlayClip(int clip, bool loop) { CActorBase::SetCurrentAnimation(clip, loop); }
    /// The playback speed of the clips (kept in m_fPlaybackScale).
    void SetPlaybackScale(float scale);
    /// The world position of the model's node of that name, or the
    /// enemy's position when the model has none.
    zoz::core::vector3df NodePoint(const char* name) const;

    // The hero.

    CActor_Hero* Hero() const;
    /// The 3D distance from the enemy to the hero; very far without one.
    float HeroDistance() const;
    /// When box overlaps the hero's body box and the hero answers
    /// IsAttackAble(0), the hero's BeAttacked gets {kind, 0, damage, 0,
    /// this}; true when so.
    bool HitHeroOnContact(const zoz::core::aabbox3df* box, int kind, int damage);
    /// The enemy's own BeAttacked with {kind, 0, damage, 0, this}.
    bool HitSelf(int kind, int damage);
    /// The unit vector from the hero to the enemy; 0 without a hero.
    zoz::core::vector3df AwayFromHero() const;
    /// The way a blow sends the enemy: the companion's move vector when the
    /// companion (type 116) is the one playing, else away from the hero.
    zoz::core::vector3df BlowDirection() const;
    /// The vector made unit length (left as it is when 0).
    static zoz::core::vector3df UnitOrZero(const zoz::core::vector3df& v);
    /// No coordinate is infinite or NaN.
    static bool IsFinitePoint(const zoz::core::vector3df& p);

    // Wandering.

    /// Starts a wandering component (kind 11) inside radius about home at
    /// those speeds, watching for the hero within sight.
    void StartPatrol(IActor_AI* patrol, int radius, int sight, float walkSpeed = 50.0f, float turnSpeed = 5.0f);
    /// One update of a wandering component; position and facing follow it.
    /// True when it has seen the hero.
    bool StepPatrol(IActor_AI* patrol);

    // The flight and the defeat.

    /// Starts the die component: a flight from start along direction for
    /// distance hundreds of units in the given mode, blinking after the
    /// landing, with a lead-in clip first when asked.
    void StartDieFlight(const zoz::core::vector3df& start, const zoz::core::vector3df& direction, int distance,
                        int mode, bool blink, bool leadIn);
    /// Any hit sends the enemy flying: life − damage, the flight state, the
    /// hit effect, and the rewards when no life remains (life 0). True
    /// while some remains.
    bool FlyFromHit(ATTACK_PARAM* hit);
    /// One update of the die component; the position follows it. True once
    /// it reports finished.
    bool StepDieFlight();
    /// One update of the flight; the defeated state once it has landed.
    void StepFlight();
    /// Out of play: the body removed, the node hidden, inactive, and the
    /// defeat counted when asked.
    void Defeat(bool count);

    // The skeletons' boxes.

    /// The body box of the skeletons and the witch: the local box's two
    /// corners turned with the half-turned facing and put in order, an x
    /// extent under 60 made -30..30 and a z extent under 40 made -20..20,
    /// moved to the position.
    zoz::core::aabbox3df* SkeletonBodyBox(const zoz::core::aabbox3df& local);
    /// The baked attack box of the current timeline frame: the table's row
    /// of that frame, half sizes half × scale (x also × xFactor), turned as
    /// the body box and moved to the position; null without a timeline or a row.
    zoz::core::aabbox3df* BakedAttackBox(const SSkeletonAttackTable& table, float half, float xFactor);

    /// The two corners of local turned about y by the half-turned facing
    /// and put in order per axis (unmoved).
    zoz::core::aabbox3df TurnCorners(const zoz::core::aabbox3df& local) const;

    /// The save block as it was last written or read.
    int m_nSavedLife = 0;
    zoz::core::vector3df m_vSavedPosition;
};
