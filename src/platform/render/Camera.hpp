#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

class Scene;

/// A perspective view of the scene, placed by its object's world position and rotation. The
/// camera looks along its object's forward (+z); the screen's right is the object's +x and the
/// screen's up its +y. It covers the whole screen (size from the scene's Screen).
///
/// A presentation component (CameraFraming) may set a view pose that replaces the object's pose
/// for what is drawn, projected and cast through the screen, without moving the object: the
/// game's rules keep placing the object, the player sees the framed view.
class Camera final : public ComponentOf<Camera> {
  public:
    static constexpr const char* kTypeName = "Camera";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// A ray from the camera through a screen point: starts on the near plane, unit direction.
    struct Ray {
        /// World position on the near plane.
        Vec3 origin;
        /// Unit direction in world space.
        Vec3 direction;
    };

    /// Vertical field of view in degrees (clamped to 1..179 when used).
    float fieldOfView = 60;
    /// Near and far clipping distances in world units along the view direction.
    float nearClip = 0.3f;
    float farClip = 1000;
    /// Marks the camera the game's ray casts and followers use (see Main).
    bool isMain = true;
    /// Drawing order among live cameras (higher drawn later, on top); also breaks ties in Main.
    float drawOrder = 0;
    /// Colour the view is cleared to before drawing (the sky at the horizon).
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    /// The sky at the top of the screen: the background is a vertical gradient from this
    /// colour down to clearColor at the middle of the screen. Alpha 0: a flat clearColor.
    Color skyColor{0, 0, 0, 0};
    /// Whether this camera's view shows the Outline hulls (the assembly screen's highlights);
    /// a fight camera leaves them out.
    bool drawOutlines = true;
    /// Whether this camera's view shows the GroupOutline edges (the robots' team colours).
    bool drawGroupOutlines = true;

    /// Scene fields: "fieldOfView", "nearClip", "farClip", "isMain", "drawOrder",
    /// "clearColor", "skyColor", "drawOutlines", "drawGroupOutlines".
    void VisitFields(FieldVisitor& v) override;

    /// The main camera: among the live cameras marked isMain, the one with the highest drawOrder
    /// (the first in scene order on a tie); when none is marked, the same among all live
    /// cameras. nullptr when no camera is live. Walks the whole scene (Scene::FindAll) on every
    /// call.
    static Camera* Main(Scene& scene);

    /// Replaces the object's pose for the view (drawing, ProjectToScreen, ScreenPointToRay) until
    /// ClearViewPose. The object itself does not move.
    void SetViewPose(Vec3 position, Quat rotation);
    void ClearViewPose();
    bool HasViewPose() const { return hasViewPose_; }
    /// The pose the camera sees from: the view pose when one is set, else the object's.
    Vec3 ViewPosition() const;
    Quat ViewRotation() const;

    /// The scene's screen size in pixels (its Screen).
    Vec2 ScreenSize() const;
    /// Width over height of the screen.
    float Aspect() const;
    /// The ray through a screen point in pixels (origin top left), for the scene's screen (the
    /// same direction as rb::ScreenPointRay, starting on the near plane).
    Ray ScreenPointToRay(Vec2 screen) const;
    /// The same for a screen of `size` pixels.
    Ray ScreenPointToRay(Vec2 screen, Vec2 size) const;
    /// Where a world point appears: x and y in pixels (origin top left), z its distance in
    /// front of the camera along the view direction (negative: behind it).
    Vec3 ProjectToScreen(Vec3 world) const;
    /// The same for a screen of `size` pixels.
    Vec3 ProjectToScreen(Vec3 world, Vec2 size) const;

  private:
    float TanHalfFov() const;
    bool hasViewPose_ = false;
    Vec3 viewPosition_;
    Quat viewRotation_;
};

}  // namespace rb
