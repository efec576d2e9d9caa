/*
 * Answers where things are on the screen and what a press there would meet. UI elements are found
 * through their layout rectangles and the EventSystem's hit test, 3D objects by treating each mesh
 * renderer as an oriented box: its projected corners give screen bounds, and a camera ray against
 * it tells what is seen at a point. Checks for a press ask the input's cover first, then the UI.
 * PointsOver joins both sides, keeping points where the object is nearest and no UI lies on top.
 */
#include "game/ScreenSight.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/PointerCover.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb::sight {
namespace {

// The eight corners of the box an object draws, in world space.
bool DrawnBox(const SceneObject& object, std::array<Vec3, 8>& corners) {
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) return false;
    const Transform& t = object.GetTransform();
    const Vec3 scale = t.LossyScale();
    const Vec3 half{renderer->size.x * scale.x * 0.5f, renderer->size.y * scale.y * 0.5f,
                    renderer->size.z * scale.z * 0.5f};
    const Quat r = t.Rotation();
    const Vec3 c = t.Position();
    // The three low bits of i choose the sign per axis: i = 5 (binary 101) is the corner at +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                         (i & 4) ? half.z : -half.z};
        corners[static_cast<std::size_t>(i)] = c + r * local;
    }
    return true;
}

// Where the ray enters the box the object draws (distance from its origin), if it meets it.
std::optional<float> Entry(const Camera& camera, const SceneObject& object,
                           const Camera::Ray& ray) {
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) return std::nullopt;
    // The ray in the box's own frame, against its extent (slab test).
    const Transform& t = object.GetTransform();
    // Only rotation and position are undone, not scale, so lengths stay those of the world and the
    // distances of different objects can be compared.
    const Quat inverse = t.Rotation().Inverse();
    const Vec3 o = inverse * (ray.origin - t.Position());
    const Vec3 d = inverse * ray.direction;
    const Vec3 scale = t.LossyScale();
    // A mirrored object has a negative scale; without fabs its half extent would be negative and
    // the parallel test below would reject every ray.
    const float half[3] = {std::fabs(renderer->size.x * scale.x) * 0.5f,
                           std::fabs(renderer->size.y * scale.y) * 0.5f,
                           std::fabs(renderer->size.z * scale.z) * 0.5f};
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    // Starting near at 0 leaves out boxes behind the origin, and a ray that starts inside a box
    // enters at 0.
    float near = 0, far = camera.farClip;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them and dividing would blow up, so
        // it can hit only if it already runs between them.
        if (std::fabs(dir[i]) < 1e-9f) {
            if (std::fabs(origin[i]) > half[i]) return std::nullopt;
            continue;
        }
        // With origin -5, half 1 and direction 1 the ray is between the faces from 4 to 6. Against
        // the axis the two come out reversed, hence the swap.
        float a = (-half[i] - origin[i]) / dir[i], b = (half[i] - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
        // The ray must be inside all three slabs at once: 4 to 6 on x and 7 to 9 on y do not
        // overlap, so it misses.
        if (near > far) return std::nullopt;
    }
    return near;
}

}  // namespace

std::optional<UiRect> RectOf(SceneObject* element) {
    if (!element || !element->ActiveInHierarchy()) return std::nullopt;
    RectLayout* layout = element->GetComponent<RectLayout>();
    if (!layout || !layout->IsActiveAndEnabled()) return std::nullopt;
    return layout->ScreenRect();
}

bool Pressable(Scene& scene, SceneObject* element) {
    const std::optional<UiRect> rect = RectOf(element);
    if (!rect) return false;
    // An element without a Button passes this test; one with a Button must have it enabled and
    // interactable.
    if (const Button* button = element->GetComponent<Button>();
        button && (!button->IsInteractable() || !button->IsActiveAndEnabled()))
        return false;
    const Vec2 c = rect->Center();
    if (const Input* input = scene.FindSystem<Input>();
        input && input->Cover() && input->Cover()->Covers(c, input->ScreenSize()))
        return false;
    const EventSystem* events = scene.FindSystem<EventSystem>();
    SceneObject* hit = events ? events->HitTest(scene, c) : nullptr;
    // The hit may be a child, such as a label inside a button, so its parents are searched for the
    // element. Without an EventSystem there is no hit and the answer is false.
    for (SceneObject* o = hit; o; o = o->Parent())
        if (o == element) return true;
    return false;
}

std::optional<UiRect> ProjectedBounds(Scene& scene, const SceneObject& object) {
    const Camera* camera = Camera::Main(scene);
    std::array<Vec3, 8> corners;
    if (!camera || !DrawnBox(object, corners)) return std::nullopt;
    // The bounds start inside out, so the first corner sets all four sides.
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vec3& w : corners) {
        const Vec3 s = camera->ProjectToScreen(w);
        // One corner at or before the near plane rejects the whole object, since such a point has
        // no usable place on the screen.
        if (s.z <= camera->nearClip) return std::nullopt;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

bool Over(Scene& scene, const SceneObject& object, Vec2 p) {
    const Camera* camera = Camera::Main(scene);
    // Tests whether there is an entry, not its value, so a distance of 0 is still a hit. Objects
    // in front are not considered; DrawnAt does that.
    return camera && Entry(*camera, object, camera->ScreenPointToRay(p));
}

SceneObject* DrawnAt(Scene& scene, Vec2 p) {
    const Camera* camera = Camera::Main(scene);
    if (!camera) return nullptr;
    const Camera::Ray ray = camera->ScreenPointToRay(p);
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (MeshRenderer* renderer : scene.FindAll<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const std::optional<float> d = Entry(*camera, renderer->Owner(), ray);
        // The strict comparison keeps the first renderer found when two are equally near.
        if (d && *d < best) {
            best = *d;
            nearest = &renderer->Owner();
        }
    }
    return nearest;
}

std::vector<Vec2> PointsOver(Scene& scene, const SceneObject& object, int steps) {
    std::vector<Vec2> points;
    const std::optional<UiRect> bounds = ProjectedBounds(scene, object);
    if (!bounds) return points;
    auto take = [&](Vec2 p) {
        // Each point tested goes through every mesh renderer in the scene, so the cost grows with
        // the square of steps: 26 points for 5.
        if (DrawnAt(scene, p) == &object && !UiAt(scene, p)) points.push_back(p);
    };
    take(bounds->Center());
    // Points lie at the cell centres, off the edges of the bounds: x 100, width 50 and 5 steps
    // give 105, 115, 125, 135, 145. Zero or negative steps count as 1.
    const int n = std::max(steps, 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            take(
                {bounds->x + bounds->width * (static_cast<float>(i) + 0.5f) / static_cast<float>(n),
                 bounds->y +
                     bounds->height * (static_cast<float>(j) + 0.5f) / static_cast<float>(n)});
    return points;
}

bool UiAt(Scene& scene, Vec2 p) {
    if (const Input* input = scene.FindSystem<Input>();
        input && input->Cover() && input->Cover()->Covers(p, input->ScreenSize()))
        return true;
    const EventSystem* events = scene.FindSystem<EventSystem>();
    return events && events->HitTest(scene, p);
}

std::optional<UiRect> CoverControl(const Input& input, std::string_view caption) {
    if (!input.Cover()) return std::nullopt;
    // Captions must match exactly, and the first match is returned.
    for (const PointerCover::Control& c : input.Cover()->Controls(input.ScreenSize()))
        if (c.caption == caption) return c.rect;
    return std::nullopt;
}

bool CoverUp(const Input& input) {
    // A modal screen takes a press anywhere: the middle of the screen stands for all of it.
    const Vec2 screen = input.ScreenSize();
    return input.Cover() && input.Cover()->Covers(screen * 0.5f, screen);
}

}  // namespace rb::sight
