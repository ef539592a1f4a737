#pragma once

#include "vector3d.h"

#include <vector>

class CGame;
namespace zoz { namespace scene { class ISceneNode; } }

// Stand-in: the real effect trails sparkles behind the title's butterfly.
// This one keeps its position and has no particle nodes.
class CSFX_ButterflyParticle {
public:
    void Load() { m_bLoaded = true; }
    void SetPosition(const zoz::core::vector3d<float>& position) { m_Position = position; }

    CGame* m_pGame = nullptr;
    bool m_bLoaded = false;
    zoz::core::vector3d<float> m_Position;
    /// The effect's particle nodes, which the title shows and hides.
    std::vector<zoz::scene::ISceneNode*> m_ParticleNodes;
};
