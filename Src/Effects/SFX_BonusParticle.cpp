/*
 * Builds three particle systems with a box emitter, a size and a spin affector, and shortens the
 * direction it is given to 0.3 of its length before the base class uses it.
 */
#include "SFX_BaseParticle.h"

#include "CRandom.h"

using zoz::core::vector3df;
using zoz::video::SColor;

namespace {

const char* const g_chSfxBonusParticleTextureName[3] = {
    "sfx/particle_bonus_blue.tga",
    "sfx/particle_bonus_yellow.tga",
    "sfx/particle_bonus_red.tga",
};

} // namespace

CSfxBonusParticle::CSfxBonusParticle() : ISfxParticle(3) {}

void CSfxBonusParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        // The texture is drawn per system, so two or three systems can share a colour.
        BuildSystem(i, 14, g_chSfxBonusParticleTextureName[CRandom::Random(0, 2)], 200, 200);
        SetBoxEmitter(i, { zoz::core::aabbox3df(-100, -100, -150, 100, 100, 200), vector3df(0, -0.01f, 0), 12, 15,
                           SColor(0, 255, 255, 255), SColor(0, 255, 255, 255), 300, 400, 0 });
        AddSize(i, 100, 0, 0, 400);
        AddSpin(i, 1000, 0);
    }
}

void CSfxBonusParticle::SetDirection(const vector3df& direction)
{
    ISfxParticle::SetDirection(direction * 0.3f);
}
