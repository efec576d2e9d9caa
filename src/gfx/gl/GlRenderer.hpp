#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rb {

struct RenderFrame;
class MeshLibrary;
class GlyphAtlas;

/// Draws RenderFrames with OpenGL ES 3.0 (the same calls WebGL 2 offers, so the browser build
/// uses it unchanged). Create it, use it and destroy it with its context current. Meshes are
/// copied to the GPU the first time a frame uses them; the glyph atlas whenever it changed.
///
/// Per frame: the key light's shadow map (the casters' depth seen along the light, when the
/// frame has casters), outline hulls (front faces culled, pushed out along their smooth normals
/// by the outline width in pixels), the opaque meshes lit by the key light (softly shadowed on
/// the receivers) and a sky/ground ambient, contact shadows, transparent meshes, particles, then
/// the UI in one draw.
class GlRenderer {
  public:
    /// Draw calls and triangles submitted by one Draw.
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
    };

    /// Compiles the shaders; null with *error set when the context cannot run them.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws a frame into the bound framebuffer, covering a viewport of width x height pixels
    /// (the frame's screen size is stretched to it).
    Stats Draw(const RenderFrame& frame, const MeshLibrary& meshes, const GlyphAtlas* atlas,
               int width, int height);
    /// The bound framebuffer's pixels, RGBA, rows top down, alpha forced opaque.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    /// Renderer and version strings of the context.
    static std::string Describe();

  private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
