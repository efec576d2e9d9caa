#pragma once

#include <vector>

#include "platform/ui/UiDrawList.hpp"

namespace rb {

class Camera;
class Scene;

/// UI elements in the world: an Image or Text whose object lies under no Canvas (the robots'
/// health bars hang under panels that follow the robots). Such elements are grouped in panels;
/// a panel's root is the highest object of an unbroken chain of UI objects (objects with a
/// RectLayout, Image or Text) above the element. The root's world position is projected with
/// the camera; the root's rectangle (its RectLayout's size and pivot, its offset added; 100 x
/// 100 units without one) sits at that point, and the elements below are laid out inside it
/// with the usual RectLayout rules. Units are the reference units of a default canvas (390 x
/// 844, expand), so a panel keeps its size on screen whatever its distance; the root's own
/// scale is not read. Panels behind the camera are left out. Reading the layout never writes a
/// transform.
class WorldSpaceUi {
  public:
    /// A world-space element, with its pixels per unit and its panel's distance from the camera.
    struct Item {
        UiDrawItem item;
        float unitScale = 1;
        float depth = 0;
    };

    /// Pixels per unit for a screen.
    static float Scale(Vec2 screen);
    /// The world-space elements for a screen, far panels first, each panel in hierarchy order.
    static std::vector<Item> Build(Scene& scene, const Camera& camera, Vec2 screen);
};

}  // namespace rb
