#pragma once

// The hero's roar: an animated mouth-effect mesh shown in front of the
// mouth, turned along the roar, played once per roar.

#include "vector3d.h"

struct SSfx3DSprite;

class CSfxRoarEffect2 {
public:
    CSfxRoarEffect2() {}
    ~CSfxRoarEffect2();

    CSfxRoarEffect2(const CSfxRoarEffect2&) = delete;
    CSfxRoarEffect2& operator=(const CSfxRoarEffect2&) = delete;

    void Load();
    /// Restarts the roar's clip at the position, turned from (0, 0, 1) to the direction.
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction, bool flag);
    void Stop();

    SSfx3DSprite* m_pRecord = nullptr;
};
