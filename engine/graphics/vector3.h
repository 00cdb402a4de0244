#pragma once
// The engine's three-float vector: map positions of every object on the galaxy map, ship motion,
// and the points, directions and Euler angles of the 3D maths. A plain value of 12 bytes. Results
// are worked out in double precision and rounded to float when stored.
#include <cmath>

class Vector3 {
public:
    static constexpr float kEqualTolerance = 0.0001f;

    // Left uninitialised, like a plain record.
    Vector3() {}
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3(const Vector3& other) = default;
    Vector3& operator=(const Vector3& other) = default;
    ~Vector3() = default;

    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    Vector3 operator+(const Vector3& v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    Vector3 operator*(float f) const { return Vector3(f * x, f * y, f * z); }
    Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3 Cross(const Vector3& v) const {
        const double a = double(y) * v.z - double(z) * v.y;
        const double b = double(z) * v.x - double(x) * v.z;
        const double c = double(x) * v.y - double(y) * v.x;
        return Vector3(float(a), float(b), float(c));
    }
    float Length() const { return std::sqrt(float(double(x) * x + double(y) * y + double(z) * z)); }
    // A zero vector gives non-numbers: callers normalise non-zero vectors only.
    Vector3& Normalize() {
        const float length = Length();
        x /= length;
        y /= length;
        z /= length;
        return *this;
    }
    // Positions compare equal within the tolerance on each axis separately.
    int operator==(const Vector3& v) const {
        return std::fabs(float(x - v.x)) <= kEqualTolerance && std::fabs(float(y - v.y)) <= kEqualTolerance &&
               std::fabs(float(z - v.z)) <= kEqualTolerance;
    }
    int operator!=(const Vector3& v) const { return !(*this == v); }

    float x, y, z;
};

static_assert(sizeof(Vector3) == 12, "Vector3 is three floats");
