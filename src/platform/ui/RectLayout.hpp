#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"

namespace rb {

/// Places a UI element relative to its parent's rectangle (the canvas's screen for a top-level
/// element). Units are the canvas's reference units; y grows downwards and (0, 0) is the
/// parent's top-left corner, (1, 1) its bottom-right corner.
///
/// The element's anchor rectangle spans `anchorMin`..`anchorMax` of the parent's rectangle; the
/// element is that rectangle grown by `size` (so with equal anchors `size` is the element's
/// size, with anchors 0 and 1 it stretches with the parent, `size` then being the margin). Its
/// `pivot` (0..1 within the element) sits at the anchor rectangle's point at the pivot's
/// fractions, moved by `offset`. Anchoring to a corner therefore keeps the element at that
/// corner on any screen shape.
///
/// The object's transform follows the layout: its local x and y are the pivot's position
/// relative to the parent's pivot (in units), written whenever the layout is placed, so world
/// positions of UI objects under one canvas are comparable and copying one element's world
/// position onto another lays them over each other. When game code moves the transform, the
/// next placement takes the new position as the offset. Local scale (x, y) scales the element
/// and its children about its pivot. Rotation and z are ignored. Put the RectLayout first on its
/// object: it places the transform when it is created, before the components after it run.
///
/// An object inside a canvas without a RectLayout covers its parent's rectangle, shifted and
/// scaled by its own local position and scale.
class RectLayout final : public ComponentOf<RectLayout> {
  public:
    static constexpr const char* kTypeName = "RectLayout";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// Where an element's local units land on the screen: pixel = origin + scale * p, with p in
    /// the element's units relative to its pivot; `local` is the element's rectangle in those
    /// units.
    struct Frame {
        Vec2 origin;
        Vec2 scale{1, 1};
        UiRect local;
        /// The element's rectangle on the screen, in pixels.
        UiRect ScreenRect() const;
        /// A point of the element's units in pixels.
        Vec2 ToScreen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    };

    /// Anchor rectangle within the parent, fractions 0..1 of its width and height.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The element's reference point, fractions of its own size.
    Vec2 pivot{0.5f, 0.5f};
    /// Pivot's displacement from its anchor point, in units (x right, y down).
    Vec2 offset{};
    /// Size added to the anchor rectangle, in units.
    Vec2 size{100, 100};

    /// Scene fields: "anchorMin", "anchorMax", "pivot", "offset", "size", each written as a
    /// 3-vector [x, y, z] whose z is ignored.
    void VisitFields(FieldVisitor& v) override;
    void OnCreate() override;

    /// Sets both anchors to the same point and the size (a fixed-size element).
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }

    /// The element's rectangle in pixels for the scene's current screen size. Places the
    /// layout (and the transforms of its ancestors) as a side effect.
    UiRect ScreenRect();
    /// The same for a screen of `screen` pixels.
    UiRect ScreenRect(Vec2 screen);
    /// Pixels per unit of this element (canvas scale times the local scales above), x and y.
    Vec2 PixelsPerUnit();

    /// The frame of any object for a screen of `screen` pixels; false when it lies under no
    /// canvas. Places the layouts on the way.
    static bool FrameOf(SceneObject& object, Vec2 screen, Frame& out);
    /// The frame of a child given its parent's frame; places the child's layout.
    static Frame ChildFrame(const Frame& parent, SceneObject& child);
    /// Places every layout at and below top (inactive objects too) for a screen of `screen`.
    static void PlaceSubtree(SceneObject& top, Vec2 screen);

  private:
    Vec2 Place(Vec2 anchorPoint);
    bool placed_ = false;
    Vec2 written_{};
};

}  // namespace rb
