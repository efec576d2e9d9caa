#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/storage/PrefsBackend.hpp"

namespace rb {

/// A store that lives in memory only and is lost with the object: for tests, tools and runs
/// that must not touch the player's saved progress. Never fails until closed.
class MemoryPrefsBackend : public PrefsBackend {
  public:
    /// True when the key is stored.
    bool Has(std::string_view key) override;
    /// The stored value; empty when absent.
    std::optional<PrefValue> Get(std::string_view key) override;
    /// Stores the integer; fails only after Close.
    PrefsStatus SetInt(std::string_view key, std::int32_t value) override;
    /// Stores the string; fails only after Close.
    PrefsStatus SetString(std::string_view key, std::string_view value) override;
    /// Every key and value, sorted by key; never fails.
    PrefsStatus List(std::vector<PrefEntry>& entries) override;
    /// Drops every value; later writes fail with "store is closed".
    void Close() override;

  private:
    PrefsStatus Set(std::string_view key, PrefValue value);

    std::map<std::string, PrefValue, std::less<>> values_;
    bool closed_ = false;
};

}  // namespace rb
