#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/FrameBuilder.hpp"
#include "gfx/MeshLibrary.hpp"
#include "gfx/RenderFrame.hpp"
#include "platform/core/Math.hpp"

namespace rb {

class Bot;
class GameRuntime;
class GlRenderer;
class GlyphAtlas;
class ServiceScreens;

/// What the page asked for, from its address (?bot&steps=8&seed=3...).
struct WebOptions {
    bool bot = false;        // the scripted player plays, as in `ragbots sim`
    int stepsPerFrame = 1;   // with the bot: fixed steps per browser frame (1..64)
    std::uint64_t seed = 1;  // random seed of the game and of the bot
    bool fresh = false;      // a store in memory only; the saved one is left alone
};

/// The browser front end: a WebGL 2 context on the page's canvas ("#canvas") drawn by the
/// same renderer as the desktop, the game's frames driven by the browser's animation frames.
/// The first touch and the left mouse button are the primary pointer (in the canvas's pixels,
/// device pixel ratio included); page visibility is the game's pause and window focus its
/// focus; the prefs live in localStorage. Presses on the services' screens go to them.
class WebApp {
  public:
    explicit WebApp(WebOptions options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    /// Creates the context, the game and the renderer and hooks the page's events. False, with
    /// the reason in error, when the game cannot run here.
    bool Start(std::string* error);
    /// One browser frame at nowMs (the page's clock, milliseconds): the game's frames, then
    /// the drawing. Nothing runs while the page is hidden.
    void Frame(double nowMs);
    /// A small read-only view of the game for tests and tools, as JSON: level, screen, the
    /// cards' and the joystick's rectangles in CSS pixels of the canvas, the player's position,
    /// "audio", the state of the page's audio context, and "cpu", the main thread's milliseconds
    /// so far in the game's steps, the frame building and the GL calls, and "multisampled",
    /// whether the canvas is drawn with multisampling (not on a software rasteriser).
    std::string StateJson();

  private:
    void UpdateCanvasSize();
    Vec2 ToScreen(double clientX, double clientY) const;
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void HookEvents();
    std::string Screen();

    WebOptions options_;
    std::intptr_t context_ = 0;
    int width_ = 1, height_ = 1;  // drawing buffer, device pixels
    double cssWidth_ = 1, cssHeight_ = 1;
    double cssLeft_ = 0, cssTop_ = 0;  // canvas position in the viewport
    std::unique_ptr<GameRuntime> game_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<ServiceScreens> screens_;
    std::unique_ptr<GlyphAtlas> atlas_;
    MeshLibrary meshes_;
    std::unique_ptr<FrameBuilder> builder_;
    std::unique_ptr<GlRenderer> renderer_;
    RenderFrame frame_;
    double lastMs_ = -1;
    long frames_ = 0;
    bool soundsAdded_ = false;  // the sound device and bank, added once the first frame is shown
    long steps_ = 0;
    /// Main-thread milliseconds spent so far in the game's steps, building frames and issuing
    /// the GL calls (for frame-rate measurements; the GPU's own work is not in them).
    double stepMs_ = 0, buildMs_ = 0, drawMs_ = 0;
    bool contextLost_ = false;
    /// The browser draws WebGL in software: the canvas is drawn without multisampling.
    bool softwareGl_ = false;
    bool hidden_ = false;
    bool pointerHeld_ = false;
    long touch_ = -1;  // identifier of the touch that is the pointer; -1: none
    bool mouseHeld_ = false;
    int logSink_ = -1;

    friend struct WebEvents;
};

}  // namespace rb
