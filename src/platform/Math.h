#pragma once
// Vectors, quaternions and colours, with the world's conventions: y is up, forward is +z, and a positive
// yaw (degrees) swings +z towards +x, clockwise seen from above.

#include <cmath>
#include <cstdint>

namespace sw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    // The unit vector, or zero for a zero-length vector.
    Vec3 normalized() const {
        float len = length();
        return len > 1e-12f ? *this / len : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// Distance on the sea plane, ignoring height.
inline float flatDistance(Vec3 a, Vec3 b) {
    return Vec3{a.x - b.x, 0, a.z - b.z}.length();
}
// Signed angle in degrees on the sea plane from `forward` to `to`: positive clockwise seen from above
// (from +z towards +x), the sense of a positive turn.
inline float signedYaw(Vec3 forward, Vec3 to) {
    forward.y = 0;
    to.y = 0;
    return std::atan2(cross(forward, to).y, dot(forward, to)) * kRadToDeg;
}

// Unit quaternion (x, y, z, w); identity by default.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const Quat&) const = default;
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float len = std::sqrt(x * x + y * y + z * z + w * w);
        return len > 1e-12f ? Quat{x / len, y / len, z / len, w / len} : Quat{};
    }
    static constexpr Quat identity() { return {}; }
    // Rotation of `degrees` about `axis` (any length but zero), right-handed about the axis as seen from
    // its tip looking back... for the y axis a positive angle swings +z towards +x.
    static Quat angleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied as yaw (y), then pitch (x), then roll (z) in the object's frame:
    // q = Ry * Rx * Rz.
    static Quat euler(float pitchX, float yawY, float rollZ);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles of this rotation (degrees, each in [0, 360)), inverse of euler().
    Vec3 eulerAngles() const;
    // Yaw in degrees, [0, 360): the heading of the forward axis about the vertical.
    float yaw() const;
};

// The orientation whose forward (+z) looks along `direction` with `up` as near to up as possible.
// A zero direction gives the identity.
Quat lookRotation(Vec3 direction, Vec3 up = Vec3::up());

// Turns `from` towards `to` by at most `maxRadians` (a negative value turns away, up to the opposite
// direction), changing the length by at most `maxLengthDelta`. Opposite vectors turn about the axis
// perpendicular to `from` nearest the vertical (a level vector stays level); when either vector has
// zero length, `from` moves straight towards `to` by at most `maxLengthDelta`.
Vec3 rotateTowards(Vec3 from, Vec3 to, float maxRadians, float maxLengthDelta);

// Angle between two rotations in degrees, [0, 180].
float angleBetween(Quat a, Quat b);
// Turns `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
Quat slerp(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // From 8-bit components, each divided by 255.
    static constexpr Color rgb8(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// 4x4 column-major matrix for placement and projection.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    static Mat4 trs(Vec3 translation, Quat rotation, Vec3 scale);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float halfHeight, float aspect, float nearZ, float farZ);
    // The view matrix of a camera at `position` looking along its rotation's forward (+z).
    static Mat4 view(Vec3 position, Quat rotation);
};

} // namespace sw
