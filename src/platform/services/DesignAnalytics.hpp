#pragma once

#include <string>

#include "platform/services/ParamMap.hpp"

namespace rb {

/// The design-event analytics service: initialise once, then design events by name, alone or
/// with custom fields. Game thread only; reports nothing back.
class DesignAnalytics {
  public:
    virtual ~DesignAnalytics() = default;

    /// Starts the service. Events sent before it are still accepted by the local implementation.
    virtual void Initialize() = 0;

    /// Sends the design event `name` without fields (the name-only form).
    virtual void NewDesignEvent(const std::string& name) = 0;

    /// Sends the design event `name` with custom `fields` in their order. `mergeFields` asks the
    /// service to merge them with its global custom fields; the game passes false.
    virtual void NewDesignEvent(const std::string& name, const ParamMap& fields,
                                bool mergeFields) = 0;
};

}  // namespace rb
