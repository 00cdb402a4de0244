/*
 * Builds, combines and inverts 3D transformations held as 16 floats in column order: row r, column
 * c is m[4 * c + r], so the translation sits in m[12] to m[14]. The plain Matrix functions do the
 * arithmetic of products, rotations and rigid inverses, while the methods here add temporaries
 * where an output may alias an input and settle what becomes of row 3. Matrix4x3::SetRows and the
 * Matrix4x3 rotations leave that row as it was; Matrix4::SetRows writes it. Euler angles become a
 * product of three rotations and are read back from single entries of such a product.
 */
#include "engine/graphics/matrix4.h"

#include <cmath>
#include <utility>

namespace {

// Rows r, u, f of the look-at block, from the eye's direction to the target.
void LookAtRows(const Vector3& eye, const Vector3& target, const Vector3& up, Vector3 rows[3]) {
    // The target must differ from the eye, and up must not be parallel to the view direction;
    // otherwise f or the cross product has zero length and gives no direction.
    Vector3 f = target - eye;
    f.Normalize();
    Vector3 r = f.Cross(up);
    r.Normalize();
    rows[0] = r;
    // Needs no Normalize, as r and f are perpendicular unit vectors.
    rows[1] = r.Cross(f);
    rows[2] = f;
}

// Vector a becomes row 0, so its x, y and z land in m[0], m[4] and m[8]. Row 3 is left to the
// caller.
void WriteRows(float m[16], const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3* rows[3] = {&a, &b, &c};
    for (int r = 0; r < 3; ++r) {
        m[r] = rows[r]->x;
        m[4 + r] = rows[r]->y;
        m[8 + r] = rows[r]->z;
    }
    m[12] = m[13] = m[14] = 0.0f;
}

// Swapping the three pairs mirrored across the diagonal turns a pure rotation into its inverse;
// the translation stays as it is.
void TransposeBlock(float m[16]) {
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[6], m[9]);
}

// Copies rows 0-2 of a rotation of all 16 entries.
void CopyRows(float dst[16], const float src[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            dst[4 * c + r] = src[4 * c + r];
}

} // namespace

// ---- Matrix4x3

const Matrix4x3 Matrix4x3::kIdentity;

Matrix4x3::Matrix4x3() {
    MatrixIdentity(m);
}

Matrix4x3::Matrix4x3(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                     float m21, float m22, float m23) {
    Set(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23);
}

void Matrix4x3::Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                    float m21, float m22, float m23) {
    // v is in reading order and m in column order: m03 is v[3] and goes to m[12], m10 is v[4] and
    // goes to m[1].
    const float v[12] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * c + r] = v[4 * r + c];
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
}

void Matrix4x3::Product(const Matrix4x3& b, Matrix4x3* result) const {
    // The product is built in t and stored only at the end, so result may be this matrix or b.
    // Multiply relies on that.
    float t[16];
    MatrixCopy(t, m);
    MatrixMultiplyAffine(t, b.m);
    result->Set(t[0], t[4], t[8], t[12], t[1], t[5], t[9], t[13], t[2], t[6], t[10], t[14]);
}

void Matrix4x3::Multiply(const Matrix4x3& b) {
    Product(b, this);
}

void Matrix4x3::SetRotationX(float angle) {
    // The temporary keeps row 3 out of the copy. CopyRows does take column 3, so the old
    // translation is replaced: call SetTranslation after the rotation.
    float t[16];
    MatrixRotationX(t, angle);
    CopyRows(m, t);
}

void Matrix4x3::SetRotationY(float angle) {
    float t[16];
    MatrixRotationY(t, angle);
    CopyRows(m, t);
}

void Matrix4x3::SetRotationZ(float angle) {
    float t[16];
    MatrixRotationZ(t, angle);
    CopyRows(m, t);
}

void Matrix4x3::InvertRigid() {
    MatrixInvertRigid(m, m);
}

void Matrix4x3::SetTranslation(const Vector3& v) {
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
}

void Matrix4x3::TransposeRotation() {
    TransposeBlock(m);
}

// Sets the orientation only: the eye's position serves to find the direction, and the translation
// ends up zero.
void Matrix4x3::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 rows[3];
    LookAtRows(eye, target, up, rows);
    SetRows(rows[0], rows[1], rows[2]);
}

void Matrix4x3::SetRows(const Vector3& a, const Vector3& b, const Vector3& c) {
    WriteRows(m, a, b, c);
}

// ---- Matrix4

const Matrix4 Matrix4::kIdentity;

Matrix4::Matrix4() {
    MatrixIdentity(m);
}

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                 float m21, float m22, float m23, float m30, float m31, float m32, float m33) {
    const float v[16] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * c + r] = v[4 * r + c];
}

void Matrix4::Multiply(const Matrix4& b) {
    MatrixMultiply(m, b.m);
}

void Matrix4::Multiply(const Matrix4x3& b) {
    // Row 3 of b may hold other values, since m is public and some setters skip that row, so a
    // copy gets (0, 0, 0, 1) before the full product.
    float full[16];
    MatrixCopy(full, b.m);
    full[3] = full[7] = full[11] = 0.0f;
    full[15] = 1.0f;
    MatrixMultiply(m, full);
}

void Matrix4::Product(const Matrix4& b, Matrix4* result) const {
    float t[16];
    MatrixCopy(t, m);
    MatrixMultiply(t, b.m);
    MatrixCopy(result->m, t);
}

void Matrix4::Product(const Matrix4x3& b, Matrix4* result) const {
    Matrix4 t = *this;
    t.Multiply(b);
    *result = t;
}

void Matrix4::SetRotationX(float angle) {
    MatrixRotationX(m, angle);
}

void Matrix4::SetRotationY(float angle) {
    MatrixRotationY(m, angle);
}

void Matrix4::SetRotationZ(float angle) {
    MatrixRotationZ(m, angle);
}

void Matrix4::InvertRigid() {
    MatrixInvertRigid(m, m);
}

void Matrix4::SetTranslation(const Vector3& v) {
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
}

void Matrix4::TransposeRotation() {
    TransposeBlock(m);
}

void Matrix4::SetIdentity() {
    MatrixIdentity(m);
}

void Matrix4::SetRows(const Vector3& a, const Vector3& b, const Vector3& c) {
    WriteRows(m, a, b, c);
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
}

void Matrix4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 rows[3];
    LookAtRows(eye, target, up, rows);
    SetIdentity();
    SetRows(rows[0], rows[1], rows[2]);
}

// ---- EulerAngles

void EulerAngles::ToMatrix(Matrix4x3* matrix) const {
    // z turns about the Y axis, y about X and x about Z. Applied to a column vector, the rotation
    // by x acts first.
    Matrix4x3 ry, rx, rz;
    ry.SetRotationY(z);
    rx.SetRotationX(y);
    rz.SetRotationZ(x);
    ry.Multiply(rx);
    ry.Multiply(rz);
    *matrix = ry;
}

void EulerAngles::FromMatrix(const Matrix4x3& matrix) {
    const float* m = matrix.m;
    // m[9] is sin y up to its sign. At this threshold cos y is about 2^-9, so both atan2 calls
    // would work on arguments near zero; x and z keep their old values instead.
    if (std::fabs(m[9]) >= 0.99999809265f)
        return; // looking straight along y: x and z cannot be told apart
    // m[1] and m[5] share the factor cos y, as do m[8] and m[10]. It cancels in atan2 while it is
    // positive, that is for y between -90 and 90 degrees.
    x = std::atan2(m[1], m[5]);
    z = std::atan2(m[8], m[10]);
}
