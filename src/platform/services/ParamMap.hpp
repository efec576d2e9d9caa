#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rb {

/// The value of an analytics parameter: a 32-bit signed integer or a string.
using ParamValue = std::variant<std::int32_t, std::string>;

/// The parameters of an analytics event: string keys mapped to `ParamValue`s, kept in the order
/// in which the keys were first added (services and the event log see them in that order).
///
/// Setting a key that is already present replaces its value in place: the key keeps its first
/// position and the map never holds a key twice.
class ParamMap {
  public:
    using Entry = std::pair<std::string, ParamValue>;

    ParamMap() = default;
    /// Builds the map by setting each entry in list order (a repeated key replaces its value).
    ParamMap(std::initializer_list<Entry> entries);

    /// Adds `key` at the end, or replaces its value where it already stands. Returns *this.
    ParamMap& Set(std::string key, ParamValue value);

    /// The value stored under `key`, or nullptr. Valid until the map is next changed.
    const ParamValue* Find(std::string_view key) const;

    /// True when `key` is present.
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// Number of entries.
    std::size_t Size() const { return entries_.size(); }

    /// True when the map holds no entry.
    bool Empty() const { return entries_.empty(); }

    /// The entries in insertion order.
    const std::vector<Entry>& Entries() const { return entries_; }

    /// Iteration over the entries in insertion order.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    /// End of the iteration.
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    /// Equal when both hold the same entries in the same order.
    bool operator==(const ParamMap& other) const = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace rb
