#pragma once

#include "SColor.h"
#include "SMaterial.h"
#include "dimension2d.h"
#include "zozTypes.h"

namespace zoz {
namespace video {
class IImage;
class IVideoDriver;
} // namespace video
namespace scene {

class IMesh;

/// Builds procedural meshes. Every operation returns a new mesh owned by
/// the caller (one reference), or null when it cannot be built.
class CGeometryCreator
{
public:
    /// A UV sphere; the segment counts are kept within 16-bit indices.
    static IMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY);

    /// An open-bottomed side with a bottom cap and optionally a top cap.
    static IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
                                     bool closeTop, f32 oblique = 0.f);

    static IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
                                 const video::SColor& colorBottom, f32 oblique = 0.f);

    /// A cylinder shaft with a cone head on top (two buffers).
    static IMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                  f32 width0, f32 width1, video::SColor vtxColor0, video::SColor vtxColor1);

    /// A grid of tiles with an optional sine hill pattern.
    static IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
                                      const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                      f32 hillHeight, const core::dimension2d<f32>& countHills,
                                      const core::dimension2d<f32>& textureRepeatCount);

    /// A terrain cut from a height map into blocks, each with its own part of
    /// the texture image; null when an image is missing.
    static IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                    const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                    video::IVideoDriver* driver, const core::dimension2d<s32>& defaultVertexBlockSize,
                                    bool debugBorders = false);
};

} // namespace scene
} // namespace zoz
