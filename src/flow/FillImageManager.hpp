#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Holds a class-wide reference to itself; no behaviour.
class FillImageManager : public ComponentOf<FillImageManager> {
  public:
    static constexpr const char* kTypeName = "FillImageManager";

    /// The scene's one FillImageManager; set when created, cleared when destroyed.
    static inline FillImageManager* singletone = nullptr;

    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
};

}  // namespace rb
