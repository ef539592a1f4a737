#pragma once

// The lightning witch: she hovers and drifts about in a wide circle,
// shielded while she drifts, marks the spot where the hero stands, sends two
// running ground waves at it and then strikes it with a lightning bolt that
// leaves an electric patch on the ground. Placed in a level or sent down by
// an enemy emitter at run time.

#include "CComponentEnemy.h"
#include "SFX_3DSprite.h"

class CSFX_ButterflyParticle;

namespace zoz {
namespace scene {
class ISceneNode;
}
} // namespace zoz

class CEnemy_WitchAttack : public CComponentEnemy {
public:
    enum ACTOR_STATE {
        Wait = 0,
        Descend = 1,
        Drift = 2,
        Wave = 3,
        Bolt = 4,
        Rest = 5,
        Hurt = 6,
        Fly = 7,
        Defeated = 8,
        Vanish = 10,
    };

    CEnemy_WitchAttack();
    ~CEnemy_WitchAttack() override;

    /// Null: she never strikes with her body.
    zoz::core::aabbox3df* GetAttackBox() override { return nullptr; }
    /// The skeletons' body box of (-180, 100, -180)-(180, 600, 180).
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Not while hurt, flying or beaten.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    /// Kind 3 never reaches her; while drifting any hit but kind 18 throws
    /// the hero back; otherwise life − damage: hurt while some remains, else
    /// the flight with the rewards (a kind-18 hit makes her vanish). True
    /// only when hurt.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// Nothing for one made at run time; else the save block.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// The base, raised 500, Init, InitEx, Wait.
    void Initialize() override;
    void Init() override;
    /// The collision cylinder 200 × 400 × 200, kept 500 above her position.
    void InitEx() override;
    /// Sent down at position: shown there, home there, descending.
    void InitForCreate(zoz::core::vector3df position) override;
    /// In a cinematic its move and the placement only; otherwise (run-time
    /// or shown) the base update, the state step and the placement; then
    /// the clip test.
    void Update() override;
    /// Nothing while flying, beaten or gone; else the camera test.
    void UpdateForCameraClip() override;
    /// Hovering: the body hover height above the position, the shadow on the
    /// ground below it and the collision body 500 above the position.
    void UpdateRotateAndPosition() override;
    /// Also the shield aura while it is up (not while flying, beaten or gone).
    void SetVisiable(bool visible) override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;
    bool IsDead() const { return m_nState == Fly || m_nState == Defeated; }
    /// The electric patch at the target point (looping when start is not 0,
    /// with sparks); the ground wave switches it on.
    virtual void StartEleEffectOnGround(int start);
    virtual void StopEleEffectOnGround();

    /// Drifting about (kind 13); owned.
    IActor_AI* m_pRunAI = nullptr;
    int m_nRunRadius = 0;
    int m_nDetectDistance = 0;
    unsigned char m_bFirstDrift = 0;
    SSfx3DSprite m_Marker;
    SSfx3DSprite m_Bolt;
    SSfx3DSprite m_Aura;
    SSfx3DSprite m_Patch;
    /// The patch's sparks; owned.
    CSFX_ButterflyParticle* m_pGroundParticle = nullptr;
    /// Her own ground shadow, under the scene root.
    zoz::scene::ISceneNode* m_pWitchShadow = nullptr;
    int m_nStateTimer = 0;
    int m_nStateDuration = 0;
    unsigned char m_bTargetMarked = 0;
    unsigned char m_bBoltActive = 0;
    unsigned char m_bAuraShown = 0;
    zoz::core::vector3df m_vBoltStart;
    zoz::core::vector3df m_vTargetPoint;
    int m_nWaveCount = 0;
    zoz::core::vector3df m_vBodyPoint;
    int m_nHoverHeight = 0;

protected:
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;

private:
    void ShowRecord(SSfx3DSprite& record, const zoz::core::vector3df& at);
    void HideRecords();
    void GroundWave();
    void UpdateBolt();
    void PlaceShadow(const zoz::core::vector3df& body);
};
