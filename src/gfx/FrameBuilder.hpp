#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gfx/GlyphAtlas.hpp"
#include "gfx/MeshLibrary.hpp"
#include "gfx/RenderFrame.hpp"
#include "gfx/UiPainter.hpp"

namespace rb {

class Camera;
class Canvas;
class GroupOutline;
class ParticleSystem;
class RectLayout;
class Scene;
class ServiceScreens;

/// How the renderer lights and shades the scene.
struct RenderSettings {
    /// Direction the key light travels when the scene has no light object.
    Vec3 lightDirection = Quat::Euler(50, -30, 0) * Vec3{0, 0, 1};
    /// An active root object of this name sets the key light's direction (its forward axis).
    std::string lightObjectName = "Directional Light";
    /// Objects with this tag are the ground contact shadows fall on (the top of their mesh, or
    /// the plane through their position when they have none). Without any, the ground is y = 0.
    std::string groundTag = "ground";
    /// Texels along each side of the key light's shadow map; 0 turns it off, and every body
    /// then gets a soft contact shadow under it instead. The map's casters are the opaque
    /// meshes of bodies (objects with a Rigidbody, and what hangs under them); everything else
    /// that is opaque receives.
    int shadowMapSize = 256;
    /// How much of the key light a shadow takes away (0..1).
    float shadowMapStrength = 0.62f;
    /// Half-width of a shadow's soft edge, world units.
    float shadowSoftness = 0.05f;
    /// Darkness at the centre of a contact shadow of a body resting on the ground (0..1).
    float shadowStrength = 0.5f;
    /// Height above the ground at which a body's shadow has faded out, world units.
    float shadowFadeHeight = 2.5f;
    /// Most particles drawn per frame.
    int maxParticles = 20000;
    /// Colour a struck part flashes to (MeshRenderer::Flash) and how far (0..1) at its peak.
    Color flashColor{1.0f, 0.95f, 0.8f, 1};
    float flashStrength = 0.8f;
};

/// Reads a scene and lists what one frame draws (RenderFrame), with no GPU involved: meshes
/// grouped by mesh with their outline hulls, contact shadows under the bodies, particle quads,
/// and the user interface (world-space panels, then the canvases back to front, then the
/// services' screens). It never changes a game rule's state; building the UI list lays out the
/// canvases' elements as the UI does each frame.
class FrameBuilder {
  public:
    /// `atlas` may be null: text is then left out.
    FrameBuilder(MeshLibrary& meshes, GlyphAtlas* atlas, RenderSettings settings = {});

    /// Builds the frame for a screen of `screen` pixels. `screens` (may be null) adds the
    /// services' screens on top; `now` is the services' clock in seconds.
    void Build(Scene& scene, Vec2 screen, const ServiceScreens* screens, double now,
               RenderFrame& out);

    const RenderSettings& Settings() const { return settings_; }
    /// The world-to-clip matrix of a camera for a screen (left-handed view: +z forward).
    static Mat4 ViewProjection(const Vec3& position, const Quat& rotation, float fovDeg,
                               float aspect, float nearZ, float farZ);

  private:
    void AddMeshes(Scene& scene, double now, bool outlines, bool groupOutlines, RenderFrame& out);
    void AddSky(const Camera& camera, RenderFrame& out);
    /// A live particle system under a canvas, drawn in the canvas's reference units.
    struct ScreenParticles {
        ParticleSystem* particles;
        RectLayout* layout;
        const Canvas* canvas;
    };
    static std::vector<ScreenParticles> FindScreenParticles(Scene& scene);
    void AddScreenParticles(const ScreenParticles& system, Vec2 screen);
    void AddShadows(Scene& scene, RenderFrame& out);
    /// Fits the key light's shadow map round the casters' bounds.
    void FitShadowMap(Vec3 lo, Vec3 hi, RenderFrame& out) const;
    void AddParticles(Scene& scene, const Quat& cameraRotation, RenderFrame& out);
    MeshLibrary& meshes_;
    GlyphAtlas* atlas_;
    RenderSettings settings_;
    UiPainter painter_;
    std::map<std::pair<int, bool>, std::size_t> batchIndex_;
    std::vector<const GroupOutline*> groups_;
    int screenParticles_ = 0;
};

}  // namespace rb
