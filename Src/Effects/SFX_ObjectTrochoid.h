#pragma once

// Short paths of a few objects, each a ring of its latest positions drawn as
// a red polyline.

#include "vector3d.h"

#include <vector>

class CGame;

class CSfxObjectTrochoid {
public:
    CSfxObjectTrochoid(int objects, int pointsPerObject);
    ~CSfxObjectTrochoid() {}

    void Update();
    void Render();

    int m_nObjectCount = 0;
    int m_nPointCount = 0;
    std::vector<std::vector<zoz::core::vector3df>> m_Points;
    /// Per object: the oldest and the newest stored point, and how many are stored.
    std::vector<int> m_nOldest, m_nNewest, m_nStored;
    int m_nToggle = 0;
    CGame* m_pGame = nullptr;
};
