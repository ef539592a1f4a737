#pragma once

// Stand-in: the real game camera follows the hero through the camera modes.
// This one keeps only the pending scene load inside a cinematic.
class CGameCamera {
public:
    void SetLoadSceneInCinematic(int value) { m_nLoadSceneInCinematic = value; }

    /// Non-zero while a scene load requested inside a cinematic is pending.
    int m_nLoadSceneInCinematic = 0;
};
