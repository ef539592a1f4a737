#pragma once

// The sound calls of the hero's files: quiet when no sound engine runs
// (headless tests), so callers need not check for one.

#include "CPellixManager.h"

namespace HeroSound {

inline void play(int sound, bool loop = false)
{
    if (CPellixManager* p = CPellixManager::GetPellix())
        p->PlaySound(sound, loop, 0.0f);
}

inline bool playing(int sound)
{
    CPellixManager* p = CPellixManager::GetPellix();
    return p && p->IsSoundPlaying(sound);
}

} // namespace HeroSound
