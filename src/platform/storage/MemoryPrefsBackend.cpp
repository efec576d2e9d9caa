/*
 * Keeps preferences in a sorted map. Both setters go through one private Set, which alone tests
 * for a closed store; reads and listing need no such test, because Close empties the map and
 * nothing can refill it.
 */
#include "platform/storage/MemoryPrefsBackend.hpp"

namespace rb {

bool MemoryPrefsBackend::Has(std::string_view key) {
    return values_.find(key) != values_.end();
}

std::optional<PrefValue> MemoryPrefsBackend::Get(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

PrefsStatus MemoryPrefsBackend::SetInt(std::string_view key, std::int32_t value) {
    return Set(key, PrefValue::Int(value));
}

PrefsStatus MemoryPrefsBackend::SetString(std::string_view key, std::string_view value) {
    return Set(key, PrefValue::String(value));
}

PrefsStatus MemoryPrefsBackend::List(std::vector<PrefEntry>& entries) {
    entries.clear();
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return PrefsStatus::Success();
}

void MemoryPrefsBackend::Close() {
    values_.clear();
    closed_ = true;
}

PrefsStatus MemoryPrefsBackend::Set(std::string_view key, PrefValue value) {
    if (closed_) return PrefsStatus::Failure("memory store: store is closed");
    // Searching by view first means a key string is built only for a new key; an existing entry is
    // replaced whole, so its kind may change.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return PrefsStatus::Success();
}

}  // namespace rb
