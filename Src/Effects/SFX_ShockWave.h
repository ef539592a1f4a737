#pragma once

// An expanding ring on the ground that fades out: a flat annulus between an
// inner and an outer circle and a raised band from a lifted middle circle
// down to the outer one, each growing at its own rate.

#include "S3DVertex.h"
#include "SMaterial.h"
#include "EMaterialTypes.h"
#include "vector3d.h"

#include <vector>

namespace zoz { namespace video { class IVideoDriver; } }

class CSfxShockWave {
public:
    struct SInitParam {
        float centerX = 0, centerY = 0, centerZ = 0;
        /// Normal of the ring's plane, of unit length.
        float axisX = 0, axisY = -1, axisZ = 0;
        int durationMs = 500;
        int segments = 36;
        int innerRadius = 50;
        int outerRadius = 300;
        /// Growth in units per millisecond.
        float innerGrowth = 0.5f;
        float outerGrowth = 0.8f;
        float heightFactor = 0.2f;
        float middleFactor = 0.65f;
    };

    CSfxShockWave();
    ~CSfxShockWave();

    CSfxShockWave(const CSfxShockWave&) = delete;
    CSfxShockWave& operator=(const CSfxShockWave&) = delete;

    void Initialize(const SInitParam& param, const char* texture, const char* secondTexture,
                    zoz::video::E_MATERIAL_TYPE type);
    void Reset(const SInitParam& param);
    /// Empties the rings and layers for the current block; inactive.
    void Reset();
    void Update(int ms);
    void Render();
    /// Layer 0 sets the drawn material's texture, any other the second material's.
    void SetTexture(const char* name, int layer);

    /// The ring updates and draws only while set; owners set it to fire the ring.
    bool m_bActive = false;
    SInitParam m_Param;
    int m_nElapsed = 0;
    int m_nPointCount = 0;
    std::vector<zoz::core::vector3df> m_Inner, m_Middle, m_Outer;
    zoz::video::IVideoDriver* m_pDriver = nullptr;
    zoz::video::SMaterial m_Material;
    zoz::video::SMaterial m_Material2;
    int m_nVertexCount = 0;
    std::vector<zoz::video::S3DVertex> m_Layer1, m_Layer2;
    std::vector<zoz::u16> m_Indices;
    int m_nInnerRadius = 0, m_nMiddleRadius = 0, m_nOuterRadius = 0;

private:
    void BuildRings(int inner, int middle, int outer, float lift);
    void BuildLayers();
};
