#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Camera;

/// Presentation for a camera that follows a fight: it frames every target in one view and
/// hands that view to the Camera on its object (Camera::SetViewPose), leaving the object where
/// the game's rules put it. The view looks along `rotation`; its distance and place are chosen
/// so that the targets' boxes fill `heightFraction` of the screen's height (less when they would
/// not fit `maxWidthFraction` of its width) with their centre `centerY` down the screen, and it
/// glides there with a time constant of `smoothTime` seconds of game time, so a walking robot's
/// bob and a step back do not jolt it. `Shake` adds a short, fading tremble (heavy hits).
///
/// It reads the targets' positions and writes only the camera's view pose and whether it draws
/// group outlines: nothing of the game depends on it. Run it after whatever places the camera's
/// object (later on the same object).
class CameraFraming : public ComponentOf<CameraFraming> {
  public:
    static constexpr const char* kTypeName = "CameraFraming";

    /// The objects kept in view (the robots' pelvises); hidden or missing ones are skipped.
    std::vector<Ref<SceneObject>> targets;
    /// The box kept in view around each target, relative to its world position (world axes).
    Vec3 boxMin{-0.5f, -1.0f, -0.5f};
    Vec3 boxMax{0.5f, 1.15f, 0.5f};
    /// Targets lower than this (world y) have left the arena (fallen off it, or put on the
    /// ledge below it once a result is decided) and are no longer framed, so the view stays on
    /// the arena instead of looking into the ground.
    float floorY = -1e9f;
    /// While this object is shown (the end screen), the view stays where it was when it came
    /// up: the result is seen over the fight's last moment, even when the rules then move the
    /// robots away (a tower level puts them back at their places).
    Ref<SceneObject> holdWhile;
    /// Objects that reach out from the targets (the hands and what they hold): each is kept
    /// in view with a cube of half size `reachSize` around it, so a swung weapon is not cut
    /// off by the screen's edge.
    std::vector<Ref<SceneObject>> reach;
    float reachSize = 0.5f;
    /// Objects kept in view whole: the box of each one's mesh (its MeshRenderer's size, in the
    /// object's own axes), such as a zone marked on the ground; only while a target is framed.
    std::vector<Ref<SceneObject>> whole;
    /// Euler angles (degrees) of the view's rotation.
    Vec3 rotation{15, 40, 0};
    /// Share of the screen's height the targets' boxes fill together (0.05..0.95).
    float heightFraction = 0.42f;
    /// Largest share of the screen's width they may take (0.05..0.98).
    float maxWidthFraction = 0.86f;
    /// Where the centre of the boxes sits, as a share of the screen's height from its top.
    float centerY = 0.42f;
    /// Time constant of the glide, seconds (0: no glide).
    float smoothTime = 0.3f;
    /// A second way of looking, used while `altWhile` is shown (a level whose goal lies along
    /// the fighting line is seen down that line): its rotation, share of the screen's height
    /// and centre, as above.
    Ref<SceneObject> altWhile;
    Vec3 altRotation{15, 40, 0};
    float altHeightFraction = 0.42f;
    float altCenterY = 0.42f;
    /// Whether the camera draws the robots' group outlines in the second way of looking (it
    /// always does in the first): the view down the line sees the robots one above the other,
    /// which reads apart without them, and leaves the renderer the draws they cost.
    bool altGroupOutlines = true;

    /// Scene fields: every public field above by its name.
    void VisitFields(FieldVisitor& v) override;
    /// The next frame places the view at once (no glide from an old place).
    void OnEnable() override;
    void OnFrame() override;
    /// Gives the view back to the camera's object.
    void OnDisable() override;

    /// Starts a tremble of `amplitude` world units that fades within about a quarter second; a
    /// stronger shake replaces a weaker one still running.
    void Shake(float amplitude);
    /// The framed view's position without the tremble (for checks).
    Vec3 FramedPosition() const { return position_; }

    /// The view position that frames the points as described above, for a camera looking
    /// along `rotation` with a vertical field of view `fovDeg` on a screen of `aspect` (width
    /// over height). Pure function.
    static Vec3 Frame(const std::vector<Vec3>& points, Quat rotation, float fovDeg, float aspect,
                      float heightFraction, float maxWidthFraction, float centerY);

  private:
    bool placed_ = false;
    Vec3 position_, lastWant_, velocity_;
    float shake_ = 0;
    double shakeTime_ = 0;
};

}  // namespace rb
