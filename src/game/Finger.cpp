/*
 * Queues gestures as single moves at the back of plan_; Step plays them from the front, one per
 * call, as pointer events on the Input. New gestures continue from where the queued moves will
 * leave the finger, since down_ and at_ change only when Step sends an event.
 */
#include "game/Finger.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"

namespace rb {

Vec2 Finger::PlannedPosition() const {
    for (auto it = plan_.rbegin(); it != plan_.rend(); ++it)
        if (it->kind != Move::Kind::Idle) return it->p;
    return at_;
}

bool Finger::PlannedDown() const {
    for (auto it = plan_.rbegin(); it != plan_.rend(); ++it) {
        if (it->kind == Move::Kind::Down) return true;
        if (it->kind == Move::Kind::Up) return false;
    }
    return down_;
}

void Finger::Tap(Vec2 p, int frames) {
    Press(p);
    // The Down takes the first frame: frames = 3 queues Down, Idle, Idle, Up, so the lift comes
    // three steps after the touch.
    for (int i = 1; i < frames; ++i) plan_.push_back({Move::Kind::Idle, p});
    plan_.push_back({Move::Kind::Up, p});
}

void Finger::Drag(Vec2 from, Vec2 to, int frames) {
    Press(from);
    SlideTo(to, frames);
    plan_.push_back({Move::Kind::Up, to});
}

void Finger::Press(Vec2 p) {
    if (PlannedDown()) {
        // A finger lifts before it touches again.
        plan_.push_back({Move::Kind::Up, PlannedPosition()});
    }
    plan_.push_back({Move::Kind::Down, p});
}

void Finger::SlideTo(Vec2 p, int frames) {
    const Vec2 from = PlannedPosition();
    const int n = std::max(frames, 1);
    for (int i = 1; i <= n; ++i) {
        // Going from x 0 to 100 in 4 frames gives 25, 50, 75, 100: the start is left out, the end
        // included.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        plan_.push_back({Move::Kind::To, from + (p - from) * t});
    }
}

void Finger::Lift() {
    if (PlannedDown()) plan_.push_back({Move::Kind::Up, PlannedPosition()});
}

void Finger::Rest(int frames) {
    for (int i = 0; i < frames; ++i) plan_.push_back({Move::Kind::Idle, PlannedPosition()});
}

void Finger::Step() {
    if (plan_.empty()) return;
    const Move m = plan_.front();
    plan_.pop_front();
    switch (m.kind) {
        case Move::Kind::Down:
            input_.PointerDown(m.p.x, m.p.y);
            down_ = true;
            break;
        case Move::Kind::To:
            input_.PointerMove(m.p.x, m.p.y);
            break;
        case Move::Kind::Up:
            input_.PointerUp(m.p.x, m.p.y);
            down_ = false;
            break;
        case Move::Kind::Idle:
            // Returns before at_ is set, so waiting leaves the position as it was.
            return;
    }
    at_ = m.p;
}

}  // namespace rb
