// Fog and one directional light on a quad, read back from a real GL context.

#include "VideoTestSupport.h"

#include "S3DVertex.h"

#include <cmath>

using namespace zoz;
using testsupport::RGBA;

namespace {

class FogAndLightTest : public testsupport::GLDriverTest {
protected:
    // The quad spans -0.5 to 0.5, so the centre pixel lies inside it. Its corners share one colour
    // and the normal (0, 0, 1), so the value read there doesn't depend on interpolation.
    void drawQuad(f32 z, video::SColor color)
    {
        const video::S3DVertex v[4] = {
            video::S3DVertex(-0.5f, -0.5f, z, 0.f, 0.f, 1.f, color, 0.f, 1.f),
            video::S3DVertex(-0.5f, 0.5f, z, 0.f, 0.f, 1.f, color, 0.f, 0.f),
            video::S3DVertex(0.5f, 0.5f, z, 0.f, 0.f, 1.f, color, 1.f, 0.f),
            video::S3DVertex(0.5f, -0.5f, z, 0.f, 0.f, 1.f, color, 1.f, 1.f),
        };
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        driver->drawVertexPrimitiveList(v, indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    }
};

// Only the diffuse term is left switched on, so the red value is 255 times the cosine of the
// angle.
TEST_F(FogAndLightTest, DirectionalLightShadesByTheAngleToTheNormal)
{
    struct Case {
        f32 angle; // between the light's direction and the quad's normal
        RGBA expected;
    };
    // cos 0 = 1 gives 255, cos 60° = 0.5 gives 127.5, rounded to 128, and cos 90° = 0 gives black.
    const Case cases[] = {{0.f, {255, 0, 0, 255}}, {1.0471976f, {128, 0, 0, 255}}, {1.5707964f, {0, 0, 0, 255}}};
    for (const Case& c : cases) {
        beginFrame(video::SColor(255, 0, 0, 0));
        // A light left from the previous case would add its share to the pixel.
        driver->deleteAllDynamicLights();
        video::SLight light;
        light.Type = video::ELT_DIRECTIONAL;
        // Turns in the xz plane and stays of length 1, since sin² + cos² = 1; at angle 0 it equals
        // the quad's normal.
        light.Direction = core::vector3d<f32>(std::sin(c.angle), 0.f, std::cos(c.angle));
        light.AmbientColor = video::SColorf(0.f, 0.f, 0.f, 1.f);
        light.DiffuseColor = video::SColorf(1.f, 1.f, 1.f, 1.f);
        light.SpecularColor = video::SColorf(0.f, 0.f, 0.f, 1.f);
        driver->addDynamicLight(light);

        video::SMaterial m;
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        // With colour material on, GL would take the material colour from the vertices, which are
        // green here, and the red diffuse colour would have no effect.
        m.setFlag(video::EMF_COLOR_MATERIAL, false);
        m.setAmbientColor(video::SColor(255, 0, 0, 0));
        m.setDiffuseColor(video::SColor(255, 255, 0, 0));
        // The test never switches lighting on; it relies on a new material having it set.
        ASSERT_TRUE(m.getFlag(video::EMF_LIGHTING));
        driver->setMaterial(m);
        // Vertex colours are ignored: the lit material uses its diffuse colour.
        drawQuad(0.f, video::SColor(255, 0, 255, 0));
        driver->endScene();
        EXPECT_TRUE(testsupport::near(pixelAt(width / 2, height / 2), c.expected, 4))
            << "angle " << c.angle << " " << pixelAt(width / 2, height / 2);
    }
}

TEST_F(FogAndLightTest, LinearFogMixesTowardsTheFogColourWithDistance)
{
    struct Case {
        f32 z; // eye distance is |z| with identity matrices
        RGBA expected;
    };
    // With fog from 0 to 1 the share of fog equals the distance. Red is 255 in both colours and
    // stays put; green and blue rise to 0.5 * 255 = 127.5 (128) and 0.9 * 255 = 229.5 (230).
    const Case cases[] = {{0.f, {255, 0, 0, 255}}, {-0.5f, {255, 128, 128, 255}}, {-0.9f, {255, 230, 230, 255}}};
    // Set once for all cases, as driver state; each material must still ask for fog through its
    // own flag. The density of 0.01 plays no part in linear fog.
    driver->setFog(video::SColor(255, 255, 255, 255), true, 0.f, 1.f, 0.01f, true, false);
    for (const Case& c : cases) {
        beginFrame(video::SColor(255, 0, 0, 0));
        video::SMaterial m;
        m.setFlag(video::EMF_LIGHTING, false);
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        m.setFlag(video::EMF_FOG_ENABLE, true);
        driver->setMaterial(m);
        // The chosen depths stay between -1 and 1, so under identity matrices the quad isn't
        // clipped away.
        drawQuad(c.z, video::SColor(255, 255, 0, 0));
        driver->endScene();
        EXPECT_TRUE(testsupport::near(pixelAt(width / 2, height / 2), c.expected, 6))
            << "z " << c.z << " " << pixelAt(width / 2, height / 2);
    }
}

TEST_F(FogAndLightTest, LightsBeyondTheDeviceLimitAreIgnored)
{
    const u32 max = driver->getMaximalDynamicLightAmount();
    ASSERT_GT(max, 0u);
    // Adds one light more than the limit; the count must stop at the limit, e.g. 8 after 9 calls
    // on a device that offers 8.
    for (u32 i = 0; i < max + 1; ++i)
        driver->addDynamicLight(video::SLight());
    EXPECT_EQ(driver->getDynamicLightCount(), max);
    driver->deleteAllDynamicLights();
    EXPECT_EQ(driver->getDynamicLightCount(), 0u);
}

} // namespace
