#pragma once

#include "vector3d.h"

#include <vector>

class CActorBase;
class CGameObject_WayPoint;

// Stand-in: the real game camera follows the hero through the camera modes.
// This one keeps the pending scene load inside a cinematic and the surface
// that cinematics drive: the eye, look-at, roll and field of view they set,
// and their per-frame speeds, which UpdateCamera adds as the cinematic camera
// mode does.
class CGameCamera {
public:
    void SetLoadSceneInCinematic(int value) { m_nLoadSceneInCinematic = value; }

    void StartCameraCinematic() { m_bInCinematic = true; }
    void EndCameracinematic()
    {
        m_bInCinematic = false;
        m_pCinematicSpeed = nullptr;
    }
    void SetCameraCinematicPos(const zoz::core::vector3df& p) { m_vPosition = p; }
    void SetCameraCinematicLookAt(const zoz::core::vector3df& p) { m_vLookAt = p; }
    /// Roll in degrees.
    void SetCameraCinematicRoateZ(float degrees) { m_fRoll = degrees; }
    void SetCameraCinematicFov(float degrees) { m_fFov = degrees; }
    void SetCameraTargetActor(CActorBase* actor) { m_pTargetActor = actor; }
    void SetCameraFollowActor(CActorBase* actor) { m_pFollowActor = actor; }
    /// Eye velocity, look-at velocity, roll velocity and one more value.
    void SetCameraCinematicSpeed(float* speed) { m_pCinematicSpeed = speed; }
    /// Adds the cinematic speeds, or the timed ones while a timed move runs.
    void UpdateCamera()
    {
        if (!m_bInCinematic)
            return;
        if (m_bTimedMove) {
            m_vPosition += m_vTimedEye;
            m_vLookAt += m_vTimedLookAt;
            return;
        }
        if (!m_pCinematicSpeed || m_bCinematicPaused)
            return;
        m_vPosition += zoz::core::vector3df(m_pCinematicSpeed[0], m_pCinematicSpeed[1], m_pCinematicSpeed[2]);
        m_vLookAt += zoz::core::vector3df(m_pCinematicSpeed[3], m_pCinematicSpeed[4], m_pCinematicSpeed[5]);
        m_fRoll += m_pCinematicSpeed[6];
    }

    /// A node of the camera routes as the status save keeps it.
    struct RouteNode {
        /// Signed four-bit value.
        int checkpointReached = 0;
        CGameObject_WayPoint* wayPoint = nullptr;
    };
    /// Route nodes in the status save's order: route 0, 1, then 2.
    int GetCameraRouteNodeCount() const { return (int)m_RouteNodes.size(); }
    /// Null when index names no node.
    RouteNode* GetCameraWayPointByIndex(int index)
    {
        return index >= 0 && index < GetCameraRouteNodeCount() ? &m_RouteNodes[(size_t)index] : nullptr;
    }

    std::vector<RouteNode> m_RouteNodes;
    /// Index of the last checkpoint node reached; -1 for the route start.
    int m_nLastCheckpoint = -1;

    /// Non-zero while a scene load requested inside a cinematic is pending.
    int m_nLoadSceneInCinematic = 0;
    bool m_bInCinematic = false;
    bool m_bCinematicPaused = false;
    /// A timed eye or look-at move runs with the velocities below.
    bool m_bTimedMove = false;
    zoz::core::vector3df m_vTimedEye;
    zoz::core::vector3df m_vTimedLookAt;
    zoz::core::vector3df m_vPosition;
    zoz::core::vector3df m_vLookAt;
    float m_fRoll = 0.0f;
    float m_fFov = 0.0f;
    float* m_pCinematicSpeed = nullptr;
    CActorBase* m_pTargetActor = nullptr;
    CActorBase* m_pFollowActor = nullptr;
};
