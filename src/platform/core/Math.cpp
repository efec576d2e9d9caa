/*
 * Builds and converts rotations, composes and inverts matrices, and turns a screen point into a
 * world ray. Rotations are quaternions made from half angles, in a frame with +y up and +z
 * forward. Matrices keep element (row, col) at m[col * 4 + row], and products of both kinds apply
 * the right-hand factor first. A zero forward vector or a singular matrix yields identity.
 */
#include "platform/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace rb {

std::uint8_t Color::ToByte(float v) {
    // Tested before the clamp, so infinity gives 0 as NaN does, not 255. A finite 0.5 becomes
    // 127.5 and rounds to 128.
    if (!std::isfinite(v)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Quat Quat::AxisAngle(Vec3 axis, float angleDeg) {
    Vec3 n = axis.Normalized();
    // A quaternion holds half the angle: 90 degrees about +y gives h = 45 degrees and about
    // {0.707, 0, 0.707, 0}. The axis needs a non-zero length, since Normalized leaves zero at
    // zero.
    float h = angleDeg * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), n.x * s, n.y * s, n.z * s};
}

Quat Quat::Euler(Vec3 deg) {
    Quat qx = AxisAngle({1, 0, 0}, deg.x);
    Quat qy = AxisAngle({0, 1, 0}, deg.y);
    Quat qz = AxisAngle({0, 0, 1}, deg.z);
    // The right-hand factor acts first, so z comes before x and x before y. ToEuler relies on this
    // same order.
    return (qy * qx * qz).Normalized();
}

Vec3 Quat::ToEuler() const {
    // Rotation matrix entries for R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m22 = 1 - 2 * (x * x + y * y);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    float ex, ey, ez;
    // Rounding can push the entry just past 1, where asin would return NaN.
    float s = Clamp(-m12, -1.0f, 1.0f);
    ex = std::asin(s);
    // In this order m12 is -sin(x). Near x = 90 or -90 degrees, y and z turn about the same axis
    // and the entries used here vanish, so the other branch gives the whole turn to y: angles (90,
    // 30, 10) read back as about (90, 20, 0).
    if (std::fabs(s) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    auto wrap = [](float d) {
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Folds a tiny negative angle back to 0: -0.0001 becomes 359.9999 on the line above and
        // then 0.
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.Length() < 1e-6f) return {};
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // Here up is zero or parallel to f, so the x axis stands in for it.
    if (r.Length() < 1e-6f) r = Vec3::Cross(Vec3{1, 0, 0}, f).Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component known to be large, which keeps s well away
    // from 0. For forward (0, 0, -1) with the default up, m00 = -1, m11 = 1 and m22 = -1: the
    // trace is -1, the m11 branch gets s = 4 and q becomes {0, 0, 1, 0}.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and -q are the same rotation, so flipping b changes only the path taken.
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    // Nearly equal quaternions would divide by a sine close to 0, so they are blended linearly.
    // The limit is about 1.8 degrees between quaternions, or 3.6 between rotations.
    if (d > 0.9995f) {
        Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
               a.z + (b.z - a.z) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, and min keeps a rounded-up product inside the
    // domain of acos.
    float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float c[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),
                  2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                  2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y)};
    float sc[3] = {s.x, s.y, s.z};
    // Scaling whole columns of the rotation makes TransformPoint scale first, then rotate, then
    // translate.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) r.m[col * 4 + row] = c[col * 3 + row] * sc[col];
    r.m[3] = r.m[7] = r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    for (float& v : r.m) v = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // The view looks down -z: after the divide by w, z = -n lands on -1 and z = -f on 1. n and f
    // must differ.
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) > 1e-12f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Mat4 Mat4::Inverse() const {
    // General 4x4 inverse by cofactors.
    const float* a = m;
    Mat4 r;
    float* inv = r.m;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute: a uniform scale of 1e-6 has determinant 1e-18 and is inverted, while
    // 1e-7 gives 1e-21 and returns identity.
    if (std::fabs(det) < 1e-20f) return Mat4{};
    for (float& v : r.m) v /= det;
    return r;
}

Ray ScreenPointRay(Vec3 cameraPos, Quat cameraRot, float fovYDeg, Vec2 screenSize, Vec2 point) {
    const float w = screenSize.x > 0 ? screenSize.x : 1;
    const float h = screenSize.y > 0 ? screenSize.y : 1;
    const float fov = std::isfinite(fovYDeg) ? Clamp(fovYDeg, 1.0f, 179.0f) : 60.0f;
    const float t = std::tan(fov * kDegToRad * 0.5f);
    const float nx = 2 * point.x / w - 1;
    const float ny = 1 - 2 * point.y / h;
    // At 800 x 600 and 90 degrees t is 1, so the point (800, 300) gives nx = 1, ny = 0 and local
    // (1.33, 0, 1). The screen centre gives (0, 0, 1).
    const Vec3 local{nx * t * (w / h), ny * t, 1};
    return {cameraPos, (cameraRot * local).Normalized()};
}

}  // namespace rb
