// Software sphere-map coordinates chosen from the normals, drawn on a real GL
// context: the quadrant of the texture a normal points at is what shows.

#include "VideoTestSupport.h"

#include "ITexture.h"
#include "S3DVertex.h"

using namespace zoz;
using testsupport::RGBA;

namespace {

// Draws a quad whose normals all point the same way and checks which quarter of a four-coloured
// texture appears at the centre of the target. The fixture supplies the GL context and the pixel
// reads.
class SphereMapPixelTest : public testsupport::GLDriverTest {};

TEST_F(SphereMapPixelTest, NormalsPickTheTextureQuadrant)
{
    const video::SColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255), white(255, 255, 255, 255);
    // The colours go to the upper left, upper right, lower left and lower right quarters.
    video::ITexture* tex = testsupport::makeTexture(driver, 16, 16, red, green, blue, white);
    ASSERT_NE(tex, nullptr);
    struct Case {
        f32 nx, ny;
        RGBA expected;
    };
    // u = 0.5 + 0.5 x, v = 0.5 + 0.5 y of the unit normal; v grows down the image.
    const Case cases[] = {{-0.5f, -0.5f, {255, 0, 0, 255}},
                          {0.5f, -0.5f, {0, 255, 0, 255}},
                          {-0.5f, 0.5f, {0, 0, 255, 255}},
                          {0.5f, 0.5f, {255, 255, 255, 255}}};
    for (const Case& c : cases) {
        beginFrame(video::SColor(255, 0, 0, 0));
        video::SMaterial m;
        m.setMaterialType(video::EMT_SPHERE_MAP);
        m.setFlag(video::EMF_LIGHTING, false);
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        m.setTexture(0, tex);
        driver->setMaterial(m);
        // With x and y at 0.5 in size this makes a unit normal: 0.25 + 0.25 + 0.5 = 1. A value of
        // -0.5 then gives 0.25 and 0.5 gives 0.75, each in the middle of a quarter.
        const f32 nz = 0.70710677f;
        // The vertices' own texture coordinates are all 0, so only the normals can select the
        // colour.
        const video::S3DVertex v[4] = {
            video::S3DVertex(-0.5f, -0.5f, 0, c.nx, c.ny, nz, white, 0, 0),
            video::S3DVertex(-0.5f, 0.5f, 0, c.nx, c.ny, nz, white, 0, 0),
            video::S3DVertex(0.5f, 0.5f, 0, c.nx, c.ny, nz, white, 0, 0),
            video::S3DVertex(0.5f, -0.5f, 0, c.nx, c.ny, nz, white, 0, 0),
        };
        const u16 idx[6] = {0, 1, 2, 0, 2, 3};
        driver->drawVertexPrimitiveList(v, idx, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
        driver->endScene();
        EXPECT_TRUE(testsupport::near(pixelAt(width / 2, height / 2), c.expected, 4))
            << c.nx << "," << c.ny << " " << pixelAt(width / 2, height / 2);
    }
    // Replaces the material that names the texture before the texture is dropped.
    driver->setMaterial(video::SMaterial());
    tex->drop();
}

} // namespace
