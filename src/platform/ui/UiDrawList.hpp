#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"

namespace rb {

class Scene;
class SceneObject;
class Canvas;
class Image;
class Text;
class Button;

/// One visible UI element, as the renderer draws it and the event system hit-tests it.
struct UiDrawItem {
    /// The element's object.
    SceneObject* object = nullptr;
    /// The canvas the element is drawn with (its nearest canvas).
    Canvas* canvas = nullptr;
    /// The element's rectangle on the screen, in pixels.
    UiRect rect;
    /// The element's live graphics and control, or nullptr.
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    /// Whether the element catches the pointer: a live image or text marked as a raycast
    /// target, or a live button or joystick.
    bool catchesPointer = false;
};

/// Lists the UI of a scene in drawing order, back to front: canvases by ascending sort order
/// (equal orders in scene order), within a canvas depth first in hierarchy order, so children
/// lie over their parent and later siblings over earlier ones. Only live canvases and objects
/// that are active in hierarchy take part; a canvas below another canvas draws as a canvas of
/// its own. Building the list places the layouts it passes.
class UiDrawList {
  public:
    /// The items for a screen of `screen` pixels, back to front.
    static std::vector<UiDrawItem> Build(Scene& scene, Vec2 screen);
};

}  // namespace rb
