/*
 * Does the arithmetic of positions, rotations, colours and shapes with small values that are
 * copied freely and share no state. The scalar functions in Mathf are the bottom layer: vector and
 * colour interpolation clamp through them, and Rect takes its edges from them. Vector3 then links
 * the later types, being stored in Ray, Plane and Bounds and passed through Quaternion and
 * Matrix4x4. Fields are public, so a rule set up by a constructor, such as the unit direction of a
 * ray, lasts only until the field is written directly.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Plain value types of 32-bit floats, y up, left-handed (cameras look along +z). No fast-math:
// the same inputs give the same bits on every machine.

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive subnormal float, not the spacing of floats near 1. Adding it to an
// ordinary value such as 1 changes nothing, so it is no use as a general tolerance.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Abs(float v) { return std::fabs(v); }
// Zero counts as positive and gives 1, so the result is never 0. NaN fails the comparison and
// gives -1.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// A comparison with NaN is false, so b is returned whenever either argument is NaN: Min(NaN, 3) is
// 3 but Min(3, NaN) is NaN. The float Max behaves the same way.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
// NaN fails both tests and comes back unchanged. The lower bound is tested first, so it wins for a
// small v if lo is above hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// At t = 1 the result is a + (b - a), which rounding can keep from being exactly b: from 1e8 to 1
// the difference rounds to -1e8 and the result is 0. Code that must land on b should assign it.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Values of t outside [0, 1] extrapolate: from 0 to 10 with t = 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// The distance test comes first so that the last step lands exactly on target: from 0 to 10 by 3
// goes 3, 6, 9, 10. A negative maxDelta never passes the test and moves away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
/// Hermite ease between from and to for t in [0, 1].
inline float SmoothStep(float from, float to, float t) {
    // Clamping first matters because the cubic turns back outside [0, 1]. For t = 0.25 the next
    // line gives -0.03125 + 0.1875 = 0.15625, a slower start than a straight line.
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
/// Equal within a tolerance that scales with the magnitudes.
inline bool Approximately(float a, float b) {
    // The relative part allows about 0.001 around 1000. The Epsilon term keeps the tolerance above
    // zero, without which 0 would not equal 0 under the strict comparison. Near zero there is
    // hardly any slack: 0 and 1e-10 are not equal.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
/// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    // A zero length would divide by zero below and yield NaN or infinity.
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    // Wraps over a full there-and-back cycle, then folds the second half down. With length 3, t =
    // 4 stays 4 in the cycle of 6 and becomes 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20, the short way up. From 10 to 350 it wraps
    // to 340, which the next line turns into -20. Exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped again: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// The goal is restated as current + d so that MoveTowards takes the short way round. From 350 to
// 10 by 5, d is 20, the goal is 370 and the result is 355; aiming at 10 itself would turn
// backwards through 345.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
/// Round to nearest, ties to even (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
inline double RoundHalfEven(double v) { return std::nearbyint(v); }
// Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. This rests on the floating-point
// environment being in its default rounding mode, which std::nearbyint follows.
inline float Round(float v) { return std::nearbyint(v); }

namespace detail {
// Works in double because both int limits are exact there, while 2147483647 is not a float. NaN
// must be caught first: it fails both range tests and would reach the cast, which is undefined for
// values an int cannot hold. The cast truncates, so callers round beforehand.
inline int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace detail
// NaN gives 0 and out-of-range values saturate: a float is never cast to an int unchecked.
inline int FloorToInt(float v) { return detail::SaturatingInt(std::floor(static_cast<double>(v))); }
inline int CeilToInt(float v) { return detail::SaturatingInt(std::ceil(static_cast<double>(v))); }
inline int RoundToInt(float v) { return detail::SaturatingInt(std::nearbyint(static_cast<double>(v))); }
// The double overloads keep precision that a pass through float would lose: 16777217.0 would
// become 16777216 before it was rounded.
inline int FloorToInt(double v) { return detail::SaturatingInt(std::floor(v)); }
inline int CeilToInt(double v) { return detail::SaturatingInt(std::ceil(v)); }
inline int RoundToInt(double v) { return detail::SaturatingInt(std::nearbyint(v)); }
inline int64_t RoundToLong(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    // The largest int64_t has no exact double, and this literal is 2^63, one above it. Hence >=
    // rather than >: a value equal to the limit already does not fit, and the next double below it
    // does.
    if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}
// v & (v - 1) clears the lowest set bit, so only a single-bit value leaves 0: 8 & 7 is 0, but 12 &
// 11 is 8. The v > 0 test rejects zero and negatives, and runs first so that v - 1 cannot
// overflow.
inline bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
int NextPowerOfTwo(int v);
float Gamma(float value, float absmax, float gamma);
float LinearToGammaSpace(float v);
float GammaToLinearSpace(float v);
/// Critically damped spring toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float operator[](int i) const { return i == 0 ? x : y; }
    // There is no range check: 0 selects x and every other index selects y. The larger vectors
    // likewise fall through to their last component.
    float& operator[](int i) { return i == 0 ? x : y; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less become zero instead of being blown up by the division, so
        // the result is either of unit length or zero. Callers that need a direction must allow
        // for zero. A NaN length also fails the test and gives zero.
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    /// Exactly equal; use Approximately for a tolerance.
    constexpr bool operator==(const Vector2& o) const = default;
    bool Approximately(Vector2 o, float tolerance = 1e-5f) const {
        // Compares squares to spare the square root. The tolerance is a distance between the two
        // points, not a limit for each component, and being strict, a tolerance of 0 matches
        // nothing, not even equal vectors.
        return (*this - o).sqrMagnitude() < tolerance * tolerance;
    }
    std::string ToString() const;
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Widening from Vector2 is implicit, with z = 0, so 2D values can be passed where a Vector3 is
    // expected. The way back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order decides the sign: right() with up() gives forward(), and swapping them gives
    // back(). Parallel inputs give zero, and the length scales with both inputs, so normalise the
    // result if a unit vector is needed.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 direction, Vector3 normal);
    /// Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Compares each component exactly, so a vector holding NaN is not equal even to itself, while
    // 0 and -0 are equal.
    constexpr bool operator==(const Vector3& o) const = default;
    bool Approximately(Vector3 o, float tolerance = 1e-5f) const {
        return (*this - o).sqrMagnitude() < tolerance * tolerance;
    }
    std::string ToString() const;
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // An implicit conversion leaves w at 0, which makes the value a direction: a matrix's
    // translation column is multiplied by w and drops out. Pass 1 to transform a point.
    constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vector3 xyz() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Takes in w as well, so a Vector4 made from a position with w = 1 is longer than the Vector3
    // it came from.
    float sqrMagnitude() const { return Dot(*this, *this); }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vector4& o) const = default;
    std::string ToString() const;
};

// Integer pair for exact comparison and arithmetic. It turns into a Vector2 implicitly, and beyond
// 16777216 in size a float can no longer hold every int, so distinct pairs may then become equal.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int& o) const = default;
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

/// A rotation. Euler angles are applied z first, then x, then y, and read back in [0, 360).
struct Quaternion {
    // w starts at 1 so that a default Quaternion is the identity rotation. All zeros would not be
    // a rotation.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    // Takes w last, whereas the glm::quat constructor used by ToGlm takes it first. Convert
    // through ToGlm and FromGlm rather than passing the components straight across.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// Degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    // For unit quaternions this is the cosine of half the angle between them, up to sign. Negating
    // one input flips the sign though the rotation is the same, so compare absolute values when
    // asking how close two rotations are.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    /// Degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Compares components, so q and -q are unequal here although they rotate alike. Approximately
    // is the test for the same rotation.
    constexpr bool operator==(const Quaternion& o) const = default;
    /// Same rotation (q and -q are the same).
    bool Approximately(Quaternion o, float tolerance = 1e-5f) const;
    std::string ToString() const;
};

/// Column-major 4x4 matrix (m[column][row]) acting on column vectors.
struct Matrix4x4 {
    // Each inner brace is a column, not a row, and the default is the identity. Translation lives
    // in the last column, m[3][0] to m[3][2], which is where GetPosition reads it.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion r);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// Inverse of TRS(t, r, s) where a zero scale on an axis maps that axis to zero instead of to infinity.
    static Matrix4x4 InverseTRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    /// Row r, column c.
    float operator()(int r, int c) const { return m[c][r]; }
    // The arguments are row then column, the reverse of indexing m directly: (0, 3) reaches
    // m[3][0], the x translation.
    float& operator()(int r, int c) { return m[c][r]; }
    Vector4 GetColumn(int c) const { return {m[c][0], m[c][1], m[c][2], m[c][3]}; }
    Vector4 GetRow(int r) const { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }
    void SetColumn(int c, Vector4 v) { m[c][0] = v.x, m[c][1] = v.y, m[c][2] = v.z, m[c][3] = v.w; }
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    /// Lengths of the basis columns, the sign of x flipped when the basis is mirrored.
    Vector3 lossyScale() const;
    Quaternion rotation() const;
    float determinant() const;
    /// A true inverse when one exists; for a singular affine matrix (a zero scale) the pseudo-inverse,
    /// so that no NaN or infinity leaks into the scene.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const;

    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& o) const;
    // Points at 16 adjacent floats, column after column, with the translation at offsets 12 to 14.
    // The pointer belongs to this matrix, so it must not outlive it; taking it from a temporary
    // and keeping it leaves it dangling.
    const float* data() const { return &m[0][0]; }
};

struct Color32;

/// Linear float RGBA, each usually in [0, 1].
struct Color {
    // Alpha starts at 1, so a default Color is opaque black, whereas clear() has alpha 0.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure (1, 1, 0): in 8-bit terms this is 255, 235, 4.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// "#RGB", "#RRGGBB" or "#RRGGBBAA", the hash optional; none for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    /// "#RRGGBB", or "#RRGGBBAA" when alpha is not 1.
    std::string ToHex() const;
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Alpha is blended separately and the colour is not weighted by it. Halfway from clear() to
    // white() is (0.5, 0.5, 0.5, 0.5), so a fade from clear passes through grey; start from
    // WithAlpha(0) of the target colour to keep its hue.
    static Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The weights add up to 1, so a grey keeps its value, while pure green gives 0.587. Alpha is
    // ignored.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too, so dimming a colour also makes it more transparent unless WithAlpha puts
    // the alpha back. As with the other operators, nothing is clamped and results may leave [0,
    // 1].
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color& o) const = default;
    operator Vector4() const { return {r, g, b, a}; }
    std::string ToString() const;
};

/// 8-bit RGBA, as pixels are stored.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c);
    // Dividing by 255 rather than 256 makes 255 map to exactly 1 and 0 to 0.
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    static Color32 Lerp(Color32 a, Color32 b, float t);
    constexpr bool operator==(const Color32& o) const = default;
};

struct Rect {
    // Width and height may be negative. The stored x and y are then not the minimum corner, so use
    // the min and max accessors for edges.
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // Only position and size are stored, so the edges are turned into differences. Edges given in
    // reverse order produce a negative size, which the accessors still sort out.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static constexpr Rect zero() { return {}; }

    // Picks the smaller end to cope with negative widths: x = 10 with width -4 has xMin 6 and xMax
    // 10.
    float xMin() const { return Mathf::Min(x, x + width); }
    float yMin() const { return Mathf::Min(y, y + height); }
    float xMax() const { return Mathf::Max(x, x + width); }
    float yMax() const { return Mathf::Max(y, y + height); }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Moves the rect and keeps its size. Negative sizes work too, since center() uses the same
    // half offsets.
    void setCenter(Vector2 c) { x = c.x - width / 2, y = c.y - height / 2; }

    /// Min edges inclusive, max edges exclusive.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // All comparisons are strict, so rects that only share an edge, such as 0 to 2 and 2 to 4, do
    // not overlap. A zero-width rect lying strictly inside another does overlap it, although it
    // contains no point itself.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    /// Point in [0,1]^2 of this rect for a position (and back).
    static Vector2 PointToNormalized(const Rect& r, Vector2 p);
    static Vector2 NormalizedToPoint(const Rect& r, Vector2 n);
    constexpr bool operator==(const Rect& o) const = default;
    std::string ToString() const;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised
    Ray() = default;
    // Normalising here makes the distance in GetPoint a true length. A direction too short to
    // normalise becomes zero, and GetPoint then returns the origin for every finite distance, as
    // it does for a default Ray.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal{0, 0, -1};
    // The offset that makes Dot(normal, p) + distance equal 0 for points on the plane, so it is
    // the negated distance from the origin along the normal. It must be declared after normal,
    // because members are initialised in declaration order and the constructor computes it from
    // the normalised member.
    float distance = 0;
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Signed: positive on the side the normal points to. A plane with normal (0, 2, 0) through (0,
    // 5, 0) stores (0, 1, 0) and -5, so the point (0, 7, 0) gives 2. It is a real distance only
    // while normal has unit length.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    /// Distance along the ray to the plane; false when parallel or behind.
    bool Raycast(const Ray& ray, float& enter) const;
};

/// Axis-aligned box.
struct Bounds {
    Vector3 center;
    // Half the size on each axis, whereas the constructor takes the full size. A default box is a
    // zero-size box at the origin, not a special empty value.
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        // Must be set before center, which is derived from it. From 2 to 6 on an axis, extents is
        // 2 and center is 4; in the other order center would use the old extents.
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& b);
    // The amount is added to the full size, half on each side: 2 moves each face out by 1. A
    // negative amount shrinks the box with no stop at zero, so min() can end up above max().
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    /// Distance along the ray to the box; false when missed.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};
