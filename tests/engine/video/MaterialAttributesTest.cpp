// Materials written to named attributes and read back through the driver's
// renderer names.

#include "CAttributes.h"
#include "CNullDriver.h"
#include "IAttributes.h"

#include <gtest/gtest.h>

using namespace zoz;

namespace {

// Writes materials to attributes and fills materials from them on a null driver, so no GL context
// is needed. The driver turns a material type into its renderer's name and back, which is why both
// directions go through it. Attribute sets made with the driver are dropped inside the test,
// before TearDown drops the driver.
class MaterialAttributesTest : public ::testing::Test {
protected:
    void SetUp() override { driver = video::createNullDriver(nullptr, core::dimension2d<s32>(320, 480)); }
    void TearDown() override { driver->drop(); }
    video::IVideoDriver* driver = nullptr;
};

TEST_F(MaterialAttributesTest, RoundTripKeepsTypeColoursAndFlags)
{
    video::SMaterial m;
    m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    m.setDiffuseColor(video::SColor(255, 10, 20, 30));
    m.setShininess(3.5f);
    m.setMaterialTypeParam(0.25f);
    m.setFlag(video::EMF_WIREFRAME, true);
    m.setFlag(video::EMF_FOG_ENABLE, true);
    m.setZBufferFunc(video::ECFN_GREATER);
    io::IAttributes* attr = driver->createAttributesFromMaterial(m);
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->getAttributeAsString("Type"), core::stringc("trans_alphach"));

    video::SMaterial back;
    driver->fillMaterialStructureFromAttributes(back, attr);
    EXPECT_EQ(back.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_EQ(back.DiffuseColor, video::SColor(255, 10, 20, 30));
    // 3.5 and 0.25 have exact binary forms, so comparing without a tolerance works here.
    EXPECT_EQ(back.Shininess, 3.5f);
    EXPECT_EQ(back.MaterialTypeParam, 0.25f);
    EXPECT_TRUE(back.getFlag(video::EMF_WIREFRAME));
    EXPECT_TRUE(back.getFlag(video::EMF_FOG_ENABLE));
    // The compare function is read from the low three bits of ZBuffer; the mask hides the rest.
    EXPECT_EQ(back.ZBuffer & 7, static_cast<u32>(video::ECFN_GREATER));
    attr->drop();
}

TEST_F(MaterialAttributesTest, TypeNamesAreMatchedWithTheirCase)
{
    io::CAttributes* attr = new io::CAttributes(driver);
    attr->addString("Type", "TRANS_ALPHACH");
    video::SMaterial m;
    // Starts from a type other than solid, so the check can tell a fallback to EMT_SOLID from a
    // type left unchanged.
    m.setMaterialType(video::EMT_LIGHTMAP);
    driver->fillMaterialStructureFromAttributes(m, attr);
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
    attr->drop();
}

TEST_F(MaterialAttributesTest, EmptySetTurnsStatesOffAndColoursBlack)
{
    io::CAttributes* attr = new io::CAttributes(driver);
    video::SMaterial m;
    // A missing attribute reads as false or zero and does not mean "keep the material's value", so
    // a caller has to supply a full set. Colours lose their alpha as well.
    driver->fillMaterialStructureFromAttributes(m, attr);
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
    EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(m.getFlag(video::EMF_ZBUFFER));
    EXPECT_FALSE(m.getFlag(video::EMF_ZWRITE_ENABLE));
    EXPECT_EQ(m.AmbientColor, video::SColor(0, 0, 0, 0));
    EXPECT_EQ(m.DiffuseColor, video::SColor(0, 0, 0, 0));
    attr->drop();
}

} // namespace
