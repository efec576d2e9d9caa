// The browser build's entry point. The page passes its own checked parameters as arguments
// ("?bot&steps=8" becomes "--bot --steps=8"); the browser then drives the frames. Settings
// cannot be given here: an address must never change them.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/web/WebApp.hpp"
#include "platform/core/Log.hpp"

namespace {

rb::WebApp* g_app = nullptr;

// clang-format off
EM_JS(void, rb_report_failure, (const char* text), {
    const message = UTF8ToString(text);
    if (Module.onFailure) Module.onFailure(message); else console.error(message);
});
// clang-format on

// The page's largest seed: the largest whole number a page script holds exactly.
constexpr std::uint64_t kMaxSeed = (std::uint64_t{1} << 53) - 1;

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Reads the page's parameters (bot, fresh, steps, seed). Anything else is passed over; a known
// one with a bad value is reported and keeps its default.
rb::WebOptions ParseOptions(int argc, char** argv) {
    rb::WebOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, 2) != "--") continue;
        arg.remove_prefix(2);
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "" : arg.substr(eq + 1);
        bool ok = true;
        if (name == "bot") {
            o.bot = value.empty() || value == "1" || value == "true";
        } else if (name == "fresh") {
            o.fresh = value.empty() || value == "1" || value == "true";
        } else if (name == "steps") {
            int steps = 0;
            ok = ParseNumber(value, steps) && steps >= 1 && steps <= 64;
            if (ok) o.stepsPerFrame = steps;
        } else if (name == "seed") {
            std::uint64_t seed = 0;
            ok = ParseNumber(value, seed) && seed <= kMaxSeed;
            if (ok) o.seed = seed;
        }
        if (!ok)
            rb::Log::Info("page parameter " + std::string(name) + "=" + std::string(value) +
                          " is not valid; using the default");
    }
    return o;
}

void RunFrame(void*) {
    g_app->Frame(emscripten_get_now());
}

}  // namespace

/// The game's read-only state as JSON for tests and tools (see WebApp::StateJson). The text
/// lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rb_web_state() {
    static std::string state;
    state = g_app ? g_app->StateJson() : "{\"ready\":false}";
    return state.c_str();
}

int main(int argc, char** argv) {
    g_app = new rb::WebApp(ParseOptions(argc, argv));
    std::string error;
    if (!g_app->Start(&error)) {
        rb_report_failure(("The game cannot start: " + error).c_str());
        delete g_app;
        g_app = nullptr;
        return 1;
    }
    // The first frame is drawn at once, not at the next animation frame; then the browser
    // calls a frame at every animation frame; main returns and the page lives on.
    RunFrame(nullptr);
    emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, EM_FALSE);
    return 0;
}
