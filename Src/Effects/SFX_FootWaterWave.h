#pragma once

// The bow wave in front of the hero wading through water: an animated wave
// mesh kept 100 units ahead of the hero and turned along its movement.

#include "vector3d.h"

class CGame;
class CSfxTrailSceneNode;
struct SSfx3DSprite;

class CSfxFootWaterWave {
public:
    CSfxFootWaterWave() {}
    ~CSfxFootWaterWave() {}

    CSfxFootWaterWave(const CSfxFootWaterWave&) = delete;
    CSfxFootWaterWave& operator=(const CSfxFootWaterWave&) = delete;

    void Load();
    void Start();
    void Stop();
    /// Places and turns the wave for the hero's position and movement direction.
    void AddTrailPoint(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction);
    void Update();
    void Render();
    void Unload();

    CGame* m_pGame = nullptr;
    SSfx3DSprite* m_pWave = nullptr;
    /// Started, faded and drawn with the wave; nothing feeds it samples.
    CSfxTrailSceneNode* m_pTrail = nullptr;
};
