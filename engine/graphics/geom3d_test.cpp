#include "engine/graphics/geom3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/graphics/matrix4.h"
#include "engine/graphics/matrix_stack.h"
#include "engine/graphics/vector3.h"
#include "tests/support/scoped_log.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectMatrixNear(const float* a, const float* b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "entry " << i;
}

// Element (row, column) of a matrix.
float At(const float* m, int r, int c) {
    return m[4 * c + r];
}

TEST(Vector3Test, ArithmeticLeavesOperandsAndRoundsToFloat) {
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    const Vector3 sum = a + b, difference = a - b, scaled = a * 2.0f, cross = a.Cross(b);
    EXPECT_EQ(sum.x, 5);
    EXPECT_EQ(difference.y, 7);
    EXPECT_EQ(scaled.z, 6);
    EXPECT_EQ(cross.x, 2 * 6 - 3 * -5);
    EXPECT_EQ(cross.y, 3 * 4 - 1 * 6);
    EXPECT_EQ(cross.z, 1 * -5 - 2 * 4);
    EXPECT_EQ(a.x, 1); // operands unchanged
    EXPECT_EQ(b.y, -5);
    Vector3 c = a;
    c += b;
    c -= Vector3(1, 1, 1);
    EXPECT_EQ(c.x, 4);
    EXPECT_EQ(b.x, 4);
    Vector3 n(3, 0, 4);
    EXPECT_FLOAT_EQ(n.Length(), 5);
    n.Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    Vector3 zero(0, 0, 0);
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
}

TEST(Vector3Test, EqualityIsWithinATolerancePerAxis) {
    struct Case {
        Vector3 a, b;
        int equal;
    } cases[] = {
        {{0, 0, 0}, {0.0001f, 0, 0}, 1},
        {{0, 0, 0}, {0.00011f, 0, 0}, 0},
        {{0, 0, 0}, {0.0001f, 0.0001f, 0.0001f}, 1},
        {{10, 20, 30}, {10, 20, 30.001f}, 0},
        {{-5, 7, 0}, {-5, 7, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << "," << c.b.y << "," << c.b.z;
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Geom3DTest, MultiplyWorksThroughATemporarySoAnOperandMaySquareItself) {
    float a[16], squared[16];
    for (int i = 0; i < 16; ++i)
        a[i] = float(i + 1);
    MatrixProduct(squared, a, a);
    MatrixMultiply(a, a);
    ExpectMatrixNear(a, squared);
    // A known entry: row 0 of A is (1, 5, 9, 13), column 0 is (1, 2, 3, 4).
    EXPECT_FLOAT_EQ(At(squared, 0, 0), 1 * 1 + 5 * 2 + 9 * 3 + 13 * 4);
}

TEST(Geom3DTest, ProductsApplyTheRightOperandFirst) {
    float rz[16], t[16], m[16];
    MatrixRotationZ(rz, kPi / 2);
    MatrixIdentity(t);
    MatrixAddTranslation(t, Vector3(10, 0, 0));
    // (Rz T) p rotates after translating: (1, 0, 0) -> (11, 0, 0) -> (0, 11, 0).
    MatrixProduct(m, rz, t);
    Vector3 p(1, 0, 0);
    VectorTransform(m, &p);
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.y, 11, 1e-5f);
    MatrixCopy(m, rz);
    MatrixPreMultiply(m, t); // T Rz: rotate, then translate
    p.Set(1, 0, 0);
    VectorTransform(m, &p);
    EXPECT_NEAR(p.x, 10, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
}

TEST(Geom3DTest, AffineProductsIgnoreRowThreeOfTheirOperands) {
    float a[16], b[16];
    MatrixRotationX(a, 0.3f);
    MatrixAddTranslation(a, Vector3(1, 2, 3));
    MatrixRotationY(b, -0.7f);
    MatrixAddTranslation(b, Vector3(-4, 5, 6));
    float expected[16];
    MatrixProduct(expected, a, b);
    a[3] = a[7] = 9; // row 3 garbage on both sides
    b[11] = 7;
    b[15] = 3;
    float c[16];
    MatrixCopy(c, a);
    MatrixMultiplyAffine(c, b);
    ExpectMatrixNear(c, expected);
    float r[16];
    for (float& v : r)
        v = 42;
    MatrixProductAffine(r, a, b);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(At(r, row, col), At(expected, row, col), 1e-5f);
        EXPECT_EQ(At(r, 3, col), 42); // row 3 of the result untouched
    }
    float rot[16];
    for (float& v : rot)
        v = 5;
    MatrixProductRotation(rot, a, b);
    EXPECT_NEAR(rot[0], expected[0], 1e-5f);
    EXPECT_EQ(rot[12], 5);
    EXPECT_EQ(rot[15], 5);
}

TEST(Geom3DTest, RotationsTurnAxesTheRightWay) {
    struct Case {
        void (*rotation)(float*, float);
        Vector3 in, out;
    } cases[] = {
        {MatrixRotationX, {0, 1, 0}, {0, 0, 1}},
        {MatrixRotationY, {0, 0, 1}, {1, 0, 0}},
        {MatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        float m[16];
        for (float& v : m)
            v = 3;
        c.rotation(m, kPi / 2);
        EXPECT_EQ(m[15], 1);
        EXPECT_EQ(m[12], 0);
        Vector3 p = c.in;
        VectorRotate(m, &p);
        EXPECT_TRUE(p == c.out) << p.x << "," << p.y << "," << p.z;
    }
}

TEST(Geom3DTest, PerspectiveHoldsItsNumbers) {
    float m[16];
    MatrixPerspective(m, kPi / 2, 1, 1, 100);
    EXPECT_NEAR(m[0], 1, 1e-6f);
    EXPECT_NEAR(m[5], 1, 1e-6f);
    EXPECT_FLOAT_EQ(m[10], -101.0f / 99);
    EXPECT_FLOAT_EQ(m[14], -200.0f / 99);
    EXPECT_EQ(m[11], -1);
    EXPECT_EQ(m[15], 0);
    EXPECT_EQ(m[1], 0);
    EXPECT_EQ(m[12], 0);
    MatrixAdjustDepthRange(m);
    EXPECT_FLOAT_EQ(m[10], -0.5f * (-101.0f / 99 - 1));
    EXPECT_EQ(m[11], 1);
    EXPECT_FLOAT_EQ(m[14], -100.0f / 99);
}

TEST(Geom3DTest, EulerAnglesRoundTripAndTheLockedCaseKeepsXAndZ) {
    const Vector3 angles(0.4f, 0.25f, 1.1f);
    float m[16];
    MatrixFromEuler(m, angles);
    // Rz(x) Rx(y) Ry(z), built by hand.
    float rz[16], rx[16], ry[16], expected[16], t[16];
    MatrixRotationZ(rz, angles.x);
    MatrixRotationX(rx, angles.y);
    MatrixRotationY(ry, angles.z);
    MatrixProduct(t, rz, rx);
    MatrixProduct(expected, t, ry);
    ExpectMatrixNear(m, expected);
    Vector3 back(0, 0, 0);
    EulerFromMatrix(&back, m);
    EXPECT_NEAR(back.x, angles.x, 1e-4f);
    EXPECT_NEAR(back.y, angles.y, 1e-4f);
    EXPECT_NEAR(back.z, angles.z, 1e-4f);

    float locked[16];
    MatrixIdentity(locked);
    locked[6] = 1;
    Vector3 kept(7, 8, 9);
    EulerFromMatrix(&kept, locked);
    EXPECT_FLOAT_EQ(kept.y, kPi / 2);
    EXPECT_EQ(kept.x, 7);
    EXPECT_EQ(kept.z, 9);

    Transform transform{Vector3(1, 2, 3), angles};
    MatrixFromTransform(m, transform);
    Transform read{Vector3(0, 0, 0), Vector3(0, 0, 0)};
    TransformFromMatrix(&read, m);
    EXPECT_TRUE(read.position == transform.position);
    EXPECT_NEAR(read.angles.z, angles.z, 1e-4f);
}

TEST(Geom3DTest, ClassEulerAnglesUseTheirOwnOrder) {
    const EulerAngles angles(0.3f, -0.2f, 0.9f);
    Matrix4x3 m;
    angles.ToMatrix(&m);
    float ry[16], rx[16], rz[16], t[16], expected[16];
    MatrixRotationY(ry, angles.z);
    MatrixRotationX(rx, angles.y);
    MatrixRotationZ(rz, angles.x);
    MatrixProduct(t, ry, rx);
    MatrixProduct(expected, t, rz);
    ExpectMatrixNear(m.m, expected);
    EulerAngles back(0, 5, 0);
    back.FromMatrix(m);
    EXPECT_NEAR(back.x, angles.x, 1e-5f);
    EXPECT_NEAR(back.z, angles.z, 1e-5f);
    EXPECT_EQ(back.y, 5); // y is left
    Matrix4x3 locked;
    locked.m[9] = 1;
    EulerAngles untouched(1, 2, 3);
    untouched.FromMatrix(locked);
    EXPECT_EQ(untouched.x, 1);
    EXPECT_EQ(untouched.z, 3);
}

TEST(Geom3DTest, RigidInverseUndoesTheTransform) {
    Transform transform{Vector3(5, -3, 2), Vector3(0.7f, 0.2f, -0.4f)};
    float m[16], inverse[16], product[16], identity[16];
    MatrixFromTransform(m, transform);
    MatrixInvertRigid(inverse, m);
    MatrixProduct(product, inverse, m);
    MatrixIdentity(identity);
    ExpectMatrixNear(product, identity);
    Matrix4 a;
    MatrixCopy(a.m, m);
    a.InvertRigid();
    ExpectMatrixNear(a.m, inverse);
}

TEST(Geom3DTest, VectorTransformsAndProjection) {
    float m[16];
    MatrixRotationZ(m, kPi / 2);
    MatrixAddTranslation(m, Vector3(1, 2, 3));
    Vector3 p(1, 0, 0), r(0, 0, 0);
    VectorRotateTo(&r, m, &p);
    EXPECT_TRUE(r == Vector3(0, 1, 0));
    VectorTransformTo(&r, m, &p);
    EXPECT_TRUE(r == Vector3(1, 3, 3));
    Vector4 q{1, 0, 0, 7};
    Vector4TransformAffine(m, &q);
    EXPECT_NEAR(q.y, 3, 1e-6f);
    EXPECT_EQ(q.w, 1);
    q = {1, 0, 0, 7};
    Vector4Rotate(m, &q);
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_EQ(q.w, 1);

    float proj[16];
    MatrixPerspective(proj, kPi / 2, 1, 1, 100);
    Vector3 point(2, 4, -2);
    Vector4 h{};
    Vector4FromPoint(&h, proj, &point);
    EXPECT_FLOAT_EQ(h.w, 2);
    Vector3 projected(0, 0, 0);
    VectorProjectTo(&projected, proj, &point);
    EXPECT_FLOAT_EQ(projected.x, 1);
    EXPECT_FLOAT_EQ(projected.y, 2);
    VectorProject(proj, &point); // in place through a temporary
    EXPECT_TRUE(point == projected);
    Vector4 full{2, 4, -2, 1};
    Vector4Transform(proj, &full);
    EXPECT_FLOAT_EQ(full.w, 2);
}

TEST(Geom3DTest, MatricesFromVectors) {
    float m[16];
    MatrixFromAxes(m, Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(2, 3, 4));
    EXPECT_EQ(At(m, 1, 0), 1);  // column 0 is a
    EXPECT_EQ(At(m, 0, 1), -1); // column 1 is b
    // translation = -(block e) = -(a 2 + b 3 + c 4) = -(-3, 2, 4)
    EXPECT_FLOAT_EQ(m[12], 3);
    EXPECT_FLOAT_EQ(m[13], -2);
    EXPECT_FLOAT_EQ(m[14], -4);
    EXPECT_EQ(m[15], 1);

    Matrix4 look;
    look.m[3] = 9;
    look.LookAt(Vector3(5, 5, 5), Vector3(5, 5, 10), Vector3(0, 1, 0));
    // f = (0, 0, 1), r = f x up = (-1, 0, 0), u = r x f = (0, 1, 0), as rows.
    EXPECT_FLOAT_EQ(At(look.m, 0, 0), -1);
    EXPECT_FLOAT_EQ(At(look.m, 1, 1), 1);
    EXPECT_FLOAT_EQ(At(look.m, 2, 2), 1);
    EXPECT_EQ(look.m[12], 0);
    EXPECT_EQ(look.m[3], 0);
    EXPECT_EQ(look.m[15], 1);
    Matrix4x3 look3;
    look3.m[15] = 4;
    look3.LookAt(Vector3(5, 5, 5), Vector3(5, 5, 10), Vector3(0, 1, 0));
    for (int i = 0; i < 15; ++i) {
        if (i % 4 != 3) {
            EXPECT_NEAR(look3.m[i], look.m[i], 1e-6f) << i;
        }
    }
    EXPECT_EQ(look3.m[15], 4); // the affine class leaves row 3

    const Vector3 n = TriangleNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 2, 0));
    EXPECT_TRUE(n == Vector3(0, 0, 1));
}

TEST(Geom3DTest, MatrixClassesTakeValuesRowByRow) {
    const Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[4], 2); // row 0, column 1
    EXPECT_EQ(m.m[1], 5);
    const Matrix4x3 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(a.m[12], 4);
    EXPECT_EQ(a.m[3], 0);
    EXPECT_EQ(a.m[15], 1);
    Matrix4x3 b = a;
    b.m[3] = 6; // row 3 of the operand is not read, and the product's row 3 is (0, 0, 0, 1)
    Matrix4x3 c;
    a.Product(b, &c);
    float expected[16];
    MatrixProductAffine(expected, a.m, a.m);
    for (int i = 0; i < 16; ++i) {
        if (i % 4 != 3) {
            EXPECT_FLOAT_EQ(c.m[i], expected[i]);
        }
    }
    EXPECT_EQ(c.m[3], 0);
    EXPECT_EQ(c.m[15], 1);
    // The mixed product takes the affine operand's row 3 as (0, 0, 0, 1).
    Matrix4 full = m, mixed;
    full.Product(b, &mixed);
    Matrix4 bFull(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1), reference;
    m.Product(bFull, &reference);
    ExpectMatrixNear(mixed.m, reference.m);
    Matrix4 t = m;
    t.TransposeRotation();
    EXPECT_EQ(t.m[1], m.m[4]);
    EXPECT_EQ(t.m[12], m.m[12]);
    EXPECT_EQ(Matrix4::kIdentity.m[5], 1);
    EXPECT_EQ(Matrix4x3::kIdentity.m[4], 0);
}

TEST(QuaternionTest, FromEulerIsTheZYXRotationAndToMatrixItsTranspose) {
    const Vector3 angles(0.5f, -0.3f, 0.8f);
    Quaternion q;
    QuaternionFromEuler(angles, &q);
    float m[16], rz[16], ry[16], rx[16], t[16], standard[16];
    QuaternionToMatrix(&q, m);
    MatrixRotationZ(rz, angles.x);
    MatrixRotationY(ry, angles.y);
    MatrixRotationX(rx, angles.z);
    MatrixProduct(t, rz, ry);
    MatrixProduct(standard, t, rx);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(At(m, r, c), At(standard, c, r), 1e-5f);
    Quaternion member;
    member.SetFromEuler(angles.x, angles.y, angles.z);
    EXPECT_EQ(member.w, q.w);
}

TEST(QuaternionTest, MatrixRoundTripGivesTheConjugate) {
    Quaternion q(0.8f, 0.2f, -0.4f, 0.4f);
    q.Normalize();
    for (int flip = 0; flip < 2; ++flip) {
        // Second pass: a quaternion far from the identity takes the diagonal branch.
        Quaternion source = flip ? Quaternion(0.1f, 0.9f, 0.3f, -0.2f) : q;
        source.Normalize();
        float m[16];
        source.ToMatrix(m);
        Quaternion back;
        back.SetFromMatrix(m);
        const float sign = back.w * source.w < 0 ? -1.0f : 1.0f; // q and -q are one rotation
        EXPECT_NEAR(back.x, -source.x * sign, 1e-5f);
        EXPECT_NEAR(back.y, -source.y * sign, 1e-5f);
        EXPECT_NEAR(back.z, -source.z * sign, 1e-5f);
        EXPECT_NEAR(back.w, source.w * sign, 1e-5f);
    }
}

TEST(QuaternionTest, MultiplyIsTheHamiltonProduct) {
    const Quaternion a(0.5f, 1, -2, 3), b(-1.5f, 0.25f, 4, -1);
    const Quaternion r = a.Multiply(b);
    EXPECT_NEAR(r.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, 1e-4f);
    EXPECT_NEAR(r.x, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, 1e-4f);
    EXPECT_NEAR(r.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, 1e-4f);
    EXPECT_NEAR(r.z, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, 1e-4f);
    Quaternion written;
    QuaternionMultiply(&written, &a, &b);
    EXPECT_EQ(written.x, r.x);
}

TEST(QuaternionTest, SlerpTurnsTheSecondToTheFirstsSideAndIsLinear) {
    Quaternion a(0.6f, 0.8f, 0, 0), negated(-0.6f, -0.8f, 0, 0), r;
    r.Slerp(a, negated, 0.5f);
    EXPECT_FLOAT_EQ(r.w, 0.6f);
    EXPECT_FLOAT_EQ(r.x, 0.8f);
    const Quaternion b(0, 0, 1, 0);
    QuaternionSlerp(&r, &a, &b, 0.25f);
    EXPECT_FLOAT_EQ(r.w, 0.75f * 0.6f);
    EXPECT_FLOAT_EQ(r.y, 0.25f);
}

TEST(QuaternionTest, NormalizingZeroLogsAnAssertionAndGoesOn) {
    testing_support::ScopedLog log;
    Quaternion q(0, 0, 0, 0);
    q.Normalize();
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));
    EXPECT_TRUE(std::isnan(q.w));
    Quaternion unit(2, 0, 0, 0);
    QuaternionNormalize(&unit);
    EXPECT_FLOAT_EQ(unit.w, 1);
}

TEST(MatrixStackTest, RootStaysAndPushesCopyAndGrow) {
    MatrixStack stack;
    float identity[16];
    MatrixIdentity(identity);
    ExpectMatrixNear(stack.Top(), identity, 0);
    stack.Pop();
    EXPECT_EQ(stack.QueryTop(), 0u);
    ExpectMatrixNear(stack.Top(), identity, 0);
    EXPECT_EQ(stack.QueryCapacity(), 32u);

    float t[16];
    MatrixIdentity(t);
    MatrixAddTranslation(t, Vector3(1, 0, 0));
    stack.MultiplyTop(t);
    for (int i = 0; i < 31; ++i)
        ASSERT_EQ(stack.Push(), 0);
    EXPECT_EQ(stack.QueryCapacity(), 32u);
    ASSERT_EQ(stack.Push(), 0); // the 32nd push writes entry 32
    EXPECT_EQ(stack.QueryCapacity(), 64u);
    EXPECT_EQ(stack.QueryTop(), 32u);
    ExpectMatrixNear(stack.Top(), t, 0); // the copy of the one below
    stack.Reset();
    EXPECT_EQ(stack.QueryTop(), 0u);
    ExpectMatrixNear(stack.Top(), identity, 0);
}

TEST(MatrixStackTest, MultiplyTopKeepsRowThreeWhateverTheOperandHolds) {
    MatrixStack stack;
    float b[16];
    MatrixRotationZ(b, 0.5f);
    b[3] = 4;
    b[7] = -2;
    b[15] = 9;
    stack.MultiplyTop(b);
    const float* top = stack.Top();
    EXPECT_EQ(top[3], 0);
    EXPECT_EQ(top[7], 0);
    EXPECT_EQ(top[11], 0);
    EXPECT_EQ(top[15], 1);
    EXPECT_FLOAT_EQ(top[0], std::cos(0.5f));
    stack.Push();
    stack.MultiplyTop(b);
    stack.Pop();
    EXPECT_FLOAT_EQ(stack.Top()[0], std::cos(0.5f));
}

} // namespace
