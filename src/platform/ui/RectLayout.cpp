/*
 * Turns a tree of UI objects into screen rectangles. FrameOf climbs from an object to its
 * outermost canvas and comes back down, ChildFrame deriving each frame from the one above it.
 * ChildFrame also writes the transform of an object with a RectLayout through Place, so merely
 * asking for a rectangle can move objects. Non-finite field values are replaced where they are
 * used, while the fields keep them.
 */
#include "platform/ui/RectLayout.hpp"

#include <cmath>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"

namespace rb {
namespace {

void Vec2Field(FieldVisitor& v, const char* name, Vec2& member) {
    // Filled with the current value first, so a visitor that only reads, or finds no such field,
    // leaves the member as it was.
    Vec3 t{member.x, member.y, 0};
    v.Field(name, t);
    member = {t.x, t.y};
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The canvas's rectangle in reference units: a 1920 x 1080 screen at scale 2 is 960 x 540 units.
RectLayout::Frame RootFrame(const Canvas& canvas, Vec2 screen) {
    float s = canvas.Scale(screen);
    RectLayout::Frame f;
    f.origin = {0, 0};
    f.scale = {s, s};
    f.local = {0, 0, screen.x / s, screen.y / s};
    return f;
}

void PlaceBelow(const RectLayout::Frame& frame, SceneObject& object) {
    for (SceneObject* child : object.GetTransform().Children()) {
        RectLayout::Frame f = RectLayout::ChildFrame(frame, *child);
        PlaceBelow(f, *child);
    }
}

}  // namespace

UiRect RectLayout::Frame::ScreenRect() const {
    Vec2 a = ToScreen({local.x, local.y});
    Vec2 b = ToScreen({local.Right(), local.Bottom()});
    // A negative local scale swaps the corners; min and fabs still give a top-left corner and
    // sizes that are not negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectLayout::VisitFields(FieldVisitor& v) {
    Vec2Field(v, "anchorMin", anchorMin);
    Vec2Field(v, "anchorMax", anchorMax);
    Vec2Field(v, "pivot", pivot);
    Vec2Field(v, "offset", offset);
    Vec2Field(v, "size", size);
}

void RectLayout::OnCreate() {
    (void)ScreenRect();
}

// The first placement has nothing to compare with, so the offset field wins over the transform.
// Later, with an anchor point of 100 and an offset of 10, x is written as 110; if game code then
// sets 130, the next placement makes the offset 30.
Vec2 RectLayout::Place(Vec2 anchorPoint) {
    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    // A transform moved by game code since the last placement carries the new offset.
    if (placed_ && (local.x != written_.x || local.y != written_.y))
        offset = {local.x - anchorPoint.x, local.y - anchorPoint.y};
    Vec2 p{anchorPoint.x + Finite(offset.x, 0), anchorPoint.y + Finite(offset.y, 0)};
    t.SetLocalPosition({p.x, p.y, local.z});
    written_ = p;
    placed_ = true;
    return p;
}

RectLayout::Frame RectLayout::ChildFrame(const Frame& parent, SceneObject& child) {
    Frame f;
    Vec3 ls = child.GetTransform().LocalScale();
    Vec2 scale{parent.scale.x * Finite(ls.x, 1), parent.scale.y * Finite(ls.y, 1)};
    const UiRect& r = parent.local;
    if (RectLayout* l = child.GetComponent<RectLayout>()) {
        // Worked in x: a parent with r.x -200 and width 400, anchors 0 and 1, size -20 and pivot
        // 0.5 gives ax0 -200, ax1 200, w 380, an anchor point of 0 and a local rectangle starting
        // at -190.
        float ax0 = r.x + Finite(l->anchorMin.x, 0.5f) * r.width;
        float ax1 = r.x + Finite(l->anchorMax.x, 0.5f) * r.width;
        float ay0 = r.y + Finite(l->anchorMin.y, 0.5f) * r.height;
        float ay1 = r.y + Finite(l->anchorMax.y, 0.5f) * r.height;
        Vec2 px{Finite(l->pivot.x, 0.5f), Finite(l->pivot.y, 0.5f)};
        float w = std::max(0.0f, ax1 - ax0 + Finite(l->size.x, 0));
        float h = std::max(0.0f, ay1 - ay0 + Finite(l->size.y, 0));
        Vec2 anchorPoint{ax0 + px.x * (ax1 - ax0), ay0 + px.y * (ay1 - ay0)};
        Vec2 p = l->Place(anchorPoint);
        f.origin = parent.ToScreen(p);
        f.scale = scale;
        f.local = {-px.x * w, -px.y * h, w, h};
    } else {
        Vec3 p = child.GetTransform().LocalPosition();
        f.origin = parent.ToScreen({Finite(p.x, 0), Finite(p.y, 0)});
        f.scale = scale;
        f.local = r;
    }
    return f;
}

bool RectLayout::FrameOf(SceneObject& object, Vec2 screen, Frame& out) {
    std::vector<SceneObject*> chain;
    std::size_t rootIndex = 0;
    bool found = false;
    // The climb goes on past the first canvas, so rootIndex ends at the outermost one and a nested
    // canvas is laid out like any other child.
    for (SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>()) {
            rootIndex = chain.size() - 1;
            found = true;
        }
    }
    if (!found) return false;
    Frame f = RootFrame(*chain[rootIndex]->GetComponent<Canvas>(), screen);
    // Runs from the object just below the root canvas down to the asked one; when that is the root
    // itself, no step is taken.
    for (std::size_t i = rootIndex; i-- > 0;) f = ChildFrame(f, *chain[i]);
    out = f;
    return true;
}

void RectLayout::PlaceSubtree(SceneObject& top, Vec2 screen) {
    Frame f;
    // FrameOf has already placed top and its ancestors, so only the objects below it remain.
    if (!FrameOf(top, screen, f)) return;
    PlaceBelow(f, top);
}

UiRect RectLayout::ScreenRect(Vec2 screen) {
    Frame f;
    if (!owner_ || !FrameOf(Owner(), screen, f)) return {};
    return f.ScreenRect();
}

UiRect RectLayout::ScreenRect() {
    if (!owner_) return {};
    return ScreenRect(GetScene().System<Input>().ScreenSize());
}

Vec2 RectLayout::PixelsPerUnit() {
    Frame f;
    if (!owner_ || !FrameOf(Owner(), GetScene().System<Input>().ScreenSize(), f)) return {1, 1};
    return f.scale;
}

}  // namespace rb
