#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/FrameStats.hpp"
#include "app/desktop/PlayCommand.hpp"
#include "gfx/gl/GlRenderer.hpp"
#include "platform/core/Math.hpp"
#include "platform/input/InputScript.hpp"

struct SDL_Window;
union SDL_Event;

namespace rb {

class Bot;
class GameRuntime;
class ServiceScreens;

/// The desktop front end: an SDL2 window with an OpenGL ES 3 context running the game at the
/// display's rate. The left mouse button and the first finger are the primary pointer (in
/// the layout's pixels); focus and minimising become the game's focus and pause; the window's
/// drawable size is the game's screen. Presses on the services' screens go to them, not to the
/// game. Real frame times drive the game's clock (a stall counts as at most 0.1 s).
class DesktopApp {
  public:
    explicit DesktopApp(PlayOptions options);
    ~DesktopApp();
    /// Opens the window, runs until it is closed or the quit time, returns the exit code.
    int Run();

  private:
    struct Shot {
        double at = 0;  // the run's clock; -1 until the object at path is first shown
        std::string path;
        double after = 0;  // seconds after path is first shown
        std::string file;
        bool done = false;
    };
    struct Drawing;
    bool ParseOptions(std::string* error);
    // Reads --script; a screen size in it sizes the window unless --size was given.
    bool LoadScript(std::optional<InputScript>& script);
    bool OpenWindow(std::string* error);
    // False (with the reason printed) for an invisible window that would never be closed.
    bool DisplayUsable() const;
    // The game with its sound, bot and service screens.
    bool StartGame(std::optional<InputScript> script, std::string* error);
    bool StartDrawing(std::string* error);
    // Frames until the window closes or the quit time; the exit code.
    int Loop();
    // Starts the clocks of --shot-when shots whose object is now shown; true when any shot is
    // due at this frame.
    bool ShotDue(double elapsed);
    // Saves the shots due; false when one could not be written.
    bool SaveDueShots(double elapsed);
    void RecordStats(FrameStats::Sample sample, const GlRenderer::Stats& drawn, double elapsed,
                     double& nextStats);
    void HandleEvent(const SDL_Event& e);
    void PointerDown(Vec2 window);
    void PointerMove(Vec2 window);
    void PointerUp(Vec2 window);
    Vec2 ToScreen(Vec2 window) const;
    void UpdateDrawableSize();
    // Writes the --pref values into the --store file.
    void WritePrefs() const;
    // One frame of the scripted player's input.
    void StepBot();
    bool Shown(const char* path);

    PlayOptions options_;
    int width_ = 390, height_ = 844;
    bool sizeGiven_ = false;
    std::vector<Shot> shots_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0;
    std::unique_ptr<GameRuntime> game_;
    std::unique_ptr<ServiceScreens> screens_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<Drawing> drawing_;
    double endShownAt_ = -1;
    bool quit_ = false;
    bool pointerHeld_ = false;
    long long finger_ = -1;
    bool minimised_ = false;
    FrameStats stats_;
};

}  // namespace rb
