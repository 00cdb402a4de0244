#pragma once
// The engine's 3D maths on 32-bit floats, as plain functions on float arrays: 4 x 4 and affine
// matrices, rotations, Euler angles, rigid inverses, vector transforms, a perspective projection
// and quaternions. The same operations as member functions are in matrix4.h and quaternion.h.
//
// A matrix is 16 floats; element (row r, column c) is m[4c + r]. Points are column vectors
// (p' = M p), so the translation is m[12..14], an affine matrix has row 3 = (0, 0, 0, 1), and the
// product A B applies B first. Angles are radians. Intermediate sums are kept in double precision
// and every stored value is rounded to float.
#include <cstdint>

#include "engine/graphics/vector3.h"

class MemManager;

struct Vector4 {
    float x, y, z, w;
};

// A rotation x, y, z, w (vector part first).
class Quaternion {
public:
    Quaternion() : x(0), y(0), z(0), w(1) {}
    // The value constructor takes w first.
    Quaternion(float w_, float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(w_) {}

    void Normalize();
    void SetFromEuler(float ax, float ay, float az);
    void SetFromMatrix(const float m[16]);
    void ToMatrix(float m[16]) const;
    // The Hamilton product this b.
    Quaternion Multiply(const Quaternion& b) const;
    // (1 - t) a + t b with b turned to a's side; not renormalised.
    void Slerp(const Quaternion& a, const Quaternion& b, float t);

    float x, y, z, w;
};

struct Transform {
    Vector3 position;
    Vector3 angles;
};

// The module's pool, "Geom3DLib" (the matrix stack allocates from it).
MemManager& Geom3DPool();

// Products: the first argument receives the result unless stated.
void MatrixMultiply(float a[16], const float b[16]);                           // A := A B, full
void MatrixMultiplyAffine(float a[16], const float b[16]);                     // A := A B, affine
void MatrixPreMultiply(float a[16], const float b[16]);                        // A := B A, full
void MatrixPreMultiplyAffine(float a[16], const float b[16]);                  // A := B A, affine
void MatrixProduct(float r[16], const float a[16], const float b[16]);         // R must not be A or B
void MatrixProductAffine(float r[16], const float a[16], const float b[16]);   // rows 0-2 of R; row 3 untouched
void MatrixProductRotation(float r[16], const float a[16], const float b[16]); // the 3 x 3 block only

void MatrixIdentity(float m[16]);
void MatrixCopy(float dst[16], const float src[16]);
void VectorCopy(Vector3* dst, const Vector3* src);
void Vector4Copy(Vector4* dst, const Vector4* src);

// Rotations about one axis; all 16 entries are written.
void MatrixRotationX(float m[16], float angle);
void MatrixRotationY(float m[16], float angle);
void MatrixRotationZ(float m[16], float angle);

// M = Rz(v.x) Rx(v.y) Ry(v.z), affine without translation.
void MatrixFromEuler(float m[16], const Vector3& angles);
void MatrixFromTransform(float m[16], const Transform& transform);
void MatrixAddTranslation(float m[16], const Vector3& v);
// The inverse of MatrixFromEuler; x and z keep their values when cos y is below 0.0001.
void EulerFromMatrix(Vector3* angles, const float m[16]);
void TransformFromMatrix(Transform* transform, const float m[16]);
void TranslationFromMatrix(Vector3* v, const float m[16]);

// R := the inverse of a rotation-plus-translation matrix.
void MatrixInvertRigid(float r[16], const float m[16]);

void MatrixPerspective(float m[16], float fov, float aspect, float nearPlane, float farPlane);
// Turns such a projection to the other depth convention.
void MatrixAdjustDepthRange(float m[16]);
// Columns a, b, c; translation -(block e).
void MatrixFromAxes(float m[16], const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& e);
Vector3 TriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c);

// Vector transforms; the "To" forms write a separate result.
void VectorRotate(const float m[16], Vector3* p);
void VectorRotateTo(Vector3* r, const float m[16], const Vector3* p);
void Vector4Rotate(const float m[16], Vector4* q);
void VectorTransform(const float m[16], Vector3* p);
void VectorTransformTo(Vector3* r, const float m[16], const Vector3* p);
void Vector4TransformAffine(const float m[16], Vector4* q);
void VectorProject(const float m[16], Vector3* p);
// Reads p while writing r: r must not be p.
void VectorProjectTo(Vector3* r, const float m[16], const Vector3* p);
void Vector4FromPoint(Vector4* r, const float m[16], const Vector3* p);
void Vector4Transform(const float m[16], Vector4* q);

// Quaternions.
void QuaternionFromMatrix(const float m[16], Quaternion* q);
void QuaternionToMatrix(const Quaternion* q, float m[16]);
void QuaternionNormalize(Quaternion* q);
void QuaternionFromEuler(const Vector3& angles, Quaternion* q);
void QuaternionMultiply(Quaternion* r, const Quaternion* a, const Quaternion* b);
void QuaternionSlerp(Quaternion* r, const Quaternion* a, const Quaternion* b, float t);
