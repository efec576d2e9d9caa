#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Holds the tag of the offer being paid for.
class RewardManager : public ComponentOf<RewardManager> {
  public:
    static constexpr const char* kTypeName = "RewardManager";

    /// The scene's one RewardManager; set when created, cleared when destroyed.
    static inline RewardManager* singletone = nullptr;

    /// The tag of the offer being paid for; keeps the last value set.
    std::string objectTag;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
};

}  // namespace rb
