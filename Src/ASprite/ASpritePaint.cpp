// Sprite drawing: animation frames, frame modules and modules, in screen
// pixels or as camera-facing quads in the world.

#include "ASprite.h"

#include "CZozDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "matrix4.h"
#include "rect.h"

#include <cmath>
#include <utility>

using namespace zoz;

namespace {

const double kPi = 3.14159265358979323846;
// Frames nest at most this deep while painting (the loader refuses deeper files).
const int kMaxPaintDepth = 8;

int16_t s16At(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

} // namespace

void ASprite::PaintAFrame(int anim, int aframe, int x, int y, int flags, int accX, int accY, int alpha, int spare,
                          int scaleX, int scaleY, EXT_DRAW_INFO* info)
{
    if (aframe < 0 || aframe >= GetAFrames(anim))
        return;
    const uint8_t* r = AFrameRecord(uint16_t(m_AnimFirstFrame[anim]) + aframe);
    const int frame = AFrameIndex(r);
    const int dx = int8_t(r[2]);
    const int dy = int8_t(r[3]);
    if (info) {
        info->offsetX += float(dx);
        info->offsetY += float(dy);
    } else {
        accX += (flags & FLAG_FLIP_X) ? dx : -dx;
        accY += (flags & FLAG_FLIP_Y) ? dy : -dy;
    }
    const int count = GetFModuleCount(frame);
    for (int i = 0; i < count; ++i)
        PaintFModule(frame, i, x - accX, y - accY, flags ^ (r[4] & 0xF), accX, accY, alpha, spare, scaleX, scaleY,
                     info);
}

void ASprite::PaintFModule(int frame, int fmodule, int x, int y, int flags, int accX, int accY, int alpha, int spare,
                           int scaleX, int scaleY, EXT_DRAW_INFO* info)
{
    PaintFModuleDepth(frame, fmodule, x, y, flags, accX, accY, alpha, spare, scaleX, scaleY, info, 0);
}

void ASprite::PaintFModuleDepth(int frame, int fmodule, int x, int y, int flags, int accX, int accY, int alpha,
                                int spare, int scaleX, int scaleY, EXT_DRAW_INFO* info, int depth)
{
    if (frame < 0 || frame >= m_nFrames || fmodule < 0 || depth > kMaxPaintDepth)
        return;
    // Fonts address glyph records past the frame's own count, so the record
    // is checked against the whole table.
    const int record = uint16_t(m_FrameFirstModule[frame]) + fmodule;
    if (record >= m_nFModules)
        return;
    const int recordFlags = FModuleFlags(record);
    const int index = FModuleIndex(record);
    const int dx = FModuleDX(record);
    const int dy = FModuleDY(record);
    x += (flags & FLAG_FLIP_X) ? -dx : dx;
    y += (flags & FLAG_FLIP_Y) ? -dy : dy;
    const int drawFlags = flags ^ (recordFlags & 0xF);

    if (recordFlags & 0x10) {
        const int count = GetFModuleCount(index);
        for (int i = 0; i < count; ++i)
            PaintFModuleDepth(index, i, x, y, drawFlags, accX, accY, alpha, spare, scaleX, scaleY, info, depth + 1);
        return;
    }
    if (flags & FLAG_FLIP_X)
        x -= GetModuleWidth(index);
    if (flags & FLAG_FLIP_Y)
        y -= GetModuleHeight(index);
    if (m_nFModuleExt) {
        const uint8_t* ext = FModuleRecord(record) + m_nFModuleExt;
        spare += s16At(ext);
        scaleX = s16At(ext + 2) * scaleX / 100;
        scaleY = s16At(ext + 4) * scaleY / 100;
    }
    PaintModule(index, x, y, drawFlags, spare, scaleX, scaleY, alpha, info);
}

void ASprite::PaintModule(int module, int x, int y, int flags, int, int scaleX, int scaleY, int alpha,
                          EXT_DRAW_INFO* info)
{
    if (module < 0 || module >= m_nModules)
        return;
    video::IVideoDriver* driver = GetVideoDriver();
    if (!driver)
        return;
    const int w = m_ModuleW[module];
    const int h = m_ModuleH[module];
    if (w <= 0 || h <= 0)
        return;

    if (m_ModuleKind[module] == MODULE_RECT) {
        const uint32_t c = m_ModuleColor[module];
        driver->draw2DRectangle(video::SColor(255, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF),
                                core::rect<s32>(x, y, x + w, y + h), nullptr);
        return;
    }
    if (m_Textures.empty())
        return;
    video::ITexture* texture = GetTexture(m_ModuleTexture[module]);
    if (!texture)
        return;
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    if (size.Width <= 0 || size.Height <= 0)
        return;

    int dw = w;
    int dh = h;
    if (scaleX != 100 || scaleY != 100) {
        dw = scaleX * w / 100;
        dh = scaleY * h / 100;
        x -= (dw - w) >> 1;
        y -= (dh - h) >> 1;
    }

    const float mx = m_ModuleX[module];
    const float my = m_ModuleY[module];
    float uL = mx / float(size.Width);
    float uR = (mx + float(w)) / float(size.Width);
    float vT = my / float(size.Height);
    float vB = (my + float(h)) / float(size.Height);
    if (flags & FLAG_FLIP_X)
        std::swap(uL, uR);
    if (flags & FLAG_FLIP_Y)
        std::swap(vT, vB);

    const video::SColor colour(alpha & 0xFF, 255, 255, 255);
    const float fx = float(x);
    const float fy = float(y);
    video::S3DVertex v[4];
    if (!(flags & FLAG_ROT_90)) {
        v[0] = video::S3DVertex(fx + dw, fy + dh, 0, 0, 0, 0, colour, uR, vB);
        v[1] = video::S3DVertex(fx + dw, fy, 0, 0, 0, 0, colour, uR, vT);
        v[2] = video::S3DVertex(fx, fy, 0, 0, 0, 0, colour, uL, vT);
        v[3] = video::S3DVertex(fx, fy + dh, 0, 0, 0, 0, colour, uL, vB);
    } else {
        v[0] = video::S3DVertex(fx, fy + dw, 0, 0, 0, 0, colour, uR, vB);
        v[1] = video::S3DVertex(fx + dh, fy + dw, 0, 0, 0, 0, colour, uR, vT);
        v[2] = video::S3DVertex(fx + dh, fy, 0, 0, 0, 0, colour, uL, vT);
        v[3] = video::S3DVertex(fx, fy, 0, 0, 0, 0, colour, uL, vB);
    }

    if (info && info->angle != 0) {
        const float extentX = float((flags & FLAG_ROT_90) ? dh : dw);
        const float extentY = float((flags & FLAG_ROT_90) ? dw : dh);
        const float cx = fx + extentX * info->pivotX;
        const float cy = fy + extentY * info->pivotY;
        const double radians = info->angle * kPi / 180.0;
        const float c = float(std::cos(radians));
        const float s = float(std::sin(radians));
        for (video::S3DVertex& vertex : v) {
            const float ddx = vertex.Pos.X - cx;
            const float ddy = vertex.Pos.Y - cy;
            vertex.Pos.X = cx + (ddx * c - ddy * s);
            vertex.Pos.Y = cy + (ddx * s + ddy * c);
        }
    }

    driver->set2DTexture(texture, true);
    m_Material2D.setTexture(0, texture);
    driver->set2DMaterial(m_Material2D);
    driver->drawVertexPrimitiveList(v, m_QuadIndices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    if (flags & FLAG_ROT_90)
        driver->setTransform(video::ETS_TEXTURE_0, core::CMatrix4<f32>());
}

void ASprite::PaintAFrame3D(int anim, int aframe, const core::vector3d<float>& position, int flags, bool faceCamera,
                            float scaleX, float scaleY)
{
    if (m_nAnims <= 0 || aframe < 0 || aframe >= GetAFrames(anim))
        return;
    const uint8_t* r = AFrameRecord(uint16_t(m_AnimFirstFrame[anim]) + aframe);
    const int frame = AFrameIndex(r);
    int dx = int8_t(r[2]);
    int dy = int8_t(r[3]);
    if (!(flags & FLAG_FLIP_X))
        dx = -dx;
    if (!(flags & FLAG_FLIP_Y))
        dy = -dy;
    const int count = GetFModuleCount(frame);
    for (int i = 0; i < count; ++i) {
        PaintFModule3D(frame, i, position, flags ^ (r[4] & 0xF), faceCamera, dx, dy, scaleX, scaleY);
        m_fDepthStep += 0.005f;
    }
    m_fDepthStep = 0.f;
}

void ASprite::PaintFModule3D(int frame, int fmodule, const core::vector3d<float>& position, int flags,
                             bool faceCamera, int offsetX, int offsetY, float scaleX, float scaleY)
{
    PaintFModule3DDepth(frame, fmodule, position, flags, faceCamera, offsetX, offsetY, scaleX, scaleY, 0);
}

void ASprite::PaintFModule3DDepth(int frame, int fmodule, const core::vector3d<float>& position, int flags,
                                  bool faceCamera, int offsetX, int offsetY, float scaleX, float scaleY, int depth)
{
    if (frame < 0 || frame >= m_nFrames || fmodule < 0 || depth > kMaxPaintDepth)
        return;
    const int record = uint16_t(m_FrameFirstModule[frame]) + fmodule;
    if (record >= m_nFModules)
        return;
    const int recordFlags = FModuleFlags(record);
    const int index = FModuleIndex(record);
    int dx = FModuleDX(record);
    int dy = FModuleDY(record);
    if (!(flags & FLAG_FLIP_X))
        dx = -dx;
    if (!(flags & FLAG_FLIP_Y))
        dy = -dy;
    offsetX += dx;
    offsetY += dy;
    const int drawFlags = flags ^ (recordFlags & 0xF);
    if (recordFlags & 0x10) {
        const int count = GetFModuleCount(index);
        for (int i = 0; i < count; ++i) {
            PaintFModule3DDepth(index, i, position, drawFlags, faceCamera, offsetX, offsetY, scaleX, scaleY,
                                depth + 1);
            m_fDepthStep += 0.005f;
        }
        m_fDepthStep = 0.f;
        return;
    }
    PaintModule3D(index, position, drawFlags, faceCamera, offsetX, offsetY, scaleX, scaleY);
}

void ASprite::PaintModule3D(int module, const core::vector3d<float>& position, int flags, bool faceCamera,
                            int offsetX, int offsetY, float scaleX, float scaleY)
{
    if (module < 0 || module >= m_nModules)
        return;
    const int w = m_ModuleW[module];
    const int h = m_ModuleH[module];
    if (w <= 0 || h <= 0)
        return;
    video::IVideoDriver* driver = GetVideoDriver();
    scene::ISceneManager* scene = CZozDevice::GetSceneManager();
    scene::ICameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    video::ITexture* texture = GetTexture(0);
    if (!driver || !camera || !texture)
        return;
    const core::dimension2d<s32>& size = texture->getSize();
    if (size.Width <= 0 || size.Height <= 0)
        return;

    core::vector3df D = faceCamera ? camera->getTarget() - camera->getAbsolutePosition() : position;
    if (D.getLengthSQ() != 0.f)
        D.normalize();
    const core::vector3df& up = camera->getUpVector();
    core::vector3df R = D.crossProduct(up);
    if (R.getLengthSQ() == 0.f)
        R = core::vector3df(up.Y, up.X, up.Z);
    R.normalize();
    const core::vector3df A = R * (float(w) * 0.5f * scaleX);
    core::vector3df V = D.crossProduct(A);
    V.normalize();
    const core::vector3df B = V * (float(h) * 0.5f * scaleY);
    const core::vector3df O = D * -m_fDepthStep - R * (scaleX * float(offsetX - (w >> 1))) -
                              V * (scaleY * float(offsetY - (h >> 1)));

    const float mx = m_ModuleX[module];
    const float my = m_ModuleY[module];
    float uL = mx / float(size.Width);
    float uR = (mx + float(w)) / float(size.Width);
    float vT = my / float(size.Height);
    float vB = (my + float(h)) / float(size.Height);
    if (flags & FLAG_FLIP_X)
        std::swap(uL, uR);
    if (flags & FLAG_FLIP_Y)
        std::swap(vT, vB);

    const core::vector3df normal = -D;
    const core::vector3df corners[4] = {position + A + B + O, position + A - B + O, position - A - B + O,
                                        position - A + B + O};
    const float us[4] = {uR, uR, uL, uL};
    const float vs[4] = {vB, vT, vT, vB};
    for (int i = 0; i < 4; ++i) {
        m_Vertices3D[i].Pos = corners[i];
        m_Vertices3D[i].Normal = normal;
        m_Vertices3D[i].TCoords = core::vector2df(us[i], vs[i]);
    }
    driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
    m_Material3D.setTexture(0, texture);
    driver->setMaterial(m_Material3D);
    driver->drawVertexPrimitiveList(m_Vertices3D, m_QuadIndices, 0, 4, 2, video::EVT_STANDARD,
                                    scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
}
