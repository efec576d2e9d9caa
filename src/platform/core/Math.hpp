#pragma once

#include <cmath>
#include <cstdint>

namespace rb {

/// Degrees to radians and back.
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

/// A 2D vector in screen pixels or UI units.
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

/// A 3D vector in world units. Single precision, as the game's fields are.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    /// Component-wise product.
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Unit vector in the same direction; zero stays zero.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
};

/// An RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;

    /// A channel of 0..1 as a byte 0..255, rounded; out-of-range values clamp, NaN gives 0.
    static std::uint8_t ToByte(float v);
};

/// A unit quaternion rotation. Euler angles are in degrees and apply z first, then x, then y
/// (a yaw-pitch-roll order where y is up), so (0, 90, 0) turns +z towards +x.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat Identity() { return {}; }
    /// Rotation of angleDeg degrees about axis (need not be unit).
    static Quat AxisAngle(Vec3 axis, float angleDeg);
    /// From Euler angles in degrees (see the struct comment for the order).
    static Quat Euler(Vec3 deg);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    /// The rotation turning +z to forward with +y as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    /// Spherical interpolation, t in 0..1, along the shorter arc.
    static Quat Slerp(Quat a, Quat b, float t);
    /// Angle in degrees between two rotations (0..180).
    static float Angle(Quat a, Quat b);

    /// Euler angles in degrees, each in 0..360 for readability of printed poses.
    Vec3 ToEuler() const;
    Quat Inverse() const { return {w, -x, -y, -z}; }
    // Inline: the game rotates thousands of vectors a step (poses, animation, the camera).
    Quat Normalized() const {
        float l = std::sqrt(w * w + x * x + y * y + z * z);
        if (l < 1e-12f) return {};
        return {w / l, x / l, y / l, z / l};
    }
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
    friend Vec3 operator*(Quat q, Vec3 v) { return q.Rotate(v); }
    friend bool operator==(Quat, Quat) = default;
};

/// Column-major 4x4 matrix for the renderer and ray casts.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    Mat4 Inverse() const;
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    Vec3 TransformPoint(Vec3 p) const;
};

/// A ray in world space; `direction` need not be of unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
};

/// The ray from a perspective camera through a screen point, shared by the camera and the
/// physics picking. The camera looks along its +z axis with +y up and +x to the right;
/// fovYDeg is the full vertical field of view in degrees (clamped to 1..179; 60 when it is not a
/// number); screenSize and point are in pixels with the origin at the top left (a size that is
/// not positive counts as 1). The ray starts at cameraPos; its direction is unit length.
Ray ScreenPointRay(Vec3 cameraPos, Quat cameraRot, float fovYDeg, Vec2 screenSize, Vec2 point);

/// Clamps v to lo..hi.
template <class T>
constexpr T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace rb
