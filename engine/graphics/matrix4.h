#pragma once
// The 3D maths as classes: a full 4 x 4 matrix, an affine matrix whose row 3 is taken as
// (0, 0, 0, 1), and Euler angles. Same layout and formulas as the plain functions of geom3d.h.
#include "engine/graphics/geom3d.h"

class Matrix4x3 {
public:
    Matrix4x3();
    // Twelve values row by row (m00 m01 m02 m03 m10 ...); row 3 becomes (0, 0, 0, 1).
    Matrix4x3(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
              float m21, float m22, float m23);
    // The setter every product goes through: it writes row 3 as well.
    void Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
             float m21, float m22, float m23);

    void Multiply(const Matrix4x3& b);                         // this := this b
    void Product(const Matrix4x3& b, Matrix4x3* result) const; // result := this b
    // Rotations write rows 0-2 only.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    void InvertRigid();
    void SetTranslation(const Vector3& v);
    void TransposeRotation();
    void LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    // The block's rows and a zero translation; row 3 untouched.
    void SetRows(const Vector3& a, const Vector3& b, const Vector3& c);

    static const Matrix4x3 kIdentity;
    float m[16];
};

class Matrix4 {
public:
    Matrix4();
    // Sixteen values row by row.
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
            float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    void Multiply(const Matrix4& b);
    void Multiply(const Matrix4x3& b); // b's row 3 taken as (0, 0, 0, 1)
    void Product(const Matrix4& b, Matrix4* result) const;
    void Product(const Matrix4x3& b, Matrix4* result) const;
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    void InvertRigid();
    void SetTranslation(const Vector3& v);
    void TransposeRotation();
    void SetIdentity();
    void SetRows(const Vector3& a, const Vector3& b, const Vector3& c);
    void LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    static const Matrix4 kIdentity;
    float m[16];
};

class EulerAngles {
public:
    EulerAngles() : x(0), y(0), z(0) {}
    EulerAngles(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // M = Ry(z) Rx(y) Rz(x).
    void ToMatrix(Matrix4x3* matrix) const;
    // Sets x and z from M, leaving y; nothing when |m[9]| is within 2^-19 of 1.
    void FromMatrix(const Matrix4x3& matrix);

    float x, y, z;
};
