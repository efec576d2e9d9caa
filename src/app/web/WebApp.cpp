#include "app/web/WebApp.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "gfx/Font.hpp"
#include "gfx/GlyphAtlas.hpp"
#include "gfx/ServiceScreens.hpp"
#include "gfx/gl/GlRenderer.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/OpenAlAudioBackend.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/web/LocalStoragePrefsBackend.hpp"
#include "platform/web/WebAudio.hpp"
#include "rules/StoreKeys.hpp"
#include "sound/SoundBank.hpp"

namespace rb {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxFrameSeconds = 0.1;
// What the state reports: the assembly's card rows, the fight's joystick, the end screen.
constexpr const char* kArmRow = "AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row";
constexpr const char* kLegRow = "AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row";
constexpr const char* kJoystick = "JoystickCanv/Joystick";
constexpr const char* kEndScreen[] = {"VictoryScreen/Next", "VictoryScreen/Get"};
constexpr const char* kPlayerPelvis = "PlayerRobot/Body/Balance/Pelvis";

// clang-format off
EM_JS(void, rb_canvas_rect, (double* out), {
    const canvas = document.querySelector("#canvas");
    const r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
EM_JS(void, rb_console, (int error, const char* text), {
    (error ? console.error : console.log)(UTF8ToString(text));
});
// A timing mark of the start, beside the page's own ("ragbots:..."), in the browser's
// performance timeline: where the time to the first frame goes.
EM_JS(void, rb_mark, (const char* name), {
    if (typeof performance === "object" && performance.mark)
        performance.mark("ragbots:" + UTF8ToString(name));
});
EM_JS(void, rb_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// 1 when the browser draws WebGL in software (SwiftShader, llvmpipe), as the page read it from
// the context it made (web/page.js).
EM_JS(int, rb_software_webgl, (), { return Module.softwareWebgl ? 1 : 0; });
// clang-format on

SceneObject* Shown(Scene& scene, const char* path) {
    SceneObject* o = scene.FindObject(path);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(v) ? v : 0.0);
    return buf;
}

}  // namespace

// The page's event callbacks, in the canvas's CSS pixels turned into the game's pixels.
struct WebEvents {
    static WebApp& App(void* data) { return *static_cast<WebApp*>(data); }

    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        WebApp& app = App(data);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vec2 p =
                app.ToScreen(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (app.touch_ < 0 && !app.mouseHeld_) {
                    app.touch_ = t.identifier;
                    app.PointerDown(p);
                }
            } else if (t.identifier == app.touch_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    app.PointerMove(p);
                } else {
                    app.touch_ = -1;
                    app.PointerUp(p);
                }
            }
        }
        return EM_TRUE;  // no scrolling, zooming or emulated mouse events on the canvas
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        WebApp& app = App(data);
        if (app.touch_ >= 0) return EM_FALSE;
        const Vec2 p =
            app.ToScreen(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && !app.mouseHeld_) {
            app.mouseHeld_ = true;
            app.PointerDown(p);
            return EM_TRUE;
        }
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && app.mouseHeld_) app.PointerMove(p);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && app.mouseHeld_) {
            app.mouseHeld_ = false;
            app.PointerUp(p);
        }
        return EM_FALSE;
    }

    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data) {
        WebApp& app = App(data);
        if (app.game_) app.game_->GetInput().SetFocus(type == EMSCRIPTEN_EVENT_FOCUS);
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        WebApp& app = App(data);
        const bool hidden = e->hidden != 0;
        if (!app.game_ || hidden == app.hidden_) return EM_FALSE;
        app.hidden_ = hidden;
        app.game_->GetInput().SetPaused(hidden);
        // The components hear of the pause now, in a frame of no time: no frame may come while
        // the page is hidden. The resume reaches them in the next frame.
        if (hidden) app.game_->Frame(0.0);
        // The page's clock kept running while hidden: the first frame back is not a long one.
        app.lastMs_ = -1;
        return EM_FALSE;
    }

    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* data) {
        App(data).UpdateCanvasSize();
        return EM_FALSE;
    }

    static EM_BOOL ContextLost(int, const void*, void* data) {
        App(data).contextLost_ = true;
        Log::Info("WebGL context lost; drawing stops until it is restored");
        return EM_TRUE;
    }

    static EM_BOOL ContextRestored(int, const void*, void* data) {
        WebApp& app = App(data);
        std::string error;
        emscripten_webgl_make_context_current(app.context_);
        app.renderer_ = GlRenderer::Create(&error);
        app.contextLost_ = !app.renderer_;
        if (!app.renderer_) Log::Error("WebGL context restored, but " + error);
        return EM_TRUE;
    }
};

WebApp::WebApp(WebOptions options) : options_(std::move(options)) {}

WebApp::~WebApp() {
    bot_.reset();
    renderer_.reset();
    game_.reset();
    if (context_) emscripten_webgl_destroy_context(context_);
    if (logSink_ >= 0) Log::RemoveSink(logSink_);
}

bool WebApp::Start(std::string* error) {
    rb_mark("main");
    // The game's log goes to the browser's console: errors as errors, the rest as messages.
    logSink_ = Log::AddSink([](const LogLine& line) {
        rb_console(line.level == LogLevel::Error ? 1 : 0, line.text.c_str());
    });

    // In software the page has already made this context, with these attributes, while the
    // program downloaded (web/page.js): the call below takes it over.
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // Multisampling is cheap on a phone's GPU; a software rasteriser pays for every sample of
    // every pixel and for resolving them each frame, and misses 60 frames a second with it.
    softwareGl_ = rb_software_webgl() != 0;
    attrs.antialias = softwareGl_ ? EM_FALSE : EM_TRUE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    // The renderer draws with WebGL 2's core only: asking the browser for each of its
    // extensions at the start (Emscripten's default) costs tens of milliseconds and adds
    // nothing.
    attrs.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        *error = "this browser cannot give the page a WebGL 2 context";
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    UpdateCanvasSize();
    rb_mark("context");

    RuntimeOptions ro;
    ro.fresh = options_.fresh;
    ro.seed = options_.seed;
    ro.useEnvironment = false;
    // A store another tab holds is not used: that tab's game owns the progress.
    std::string refusal;
    ro.openStore = [&refusal] {
        return std::unique_ptr<PrefsBackend>(LocalStoragePrefsBackend::Open(&refusal));
    };
    ro.screenWidth = width_;
    ro.screenHeight = height_;
    // Nothing sounds before the player's first tap, so the first frame does not wait for the
    // sound device or the sounds' synthesis: they come with the second (see Frame).
    ro.soundsLater = true;
    game_ = GameRuntime::Create(ro, error);
    if (game_ && !refusal.empty()) {
        game_.reset();
        *error = refusal;
    }
    if (!game_) return false;
    rb_mark("scene");
    if (options_.bot) bot_ = std::make_unique<Bot>(*game_, options_.seed);
    Services& services = game_->GetServices();
    screens_ = std::make_unique<ServiceScreens>(services.LocalAds(), services.LocalReview(),
                                                game_->GetSettings().ads.bannerAdUnitId);

    std::string fontError;
    std::shared_ptr<Font> font(Font::LoadDefault(&fontError).release());
    if (!font) Log::Error(fontError + "; text is not drawn");
    if (font) atlas_ = std::make_unique<GlyphAtlas>(font);
    builder_ = std::make_unique<FrameBuilder>(meshes_, atlas_.get());
    rb_mark("font");
    renderer_ = GlRenderer::Create(error);
    if (!renderer_) return false;
    rb_mark("renderer");
    HookEvents();
    Log::Info("ragbots web: " + std::to_string(width_) + "x" + std::to_string(height_) +
              " pixels, " + GlRenderer::Describe() +
              (softwareGl_ ? ", software rasteriser: no multisampling" : ""));
    return true;
}

void WebApp::HookEvents() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebEvents::Mouse);
    // Moves and the release are followed outside the canvas too, so a drag never sticks.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                      &WebEvents::Mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    &WebEvents::Mouse);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebEvents::Focus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebEvents::Focus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebEvents::Visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                   &WebEvents::Resize);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &WebEvents::ContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE,
                                                 &WebEvents::ContextRestored);
}

void WebApp::UpdateCanvasSize() {
    double rect[4] = {0, 0, 1, 1};
    rb_canvas_rect(rect);
    cssLeft_ = rect[0];
    cssTop_ = rect[1];
    cssWidth_ = std::max(rect[2], 1.0);
    cssHeight_ = std::max(rect[3], 1.0);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
    width_ = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    height_ = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
    if (game_)
        game_->GetInput().SetScreenSize(static_cast<float>(width_), static_cast<float>(height_));
}

Vec2 WebApp::ToScreen(double clientX, double clientY) const {
    return {static_cast<float>((clientX - cssLeft_) * width_ / cssWidth_),
            static_cast<float>((clientY - cssTop_) * height_ / cssHeight_)};
}

void WebApp::PointerDown(Vec2 p) {
    // A press is a user gesture (a mouse press; a touch only at its release): the browser
    // lets sound start there.
    WebAudio::Unlock();
    if (pointerHeld_ || !game_) return;
    pointerHeld_ = true;
    // The input's cover (the services' screens) takes a press on the ad or a dialog.
    game_->GetInput().PointerDown(p.x, p.y);
}

void WebApp::PointerMove(Vec2 p) {
    if (!pointerHeld_ || !game_) return;
    game_->GetInput().PointerMove(p.x, p.y);
}

void WebApp::PointerUp(Vec2 p) {
    WebAudio::Unlock();
    if (!pointerHeld_ || !game_) return;
    pointerHeld_ = false;
    game_->GetInput().PointerUp(p.x, p.y);
}

void WebApp::Frame(double nowMs) {
    if (!game_) return;
    // A hidden page runs no frames, as a phone's app in the background (browsers stop the
    // animation frames of hidden tabs, but not every frame, iframe or browser does).
    if (hidden_) return;
    if (frames_ > 0 && !soundsAdded_) {
        // The first frame is on screen: now the sound device is opened and the sounds are made
        // (see Start). Web Audio through OpenAL; the browser holds it silent until the first
        // tap (PointerDown), which can only come now.
        Audio& audio = game_->GetScene().System<Audio>();
        if (std::unique_ptr<OpenAlAudioBackend> sound = OpenAlAudioBackend::Open())
            audio.SetBackend(std::move(sound));
        audio.AddClips(SoundBank::Shared());
        soundsAdded_ = true;
    }
    const double startMs = emscripten_get_now();
    if (bot_) {
        // The scripted player runs the same fixed steps as `ragbots sim`, several per frame.
        if (steps_ == 0) {
            game_->Frame(Clock::kFixedStep);
            ++steps_;
        }
        for (int i = 0; i < options_.stepsPerFrame; ++i, ++steps_) {
            bot_->Step();
            game_->Frame(Clock::kFixedStep);
        }
    } else {
        const double dt = lastMs_ < 0
                              ? Clock::kFixedStep
                              : std::clamp((nowMs - lastMs_) / 1000.0, 0.0, kMaxFrameSeconds);
        game_->Frame(dt);
    }
    lastMs_ = nowMs;
    const double steppedMs = emscripten_get_now();
    stepMs_ += steppedMs - startMs;
    if (frames_ == 0) rb_mark("first-step");
    if (contextLost_ || !renderer_) return;
    Scene& scene = game_->GetScene();
    builder_->Build(scene, game_->GetInput().ScreenSize(), screens_.get(),
                    scene.GetClock().UnscaledTime(), frame_);
    const double builtMs = emscripten_get_now();
    if (frames_ == 0) rb_mark("first-build");
    renderer_->Draw(frame_, meshes_, atlas_.get(), width_, height_);
    buildMs_ += builtMs - steppedMs;
    drawMs_ += emscripten_get_now() - builtMs;
    if (++frames_ == 1) rb_first_frame();
}

std::string WebApp::Screen() {
    Scene& scene = game_->GetScene();
    if (TestAdNetwork* ads = game_->GetServices().LocalAds(); ads && ads->ShowingAd()) return "ad";
    for (const char* path : kEndScreen)
        if (Shown(scene, path)) return "end";
    if (Shown(scene, kJoystick)) return "fight";
    if (Shown(scene, kArmRow) || Shown(scene, kLegRow)) return "assembly";
    return "other";
}

std::string WebApp::StateJson() {
    if (!game_) return "{\"ready\":false}";
    Scene& scene = game_->GetScene();
    const double toCssX = cssWidth_ / width_, toCssY = cssHeight_ / height_;
    auto rect = [&](SceneObject* o) -> std::string {
        RectLayout* layout = o ? o->GetComponent<RectLayout>() : nullptr;
        if (!layout) return "null";
        const UiRect r = layout->ScreenRect();
        Button* button = o->GetComponent<Button>();
        return "{\"x\":" + Number(r.x * toCssX) + ",\"y\":" + Number(r.y * toCssY) +
               ",\"w\":" + Number(r.width * toCssX) + ",\"h\":" + Number(r.height * toCssY) +
               ",\"on\":" + (button && button->IsInteractable() ? "true" : "false") + "}";
    };
    auto cards = [&](const char* path) {
        std::string out = "[";
        if (SceneObject* row = Shown(scene, path))
            for (SceneObject* c : row->GetTransform().Children())
                if (c->ActiveInHierarchy()) out += (out.size() > 1 ? "," : "") + rect(c);
        return out + "]";
    };
    Prefs& prefs = game_->GetPrefs();
    const int level =
        prefs.Has(StoreKeys::kLevelNumber) ? prefs.ReadInt(StoreKeys::kLevelNumber) : 0;
    std::string player = "null";
    if (SceneObject* pelvis = scene.FindObject(kPlayerPelvis)) {
        const Vec3 p = pelvis->GetTransform().Position();
        player = "{\"x\":" + Number(p.x) + ",\"y\":" + Number(p.y) + ",\"z\":" + Number(p.z) + "}";
    }
    const Input& input = game_->GetInput();
    return std::string("{\"ready\":true") + ",\"level\":" + std::to_string(level) +
           ",\"screen\":\"" + Screen() + "\",\"frames\":" + std::to_string(frames_) +
           ",\"steps\":" + std::to_string(steps_) + ",\"time\":" + Number(scene.GetClock().Time()) +
           ",\"paused\":" + (input.IsPaused() ? "true" : "false") +
           ",\"focused\":" + (input.HasFocus() ? "true" : "false") +
           ",\"saved\":" + (prefs.IsDegraded() ? "false" : "true") + ",\"pixels\":[" +
           std::to_string(width_) + "," + std::to_string(height_) + "]" + ",\"player\":" + player +
           ",\"arms\":" + cards(kArmRow) + ",\"legs\":" + cards(kLegRow) +
           ",\"joystick\":" + rect(Shown(scene, kJoystick)) + ",\"audio\":\"" + WebAudio::State() +
           "\"" + ",\"errors\":" + std::to_string(Log::ErrorCount()) +
           ",\"cpu\":{\"step\":" + Number(stepMs_) + ",\"build\":" + Number(buildMs_) +
           ",\"draw\":" + Number(drawMs_) + "}" +
           ",\"multisampled\":" + (softwareGl_ ? "false" : "true") + "}";
}

}  // namespace rb
