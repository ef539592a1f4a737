#pragma once

#include "vector3d.h"

#include <vector>

class CGame;
namespace zoz { namespace scene { class ISceneNode; } }

// Stand-in: the real effect drifts catkin particles over the title's 3D
// backdrop. This one keeps the calls it is given and has no particle nodes.
class CSFX_CatkinsParticle {
public:
    void SetTextureName(const char*, int) {}
    void SetFixedMode(bool fixed, int mode)
    {
        m_bFixed = fixed;
        m_nFixedMode = mode;
    }
    void Load() { m_bLoaded = true; }
    void Play(const zoz::core::vector3d<float>&, const zoz::core::vector3d<float>&, bool) { m_bPlaying = true; }
    void Unload() { m_bLoaded = false; }

    CGame* m_pGame = nullptr;
    bool m_bFixed = false;
    int m_nFixedMode = 0;
    bool m_bLoaded = false;
    bool m_bPlaying = false;
    /// The effect's particle nodes, which the title shows and hides.
    std::vector<zoz::scene::ISceneNode*> m_ParticleNodes;
};
