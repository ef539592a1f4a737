/*
 * Checks how a material keeps its flags, its cached hash, its texture references and its texture
 * matrices consistent as it is changed, copied and compared. Setters record in ChangeMarks which
 * of the three hash parts are stale, and getHashValue recomputes those parts and clears their
 * marks. The comparison tests rely on that hash, because the order looks at it before the other
 * fields. Textures are counted references, so a test that creates one must drop its own reference
 * after the materials have released theirs.
 */
#include <gtest/gtest.h>

#include "ITexture.h"
#include "SMaterial.h"
#include "zozArray.h"

using namespace zoz;
using namespace zoz::video;

namespace {

// A texture that only counts its references.
class FakeTexture : public ITexture {
public:
    FakeTexture() : ITexture("fake") {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    // Both size getters return a reference, so the value has to live in the object and not in a
    // temporary.
    core::dimension2d<s32> Size;
};

TEST(Material, Defaults)
{
    const SMaterial m;
    EXPECT_EQ(EMT_SOLID, m.MaterialType);
    EXPECT_EQ(0x387u, m.Flags);
    EXPECT_EQ(3u, m.ZBuffer);
    EXPECT_EQ(0xFFFFFFFFu, m.AmbientColor.toARGB());
    EXPECT_EQ(0u, m.EmissiveColor.toARGB());
    EXPECT_EQ(0xFFFFFFFFu, m.SpecularColor.toARGB());
    EXPECT_EQ(0xFFFFFFFFu, m.DiffuseColor.toARGB());
    EXPECT_EQ(1.0f, m.Thickness);
    // Bits 2 to 7 are set and bits 0 and 1 are clear. This is read before getHashValue, which
    // clears bit 2 even on a const material and leaves 0xF8.
    EXPECT_EQ(0xFCu, m.ChangeMarks);
    EXPECT_TRUE(m.getColorMaterialRequest());
    EXPECT_EQ(nullptr, m.getTexture(0));
    EXPECT_TRUE(m.getTextureMatrix(0).getDefinitelyIdentityMatrix());
    // A fresh material computes hash part 3 only; parts 1 and 2 stay zero.
    const u32 hash = m.getHashValue();
    EXPECT_EQ(0u, hash & 0xFFFFF000u);
    EXPECT_EQ(1u, hash & 1u);
    EXPECT_EQ(0xF8u, m.ChangeMarks);
}

TEST(Material, ColourMaterialIsDerivedFromLightingRequestAndColours)
{
    struct Case {
        bool request;
        bool sameColours;
        bool lighting;
        bool colourMaterial;
    };
    // Colour material ends up off in just one of these combinations: lighting on, no request, and
    // a diffuse colour that differs from the ambient one.
    const Case cases[] = {
        {false, false, true, false}, {false, true, true, true}, {true, false, true, true},
        {false, false, false, true}, {true, true, true, true},
    };
    for (const Case& c : cases) {
        SMaterial m;
        // Lighting goes off first so that switching it on at the end is a real change, which
        // derives the bit from the request and colours set in between.
        m.setFlag(EMF_LIGHTING, false);
        m.setFlag(EMF_COLOR_MATERIAL, c.request);
        m.setDiffuseColor(c.sameColours ? m.AmbientColor : SColor(0xFF102030));
        m.setFlag(EMF_LIGHTING, c.lighting);
        EXPECT_EQ(c.colourMaterial, m.getFlag(EMF_COLOR_MATERIAL))
            << c.request << c.sameColours << c.lighting;
    }

    // The worked case: request off, diffuse differs, lighting on clears the
    // derived bit; making the colours equal and toggling lighting sets it.
    SMaterial m;
    m.setFlag(EMF_COLOR_MATERIAL, false);
    m.DiffuseColor = SColor(0xFF112233);
    m.setFlag(EMF_LIGHTING, false);
    m.setFlag(EMF_LIGHTING, true);
    EXPECT_FALSE(m.getFlag(EMF_COLOR_MATERIAL));
    // Writing the field directly runs no material code, so the derived bit stays stale until
    // lighting is toggled.
    m.DiffuseColor = m.AmbientColor;
    m.setFlag(EMF_LIGHTING, false);
    m.setFlag(EMF_LIGHTING, true);
    EXPECT_TRUE(m.getFlag(EMF_COLOR_MATERIAL));
}

TEST(Material, FlagChangesMarkTheirHashPart)
{
    struct Case {
        E_MATERIAL_FLAG flag;
        bool value;
        u32 mark;
    };
    // The values are the opposite of a fresh material's flags; a value equal to the default would
    // change nothing and leave no mark.
    const Case cases[] = {
        {EMF_WIREFRAME, true, EMC_HASH_PART3},     {EMF_ZBUFFER, false, EMC_HASH_PART3},
        {EMF_FOG_ENABLE, true, EMC_HASH_PART1},    {EMF_GOURAUD_SHADING, false, EMC_HASH_PART1},
        {EMF_BACK_FACE_CULLING, false, EMC_HASH_PART3},
    };
    for (const Case& c : cases) {
        SMaterial m;
        // A new material already carries marks, so they are cleared to show just what setFlag
        // adds.
        m.setChangeMarks(0);
        m.setFlag(c.flag, c.value);
        EXPECT_EQ(c.mark, m.ChangeMarks & 7u) << c.flag;
        EXPECT_EQ(c.value, m.getFlag(c.flag));
        // Setting the same value again changes nothing.
        m.setChangeMarks(0);
        m.setFlag(c.flag, c.value);
        EXPECT_EQ(0u, m.ChangeMarks);
    }
}

TEST(Material, HashPartsFollowTheirFields)
{
    SMaterial a;
    SMaterial b;
    // The diffuse colour is not part of the hash, so materials can share a hash and still be
    // unequal.
    b.setDiffuseColor(SColor(0xFF00FF00));
    EXPECT_EQ(a.getHashValue(), b.getHashValue());

    SMaterial c;
    c.setZBufferFunc(ECFN_ALWAYS);
    // The depth function shows up within bits 1 to 11, and the next check proves that no other bit
    // moved.
    EXPECT_NE(a.getHashValue() & 0xFFEu, c.getHashValue() & 0xFFEu);
    EXPECT_EQ(a.getHashValue() & ~0xFFEu, c.getHashValue() & ~0xFFEu);

    // Part 1: bits 24-27 from flag bits 1-4, bits 28-31 from 14 x type mod 16.
    SMaterial d;
    d.setMaterialType(EMT_TRANSPARENT_ADD_COLOR);
    d.setFlag(EMF_FOG_ENABLE, true);
    const u32 h = d.getHashValue();
    // The shift by 23 takes flag bit 1 to hash bit 24. The masked flags are 0x16, which gives
    // 0x0B000000.
    EXPECT_EQ(((0x387u | 0x10u) & 0x1Eu) << 23, h & 0x0F000000u);
    // 14 times 13 is 182, which leaves 6 modulo 16, so the top four bits hold 6.
    EXPECT_EQ(((14u * 13u) % 16u) << 28, h & 0xF0000000u);

    // Part 2 changes with the texture and goes back with it.
    FakeTexture* tex = new FakeTexture();
    SMaterial e;
    const u32 before = e.getHashValue();
    e.setTexture(0, tex);
    const u32 with = e.getHashValue();
    // Part 2 lies in bits 12 to 23; a texture may alter those and nothing else. The two values are
    // not required to differ there, because different textures could hash alike.
    EXPECT_EQ(before & ~0x00FFF000u, with & ~0x00FFF000u);
    EXPECT_EQ(0u, e.ChangeMarks & 7u);
    e.setTexture(0, nullptr);
    EXPECT_TRUE(e.ChangeMarks & EMC_HASH_PART2);
    tex->drop();
}

TEST(Material, LayersCountTextureReferences)
{
    FakeTexture* tex = new FakeTexture();
    {
        SMaterial a;
        a.setTexture(0, tex);
        // One reference belongs to the test and one to the layer. Setting the same texture in a
        // second layer counts again.
        EXPECT_EQ(2, tex->getReferenceCount());
        a.setTexture(1, tex);
        EXPECT_EQ(3, tex->getReferenceCount());
        SMaterial b(a);
        EXPECT_EQ(5, tex->getReferenceCount());
        // Self-assignment must not release the texture before taking it again, and must leave the
        // count as it was.
        b = b;
        EXPECT_EQ(5, tex->getReferenceCount());
        core::array<SMaterial> materials;
        materials.push_back(a);
        materials.push_back(a);
        // Two stored copies with two layers each add four to the five held so far. References
        // taken while the array grows must be given back.
        EXPECT_EQ(9, tex->getReferenceCount());
        b.setTexture(0, nullptr);
        EXPECT_EQ(8, tex->getReferenceCount());
    }
    // Leaving the block released two references from a, one from b and four from the array.
    EXPECT_EQ(1, tex->getReferenceCount());
    tex->drop();
}

TEST(Material, LayerMatricesAreCopiedMadeAndFreed)
{
    SMaterial withMatrix;
    withMatrix.getTextureMatrix(0).setTextureTranslate(0.5f, 0.25f);
    EXPECT_TRUE(withMatrix.ChangeMarks & EMC_TEXTURE_MATRIX);

    SMaterial copy;
    copy = withMatrix;
    ASSERT_NE(nullptr, copy.getLayer(0).getTextureMatrixPointer());
    // The copy owns a matrix of its own; sharing the pointer would make both materials free the
    // same one.
    EXPECT_NE(withMatrix.getLayer(0).getTextureMatrixPointer(), copy.getLayer(0).getTextureMatrixPointer());
    EXPECT_EQ(0.5f, copy.getLayer(0).getTextureMatrix()[8]);

    // Assigning a material without a matrix must remove the old one, not keep it with stale
    // values.
    copy = SMaterial();
    EXPECT_EQ(nullptr, copy.getLayer(0).getTextureMatrixPointer());
}

TEST(Material, EqualityAndOrder)
{
    const SMaterial base;
    struct Case {
        const char* name;
        void (*change)(SMaterial&);
        bool equal;
        bool ordered; // the order tells them apart
    };
    const Case cases[] = {
        {"nothing", [](SMaterial&) {}, true, false},
        // With colour material in effect the diffuse colour takes no part in the order.
        {"diffuse", [](SMaterial& m) { m.setDiffuseColor(SColor(0xFF00FF00)); }, false, false},
        {"diffuse without colour material",
         [](SMaterial& m) {
             m.setFlag(EMF_COLOR_MATERIAL, false);
             m.setDiffuseColor(SColor(0xFF00FF00));
         },
         false, true},
        {"depth", [](SMaterial& m) { m.setZBufferFunc(ECFN_ALWAYS); }, false, true},
        {"type", [](SMaterial& m) { m.setMaterialType(EMT_2D_ALPHA); }, false, true},
        {"shininess", [](SMaterial& m) { m.setShininess(20.f); }, false, true},
        {"reserved", [](SMaterial& m) { m.setReserved(1, 7); }, false, true},
        {"identity matrix", [](SMaterial& m) { m.getTextureMatrix(0); }, true, false},
        {"wireframe", [](SMaterial& m) { m.setFlag(EMF_WIREFRAME, true); }, false, true},
    };
    for (const Case& c : cases) {
        SMaterial m;
        c.change(m);
        EXPECT_EQ(c.equal, m == base) << c.name;
        EXPECT_EQ(c.equal, base == m) << c.name;
        if (c.ordered) {
            // Exactly one direction may be true. For ties both must be false, even where the
            // materials are unequal, as in the diffuse case.
            EXPECT_NE(m < base, base < m) << c.name;
        } else {
            EXPECT_FALSE(m < base) << c.name;
            EXPECT_FALSE(base < m) << c.name;
        }
    }

    // Different hashes decide by their signed wrapping difference.
    for (const Case& c : cases) {
        SMaterial m;
        c.change(m);
        // Unsigned subtraction wraps before the cast, so the order is circular: hash 1 against
        // 0xFFFFFFFF gives 2, and 1 counts as the greater.
        const s32 diff = (s32)(m.getHashValue() - base.getHashValue());
        if (diff != 0) {
            EXPECT_EQ(diff < 0, m < base) << c.name;
        }
    }
}

TEST(Material, OrderIsStrictOverTextureLayers)
{
    FakeTexture* t1 = new FakeTexture();
    FakeTexture* t2 = new FakeTexture();
    SMaterial a;
    SMaterial b;
    // The layers hold the two textures in opposite order. A comparison that answered less as soon
    // as any layer was less would say so in both directions.
    a.setTexture(0, t1);
    a.setTexture(1, t2);
    b.setTexture(0, t2);
    b.setTexture(1, t1);
    // Force equal hashes so that the textures decide.
    a.updateHashValue();
    b.updateHashValue();
    // The copy comes after both updates, since recomputing b's hash later would replace the forced
    // value.
    b.HashValue = a.HashValue;
    EXPECT_NE(a < b, b < a);
    a = SMaterial();
    b = SMaterial();
    t1->drop();
    t2->drop();
}

} // namespace
