/*
 * Plays the game in an SDL window with an OpenGL ES 3 context. A run checks the options, loads an
 * input script, opens the window, creates the game at the window's pixel size and then builds the
 * drawing objects, in that order, since later steps use what earlier ones set. The loop then
 * handles events, steps the bot, advances the game, builds and draws a frame, saves screenshots,
 * swaps and collects timings. Mouse and finger events are merged into one held pointer, passed on
 * in the game's screen coordinates. A fixed step replaces the real clock with counted frames.
 */
#include "app/desktop/DesktopApp.hpp"

#include <SDL.h>
#include <time.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "gfx/FrameBuilder.hpp"
#include "gfx/PngWriter.hpp"
#include "gfx/ServiceScreens.hpp"
#include "gfx/gl/GlRenderer.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/OpenAlAudioBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/storage/Prefs.hpp"

namespace rb {
namespace {

constexpr double kMaxFrameSeconds = 0.1;
// The end screen's buttons, shown only while it is up.
constexpr const char* kEndNext = "VictoryScreen/Next";
constexpr const char* kEndGet = "VictoryScreen/Get";
constexpr double kEndScreenLinger = 1.5;

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    // The fourth conversion catches trailing text: "390x844" fills three fields and passes,
    // "390x844p" fills four and is refused. The caller's w and h are set only once every check has
    // passed.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

DesktopApp::DesktopApp(PlayOptions options) : options_(std::move(options)) {}

// The drawing objects go while the GL context still exists, and the bot goes before the game it
// was made with. Handles that are still null are skipped, as after a start that failed early.
DesktopApp::~DesktopApp() {
    drawing_.reset();
    bot_.reset();
    game_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_Quit();
}

bool DesktopApp::ParseOptions(std::string* error) {
    if (!options_.size.empty()) {
        if (!ParseSize(options_.size, width_, height_)) {
            *error = "--size wants WxH with each side 64..8192, e.g. 390x844; got \"" +
                     options_.size + "\"";
            return false;
        }
        sizeGiven_ = true;
    }
    for (const std::string& s : options_.shots) {
        std::size_t colon = s.find(':');
        Shot shot;
        char* end = nullptr;
        std::string t = colon == std::string::npos ? "" : s.substr(0, colon);
        shot.at = std::strtod(t.c_str(), &end);
        shot.file = colon == std::string::npos ? "" : s.substr(colon + 1);
        // An empty t needs its own test because strtod turns "" into 0 and leaves end at the
        // closing zero byte, which looks like success. strtod also reads "inf" and "nan", hence
        // isfinite.
        if (t.empty() || *end != '\0' || !std::isfinite(shot.at) || shot.at < 0 ||
            shot.file.empty()) {
            *error = "--shot-at wants T:FILE with T in seconds (0 or more); got \"" + s + "\"";
            return false;
        }
        shots_.push_back(shot);
    }
    for (const std::string& s : options_.shotsWhen) {
        // PATH[+SECONDS]:FILE
        const std::size_t colon = s.find(':');
        Shot shot;
        // A negative time marks a shot still waiting for its object. --shot-at refuses negative
        // times, so both kinds can share one list; ShotDue puts in the real time later.
        shot.at = -1;
        std::string when = colon == std::string::npos ? "" : s.substr(0, colon);
        shot.file = colon == std::string::npos ? "" : s.substr(colon + 1);
        const std::size_t plus = when.rfind('+');
        bool ok = true;
        // For "VictoryScreen+1:win.png" the file is win.png, the wait is 1 second, and the path,
        // cut at the last plus, is VictoryScreen.
        if (plus != std::string::npos) {
            char* end = nullptr;
            const std::string t = when.substr(plus + 1);
            shot.after = std::strtod(t.c_str(), &end);
            ok = !t.empty() && *end == '\0' && std::isfinite(shot.after) && shot.after >= 0;
            when.resize(plus);
        }
        shot.path = when;
        if (!ok || shot.path.empty() || shot.file.empty()) {
            *error = "--shot-when wants PATH[+SECONDS]:FILE, e.g. VictoryScreen+1:win.png; got \"" +
                     s + "\"";
            return false;
        }
        shots_.push_back(shot);
    }
    if (!options_.prefs.empty() && (options_.store.empty() || options_.fresh)) {
        *error = "--pref writes into the store given by --store, and not with --fresh";
        return false;
    }
    for (const std::string& p : options_.prefs) {
        // find runs first, so front is not called on an empty text. WritePrefs relies on this
        // check: it splits at the first '=' without testing that there is one.
        if (p.find('=') == std::string::npos || p.front() == '=') {
            *error = "--pref wants key=value; got \"" + p + "\"";
            return false;
        }
    }
    if (options_.bot && !options_.script.empty()) {
        *error = "--bot and --script both drive the pointer; give one of them";
        return false;
    }
    return true;
}

void DesktopApp::WritePrefs() const {
    Prefs prefs = Prefs::Open(options_.store);
    for (const std::string& p : options_.prefs) {
        const std::size_t eq = p.find('=');
        const std::string key = p.substr(0, eq), value = p.substr(eq + 1);
        std::int32_t number = 0;
        const char* end = value.data() + value.size();
        auto [ptr, ec] = std::from_chars(value.data(), end, number);
        // A value becomes an integer only if the whole text parses as a 32-bit number: "12" does,
        // while "12a", "" and "2147483648" are stored as text. A second '=' belongs to the value,
        // so "a=b=c" stores "b=c" under a.
        if (!value.empty() && ec == std::errc() && ptr == end)
            prefs.WriteInt(key, number);
        else
            prefs.WriteString(key, value);
    }
}

bool DesktopApp::OpenWindow(std::string* error) {
    // SDL could otherwise report a touch as a mouse event as well, and the reverse, so one press
    // would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Tries four samples per pixel first, then no multisampling. The GL attributes take effect
    // when a window is created, so each try sets them and makes a new window.
    for (int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(
            "Ragbots", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        if (window_) SDL_DestroyWindow(window_);
        // Cleared so that the destructor does not destroy the same window again if the last try
        // fails too.
        window_ = nullptr;
    }
    if (!context_) {
        *error = std::string("cannot open an OpenGL ES 3 window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // If waiting for vertical sync is refused, swaps return at once and Loop holds the frame rate
    // with a delay instead.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    UpdateDrawableSize();
    return true;
}

void DesktopApp::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ < 1) drawableW_ = 1;
    if (drawableH_ < 1) drawableH_ = 1;
}

// Events come in window units, while the game wants its own screen size, which can be larger on a
// high-density display: with a window 390 wide and a screen 780 wide, x 100 becomes 200. The max
// keeps a window size of zero from dividing by zero.
Vec2 DesktopApp::ToScreen(Vec2 window) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 screen = game_->GetInput().ScreenSize();
    return {window.x * screen.x / static_cast<float>(std::max(ww, 1)),
            window.y * screen.y / static_cast<float>(std::max(wh, 1))};
}

void DesktopApp::PointerDown(Vec2 window) {
    // One press at a time: a second one is ignored until the first is released, so the game gets
    // its downs and ups in matched pairs.
    if (pointerHeld_) return;
    pointerHeld_ = true;
    Vec2 p = ToScreen(window);
    // The input's cover (the services' screens) takes a press on the ad or a dialog.
    game_->GetInput().PointerDown(p.x, p.y);
}

void DesktopApp::PointerMove(Vec2 window) {
    if (!pointerHeld_) return;
    Vec2 p = ToScreen(window);
    game_->GetInput().PointerMove(p.x, p.y);
}

void DesktopApp::PointerUp(Vec2 window) {
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    Vec2 p = ToScreen(window);
    game_->GetInput().PointerUp(p.x, p.y);
}

void DesktopApp::HandleEvent(const SDL_Event& e) {
    Input& input = game_->GetInput();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL made from a touch are ignored, and while a finger holds the
            // pointer the mouse has no say.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                finger_ < 0)
                PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0)
                PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                finger_ < 0)
                PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
            // The first finger becomes the pointer unless the mouse already holds it; other
            // fingers are ignored until that one lifts. Finger positions run from 0 to 1 across
            // the window, so they are scaled to the window units ToScreen expects: 0.5 in a window
            // 390 wide is 195.
            if (finger_ < 0 && !pointerHeld_) {
                finger_ = static_cast<long long>(e.tfinger.fingerId);
                PointerDown(
                    {e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)});
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) == finger_)
                PointerMove(
                    {e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)});
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
                finger_ = -1;
                PointerUp(
                    {e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)});
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag remembers that the window was minimised, so a plain return from the
                    // maximised state does not lift a pause set by going to the background.
                    if (!minimised_) input.SetPaused(true);
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) input.SetPaused(false);
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateDrawableSize();
                    input.SetScreenSize(static_cast<float>(drawableW_),
                                        static_cast<float>(drawableH_));
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool DesktopApp::Shown(const char* path) {
    SceneObject* o = game_->GetScene().FindObject(path);
    return o && o->ActiveInHierarchy();
}

void DesktopApp::StepBot() {
    // The scripted player lingers on each end screen, so that it can be seen.
    if (Shown(kEndNext) || Shown(kEndGet)) {
        // The first frame with an end screen notes the time, and the bot rests for 1.5 s: shown at
        // 10.0, it steps again from 11.5. Once both buttons are gone the mark returns to -1, ready
        // for the next end screen. Unscaled time is used so that the wait does not depend on the
        // game's time scale.
        const double now = game_->GetScene().GetClock().UnscaledTime();
        if (endShownAt_ < 0) endShownAt_ = now;
        if (now - endShownAt_ < kEndScreenLinger) return;
    } else {
        endShownAt_ = -1;
    }
    bot_->Step();
}

/// What draws the game: the font and its atlas, the GPU's meshes, the frame list and the GL
/// renderer (destroyed while the window's context is still current).
struct DesktopApp::Drawing {
    // Members are destroyed from last to first, so the builder goes before the meshes and the
    // atlas it was given. Keep that order when adding members.
    std::shared_ptr<Font> font;
    std::unique_ptr<GlyphAtlas> atlas;
    MeshLibrary meshes;
    std::unique_ptr<FrameBuilder> builder;
    std::unique_ptr<GlRenderer> renderer;
    RenderFrame frame;
};

// Returns 2 for bad options, a bad script or a game that cannot start, 3 when there is no usable
// display or renderer, and 1 when a screenshot was not saved.
int DesktopApp::Run() {
    std::string error;
    if (!ParseOptions(&error)) {
        std::fprintf(stderr, "ragbots play: %s\n", error.c_str());
        return 2;
    }
    std::optional<InputScript> script;
    // The script is read before the window opens because it may set the window's size, unless
    // --size was given.
    if (!LoadScript(script)) return 2;
    if (!OpenWindow(&error)) {
        std::fprintf(stderr, "ragbots play: %s\n", error.c_str());
        std::fprintf(
            stderr,
            "ragbots play: without a display run it under xvfb-run -a, or use `ragbots sim`\n");
        return 3;
    }
    if (!DisplayUsable()) return 3;
    if (!StartGame(std::move(script), &error)) {
        std::fprintf(stderr, "ragbots play: cannot start\n%s\n", error.c_str());
        return 2;
    }
    if (!StartDrawing(&error)) {
        std::fprintf(stderr, "ragbots play: %s\n", error.c_str());
        return 3;
    }
    int exitCode = Loop();
    if (options_.stats) stats_.PrintTotal(stdout);
    for (const Shot& shot : shots_)
        if (!shot.done) {
            std::fprintf(stderr, "ragbots play: no screenshot %s: the run ended first\n",
                         shot.file.c_str());
            exitCode = 1;
        }
    drawing_.reset();
    return exitCode;
}

bool DesktopApp::LoadScript(std::optional<InputScript>& script) {
    if (options_.script.empty()) return true;
    std::vector<std::string> errors;
    script = InputScript::Load(options_.script, &errors);
    if (!script) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return false;
    }
    if (script->screen && !sizeGiven_) {
        width_ = static_cast<int>(std::lround(script->screen->x));
        height_ = static_cast<int>(std::lround(script->screen->y));
    }
    return true;
}

bool DesktopApp::DisplayUsable() const {
    // Without any display SDL falls back to its invisible offscreen driver: fine for screenshots
    // of a bounded run, but a window nobody can see or close is not.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver named in SDL_VIDEODRIVER is the user's own choice, so offscreen is accepted then.
    // The test has to come after OpenWindow, since SDL picks its driver during SDL_Init.
    if (!driver || std::string(driver) != "offscreen" || SDL_getenv("SDL_VIDEODRIVER")) return true;
    if (options_.quitAt <= 0) {
        std::fprintf(stderr,
                     "ragbots play: no display here. Run it under a virtual display, e.g.\n"
                     "  xvfb-run -a ragbots play --shot-at 2:shot.png --quit-at 3\n"
                     "or play headless with `ragbots sim`.\n");
        return false;
    }
    std::fprintf(stderr, "ragbots play: no display; drawing offscreen (only --shot-at shows it)\n");
    return true;
}

bool DesktopApp::StartGame(std::optional<InputScript> script, std::string* error) {
    // The values go into the store before the game that uses it is created, so the game starts
    // with them.
    if (!options_.prefs.empty()) WritePrefs();
    RuntimeOptions ro;
    ro.scene = options_.scene;
    ro.store = options_.store;
    ro.fresh = options_.fresh;
    ro.seed = options_.seed;
    ro.settingOverrides = options_.settings;
    ro.eventLogPath = options_.events;
    ro.screenWidth = drawableW_;
    ro.screenHeight = drawableH_;
    game_ = GameRuntime::Create(ro, error);
    if (!game_) return false;
    if (script) game_->GetInput().Play(std::move(*script));
    // Sound on the default output device; without one the game runs silent.
    if (std::unique_ptr<OpenAlAudioBackend> sound = OpenAlAudioBackend::Open())
        game_->GetScene().System<Audio>().SetBackend(std::move(sound));
    if (options_.bot) bot_ = std::make_unique<Bot>(*game_, options_.seed);
    Services& services = game_->GetServices();
    screens_ = std::make_unique<ServiceScreens>(services.LocalAds(), services.LocalReview(),
                                                game_->GetSettings().ads.bannerAdUnitId);
    return true;
}

bool DesktopApp::StartDrawing(std::string* error) {
    drawing_ = std::make_unique<Drawing>();
    Drawing& d = *drawing_;
    // A missing font is not fatal: the atlas stays null and the frames are built and drawn without
    // one, so *error may hold text although the start succeeds. A missing renderer does end the
    // start.
    d.font = std::shared_ptr<Font>(Font::LoadDefault(error).release());
    if (!d.font) std::fprintf(stderr, "ragbots play: %s; text is not drawn\n", error->c_str());
    d.atlas = d.font ? std::make_unique<GlyphAtlas>(d.font) : nullptr;
    d.builder = std::make_unique<FrameBuilder>(d.meshes, d.atlas.get());
    d.renderer = GlRenderer::Create(error);
    if (!d.renderer) return false;
    if (options_.stats)
        std::printf("ragbots play: %dx%d pixels, SDL video driver %s, %s\n", drawableW_, drawableH_,
                    SDL_GetCurrentVideoDriver(), GlRenderer::Describe().c_str());
    return true;
}

int DesktopApp::Loop() {
    SDL_DisplayMode mode{};
    int refresh =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const double period = 1.0 / refresh;
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    double nextStats = 1.0;
    int exitCode = 0;
    const bool stepped = options_.step > 0;
    long frames = 0;
    Drawing& d = *drawing_;
    while (!quit_) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        double dt = std::min(Seconds(frameStart - last), kMaxFrameSeconds);
        last = frameStart;
        if (stepped) dt = options_.step;
        // Frames are counted from 1, and multiplying the count by the step avoids adding up
        // rounding errors: with a step of 0.02, frame 50 ends at 1.0 s.
        ++frames;
        // With a fixed step the run's clock is the game time after this frame.
        const double elapsed =
            stepped ? static_cast<double>(frames) * options_.step : Seconds(frameStart - start);

        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        // The scripted player first acts after the first frame, as in `ragbots sim`, so that
        // the same seed and step play the same game in the window and headless.
        if (bot_ && frames > 1) StepBot();

        FrameStats::Sample sample;
        double t0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        game_->Frame(dt);
        double t1 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        Scene& scene = game_->GetScene();
        d.builder->Build(scene, game_->GetInput().ScreenSize(), screens_.get(),
                         scene.GetClock().UnscaledTime(), d.frame);
        double t2 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        // A fixed-step run for screenshots draws only the frames it saves: drawing changes
        // nothing in the game, and a software rasteriser would spend the run on pictures nobody
        // sees.
        const bool shotDue = ShotDue(elapsed);
        if (stepped && !shots_.empty() && !shotDue) {
            // A skipped frame never reaches the same check at the end of the loop, so without this
            // one the run would go past its quit time until a shot fell due.
            if (options_.quitAt > 0 && elapsed >= options_.quitAt) quit_ = true;
            continue;
        }
        GlRenderer::Stats drawn =
            d.renderer->Draw(d.frame, d.meshes, d.atlas.get(), drawableW_, drawableH_);
        double t3 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        // The pixels are read before the swap, because the back buffer's contents are undefined
        // after it.
        if (!SaveDueShots(elapsed)) exitCode = 1;
        // A scripted run (fixed step) is over once its last screenshot is saved.
        bool allSaved = !shots_.empty();
        // allSaved starts out false when there are no shots, so a fixed-step run that asks for
        // none is not ended here. A shot whose write failed counts as done.
        for (const Shot& shot : shots_) allSaved = allSaved && shot.done;
        if (stepped && allSaved) quit_ = true;
        Uint64 swapStart = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(window_);
        Uint64 swapEnd = SDL_GetPerformanceCounter();

        // Without a blocking swap (no vertical sync, as under Xvfb) keep to the display's rate.
        double spent = Seconds(swapEnd - frameStart);
        // At 60 Hz a period is 16.7 ms: a frame that took 4 ms sleeps for 12 more, and one past 15
        // ms does not sleep. The test also keeps the difference positive, which the cast to an
        // unsigned delay needs.
        if (!stepped && spent < period * 0.9)
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));

        if (options_.stats) {
            sample.gameMs = t1 - t0;
            sample.buildMs = t2 - t1;
            sample.submitMs = t3 - t2;
            sample.swapMs = Seconds(swapEnd - swapStart) * 1000.0;
            sample.processCpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
            sample.frameMs = Seconds(SDL_GetPerformanceCounter() - frameStart) * 1000.0;
            RecordStats(sample, drawn, elapsed, nextStats);
        }
        if (options_.quitAt > 0 && elapsed >= options_.quitAt) quit_ = true;
    }
    return exitCode;
}

// A waiting shot gets its time once, when its object is first seen active: seen at 12.0 s with +1,
// it is due at 13.0, even if the object has gone by then. The loop visits each shot instead of
// stopping at the first one due, so that none misses its object's appearance.
bool DesktopApp::ShotDue(double elapsed) {
    bool due = false;
    for (Shot& shot : shots_) {
        if (shot.at < 0) {
            SceneObject* o = game_->GetScene().FindObject(shot.path);
            if (o && o->ActiveInHierarchy()) shot.at = elapsed + shot.after;
        }
        due = due || (!shot.done && shot.at >= 0 && elapsed >= shot.at);
    }
    return due;
}

bool DesktopApp::SaveDueShots(double elapsed) {
    bool saved = true;
    for (Shot& shot : shots_) {
        if (shot.done || shot.at < 0 || elapsed < shot.at) continue;
        // Set before the write, so a failed one is reported once and not tried again every frame,
        // and Run does not count it as a shot the run never reached.
        shot.done = true;
        std::vector<std::uint8_t> pixels = drawing_->renderer->ReadPixels(drawableW_, drawableH_);
        std::string werr;
        if (PngWriter::Write(shot.file, drawableW_, drawableH_, pixels, &werr)) {
            std::printf("ragbots play: screenshot %s (%dx%d) at %.2f s\n", shot.file.c_str(),
                        drawableW_, drawableH_, elapsed);
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "ragbots play: %s\n", werr.c_str());
            saved = false;
        }
    }
    return saved;
}

void DesktopApp::RecordStats(FrameStats::Sample sample, const GlRenderer::Stats& drawn,
                             double elapsed, double& nextStats) {
    sample.drawCalls = drawn.drawCalls;
    sample.triangles = drawn.triangles;
    sample.meshes = drawing_->frame.counts.meshes;
    sample.uiVertices = static_cast<int>(drawing_->frame.ui.size());
    stats_.Add(sample);
    // The next mark is one second after the last mark, not after this frame, so a slightly late
    // frame does not shift the ones that follow.
    if (elapsed >= nextStats) {
        stats_.PrintPeriod(stdout, "stats");
        nextStats += 1.0;
    }
}

}  // namespace rb
