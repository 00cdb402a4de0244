#include "engine/graphics/geom3d.h"

#include <cmath>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

namespace {

// Element (row r, column c).
inline float At(const float m[16], int r, int c) {
    return m[4 * c + r];
}

void FullProduct(float out[16], const float a[16], const float b[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(At(a, r, k)) * At(b, k, c);
            out[4 * c + r] = float(sum);
        }
}

// Rows 0-2 of the affine product; row 3 of A and B is taken as (0, 0, 0, 1) and not read.
void AffineRows(float out[16], const float a[16], const float b[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            double sum = c == 3 ? double(At(a, r, 3)) : 0.0;
            for (int k = 0; k < 3; ++k)
                sum += double(At(a, r, k)) * At(b, k, c);
            out[4 * c + r] = float(sum);
        }
}

void AffineProduct(float out[16], const float a[16], const float b[16]) {
    AffineRows(out, a, b);
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
}

void SinCos(float angle, float* s, float* c) {
    *s = std::sin(angle);
    *c = std::cos(angle);
}

} // namespace

MemManager& Geom3DPool() {
    static MemManager pool("Geom3DLib");
    return pool;
}

void MatrixMultiply(float a[16], const float b[16]) {
    float t[16];
    FullProduct(t, a, b);
    MatrixCopy(a, t);
}

void MatrixMultiplyAffine(float a[16], const float b[16]) {
    float t[16];
    AffineProduct(t, a, b);
    MatrixCopy(a, t);
}

void MatrixPreMultiply(float a[16], const float b[16]) {
    float t[16];
    FullProduct(t, b, a);
    MatrixCopy(a, t);
}

void MatrixPreMultiplyAffine(float a[16], const float b[16]) {
    float t[16];
    AffineProduct(t, b, a);
    MatrixCopy(a, t);
}

void MatrixProduct(float r[16], const float a[16], const float b[16]) {
    // Written straight into R, which therefore must differ from both operands.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(At(a, row, k)) * At(b, k, c);
            r[4 * c + row] = float(sum);
        }
}

void MatrixProductAffine(float r[16], const float a[16], const float b[16]) {
    float t[16];
    AffineRows(t, a, b);
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row)
            r[4 * c + row] = t[4 * c + row];
}

void MatrixProductRotation(float r[16], const float a[16], const float b[16]) {
    float t[9];
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += double(At(a, row, k)) * At(b, k, c);
            t[3 * c + row] = float(sum);
        }
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r[4 * c + row] = t[3 * c + row];
}

void MatrixIdentity(float m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void MatrixCopy(float dst[16], const float src[16]) {
    std::memmove(dst, src, 16 * sizeof(float));
}

void VectorCopy(Vector3* dst, const Vector3* src) {
    std::memmove(dst, src, sizeof(Vector3));
}

void Vector4Copy(Vector4* dst, const Vector4* src) {
    std::memmove(dst, src, sizeof(Vector4));
}

void MatrixRotationX(float m[16], float angle) {
    float s, c;
    SinCos(angle, &s, &c);
    MatrixIdentity(m);
    m[5] = c;
    m[9] = -s;
    m[6] = s;
    m[10] = c;
}

void MatrixRotationY(float m[16], float angle) {
    float s, c;
    SinCos(angle, &s, &c);
    MatrixIdentity(m);
    m[0] = c;
    m[8] = s;
    m[2] = -s;
    m[10] = c;
}

void MatrixRotationZ(float m[16], float angle) {
    float s, c;
    SinCos(angle, &s, &c);
    MatrixIdentity(m);
    m[0] = c;
    m[4] = -s;
    m[1] = s;
    m[5] = c;
}

void MatrixFromEuler(float m[16], const Vector3& angles) {
    float z[16], x[16], y[16];
    MatrixRotationZ(z, angles.x);
    MatrixRotationX(x, angles.y);
    MatrixRotationY(y, angles.z);
    AffineProduct(m, z, x);
    MatrixMultiplyAffine(m, y);
}

void MatrixAddTranslation(float m[16], const Vector3& v) {
    m[12] += v.x;
    m[13] += v.y;
    m[14] += v.z;
}

void MatrixFromTransform(float m[16], const Transform& transform) {
    MatrixFromEuler(m, transform.angles);
    MatrixAddTranslation(m, transform.position);
}

void EulerFromMatrix(Vector3* angles, const float m[16]) {
    angles->y = std::asin(m[6]);
    const float cy = std::cos(angles->y);
    if (std::fabs(cy) >= 0.0001f) {
        angles->z = std::acos(float(double(m[10]) / cy));
        angles->x = std::acos(float(double(m[5]) / cy));
    }
}

void TranslationFromMatrix(Vector3* v, const float m[16]) {
    v->Set(m[12], m[13], m[14]);
}

void TransformFromMatrix(Transform* transform, const float m[16]) {
    EulerFromMatrix(&transform->angles, m);
    TranslationFromMatrix(&transform->position, m);
}

void MatrixInvertRigid(float r[16], const float m[16]) {
    float t[16];
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            t[4 * c + row] = m[4 * row + c];
    for (int i = 0; i < 3; ++i)
        t[12 + i] = float(-(double(m[12]) * m[4 * i] + double(m[13]) * m[4 * i + 1] + double(m[14]) * m[4 * i + 2]));
    t[3] = t[7] = t[11] = 0.0f;
    t[15] = 1.0f;
    MatrixCopy(r, t);
}

void MatrixPerspective(float m[16], float fov, float aspect, float nearPlane, float farPlane) {
    const double e = std::tan(fov / 2.0f);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = float(1.0 / e / aspect);
    m[5] = float(1.0 / e);
    m[10] = float((double(nearPlane) + farPlane) / (double(nearPlane) - farPlane));
    m[11] = -1.0f;
    m[14] = float(2.0 * nearPlane * farPlane / (double(nearPlane) - farPlane));
}

void MatrixAdjustDepthRange(float m[16]) {
    m[10] = float(-0.5 * (double(m[10]) + m[11]));
    m[11] = -m[11];
    m[14] = float(0.5 * m[14]);
}

void MatrixFromAxes(float m[16], const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& e) {
    const float* axes[3] = {&a.x, &b.x, &c.x};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m[4 * col + row] = axes[col][row];
    for (int i = 0; i < 3; ++i)
        m[12 + i] = float(-(double(axes[0][i]) * e.x + double(axes[1][i]) * e.y + double(axes[2][i]) * e.z));
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
}

Vector3 TriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = (b - a).Cross(c - a);
    return n.Normalize();
}

namespace {

// p'(i) = p.x m[i] + p.y m[4 + i] + p.z m[8 + i] (+ m[12 + i] for points).
double Row(const float m[16], int i, float x, float y, float z, double w) {
    return double(x) * m[i] + double(y) * m[4 + i] + double(z) * m[8 + i] + w * m[12 + i];
}

} // namespace

void VectorRotateTo(Vector3* r, const float m[16], const Vector3* p) {
    const float x = p->x, y = p->y, z = p->z;
    r->Set(float(Row(m, 0, x, y, z, 0)), float(Row(m, 1, x, y, z, 0)), float(Row(m, 2, x, y, z, 0)));
}

void VectorRotate(const float m[16], Vector3* p) {
    VectorRotateTo(p, m, p);
}

void Vector4Rotate(const float m[16], Vector4* q) {
    const float x = q->x, y = q->y, z = q->z;
    q->x = float(Row(m, 0, x, y, z, 0));
    q->y = float(Row(m, 1, x, y, z, 0));
    q->z = float(Row(m, 2, x, y, z, 0));
    q->w = 1.0f;
}

void VectorTransformTo(Vector3* r, const float m[16], const Vector3* p) {
    const float x = p->x, y = p->y, z = p->z;
    r->Set(float(Row(m, 0, x, y, z, 1)), float(Row(m, 1, x, y, z, 1)), float(Row(m, 2, x, y, z, 1)));
}

void VectorTransform(const float m[16], Vector3* p) {
    VectorTransformTo(p, m, p);
}

void Vector4TransformAffine(const float m[16], Vector4* q) {
    const float x = q->x, y = q->y, z = q->z;
    q->x = float(Row(m, 0, x, y, z, 1));
    q->y = float(Row(m, 1, x, y, z, 1));
    q->z = float(Row(m, 2, x, y, z, 1));
    q->w = 1.0f;
}

void VectorProjectTo(Vector3* r, const float m[16], const Vector3* p) {
    // Reads the source as it writes the result, which therefore must be another vector.
    const double w = Row(m, 3, p->x, p->y, p->z, 1);
    r->x = float(Row(m, 0, p->x, p->y, p->z, 1) / w);
    r->y = float(Row(m, 1, p->x, p->y, p->z, 1) / w);
    r->z = float(Row(m, 2, p->x, p->y, p->z, 1) / w);
}

void VectorProject(const float m[16], Vector3* p) {
    const Vector3 source = *p;
    VectorProjectTo(p, m, &source);
}

void Vector4FromPoint(Vector4* r, const float m[16], const Vector3* p) {
    const float x = p->x, y = p->y, z = p->z;
    r->x = float(Row(m, 0, x, y, z, 1));
    r->y = float(Row(m, 1, x, y, z, 1));
    r->z = float(Row(m, 2, x, y, z, 1));
    r->w = float(Row(m, 3, x, y, z, 1));
}

void Vector4Transform(const float m[16], Vector4* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    q->x = float(Row(m, 0, x, y, z, w));
    q->y = float(Row(m, 1, x, y, z, w));
    q->z = float(Row(m, 2, x, y, z, w));
    q->w = float(Row(m, 3, x, y, z, w));
}

// ---- quaternions

void QuaternionNormalize(Quaternion* q) {
    const double n = double(q->x) * q->x + double(q->y) * q->y + double(q->z) * q->z + double(q->w) * q->w;
    if (n == 0)
        ENGINE_ASSERT(); // the zero quaternion: the result is not a number
    const float scale = float(1.0 / std::sqrt(n));
    q->x *= scale;
    q->y *= scale;
    q->z *= scale;
    q->w *= scale;
}

void QuaternionFromEuler(const Vector3& angles, Quaternion* q) {
    const float cx = std::cos(angles.x / 2), sx = std::sin(angles.x / 2);
    const float cy = std::cos(angles.y / 2), sy = std::sin(angles.y / 2);
    const float cz = std::cos(angles.z / 2), sz = std::sin(angles.z / 2);
    q->w = float(double(cz) * cy * cx + double(sz) * sy * sx);
    q->x = float(double(cy) * cx * sz - double(cz) * sy * sx);
    q->y = float(double(cx) * cz * sy + double(sx) * cy * sz);
    q->z = float(double(sx) * cz * cy - double(cx) * sz * sy);
}

void QuaternionMultiply(Quaternion* r, const Quaternion* a, const Quaternion* b) {
    // The Hamilton product in eight multiplications.
    const double A = (double(a->w) + a->x) * (double(b->w) + b->x);
    const double B = (double(a->z) - a->y) * (double(b->y) - b->z);
    const double C = (double(a->w) - a->x) * (double(b->y) + b->z);
    const double D = (double(a->y) + a->z) * (double(b->w) - b->x);
    const double E = (double(a->x) + a->z) * (double(b->x) + b->y);
    const double F = (double(a->x) - a->z) * (double(b->x) - b->y);
    const double G = (double(a->w) + a->y) * (double(b->w) - b->z);
    const double H = (double(a->w) - a->y) * (double(b->w) + b->z);
    const float w = float(B + (-E - F + G + H) / 2);
    const float x = float(A - (E + F + G + H) / 2);
    const float y = float(C + (E - F + G - H) / 2);
    const float z = float(D + (E - F - G + H) / 2);
    r->x = x;
    r->y = y;
    r->z = z;
    r->w = w;
}

void QuaternionFromMatrix(const float m[16], Quaternion* q) {
    const double t = double(m[0]) + m[5] + m[10];
    if (t > 0) {
        double s = std::sqrt(t + 1);
        q->w = float(s / 2);
        s = 0.5 / s;
        q->x = float((double(m[6]) - m[9]) * s);
        q->y = float((double(m[8]) - m[2]) * s);
        q->z = float((double(m[1]) - m[4]) * s);
        return;
    }
    static const int kNext[3] = {1, 2, 0};
    int i = 0;
    if (m[5] > m[0])
        i = 1;
    if (m[10] > m[5 * i])
        i = 2;
    const int j = kNext[i], k = kNext[j];
    double s = std::sqrt(double(m[5 * i]) - (double(m[5 * j]) + m[5 * k]) + 1);
    float* v[3] = {&q->x, &q->y, &q->z};
    *v[i] = float(s / 2);
    if (s != 0)
        s = 0.5 / s;
    q->w = float((double(m[4 * j + k]) - m[j + 4 * k]) * s);
    *v[j] = float((double(m[j + 4 * i]) + m[4 * j + i]) * s);
    *v[k] = float((double(m[4 * i + k]) + m[i + 4 * k]) * s);
}

void QuaternionToMatrix(const Quaternion* q, float m[16]) {
    // Products in float, as the layout is read back by QuaternionFromMatrix (as its transpose).
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = 2 * x * y, xz = 2 * x * z, yz = 2 * y * z;
    const float wx = 2 * w * x, wy = 2 * w * y, wz = 2 * w * z;
    m[0] = 1 - 2 * (yy + zz);
    m[1] = xy - wz;
    m[2] = xz + wy;
    m[4] = xy + wz;
    m[5] = 1 - 2 * (xx + zz);
    m[6] = yz - wx;
    m[8] = xz - wy;
    m[9] = yz + wx;
    m[10] = 1 - 2 * (xx + yy);
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void QuaternionSlerp(Quaternion* r, const Quaternion* a, const Quaternion* b, float t) {
    // Linear weights: after turning b to a's side the angle is at most a right angle, and the
    // result is left unnormalised.
    const double cosine = double(a->x) * b->x + double(a->y) * b->y + double(a->z) * b->z + double(a->w) * b->w;
    const double sign = cosine < 0 ? -1.0 : 1.0;
    const double wa = 1.0 - t, wb = sign * t;
    const Quaternion qa = *a, qb = *b;
    r->x = float(wa * qa.x + wb * qb.x);
    r->y = float(wa * qa.y + wb * qb.y);
    r->z = float(wa * qa.z + wb * qb.z);
    r->w = float(wa * qa.w + wb * qb.w);
}

// ---- the quaternion's member forms

void Quaternion::Normalize() {
    QuaternionNormalize(this);
}

void Quaternion::SetFromEuler(float ax, float ay, float az) {
    QuaternionFromEuler(Vector3(ax, ay, az), this);
}

void Quaternion::SetFromMatrix(const float m[16]) {
    QuaternionFromMatrix(m, this);
}

void Quaternion::ToMatrix(float m[16]) const {
    QuaternionToMatrix(this, m);
}

Quaternion Quaternion::Multiply(const Quaternion& b) const {
    Quaternion r;
    QuaternionMultiply(&r, this, &b);
    return r;
}

void Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    QuaternionSlerp(this, &a, &b, t);
}
