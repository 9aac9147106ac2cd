// Small value types for positions, sizes and transforms, and the scalar helpers the system uses.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

// Two floats used as a point, an offset or a size. Operators work per component and return new
// values; only += and -= change the object. Equality is exact float comparison, so computed values
// that differ by one rounding step are unequal; Mathf::Approximately is the tolerant test for
// single floats.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// The x and y behave as in Vector2; z defaults to 0, so flat positions can be built from two
// numbers.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected. The way back drops
    // z and has to be spelled out with XY().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Component by component, not a dot or cross product: (2, 3, 1) with (4, 5, 1) gives (8, 15,
    // 1). Transform::LossyScale combines the scales of parent and child this way.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

// Held as the minimum corner plus a size, so the maximum edges are computed: Rect(2, 4, 10, 6) has
// xMax 12, yMax 10 and its center at (7, 7).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges are inside and the maximum edges outside, so a point on the border between
    // two adjoining rectangles belongs to one of them only. Rect(0, 0, 10, 10) contains (0, 0) but
    // not (10, 5), and a rectangle of zero width or height contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
    // The smallest rectangle holding both.
    static constexpr Rect Union(const Rect& a, const Rect& b) {
        const float x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
        const float x1 = a.xMax() > b.xMax() ? a.xMax() : b.xMax(), y1 = a.yMax() > b.yMax() ? a.yMax() : b.yMax();
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// Column-major 4x4 matrix, as GL expects it. Only what 2-D scenes under an orthographic camera need.
struct Matrix4x4 {
    // Starts as the identity, which Identity() relies on by returning a default-made matrix.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Four consecutive floats form a column, so row 0 of column 3 is m[12]. Going through At keeps
    // callers from mixing up row and column.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    static Matrix4x4 Identity() { return {}; }
    // Translation, rotation about the z axis (degrees, counter-clockwise) and scale.
    static Matrix4x4 TRS(Vector3 position, float angleZDegrees, Vector3 scale);
    // Maps the box [left,right] x [bottom,top] x [near,far] to GL clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The right-hand matrix acts on a point first. Transform therefore puts the parent's matrix on
    // the left and the child's own on the right.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector4 operator*(Vector4 v) const;
    Matrix4x4 Inverse() const;
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.f;
constexpr float Rad2Deg = 180.f / PI;
// The lower bound is tested first. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// Holds t within 0..1, so the ends are not passed: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped
// gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The test for equal ends avoids a division by zero and yields 0. Descending ranges work too, as
// both differences change sign: InverseLerp(20, 10, 15) is -5 / -10 = 0.5.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
// The tolerance is a millionth of the larger magnitude, about 0.001 near 1000. The tiny fixed
// floor lets two zeros pass the strict comparison, but 0 and 1e-7 still count as different.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}
// Rounds to the nearest integer, halves to even.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// One step of a critically damped spring from `current` toward `target` with smoothing time
// `smoothTime`, carrying `velocity` between steps; never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
}  // namespace Mathf

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);

}  // namespace engine
