/*
 * Out-of-line maths for scalars, vectors, quaternions, matrices, colours and simple shapes, all
 * working on values with no shared state. Matrices are stored by column, m[column][row], while the
 * call form takes row then column; a default matrix is the identity, so builders write only the
 * entries that differ. Rotation angles are degrees at the interface and radians inside. The
 * rotation code leans on itself: LookRotation fills a matrix and reads it back through rotation(),
 * which first divides out lossyScale(), and TRS and InverseTRS start from Rotate. Many degenerate
 * inputs, such as zero-length vectors, get a neutral result instead of a division by zero.
 */
#include "engine/base/Math.h"

#include <cstdio>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/base/Format.h"

namespace Mathf {
// Smears the highest set bit of v - 1 into all lower bits, then adds one: 5 gives 4, then 7, then
// 8. Subtracting first keeps exact powers, as 8 gives 7 and then 8 again.
int NextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    unsigned u = static_cast<unsigned>(v - 1);
    u |= u >> 1, u |= u >> 2, u |= u >> 4, u |= u >> 8, u |= u >> 16;
    // The next power after 2^30 does not fit an int, so larger inputs get 2^30, which is below v.
    return u >= 0x7fffffffu ? 0x40000000 : static_cast<int>(u + 1);
}

// The curve works on the magnitude and the sign is put back, since pow of a negative base with a
// fractional exponent is NaN. Gamma(-0.5, 1, 2) gives -0.25; magnitudes beyond absmax pass through
// unchanged.
float Gamma(float value, float absmax, float gamma) {
    bool negative = value < 0;
    float a = std::fabs(value);
    if (a > absmax) return negative ? -a : a;
    float r = std::pow(a / absmax, gamma) * absmax;
    return negative ? -r : r;
}

// The sRGB curve: a straight segment near black, a power curve above it. 0.5 becomes about 0.735.
float LinearToGammaSpace(float v) {
    if (v <= 0.0031308f) return 12.92f * v;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// Inverse of LinearToGammaSpace; the threshold is the other one's mapped through the straight
// segment, 12.92 * 0.0031308.
float GammaToLinearSpace(float v) {
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// A critically damped spring. The caller keeps velocity between calls and passes the same variable
// back, because each step continues from it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; target is then moved to match, so originalTo is kept
    // for the overshoot test below.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step passed the real target, or when current already equals it and output is
    // not above it. The result snaps to the target and velocity becomes 0; the deltaTime test
    // avoids 0/0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}
}  // namespace Mathf

// ---- vectors

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // Returning target itself makes arrival exact, so callers can compare for equality. The zero
    // test matters for a negative maxDelta, which otherwise moves away from the target.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Comparing squares leaves the square root to vectors that really need shortening.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign of the 2D cross product: (1,0) to (0,1) gives +90, the reverse -90. Exactly
    // opposite vectors count as +180.
    float sign = from.x * to.y - from.y * to.x >= 0 ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

std::string Vector2::ToString() const { return Format("({0:F2}, {1:F2})", x, y); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be a unit vector.
    float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// The normal must have unit length. (1,-1,0) on normal (0,1,0) has dot -1, so twice the normal is
// added, giving (1,1,0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // The axis only decides the sign; the size is the plain angle between the vectors, not one
    // measured around the axis.
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na. Once normalized, it spans the plane of the turn together
    // with na.
    Vector3 rel = (nb - na * dot);
    if (rel.sqrMagnitude() < 1e-12f) {
        // Parallel or opposite: turn about any axis perpendicular to a.
        Vector3 axis = Cross(na, std::fabs(na.x) < 0.9f ? right() : up()).normalized();
        rel = axis;
    } else {
        rel = rel.normalized();
    }
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // Each axis is damped on its own with its own velocity component, so maxSpeed applies per axis
    // and not to the length.
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

std::string Vector3::ToString() const { return Format("({0:F2}, {1:F2}, {2:F2})", x, y, z); }
std::string Vector4::ToString() const { return Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", x, y, z, w); }

// ---- quaternions

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A zero axis names no direction, so the result is no rotation. Other axes may have any
    // length.
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// z first, then x, then y: q = qy * qx * qz.
Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    float cx = std::cos(hx), sx = std::sin(hx);
    float cy = std::cos(hy), sy = std::sin(hy);
    float cz = std::cos(hz), sz = std::sin(hz);
    Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    // Readings a hair below a full turn are noise of the conversion.
    if (r > 359.9999f) r = 0.0f;
    return r;
}
}  // namespace

// Undoes Euler, but not always to the same three numbers: asin keeps x within 90 degrees of level,
// so Euler(120, 0, 0) reads back as (60, 180, 180), the same rotation.
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for R = Ry Rx Rz.
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float x, y, z;
    // Near the poles cos(x) vanishes and both atan2 calls would work on noise, hence the separate
    // branch.
    if (std::fabs(sx) < 0.999999f) {
        x = std::asin(sx);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        y = std::atan2(-m20, m00);
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    // q and -q are the same rotation; choosing w >= 0 keeps the angle within 0 to 180.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // Without a turn the axis is undefined and the division would be by about zero; any unit axis
    // will do.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

// In a product the right operand acts first, as in Euler. The result is not renormalized, so long
// chains of products drift from unit length.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only; another length distorts the vector.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v)
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::Approximately(Quaternion o, float tolerance) const {
    // The absolute value makes q and -q compare equal, since they turn a vector alike.
    return std::fabs(Dot(normalized(), o.normalized())) > 1.0f - tolerance;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n < 1e-20f) return identity();
    // Dividing the conjugate by the squared length gives the true inverse for non-unit quaternions
    // as well.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Negating b when the dot is negative takes the shorter way round.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

// Here t may lie outside 0 to 1 and extrapolates; Slerp clamps it first.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.normalized();
    b = b.normalized();
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations, below about 3.6 degrees apart, sin(theta) nears zero and the
    // weights lose precision, so a normalized linear blend stands in.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // Rotations closer than about 0.16 degrees report exactly 0, which RotateTowards takes as
    // arrived.
    if (d > 0.999999f) return 0.0f;
    return 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the whole turn: 30 degrees of 90 gives t = 1/3. A negative
    // maxDegrees turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    // For opposite vectors both the cross product and 1 + d vanish, so this makes a half turn
    // about an axis perpendicular to a. The second cross product covers a lying along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which after normalizing is the half-angle
    // form without any trigonometry. At 90 degrees both parts are 1 and become 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// Turns the z axis onto forward. The up vector is only a hint: u is recomputed so that the three
// columns are perpendicular.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // When up is zero or parallel to forward, it gives no sideways direction, and the shortest
    // turn from the z axis is used.
    if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    Matrix4x4 m;
    m.SetColumn(0, Vector4(r, 0));
    m.SetColumn(1, Vector4(u, 0));
    m.SetColumn(2, Vector4(f, 0));
    return m.rotation();
}

std::string Quaternion::ToString() const { return Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", x, y, z, w); }

// ---- matrices

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (auto& c : r.m)
        for (auto& v : c) v = 0;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    q = q.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = 1 - 2 * (yy + zz), r(0, 1) = 2 * (xy - wz), r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz), r(1, 1) = 1 - 2 * (xx + zz), r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy), r(2, 1) = 2 * (yz + wx), r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
    return r;
}

// Scaling the columns of the rotation equals multiplying by a scale matrix on the right, so a
// point is scaled, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::InverseTRS(Vector3 t, Quaternion q, Vector3 s) {
    // A zero scale has no inverse; mapping it to 0 keeps infinities out of the matrix.
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    Matrix4x4 rt = Rotate(Quaternion::Inverse(q.normalized()));
    Matrix4x4 r = Scale({inv(s.x), inv(s.y), inv(s.z)}) * rt;
    // The inverse of p -> A p + t moves by minus the inverse of A applied to t. MultiplyVector
    // ignores translation, so r can be used before that column is filled.
    Vector3 p = r.MultiplyVector(t);
    r.m[3][0] = -p.x, r.m[3][1] = -p.y, r.m[3][2] = -p.z;
    return r;
}

// Maps the box to -1..1 on each axis, looking down negative z: z = -n lands on -1 and z = -f on 1.
// Opposite planes must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o(0, 0) = 2 / (r - l), o(1, 1) = 2 / (t - b), o(2, 2) = -2 / (f - n);
    o(0, 3) = -(r + l) / (r - l), o(1, 3) = -(t + b) / (t - b), o(2, 3) = -(f + n) / (f - n);
    return o;
}

// fov is the full vertical angle in degrees, so 90 gives c = 1. The -1 in the last row puts -z
// into w, which the later division uses.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    float c = 1.0f / std::tan(fov * Mathf::Deg2Rad / 2);
    Matrix4x4 p = zero();
    p(0, 0) = c / aspect, p(1, 1) = c, p(2, 2) = -(f + n) / (f - n), p(2, 3) = -2 * f * n / (f - n), p(3, 2) = -1;
    return p;
}

// This is the pose of an object at from with its z axis towards to, not the view matrix, which
// would be its inverse.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 c0{m[0][0], m[0][1], m[0][2]}, c1{m[1][0], m[1][1], m[1][2]}, c2{m[2][0], m[2][1], m[2][2]};
    Vector3 s{c0.magnitude(), c1.magnitude(), c2.magnitude()};
    // A negative determinant means mirroring, but the columns cannot tell which axis was flipped.
    // The sign goes to x, so a matrix scaled by -1 in y reports it in x, and rotation() can still
    // divide out a proper rotation.
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0) s.x = -s.x;
    return s;
}

Quaternion Matrix4x4::rotation() const {
    Vector3 s = lossyScale();
    auto col = [&](int c, float sc) {
        return sc == 0.0f ? Vector3::zero() : Vector3{m[c][0] / sc, m[c][1] / sc, m[c][2] / sc};
    };
    Vector3 c0 = col(0, s.x), c1 = col(1, s.y), c2 = col(2, s.z);
    float r00 = c0.x, r10 = c0.y, r20 = c0.z, r01 = c1.x, r11 = c1.y, r21 = c1.z, r02 = c2.x, r12 = c2.y, r22 = c2.z;
    float trace = r00 + r11 + r22;
    Quaternion q;
    // Each branch makes k four times one quaternion component, chosen to be large so the divisions
    // stay accurate. The identity has trace 3 and k = 4, so w = 1; a half turn about x has trace
    // -1 and takes the second branch with x = 1.
    if (trace > 0) {
        float k = std::sqrt(trace + 1.0f) * 2;
        q = {(r21 - r12) / k, (r02 - r20) / k, (r10 - r01) / k, 0.25f * k};
    } else if (r00 > r11 && r00 > r22) {
        float k = std::sqrt(1.0f + r00 - r11 - r22) * 2;
        q = {0.25f * k, (r01 + r10) / k, (r02 + r20) / k, (r21 - r12) / k};
    } else if (r11 > r22) {
        float k = std::sqrt(1.0f + r11 - r00 - r22) * 2;
        q = {(r01 + r10) / k, 0.25f * k, (r12 + r21) / k, (r02 - r20) / k};
    } else {
        float k = std::sqrt(1.0f + r22 - r00 - r11) * 2;
        q = {(r02 + r20) / k, (r12 + r21) / k, 0.25f * k, (r10 - r01) / k};
    }
    // Catches square roots of negative values and divisions by zero from columns that do not form
    // a rotation.
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))) return {};
    return q.normalized();
}

namespace {
// Determinant and inverse run in double precision because products of small float scales lose too
// much. Both types index column first, so entries copy across directly.
glm::dmat4 ToDouble(const Matrix4x4& a) {
    glm::dmat4 d;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) d[c][r] = a.m[c][r];
    return d;
}
}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(glm::determinant(ToDouble(*this))); }

Matrix4x4 Matrix4x4::inverse() const {
    const auto& a = m;
    glm::dmat4 d = ToDouble(*this);
    double det = glm::determinant(d);
    bool affine = a[0][3] == 0 && a[1][3] == 0 && a[2][3] == 0 && a[3][3] == 1;
    // The limit corresponds to a uniform scale of 1e-8, so tiny scales take this branch as well as
    // zero ones.
    if (std::fabs(det) < 1e-24 || !std::isfinite(det)) {
        if (!affine) return zero();
        // A zero scale: invert each basis column on its own (exact when they are orthogonal, as a
        // collapsed TRS gives) and map the collapsed axis to zero.
        Matrix4x4 r = zero();
        for (int c = 0; c < 3; ++c) {
            Vector3 col{a[c][0], a[c][1], a[c][2]};
            float sq = col.sqrMagnitude();
            if (sq < 1e-30f) continue;
            // Writes the column, divided by its squared length, as a row: (2,0,0) becomes the row
            // (0.5,0,0), which maps that column back to 1.
            for (int k = 0; k < 3; ++k) r.m[k][c] = a[c][k] / sq;
        }
        Vector3 p = r.MultiplyVector({a[3][0], a[3][1], a[3][2]});
        r.m[3][0] = -p.x, r.m[3][1] = -p.y, r.m[3][2] = -p.z, r.m[3][3] = 1;
        return r;
    }
    glm::dmat4 inv = glm::inverse(d);
    Matrix4x4 b;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) b.m[c][r] = static_cast<float>(inv[c][r]);
    return b;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) t.m[c][r] = m[r][c];
    return t;
}

// An exact comparison without tolerance, so a matrix that differs by rounding alone is not the
// identity.
bool Matrix4x4::isIdentity() const { return *this == Matrix4x4{}; }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // The perspective division. Affine matrices give w = 1 and skip it; w = 0 is a point at
    // infinity and is returned undivided.
    if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Leaves out the bottom row, so it matches MultiplyPoint only for affine matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Applies no translation, which suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// The product applies o first and then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) r[row] = m[0][row] * v.x + m[1][row] * v.y + m[2][row] * v.z + m[3][row] * v.w;
    return r;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (m[c][r] != o.m[c][r]) return false;
    return true;
}

// ---- colours

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checking every character up front lets the lambdas below use digit() without handling -1.
    for (char c : text)
        if (digit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return (digit(text[i]) * 16 + digit(text[i + 1])) / 255.0f; };
    // A short digit stands for itself doubled: 8 becomes 136, the same as 88.
    auto single = [&](size_t i) { return digit(text[i]) * 17 / 255.0f; };
    switch (text.size()) {
        case 3:
            return Color{single(0), single(1), single(2), 1};
        case 4:
            return Color{single(0), single(1), single(2), single(3)};
        case 6:
            return Color{pair(0), pair(2), pair(4), 1};
        case 8:
            return Color{pair(0), pair(2), pair(4), pair(6)};
        default:
            return std::nullopt;
    }
}

std::string Color::ToHex() const {
    Color32 c(*this);
    char buf[16];
    // Full alpha is left out, and FromHex fills in 1 for six digits, so the text reads back to the
    // same bytes.
    if (c.a == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s == 0.0f) return {v, v, v, 1};
    // Hue runs from 0 to 1 and wraps; scaled by six, its whole part picks a sector and f the place
    // within it. With s = v = 1, hue 0.5 gives i = 3, f = 0 and the colour (0,1,1).
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    int i = Mathf::FloorToInt(h);
    float f = h - static_cast<float>(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = Mathf::Max(c.r, Mathf::Max(c.g, c.b)), mn = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue; returning 0 here also avoids dividing by d = 0.
    if (d == 0) {
        h = 0;
        return;
    }
    // The largest channel picks the third of the colour wheel. Adding 6 keeps reds that lean to
    // blue positive: (1, 0, 0.5) gives 5.5, then about 0.917.
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
}

std::string Color::ToString() const { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

namespace {
// Clamping comes first because a value outside 0 to 255 would wrap in the cast.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 a, Color32 b, float t) { return Color32(Color::Lerp(a, b, t)); }

// ---- rectangles, rays, boxes

Vector2 Rect::PointToNormalized(const Rect& r, Vector2 p) {
    return {Mathf::InverseLerp(r.x, r.xMax(), p.x), Mathf::InverseLerp(r.y, r.yMax(), p.y)};
}

Vector2 Rect::NormalizedToPoint(const Rect& r, Vector2 n) {
    return {Mathf::Lerp(r.x, r.xMax(), n.x), Mathf::Lerp(r.y, r.yMax(), n.y)};
}

std::string Rect::ToString() const {
    return Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}

// The plane holds the points where dot(p, normal) + distance is 0. From height 5 straight down
// onto the ground plane, vdot and ndot are -1 and -5, so enter is 5. A plane behind the origin
// returns false but leaves the negative value in enter; a parallel ray leaves 0.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // The boxes overlap only if their ranges meet on all three axes; touching faces count.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
    // Two opposite corners are enough, since the box is axis-aligned.
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
}

// Intersects the stretches of the ray that lie between each pair of faces. For a box from -1 to 1
// and a ray from x = -5 along +x, that axis gives 4 to 6, so distance is 4. Distances count in
// lengths of ray.direction, and distance is written only on a hit.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    Vector3 mn = min(), mx = max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to these faces never crosses them, so it misses unless it already runs
        // between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        // A negative direction meets the far face first, so the two are put in order.
        if (t1 > t2) std::swap(t1, t2);
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // The whole box lies behind the origin. If only tmin is negative, the ray starts inside and
    // the distance is 0.
    if (tmax < 0) return false;
    distance = tmin < 0 ? 0.0f : tmin;
    return true;
}
