/*
 * Builds and converts rotations, steps directions and orientations towards a target, and makes the
 * placement, camera and projection matrices. Quaternions are the common form: Euler angles are
 * read off a rotation matrix, and lookRotation goes the other way, from three axes through a
 * matrix to a quaternion. The matrix helpers expect unit quaternions and orthonormal axes, so
 * callers normalise first or must pass unit input. Inputs to acos and asin are clamped, because
 * rounding slightly past 1 would give NaN.
 */
#include "Math.h"

#include <algorithm>

namespace sw {

namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    // fmod can hand back 360 after the addition for tiny negatives.
    return d >= 360.0f ? 0.0f : d;
}

// Rotation matrix rows of a unit quaternion.
struct Rot3 {
    float r[3][3];
};

// The columns are where the object's right, up and forward axes end up. A quaternion that is not
// unit length gives a skewed matrix, as nothing here normalises it.
Rot3 toMatrix(Quat q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Each branch solves first for a component that is surely not small, and s is four times it, so
// the divisions stay accurate. A half turn about y has trace -1 and r[1][1] = 1, so the third
// branch gets s = 4 and y = 1, where the first would divide by zero.
Quat fromMatrix(const Rot3& m) {
    const auto& r = m.r;
    float trace = r[0][0] + r[1][1] + r[2][2];
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
        q = {0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
    } else if (r[1][1] > r[2][2]) {
        float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
        q = {(r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
        q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s};
    }
    return q.normalized();
}

} // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return Quat{a.x * s, a.y * s, a.z * s, std::cos(half)}.normalized();
}

Quat Quat::euler(float pitchX, float yawY, float rollZ) {
    return angleAxis(yawY, Vec3::up()) * angleAxis(pitchX, Vec3::right()) * angleAxis(rollZ, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
    Rot3 m = toMatrix(normalized());
    const auto& r = m.r;
    // In Ry * Rx * Rz this element is minus the sine of the pitch. asin covers just -90 to 90
    // degrees, so euler(100, 0, 0) reads back as (80, 180, 180): the same rotation in other
    // numbers.
    float sinPitch = std::clamp(-r[1][2], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0;
    float roll = 0;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(r[0][2], r[2][2]);
        roll = std::atan2(r[1][0], r[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        yaw = std::atan2(-r[2][0], r[0][0]);
    }
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg), wrapDegrees(roll * kRadToDeg)};
}

float Quat::yaw() const {
    return eulerAngles().y;
}

Quat lookRotation(Vec3 direction, Vec3 up) {
    Vec3 f = direction.normalized();
    if (f.lengthSquared() == 0) {
        return Quat::identity();
    }
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-12f) {
        // Looking along the up axis: any right vector perpendicular to it serves.
        r = cross(Vec3::forward(), f);
        if (r.lengthSquared() < 1e-12f) {
            r = Vec3::right();
        }
    }
    r = r.normalized();
    // Recomputed from f and r because the given up need not be perpendicular to f; fromMatrix
    // needs orthonormal columns.
    Vec3 u = cross(f, r);
    Rot3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return fromMatrix(m);
}

Vec3 rotateTowards(Vec3 from, Vec3 to, float maxRadians, float maxLengthDelta) {
    float fromLen = from.length();
    float toLen = to.length();
    if (fromLen < 1e-6f || toLen < 1e-6f) {
        // No direction to turn: move straight towards the target by at most the length step.
        Vec3 d = to - from;
        float len = d.length();
        return len <= maxLengthDelta || len == 0 ? to : from + d * (maxLengthDelta / len);
    }
    Vec3 a = from / fromLen;
    Vec3 b = to / toLen;
    float angle = std::acos(std::clamp(dot(a, b), -1.0f, 1.0f));
    float newLen = fromLen + std::clamp(toLen - fromLen, -maxLengthDelta, maxLengthDelta);
    // A negative step turns away, but never past the opposite direction.
    float turn = std::clamp(maxRadians, angle - kPi, angle);
    if (turn >= angle) {
        return b * newLen;
    }
    Vec3 axis = cross(a, b);
    if (axis.lengthSquared() < 1e-12f) {
        // Opposite (or equal, when turning away) directions: turn about the axis perpendicular to
        // `from` that is nearest the vertical, so that a level heading stays level.
        axis = Vec3::up() - a * dot(a, Vec3::up());
        if (axis.lengthSquared() < 1e-12f) {
            axis = cross(a, Vec3::right());
        }
    }
    Quat q = Quat::angleAxis(turn * kRadToDeg, axis);
    return (q * a).normalized() * newLen;
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, hence the doubling.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Flipping the sign of b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Under about 3.6 degrees of rotation sin(theta) nears zero, so a normalised linear blend
    // replaces the division by it.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0) {
        return to;
    }
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerp(from, to, maxDegrees / angle);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) {
                s += at(row, k) * o.at(k, c);
            }
            r.at(row, c) = s;
        }
    }
    return r;
}

// Leaves out the bottom row and does no perspective divide.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Rot3 r = toMatrix(q);
    Mat4 m;
    for (int row = 0; row < 3; ++row) {
        // Scaling columns, not rows, applies the scale along the object's own axes before it is
        // rotated.
        m.at(row, 0) = r.r[row][0] * s.x;
        m.at(row, 1) = r.r[row][1] * s.y;
        m.at(row, 2) = r.r[row][2] * s.z;
    }
    m.at(0, 3) = t.x;
    m.at(1, 3) = t.y;
    m.at(2, 3) = t.z;
    return m;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 m;
    m.m[0] = f / aspect;
    m.m[5] = f;
    // Depth maps to -1 at the near plane and 1 at the far one: with planes 1 and 3, z = -3 gives
    // (6 - 3) / 3 = 1.
    m.m[10] = (farZ + nearZ) / (nearZ - farZ);
    m.m[11] = -1;
    m.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    m.m[15] = 0;
    return m;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
    Mat4 m;
    m.m[0] = 1.0f / (halfHeight * aspect);
    m.m[5] = 1.0f / halfHeight;
    m.m[10] = -2.0f / (farZ - nearZ);
    m.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    // World to camera: undo the placement, then flip z so that the camera's forward (+z) becomes the
    // -z that the projections look along.
    Rot3 r = toMatrix(rotation.conjugate());
    Mat4 m;
    for (int row = 0; row < 3; ++row) {
        float sign = row == 2 ? -1.0f : 1.0f;
        for (int col = 0; col < 3; ++col) {
            m.at(row, col) = sign * r.r[row][col];
        }
        // Sends the camera's own position to the origin: from (0, 0, 5) unrotated, a point at z =
        // 8 lands at -3.
        m.at(row, 3) =
            -sign * (r.r[row][0] * position.x + r.r[row][1] * position.y + r.r[row][2] * position.z);
    }
    return m;
}

} // namespace sw
