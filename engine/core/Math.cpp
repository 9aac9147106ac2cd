/*
 * Supplies matrix, smoothing and text helpers for the engine's vector types. Matrices act on
 * column vectors, so in a product the right-hand one applies first, and translation sits in the
 * fourth column. TRS and Ortho build matrices, MultiplyPoint applies one to a point, and Inverse
 * gives the way back.
 */
#include "engine/core/Math.h"

#include <cstdio>
#include <limits>

namespace engine {

// Scales, then turns about z, then moves. With scale x 2, angle 90 and position (5, 0, 0), the
// point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 p, float angleZDegrees, Vector3 s) {
    const float r = angleZDegrees * Mathf::Deg2Rad;
    const float c = std::cos(r), sn = std::sin(r);
    Matrix4x4 t;
    t.At(0, 0) = c * s.x;
    t.At(0, 1) = -sn * s.y;
    t.At(0, 3) = p.x;
    t.At(1, 0) = sn * s.x;
    t.At(1, 1) = c * s.y;
    t.At(1, 3) = p.y;
    t.At(2, 2) = s.z;
    t.At(2, 3) = p.z;
    return t;
}

// Maps the box to -1..1 on each axis: with l = 0 and r = 200, x = 0 gives -1 and x = 200 gives 1.
// Depth is flipped, so z = -n gives -1 and z = -f gives 1. Opposite bounds must differ, or the
// divisions are by zero.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o.At(0, 0) = 2 / (r - l);
    o.At(1, 1) = 2 / (t - b);
    o.At(2, 2) = -2 / (f - n);
    o.At(0, 3) = -(r + l) / (r - l);
    o.At(1, 3) = -(t + b) / (t - b);
    o.At(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(r, k) * o.At(k, c);
            out.At(r, c) = s;
        }
    return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int r = 0; r < 4; ++r) out[r] = At(r, 0) * in[0] + At(r, 1) * in[1] + At(r, 2) * in[2] + At(r, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p.x, p.y, p.z, 1);
    // A w of 0 leaves the point undivided.
    const float w = v.w != 0 ? v.w : 1;
    return {v.x / w, v.y / w, v.z / w};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting; a singular matrix gives the identity.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = At(r, c);
            // The right half starts as the identity and ends as the inverse.
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12) return Identity();
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        // Kept apart because the loop overwrites the pivot itself.
        const double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = static_cast<float>(a[r][c + 4]);
    return out;
}

// One step of a critically damped spring; the caller keeps velocity between calls. With current 0,
// target 10, velocity 0, smoothTime 1, deltaTime 0.5 and no speed limit, k is about 0.368, the
// result 2.63 and the new velocity 7.37.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x).
    const float k = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    float change = current - target;
    // Only a limited rate moves the target; recomputing it otherwise would cost a rounding step.
    const float maxChange = maxSpeed * smoothTime;
    if (change < -maxChange || change > maxChange) {
        // With maxSpeed 2 and smoothTime 1, a change of -10 is cut to -2, so this step aims at
        // current + 2.
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
    }
    const float m = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * m) * k;
    float result = target + (change + m) * k;
    // True when the step passed the real target from either side; it then lands there at rest
    // instead of overshooting.
    if ((originalTarget - current > 0.f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = 0.f;
    }
    return result;
}

std::string ToString(Vector2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

std::string ToString(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace engine
