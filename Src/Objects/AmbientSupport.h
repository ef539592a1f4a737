#pragma once

// What the ambient emitters (smoke, catkins, fountain) share: their particle
// effect shown while the camera sees them and hidden while it does not,
// node by node in place of a model.

class CActorBase;
class ISfxParticle;

namespace ambient {

/// Shows or hides every particle node of the effect.
void ShowEffectNodes(ISfxParticle* effect, bool visible);
/// The camera clip on the effect's nodes: shown when the camera starts to
/// see the actor, hidden when it stops (only on a change of its in-view flag).
void ClipEffectNodes(CActorBase* actor, ISfxParticle* effect);

} // namespace ambient
