#pragma once

#include <cstdint>
#include <vector>

#include "gfx/UiVertex.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// One drawn copy of a mesh: its world matrix, the matrix for its normals, its colour and,
/// in an outline list, the outline's width in pixels.
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
    float outlineWidth = 0;
    /// Surface pattern: 0 plain, 1 the ground's tiles (drawn in world space).
    float pattern = 0;
    /// 1 where the key light's shadow map darkens this copy (what the casters stand on).
    float receiveShadow = 0;
};

/// Every copy of one mesh drawn this frame.
struct MeshBatch {
    /// The mesh's id in the MeshLibrary.
    int meshId = 0;
    /// True for copies whose world matrix mirrors (negative determinant): their triangles run
    /// the other way round on screen.
    bool mirrored = false;
    /// Drawn after the other opaque batches (the ground, which covers most of the screen: what
    /// stands on it is drawn first, so the depth test spares the ground's pixels behind it).
    bool drawLast = false;
    std::vector<MeshInstance> opaque;
    /// Copies with a colour alpha below 1, blended over the opaque scene.
    std::vector<MeshInstance> transparent;
    /// Outline hulls (colour = the outline's colour).
    std::vector<MeshInstance> outlines;
    /// Copies drawn into the key light's shadow map (the opaque copies that cast).
    std::vector<MeshInstance> casters;
};

/// The key light's shadow map: a depth picture of the casters seen along the light, which the
/// receivers compare their own depth with. Off when nothing casts.
struct ShadowMap {
    bool enabled = false;
    /// Width and height of the depth texture, texels.
    int size = 512;
    /// World to the light's clip space (orthographic, column major, OpenGL conventions).
    Mat4 lightViewProjection;
    /// Half-width of the soft edge, in the map's texture coordinates.
    float spread = 0.004f;
    /// How much of the key light a shadow takes away (0..1).
    float strength = 0.6f;
};

/// A corner of a contact shadow: world position, position within the disc (-1..1) and the
/// shadow's darkness at its centre (0..1).
struct ShadowVertex {
    float x, y, z;
    float u, v;
    float strength;
};

/// A corner of a particle quad: world position and colour.
struct ParticleVertex {
    float x, y, z;
    std::uint8_t r, g, b, a;
};

/// Everything one frame draws, built from the scene on the CPU (FrameBuilder) and handed to
/// the GPU renderer. Triangles are listed three vertices each.
struct RenderFrame {
    /// The layout's screen size in pixels.
    Vec2 screen{390, 844};
    /// Whether a live camera was found; without one only the UI is drawn.
    bool hasCamera = false;
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    /// World to clip space of the main camera (column major, OpenGL clip conventions).
    Mat4 viewProjection;
    Vec3 cameraPosition;
    /// Unit direction the key light travels in world space.
    Vec3 lightDirection{0, -1, 0};

    /// Drawn first, over the clear colour: the sky's gradient (screen pixels, UI shading).
    std::vector<UiVertex> background;
    std::vector<MeshBatch> batches;
    ShadowMap shadowMap;
    std::vector<ShadowVertex> shadows;
    std::vector<ParticleVertex> particles;
    std::vector<UiVertex> ui;

    /// What was gathered, for statistics.
    struct Counts {
        /// `meshes` are those drawn; `culled` those left out, wholly outside the view.
        int meshes = 0, culled = 0, outlines = 0, shadows = 0, casters = 0, particles = 0,
            uiItems = 0, worldUiItems = 0;
    } counts;
};

}  // namespace rb
