#pragma once

#include <map>
#include <string>

namespace rb {

/// String-to-string values of an attribution event.
using AttributionValues = std::map<std::string, std::string>;

/// The install-attribution service. Game thread only; reports nothing back.
class Attribution {
  public:
    virtual ~Attribution() = default;

    /// Sends the event `name` with `values`.
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
};

}  // namespace rb
