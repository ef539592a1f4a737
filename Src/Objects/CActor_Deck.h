#pragma once

// The one class behind the plain scenery of the stages: trees, flowers,
// grass, signs, fences, stones, street flags, passers-by and figures that
// only play a clip, a few blocking stones and barriers, and a handful of
// decorations with a small behaviour of their own (a glowing door, a
// butterfly swarm, an ogre that turns about with a grunt). The actor
// factory stores the level type in the deck kind, which picks the model and
// the extras. Its model is an ordinary scene node; it draws nothing itself.

#include "CActorBase.h"

class CSFX_ButterflyParticle;

namespace zoz {
namespace scene {
class IBillboardSceneNode;
} // namespace scene
} // namespace zoz

class CActor_Deck : public CActorBase {
public:
    ~CActor_Deck() override;

    /// Types 40 and 261: the active flag (4 bytes); 257: the barrier flag (1 byte); others nothing.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// Type 9 comes back; type 257 makes its barrier solid or open. Nothing else.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Shows or hides the butterflies with the model.
    void SetVisiable(bool visible) override;
    void Initialize() override;
    /// State 2 shatters the blocking stone (40).
    void SetCinematicState(int state) override;

    /// Inactive, hidden and shattered in a pooled effect.
    void BeDestroyed();
    /// The rolling hazards shatter a trunk (9) they hit.
    void SetBlockTrunkDestoryed();

    /// The level type; 2 until the factory sets it.
    int m_nDeckKind = 2;
    CSFX_ButterflyParticle* m_pButterfly = nullptr;
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    zoz::scene::IBillboardSceneNode* m_pGlow = nullptr;
    int m_nGlowMax = 0, m_nGlowMin = 0, m_nGlowValue = 0;
    unsigned char m_bGlowRising = 0;
    /// Type 257: the invisible barrier is solid.
    unsigned char m_bBarrier = 0;
    zoz::core::vector3df m_vHomePosition;
    /// The record's position and direction point as the facing reads them:
    /// the figures whose models face the other way take the position's z
    /// negated. A copy, so that the level record itself is never changed and
    /// a second Initialize gives the same facing.
    int m_RecordPosition[3] = {0, 0, 0};
    int m_RecordDirection[3] = {0, 0, 0};

private:
    void turnNodeAboutY();
};
