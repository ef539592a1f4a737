/*
 * Shows or hides a particle effect as a whole. ClipEffectNodes compares the camera's answer for
 * the actor with m_bInView and calls ShowEffectNodes only when the two differ.
 */
#include "AmbientSupport.h"

#include "ActorPatterns.h"
#include "CActorBase.h"
#include "CGameCamera.h"
#include "IParticleSystemSceneNode.h"
#include "SFX_BaseParticle.h"

namespace ambient {

void ShowEffectNodes(ISfxParticle* effect, bool visible)
{
    // A null effect ends the loop before its count is read.
    for (int i = 0; effect && i < effect->m_nSystemCount; ++i)
        if (zoz::scene::ISceneNode* node = effect->GetNode(i))
            node->setVisible(visible);
}

void ClipEffectNodes(CActorBase* actor, ISfxParticle* effect)
{
    CGameCamera* camera = CameraOf(actor);
    const bool inView = camera && camera->IsActorInView(actor);
    if (inView && actor->m_bInView == 0) {
        ShowEffectNodes(effect, true);
        actor->m_bInView = 1;
    } else if (!inView && actor->m_bInView == 1) {
        ShowEffectNodes(effect, false);
        actor->m_bInView = 0;
    }
}

} // namespace ambient
