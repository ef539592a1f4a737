#pragma once

#include <cstdint>

namespace vendrel {

class CVendrelImage;

/// The outcode of a point against a w x h rectangle at the origin: 1 above,
/// 2 below, plus 4 right of it, 8 left of it.
int findRegion(int x, int y, int w, int h);

/// Clips line {x1, y1, x2, y2} to rect {x, y, w, h} in place; 0 when nothing
/// of the line is left.
int ClipLine(int* rect, int* line);

class CFMath {
public:
    /// Floor division for b > 0: q = floor(a / b), r = a - q b with 0 <= r < b.
    static void FloorDivMod(int a, int b, int& q, int& r);
};

/// The canvas the online screens paint with, in logical landscape pixels
/// (480 x 320, origin top left). Colours are ARGB words; image transforms
/// are 0-7 (see `TransformToFlag`).
class CVendrelGraphics {
public:
    struct Vertex2D {
        int x, y;
    };

    /// Fills triangles row by row in software: per row the leftmost and
    /// rightmost x that the edges reach.
    class CSpanGenerator {
    public:
        struct Row {
            int16_t left, right;
        };
        static constexpr int kRows = 320;

        /// Clamps [top, bottom) to the clip rows; false when the rows left are
        /// not between 1 and 319.
        bool Prepare(int top, int bottom, int clipTop, int clipBottom);
        /// Widens the rows the edge crosses by its x on each row, rounded up.
        void EmitEdge(const Vertex2D& a, const Vertex2D& b);

        int m_firstRow = 0;
        int m_endRow = 0;
        int m_clipTop = 0;
        int m_clipBottom = 0;
        Row m_rows[kRows] = {};
    };

    /// Flag bits of each transform: 1 mirrored left-right, 2 mirrored
    /// top-bottom, 4 turned a quarter.
    static const int TransformToFlag[8];

    CVendrelGraphics();
    virtual ~CVendrelGraphics();

    virtual void SetClip(int x, int y, int w, int h);
    virtual void ResetClip();
    virtual void SaveClip();
    virtual void LoadClip();
    virtual unsigned ToNativeColor(unsigned color) = 0;
    virtual unsigned ToRGB24Color(unsigned color) = 0;
    virtual void SetPixel(int x, int y, unsigned color) = 0;
    /// Draws region (sx, sy, w, h) of the image at (x, y), cut to the clip.
    virtual void DrawRegion(CVendrelImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                            unsigned anchor);
    /// Draws the whole image placed by anchor bits 1/8 (centre/right) and 2/32 (centre/bottom).
    virtual void DrawImage(CVendrelImage* image, int x, int y, int anchor);
    virtual void DrawRegion_NoClip_NoTranslat(CVendrelImage* image, int sx, int sy, int w, int h, int transform,
                                              int x, int y, unsigned anchor) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void DrawArc(int x, int y, int w, int h) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawCircle(int x, int y, int r) = 0;
    virtual void FillCircle(int x, int y, int r) = 0;
    virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);
    virtual void BeginDraw2D(int w, int h) {}
    virtual void EndDraw2D() {}
    virtual void BeginScale(float sx, float sy, int cx, int cy) {}
    virtual void EndScale() {}
    virtual void BeginScaleIn3D(float sx, float sy, int cx, int cy) {}
    virtual void EndScaleIn3D() {}
    virtual void EnableBatch(bool on) {}
    virtual void BeginDraw3D() {}
    virtual void EndDraw3D() {}
    virtual void BeginRotate(float degrees, int cx, int cy) {}
    virtual void EndRotate() {}
    virtual void FillHLineT(int x, int y, int w, int h, CVendrelImage* image, void* data, int u, int v,
                            unsigned color) = 0;

    /// Left, top, right, bottom; right and bottom exclusive.
    int16_t m_clip[4];
    int16_t m_savedClip[4];
    float m_scaleX;
    float m_scaleY;
    float m_scaleOffsetX;
    float m_scaleOffsetY;
    uint32_t m_color;
    /// Bounds the clip of the base class; not owned.
    CVendrelImage* m_pTarget;
    /// When false, image draws are untinted (and leave the colour white).
    bool m_bTint;
    /// When true, image draws add a half-height reflection below.
    bool m_bReflection;

private:
    CSpanGenerator m_spans;
};

} // namespace vendrel
