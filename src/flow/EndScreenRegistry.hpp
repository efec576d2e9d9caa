#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the end-of-level screen's components (`WinElements`, `FillImage`,
/// `FillImageManager`, `NoThanksAppear`) with the operations a scene may bind to its controls:
/// `WinElements.VictoryText` and `WinElements.FailedText`.
void RegisterEndScreenComponents(ComponentRegistry& registry);

}  // namespace rb
