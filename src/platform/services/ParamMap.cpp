/*
 * Stores parameters in a vector and scans it from the front for each lookup or update, which keeps
 * insertion order without a second index; cost grows with the number of entries.
 */
#include "platform/services/ParamMap.hpp"

namespace rb {

ParamMap::ParamMap(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) Set(entry.first, entry.second);
}

ParamMap& ParamMap::Set(std::string key, ParamValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const ParamValue* ParamMap::Find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

}  // namespace rb
