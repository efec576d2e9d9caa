#include "platform/render/CameraFraming.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rb {
namespace {

// The tremble fades with this time constant (seconds) and is dropped below kShakeFloor units.
constexpr double kShakeFade = 0.08;
constexpr float kShakeFloor = 0.002f;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Four floats, one per point (the compiler's vector type; where the machine has no vectors
// it does them one by one). Each operation on them is the one a float would get.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

// Per lane: a where `pick` is set (all bits), else b.
Float4 Select(Int4 pick, Float4 a, Float4 b) {
    return reinterpret_cast<Float4>((reinterpret_cast<Int4>(a) & pick) |
                                    (reinterpret_cast<Int4>(b) & ~pick));
}

// Quat::Rotate of four vectors given by coordinate, step for step the same arithmetic.
void RotateFour(Quat q, Float4 vx, Float4 vy, Float4 vz, Float4& ox, Float4& oy, Float4& oz) {
    const Float4 tx = (q.y * vz - q.z * vy) * 2.0f;
    const Float4 ty = (q.z * vx - q.x * vz) * 2.0f;
    const Float4 tz = (q.x * vy - q.y * vx) * 2.0f;
    ox = (vx + tx * q.w) + (q.y * tz - q.z * ty);
    oy = (vy + ty * q.w) + (q.z * tx - q.x * tz);
    oz = (vz + tz * q.w) + (q.x * ty - q.y * tx);
}

// Whether every point lies within the view from `eye` (normalised screen coordinates within
// +-limit, in front of the camera). Four points at a time, each with the arithmetic a single
// point gets; the last group is filled up with copies of the last point.
bool AllInView(const std::vector<Vec3>& points, Vec3 eye, Quat rot, float fovDeg, float aspect,
               float limit) {
    const float tanV = std::tan(Clamp(Finite(fovDeg, 60), 1.0f, 179.0f) * kDegToRad * 0.5f);
    const float tanH = tanV * (aspect > 0 ? aspect : 1.0f);
    const Quat inv = rot.Inverse();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; i += 4) {
        Float4 px, py, pz;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec3& p = points[std::min(i + k, n - 1)];
            px[k] = p.x;
            py[k] = p.y;
            pz[k] = p.z;
        }
        Float4 lx, ly, lz;
        RotateFour(inv, px - eye.x, py - eye.y, pz - eye.z, lx, ly, lz);
        const Float4 ax = lx / (lz * tanH), ay = ly / (lz * tanV);
        // A lane is out when behind the near limit or beyond an edge (a NaN is beyond none).
        const auto out =
            (lz <= 0.05f) | (ax > limit) | (ax < -limit) | (ay > limit) | (ay < -limit);
        for (int k = 0; k < 4; ++k)
            if (out[k]) return false;
    }
    return true;
}

// While the glided view would cut something off (a swung arm), it catches up this fast.
constexpr double kCatchUpTime = 0.03;

}  // namespace

void CameraFraming::VisitFields(FieldVisitor& v) {
    v.Field("targets", targets);
    v.Field("boxMin", boxMin);
    v.Field("boxMax", boxMax);
    v.Field("floorY", floorY);
    v.Field("holdWhile", holdWhile);
    v.Field("reach", reach);
    v.Field("reachSize", reachSize);
    v.Field("whole", whole);
    v.Field("rotation", rotation);
    v.Field("heightFraction", heightFraction);
    v.Field("maxWidthFraction", maxWidthFraction);
    v.Field("centerY", centerY);
    v.Field("smoothTime", smoothTime);
    v.Field("altWhile", altWhile);
    v.Field("altRotation", altRotation);
    v.Field("altHeightFraction", altHeightFraction);
    v.Field("altCenterY", altCenterY);
    v.Field("altGroupOutlines", altGroupOutlines);
}

void CameraFraming::OnEnable() {
    placed_ = false;
    shake_ = 0;
}

void CameraFraming::OnDisable() {
    if (Camera* camera = GetComponent<Camera>()) camera->ClearViewPose();
}

void CameraFraming::Shake(float amplitude) {
    if (!std::isfinite(amplitude) || amplitude <= shake_) return;
    shake_ = std::min(amplitude, 1.0f);
    shakeTime_ = 0;
}

Vec3 CameraFraming::Frame(const std::vector<Vec3>& points, Quat rot, float fovDeg, float aspect,
                          float heightFraction, float maxWidthFraction, float centerY) {
    if (points.empty()) return {};
    const float tanV = std::tan(Clamp(Finite(fovDeg, 60), 1.0f, 179.0f) * kDegToRad * 0.5f);
    const float tanH = tanV * (aspect > 0 ? aspect : 1.0f);
    const float wantH = Clamp(Finite(heightFraction, 0.42f), 0.05f, 0.95f);
    const float wantW = Clamp(Finite(maxWidthFraction, 0.86f), 0.05f, 0.98f);
    const float wantY = 1 - 2 * Clamp(Finite(centerY, 0.5f), 0.0f, 1.0f);
    const Vec3 fwd = rot * Vec3{0, 0, 1}, up = rot * Vec3{0, 1, 0}, right = rot * Vec3{1, 0, 0};
    const Quat inv = rot.Inverse();

    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    float distance = std::max((hi - lo).Length() * 2.0f, 1.0f);
    Vec3 eye = centre - fwd * distance;
    // The points by coordinate in groups of four, the last group filled up with copies of the
    // last point: each round works out four points' screen places at once.
    const std::size_t n = points.size();
    const std::size_t groups = (n + 3) / 4;
    std::vector<Float4> lanes(5 * groups);
    Float4 *px = lanes.data(), *py = px + groups, *pz = py + groups, *sx = pz + groups,
           *sy = sx + groups;
    for (std::size_t i = 0; i < groups * 4; ++i) {
        const Vec3& p = points[std::min(i, n - 1)];
        px[i / 4][i % 4] = p.x;
        py[i / 4][i % 4] = p.y;
        pz[i / 4][i % 4] = p.z;
    }
    // Size and place depend on each other under perspective; a few rounds settle both.
    for (int round = 0; round < 8; ++round) {
        for (std::size_t g = 0; g < groups; ++g) {
            const Float4 dx = px[g] - eye.x, dy = py[g] - eye.y, dz = pz[g] - eye.z;
            Float4 lx, ly, lz;
            RotateFour(inv, dx, dy, dz, lx, ly, lz);
            const Float4 z = lz < 0.05f ? Float4{} + 0.05f : lz;  // std::max(lz, 0.05f)
            sx[g] = lx / (z * tanH);
            sy[g] = ly / (z * tanV);
        }
        // The extremes per lane (std::min / std::max of each lane's points in order), then of
        // the lanes. That is the value the points taken one by one give, but for which of +0
        // and -0 an extreme of zero is: then they are taken one by one, as that decides it.
        Float4 lx0 = Float4{} + 1e30f, lx1 = Float4{} - 1e30f, ly0 = lx0, ly1 = lx1;
        for (std::size_t g = 0; g < groups; ++g) {
            lx0 = Select(sx[g] < lx0, sx[g], lx0);
            lx1 = Select(lx1 < sx[g], sx[g], lx1);
            ly0 = Select(sy[g] < ly0, sy[g], ly0);
            ly1 = Select(ly1 < sy[g], sy[g], ly1);
        }
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (int k = 0; k < 4; ++k) {
            x0 = std::min(x0, lx0[k]);
            x1 = std::max(x1, lx1[k]);
            y0 = std::min(y0, ly0[k]);
            y1 = std::max(y1, ly1[k]);
        }
        if (x0 == 0 || x1 == 0 || y0 == 0 || y1 == 0) {
            x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
            for (std::size_t i = 0; i < n; ++i) {
                const float x = sx[i / 4][i % 4], y = sy[i / 4][i % 4];
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        // Normalised sizes are about inversely proportional to the distance.
        const float scale = std::max((y1 - y0) * 0.5f / wantH, (x1 - x0) * 0.5f / wantW);
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        const float along = Vec3::Dot(centre - eye, fwd);
        eye += right * (cx * along * tanH) + up * ((cy - wantY) * along * tanV);
        const float next = along * std::clamp(scale, 0.5f, 2.0f);
        eye -= fwd * (next - along);
    }
    return eye;
}

void CameraFraming::OnFrame() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const SceneObject* alt = altWhile.Get();
    const bool useAlt = alt && alt->ActiveInHierarchy();
    const Quat rot = Quat::Euler(useAlt ? altRotation : rotation);
    camera->drawGroupOutlines = !useAlt || altGroupOutlines;
    if (const SceneObject* hold = holdWhile.Get(); placed_ && hold && hold->ActiveInHierarchy()) {
        camera->SetViewPose(position_, rot);
        velocity_ = {};
        return;
    }
    std::vector<Vec3> points;
    points.reserve(8 * (targets.size() + reach.size() + whole.size()));  // 8 corners each
    for (const Ref<SceneObject>& t : targets) {
        const SceneObject* o = t.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        const Vec3 p = o->GetTransform().Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (p.y < floorY) continue;
        for (int k = 0; k < 8; ++k)
            points.push_back(p + Vec3{k & 1 ? boxMax.x : boxMin.x, k & 2 ? boxMax.y : boxMin.y,
                                      k & 4 ? boxMax.z : boxMin.z});
    }
    const float r = std::isfinite(reachSize) ? std::clamp(reachSize, 0.0f, 5.0f) : 0.0f;
    const bool anyTarget = !points.empty();
    for (const Ref<SceneObject>& t : reach) {
        const SceneObject* o = t.Get();
        if (!anyTarget || !o || !o->ActiveInHierarchy()) continue;
        const Vec3 p = o->GetTransform().Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (p.y < floorY) continue;
        for (int k = 0; k < 8; ++k)
            points.push_back(p + Vec3{k & 1 ? r : -r, k & 2 ? r : -r, k & 4 ? r : -r});
    }
    for (const Ref<SceneObject>& w : whole) {
        const SceneObject* o = w.Get();
        if (!anyTarget || !o || !o->ActiveInHierarchy()) continue;
        const MeshRenderer* mesh = o->GetComponent<MeshRenderer>();
        if (!mesh) continue;
        const Vec3 half = mesh->size * 0.5f;
        for (int k = 0; k < 8; ++k) {
            const Vec3 p = o->GetTransform().TransformPoint(
                {k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z});
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) points.push_back(p);
        }
    }
    if (points.empty()) {
        camera->ClearViewPose();
        placed_ = false;
        return;
    }
    const Vec3 want = Frame(points, rot, camera->fieldOfView, camera->Aspect(),
                            useAlt ? altHeightFraction : heightFraction, maxWidthFraction,
                            useAlt ? altCenterY : centerY);
    const double dt = GetScene().GetClock().DeltaTime();
    if (!placed_ || !(smoothTime > 0) || !(dt > 0)) {
        if (!placed_) velocity_ = {};
        position_ = want;
        lastWant_ = want;
        placed_ = true;
    } else {
        // Glide towards where the framed place is heading: the place's velocity, itself
        // smoothed, is led by one time constant, so robots that travel together stay centred
        // instead of trailing behind the glide.
        const float k = static_cast<float>(1.0 - std::exp(-dt / smoothTime));
        const float kv = static_cast<float>(1.0 - std::exp(-dt / (2 * smoothTime)));
        velocity_ += ((want - lastWant_) * static_cast<float>(1.0 / dt) - velocity_) * kv;
        lastWant_ = want;
        const Vec3 glided = position_ + (want + velocity_ * smoothTime - position_) * k;
        if (AllInView(points, glided, rot, camera->fieldOfView, camera->Aspect(), 0.97f)) {
            position_ = glided;
        } else {
            const float fast = static_cast<float>(1.0 - std::exp(-dt / kCatchUpTime));
            position_ = glided + (want - glided) * fast;
        }
    }
    Vec3 eye = position_;
    if (shake_ > 0) {
        shakeTime_ += dt;
        const float a = shake_ * static_cast<float>(std::exp(-shakeTime_ / kShakeFade));
        if (a < kShakeFloor) {
            shake_ = 0;
        } else {
            const float t = static_cast<float>(shakeTime_);
            eye += rot * Vec3{a * std::sin(t * 71.0f), a * std::cos(t * 53.0f), 0};
        }
    }
    camera->SetViewPose(eye, rot);
}

}  // namespace rb
