#include "platform/web/WebAudio.hpp"

#include <emscripten/emscripten.h>

namespace rb {
namespace {

// AL is Emscripten's OpenAL state; AL.paused is set while the game holds the device paused.
// clang-format off
EM_JS(void, rb_audio_unlock, (), {
    if (typeof AL === "undefined" || AL.paused) return;
    for (const id in AL.contexts) {
        const context = AL.contexts[id].audioCtx;
        if (context && context.state === "suspended") context.resume();
    }
});
EM_JS(int, rb_audio_state, (), {
    if (typeof AL === "undefined") return 0;
    for (const id in AL.contexts) {
        const state = AL.contexts[id].audioCtx.state;
        return state === "running" ? 1 : state === "suspended" ? 2 : 3;
    }
    return 0;
});
// clang-format on

}  // namespace

void WebAudio::Unlock() {
    rb_audio_unlock();
}

const char* WebAudio::State() {
    switch (rb_audio_state()) {
        case 1:
            return "running";
        case 2:
            return "suspended";
        case 3:
            return "closed";
        default:
            return "none";
    }
}

}  // namespace rb
