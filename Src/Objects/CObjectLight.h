#pragma once

// A light beam: a polyline of up to 16 points drawn as two glowing strips
// crossed at right angles along each segment, the first across the camera's
// up vector. Its texture slides across the beam a little every drawing.

#include "IObject.h"
#include "vector3d.h"

class CObjectLight : public IObject {
public:
    enum { MAX_POINTS = 16, MAX_VERTICES = 6 * (MAX_POINTS - 1) };

    /// Slides the texture by 0.1 across the strips and draws both; nothing
    /// with fewer than two points.
    void Render() override;
    void Update(int) override {}

    /// Appends p unless 16 points are held.
    void AddPoint(const zoz::core::vector3df& p);
    void Clear();
    /// Builds both strips from the points across up, their texture running
    /// from t along the beam; nothing with fewer than two points.
    void CalcRenderMeshBuff(const zoz::core::vector3df& up, float t);

    zoz::core::vector3df m_Points[MAX_POINTS];
    int m_nPointCount = 0;
    zoz::video::S3DVertex m_StripA[MAX_VERTICES];
    zoz::video::S3DVertex m_StripB[MAX_VERTICES];
    zoz::u16 m_IndicesA[MAX_VERTICES];
    zoz::u16 m_IndicesB[MAX_VERTICES];
    /// How far each strip reaches to either side, per unit of the side vector.
    int m_nWidth = 50;
};
