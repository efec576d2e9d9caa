#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"

namespace rb {

class Input;
class Scene;
class SceneObject;

/// Where things are on the screen, found as a person's eyes find them: from what the game draws
/// (the UI layout, the main camera's view of the 3D objects, the services' screens over the
/// game). Reading only; nothing here changes the scene. Positions in pixels, origin top left.
namespace sight {

/// A UI element's rectangle while it is shown (active in hierarchy, laid out under a canvas);
/// nullopt otherwise.
std::optional<UiRect> RectOf(SceneObject* element);
/// A shown element that a press would reach: its centre meets the element (or a part of it)
/// first, and its button, if it has one, is interactable.
bool Pressable(Scene& scene, SceneObject* element);

/// The screen bounds of the box an object draws (its mesh renderer's extent at its world
/// pose) through the main camera; nullopt without a main camera, a renderer, or when any
/// corner lies behind the camera.
std::optional<UiRect> ProjectedBounds(Scene& scene, const SceneObject& object);
/// True when the main camera's ray through p meets the box the object draws.
bool Over(Scene& scene, const SceneObject& object, Vec2 p);
/// The object whose drawn box is nearest along the main camera's ray through p: what a person
/// sees there (every live mesh renderer counts, as the box of its extent).
SceneObject* DrawnAt(Scene& scene, Vec2 p);
/// Points where the object is seen, on a grid of `steps` x `steps` over its projected bounds
/// (its projected centre first when it is seen there), leaving out those where a UI element or
/// the services' screens would take the press. Empty when it is not in view.
std::vector<Vec2> PointsOver(Scene& scene, const SceneObject& object, int steps = 5);

/// True when a press at p meets a UI element or the services' screens before the 3D scene.
bool UiAt(Scene& scene, Vec2 p);
/// The control with this caption on the services' screens over the game (the test ad's
/// "Close"), while it is up.
std::optional<UiRect> CoverControl(const Input& input, std::string_view caption);
/// True while the services' screens take every press (an ad or a dialog is up).
bool CoverUp(const Input& input);

}  // namespace sight
}  // namespace rb
