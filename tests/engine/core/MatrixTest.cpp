/*
 * Checks the matrix product, inverse, rotation and identity flag, and the quaternion functions,
 * against plain loops and hand-computed values. The small helpers build a matrix from sixteen
 * numbers, compare one with such an array, and multiply two without using the library's own
 * product. The identity flag runs through many of the tests: it lets the library skip work, so
 * operations must clear it when the elements change and may keep it when an identity is copied,
 * transposed or inverted. Constants shared by the tests are never written, so the order of the
 * tests does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "matrix4.h"
#include "quaternion.h"

using namespace zoz;
using core::matrix4;
using core::quaternion;
using core::vector3df;

namespace {

matrix4 fromElements(const f32 (&e)[16])
{
    // This constructor kind promises no contents, so setM has to fill all sixteen elements before
    // the matrix is used.
    matrix4 m(matrix4::EM4CONST_NOTHING);
    m.setM(e);
    return m;
}

// Taking the array by reference fixes its length at 16 and lets callers pass a braced list.
void expectElements(const matrix4& m, const f32 (&e)[16], f32 tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(e[i], m[i], tolerance) << "element " << i;
}

// The straightforward product R[4i + j] = sum_k A[4k + j] * B[4i + k].
matrix4 plainProduct(const matrix4& a, const matrix4& b)
{
    f32 r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f32 s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[4 * k + j] * b[4 * i + k];
            r[4 * i + j] = s;
        }
    return fromElements(r);
}

// Both matrices are affine, with the translation in elements 12 to 14, and they do not commute:
// element 0 of the product is 4 for A times B but 5 for B times A. A swapped order therefore
// cannot pass.
const f32 kA[16] = {2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, -2, 3, 1};
const f32 kB[16] = {1, 2, 0, 0, 0, 1, 0, 0, 3, 0, 1, 0, 0, 7, 0, 1};

TEST(Matrix, ProductAppliesTheRightFactorFirst)
{
    const matrix4 a = fromElements(kA);
    const matrix4 b = fromElements(kB);
    matrix4 ab = a;
    ab *= b;
    const matrix4 expected = plainProduct(a, b);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], ab[i]);
    EXPECT_FALSE(ab.getDefinitelyIdentityMatrix());

    // On a point, b acts first and a second.
    vector3df p(1, 2, 3);
    vector3df viaB;
    b.transformVect(viaB, p);
    vector3df viaBoth;
    a.transformVect(viaBoth, viaB);
    vector3df direct;
    ab.transformVect(direct, p);
    EXPECT_TRUE(direct.equals(viaBoth, 1e-4f));

    matrix4 product;
    product.setbyproduct(a, b);
    // The direct product has to agree with the in-place one, including the order of the factors.
    EXPECT_TRUE(product.equals(ab, 1e-6f));
}

TEST(Matrix, IdentityFlagShortCuts)
{
    const matrix4 a = fromElements(kA);
    matrix4 keep = a;
    keep *= core::IdentityMatrix;
    EXPECT_TRUE(keep.equals(a, 0));
    // The elements are unchanged, but the result is still no identity, so the flag of the right
    // factor must not leak into it.
    EXPECT_FALSE(keep.getDefinitelyIdentityMatrix());

    matrix4 identity;
    EXPECT_TRUE(identity.getDefinitelyIdentityMatrix());
    // The left factor is the flagged one here, so the result takes over the other matrix and must
    // lose the flag.
    identity *= a;
    EXPECT_TRUE(identity.equals(a, 0));
    EXPECT_FALSE(identity.getDefinitelyIdentityMatrix());

    // The flag is trusted: a matrix flagged identity is copied as it is.
    matrix4 flagged = a;
    // The elements contradict the flag on purpose. A real product would be A times A with 4 in
    // element 0, while the short cut keeps the 2.
    flagged.setDefinitelyIdentityMatrix(true);
    matrix4 target = a;
    target *= flagged;
    EXPECT_TRUE(target.equals(a, 0));

    EXPECT_TRUE(core::IdentityMatrix.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(core::IdentityMatrix.isIdentity());
}

TEST(Matrix, InverseAndItsThreshold)
{
    struct Case {
        f32 scale;  // uniform scale of the upper 3 x 3
        bool invertible;
    };
    // det = scale^3: 1e-6 is the threshold.
    const Case cases[] = {{2.f, true}, {0.5f, true}, {0.0115f, true}, {0.0099f, false}, {0.00464f, false}, {0.f, false}};
    for (const Case& c : cases) {
        matrix4 m;
        m.setScale(c.scale);
        matrix4 out;
        // The output starts with a recognisable translation, so a failed inversion that wrote
        // anything would be noticed.
        out.setTranslation(vector3df(9, 9, 9));
        const matrix4 before = out;
        EXPECT_EQ(c.invertible, m.getInverse(out)) << c.scale;
        if (c.invertible) {
            // The tolerance grows with the expected value, which keeps the check relative: for
            // scale 0.0115 the inverse is about 87.
            EXPECT_NEAR(1.f / c.scale, out[0], 1e-3f / c.scale);
            EXPECT_FALSE(out.getDefinitelyIdentityMatrix());
        } else {
            EXPECT_TRUE(out.equals(before, 0)) << "out untouched";
            // The constructor has no way to report failure, so it yields all zeros where
            // getInverse returns false and leaves its output alone.
            const matrix4 byKind(m, matrix4::EM4CONST_INVERSE);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(0.f, byKind[i]);
        }
    }

    const f32 halfScale[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    matrix4 two;
    two.setScale(2.f);
    matrix4 inv;
    ASSERT_TRUE(two.getInverse(inv));
    // Powers of two divide exactly in binary floating point, so no tolerance is needed.
    expectElements(inv, halfScale, 0);

    const matrix4 a = fromElements(kA);
    ASSERT_TRUE(a.getInverse(inv));
    // The plain product is used so that an error in the library's multiplication cannot hide one
    // in the inverse.
    expectElements(plainProduct(a, inv), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    const matrix4 invT(a, matrix4::EM4CONST_INVERSE_TRANSPOSED);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(inv[4 * i + j], invT[4 * j + i]);
}

TEST(Matrix, CopyingConstructorKinds)
{
    const matrix4 a = fromElements(kA);
    matrix4 inv;
    ASSERT_TRUE(a.getInverse(inv));
    const matrix4 identity; // flagged
    matrix4 singular;
    // Scaling by zero gives determinant 0, the case the two inverse kinds must turn into zeros.
    singular.setScale(0.f);

    f32 transposed[16], inverse[16], inverseTransposed[16], identityElements[16], zeros[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            transposed[4 * i + j] = kA[4 * j + i];
            // The expected inverse comes from getInverse, so this table checks that the
            // constructor agrees with it, not that the inverse itself is right.
            inverse[4 * i + j] = inv[4 * i + j];
            inverseTransposed[4 * i + j] = inv[4 * j + i];
            identityElements[4 * i + j] = i == j ? 1.f : 0.f;
            zeros[4 * i + j] = 0.f;
        }

    struct Case {
        const char* name;
        const matrix4* source;
        matrix4::eConstructor kind;
        const f32* elements; // null: not checked
        bool flag;
    };
    // The flag survives where the source is a flagged identity or the kind makes one. The zero
    // matrices of the singular cases must not carry it.
    const Case cases[] = {
        {"nothing", &identity, matrix4::EM4CONST_NOTHING, nullptr, false},
        {"copy", &a, matrix4::EM4CONST_COPY, kA, false},
        {"copy of identity", &identity, matrix4::EM4CONST_COPY, identityElements, true},
        {"identity", &a, matrix4::EM4CONST_IDENTITY, identityElements, true},
        {"transposed", &a, matrix4::EM4CONST_TRANSPOSED, transposed, false},
        {"transposed identity", &identity, matrix4::EM4CONST_TRANSPOSED, identityElements, true},
        {"inverse", &a, matrix4::EM4CONST_INVERSE, inverse, false},
        {"inverse of identity", &identity, matrix4::EM4CONST_INVERSE, identityElements, true},
        {"inverse of singular", &singular, matrix4::EM4CONST_INVERSE, zeros, false},
        {"inverse transposed", &a, matrix4::EM4CONST_INVERSE_TRANSPOSED, inverseTransposed, false},
        {"inverse transposed of identity", &identity, matrix4::EM4CONST_INVERSE_TRANSPOSED, identityElements, true},
        {"inverse transposed of singular", &singular, matrix4::EM4CONST_INVERSE_TRANSPOSED, zeros, false},
    };
    for (const Case& c : cases) {
        const matrix4 m(*c.source, c.kind);
        EXPECT_EQ(c.flag, m.getDefinitelyIdentityMatrix()) << c.name;
        if (!c.elements)
            continue;
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(c.elements[i], m[i]) << c.name << " element " << i;
        }
    }
}

TEST(Matrix, InverseFailsAtAndBelowTheDeterminantThreshold)
{
    struct Case {
        f32 determinant; // the first diagonal element; the others are 1
        bool invertible;
    };
    // With the other scales at 1 the determinant equals the first element, so the limit is tested
    // exactly. The value 1e-6 itself fails, and the sign does not matter because the magnitude is
    // compared.
    const Case cases[] = {{1e-7f, false}, {1e-6f, false}, {-1e-6f, false}, {2e-6f, true}, {-2e-6f, true}};
    for (const Case& c : cases) {
        matrix4 m;
        m.setScale(vector3df(c.determinant, 1, 1));
        matrix4 out;
        EXPECT_EQ(c.invertible, m.getInverse(out)) << c.determinant;
        if (c.invertible) {
            EXPECT_FLOAT_EQ(1.f / c.determinant, out[0]);
        } else {
            // A default matrix is a flagged identity, so a flag that is still set shows that
            // nothing was written.
            EXPECT_TRUE(out.getDefinitelyIdentityMatrix()) << "out untouched";
        }
    }
}

TEST(Matrix, RotationRadiansAgainstHandValues)
{
    const f32 h = std::sqrt(0.5f);
    struct Case {
        vector3df angles;
        f32 upper[9]; // M[0..2], M[4..6], M[8..10]
    };
    const f32 pi2 = core::PI / 2;
    // The last case fixes the order of the turns. X takes the y axis to z, and Y then takes z to
    // x, which gives 1, 0, 0 in elements 4 to 6; turning about Y first would give 0, 0, 1.
    const Case cases[] = {
        {vector3df(0, 0, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {vector3df(0, pi2, 0), {0, 0, -1, 0, 1, 0, 1, 0, 0}},
        {vector3df(pi2, 0, 0), {1, 0, 0, 0, 0, 1, 0, -1, 0}},
        {vector3df(0, 0, pi2), {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {vector3df(0, 0, core::PI / 4), {h, h, 0, -h, h, 0, 0, 0, 1}},
        {vector3df(pi2, pi2, 0), {0, 0, -1, 1, 0, 0, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        matrix4 m;
        // Setting a rotation replaces the upper 3 x 3 part alone, so a translation set earlier
        // must survive.
        m.setTranslation(vector3df(7, 8, 9));
        m.setRotationRadians(c.angles);
        const int idx[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(c.upper[i], m[idx[i]], 1e-6f) << "element " << idx[i];
        EXPECT_EQ(7.f, m[12]);
        EXPECT_EQ(8.f, m[13]);
        EXPECT_EQ(9.f, m[14]);
        EXPECT_EQ(1.f, m[15]);
        EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    }
}

TEST(Quaternion, RotationMatrix)
{
    const f32 s = std::sin(core::PI / 4);
    const quaternion q(0, 0, s, s);
    const matrix4 m = q.getMatrix();
    // These signs are opposite to those that setRotationRadians gives for a quarter turn about Z,
    // so the two matrices are transposes of each other and cannot be swapped freely.
    EXPECT_NEAR(-1.f, m[1], 1e-6f);
    EXPECT_NEAR(1.f, m[4], 1e-6f);
    EXPECT_NEAR(0.f, m[0], 1e-6f);
    EXPECT_NEAR(1.f, m[10], 1e-6f);
    EXPECT_EQ(1.f, m[15]);
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
}

TEST(Quaternion, Slerp)
{
    const f32 s = std::sin(core::PI / 4);
    const quaternion q1(0, 0, 0, 1);
    const quaternion q2(0, 0, s, s); // a quarter turn about Z
    struct Case {
        quaternion a, b;
        f32 time;
        quaternion expected;
    };
    // Half of a quarter turn is 45 degrees, and a quaternion holds half the angle, hence the sine
    // and cosine of PI / 8.
    const f32 e = std::sin(core::PI / 8), c8 = std::cos(core::PI / 8);
    const Case cases[] = {
        {q1, q2, 0.f, q1},
        {q1, q2, 1.f, q2},
        {q1, q2, 0.5f, quaternion(0, 0, e, c8)},
        // Negative dot product: q1 is negated first.
        {quaternion(0, 0, 0, -1), q2, 0.f, q1},
        {quaternion(0, 0, 0, -1), q2, 0.5f, quaternion(0, 0, e, c8)},
        // Opposite quaternions are the same rotation: the result is q2.
        {quaternion(0, 0, -s, -s), q2, 0.3f, q2},
        // Equal unit quaternions give that quaternion at any time.
        {q2, q2, 0.7f, q2},
    };
    for (const Case& k : cases) {
        quaternion r;
        r.slerp(k.a, k.b, k.time);
        EXPECT_NEAR(k.expected.X, r.X, 1e-5f);
        EXPECT_NEAR(k.expected.Y, r.Y, 1e-5f);
        EXPECT_NEAR(k.expected.Z, r.Z, 1e-5f);
        EXPECT_NEAR(k.expected.W, r.W, 1e-5f);
    }
}

TEST(Quaternion, SlerpOfNearlyEqualRotationsIsANormalisedBlend)
{
    // The dot product is above 0.95: the blend is linear, then normalised.
    const f32 half = 0.1f;
    const quaternion q1(0, 0, 0, 1);
    const quaternion q2(0, 0, std::sin(half), std::cos(half));
    // The test is meaningful only on the linear path, so this stops it if the inputs stray; here
    // the difference is about 0.005.
    ASSERT_LT(1.f - q1.dotProduct(q2), 0.05f);
    for (f32 time : {0.f, 0.25f, 0.5f, 1.f}) {
        quaternion r;
        r.slerp(q1, q2, time);
        // The first quaternion has Z = 0 and W = 1, which reduces the blend to these two terms.
        const f32 z = time * q2.Z;
        const f32 w = (1.f - time) + time * q2.W;
        const f32 len = std::sqrt(z * z + w * w);
        EXPECT_NEAR(0.f, r.X, 1e-7f);
        EXPECT_NEAR(z / len, r.Z, 1e-6f) << time;
        EXPECT_NEAR(w / len, r.W, 1e-6f) << time;
        // At time 0.5 the raw blend has a squared length of about 0.9975, so leaving out the
        // normalisation would fail here.
        EXPECT_NEAR(1.f, r.dotProduct(r), 1e-6f) << time;
    }
}

} // namespace
