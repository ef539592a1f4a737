#pragma once

#include "CVendrelGraphics.h"

#include <GLES/gl.h>

namespace vendrel {

/// The canvas on OpenGL ES 1.1: fixed-point client arrays on a 320 x 480
/// portrait surface, turned a quarter so that screens paint landscape.
/// With batching on, quads are grouped by (texture, colour) and drawn at the
/// end of the pass, a rising depth keeping the painter's order.
class CVendrelGraphicsGL : public CVendrelGraphics {
public:
    struct GLTvec3D {
        GLfixed x, y, z;
    };
    struct GLTvertexUV {
        GLfixed u, v;
    };

    static constexpr int kRegionSlots = 32;
    static constexpr int kQuadsPerSlot = 512;

    struct Region {
        GLTvec3D vertices[kQuadsPerSlot * 4];
        GLTvertexUV coords[kQuadsPerSlot * 4];
        int16_t texture;
        int16_t quadCount;
        uint32_t color;
    };

    CVendrelGraphicsGL();
    ~CVendrelGraphicsGL() override;

    void SetClip(int x, int y, int w, int h) override;
    void ResetClip() override;
    unsigned ToNativeColor(unsigned color) override;
    unsigned ToRGB24Color(unsigned color) override;
    void SetPixel(int x, int y, unsigned color) override;
    void DrawRegion_NoClip_NoTranslat(CVendrelImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                                      unsigned anchor) override;
    void FillRect(int x, int y, int w, int h) override;
    void DrawArc(int x, int y, int w, int h) override;
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
    void DrawCircle(int x, int y, int r) override;
    void FillCircle(int x, int y, int r) override;
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
    void BeginDraw2D(int w, int h) override;
    void EndDraw2D() override;
    void BeginScale(float sx, float sy, int cx, int cy) override;
    void EndScale() override;
    void BeginScaleIn3D(float sx, float sy, int cx, int cy) override;
    void EndScaleIn3D() override;
    void EnableBatch(bool on) override;
    void BeginDraw3D() override;
    void EndDraw3D() override;
    void BeginRotate(float degrees, int cx, int cy) override;
    void EndRotate() override;
    void FillHLineT(int x, int y, int w, int h, CVendrelImage* image, void* data, int u, int v,
                    unsigned color) override;

    /// Appends a quad to the slot of (texture, colour); a full batch is drawn
    /// first and started anew.
    void AddRegion(int texture, int color, GLTvec3D* corners, GLTvertexUV* coords);
    /// Draws the batch slot by slot and empties it.
    void RenderRegions();
    void ResetRegions();

    Region m_regions[kRegionSlots];
    int m_regionCount;
    uint16_t m_quadIndices[kQuadsPerSlot * 6];
    GLfixed m_depth;
    bool m_bBatch;

private:
    void ApplyColor(uint32_t color);
    void ScaleClip(float tx, float ty, float sx, float sy);
};

} // namespace vendrel
