#include "platform/animation/TweenSystem.hpp"

#include <cmath>

namespace rb {
namespace {

Vec3 Lerp(Vec3 a, Vec3 b, double t) {
    return a + (b - a) * static_cast<float>(t);
}

}  // namespace

std::shared_ptr<TweenEntry> TweenSystem::StartScale(SceneObject& object, Vec3 target,
                                                    double seconds, TweenLoop loop) {
    for (auto& e : entries_)
        if (e->object.Get() == &object) e->done = true;
    auto entry = std::make_shared<TweenEntry>();
    entry->object = Ref<SceneObject>(&object);
    entry->from = object.GetTransform().LocalScale();
    entry->to = target;
    entry->seconds = std::isfinite(seconds) ? seconds : 0;
    entry->loop = loop;
    entries_.push_back(entry);
    return entry;
}

void TweenSystem::LateFrame(Scene&, double dt) {
    // A tween started inside this loop (by nothing here today) would wait for the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenEntry& e = *entries_[i];
        if (e.done) continue;
        SceneObject* o = e.object.Get();
        if (!o || o->PendingDestroy()) {
            e.done = true;
            continue;
        }
        if (e.seconds <= 0) {
            o->GetTransform().SetLocalScale(e.to);
            e.done = true;
            continue;
        }
        e.elapsed += dt;
        if (e.loop == TweenLoop::Once) {
            // The tolerance absorbs the rounding of summed frame times.
            if (e.elapsed >= e.seconds - 1e-9) {
                o->GetTransform().SetLocalScale(e.to);
                e.done = true;
            } else {
                o->GetTransform().SetLocalScale(Lerp(e.from, e.to, e.elapsed / e.seconds));
            }
        } else {
            // Keep the clock within one round trip so precision holds however long it runs.
            e.elapsed = std::fmod(e.elapsed, 2 * e.seconds);
            double t = e.elapsed < e.seconds ? e.elapsed / e.seconds : 2 - e.elapsed / e.seconds;
            o->GetTransform().SetLocalScale(Lerp(e.from, e.to, t));
        }
    }
    std::erase_if(entries_, [](const std::shared_ptr<TweenEntry>& e) { return e->done; });
}

}  // namespace rb
