#pragma once

// The throwing brain: stands its ground, turns towards the hero, throws once
// per attack animation (a stone, three witch lights or a fire brand) on a
// timer, keeps still while the hero is very close, and can come down from a
// height when an emitter summons it.

#include "CEnemyAI.h"

class CEnemyAI_Range : public CEnemyAI {
public:
    /// What is thrown.
    enum { THROW_STONE = 0, THROW_WITCH_LIGHTS = 1, THROW_FIRE_BRAND = 2 };

    void UpdateEnemyState() override;
    /// mode: THROW_STONE, THROW_WITCH_LIGHTS or THROW_FIRE_BRAND.
    void Init(void* properties, int mode) override;

    /// Milliseconds between throws: property 7 x 15.
    int m_nThrowInterval = 0;
    /// Milliseconds since the last throw ended.
    int m_nThrowTimer = 0;
    bool m_bThrown = false;
    int m_nThrowMode = 0;

private:
    void Throw();
};
