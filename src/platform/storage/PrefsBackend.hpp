#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PrefValue.hpp"

namespace rb {

/// Outcome of a store operation that can fail: ok, or a one-line reason for the log.
struct PrefsStatus {
    /// Empty when the operation succeeded; otherwise what went wrong, naming the store.
    std::string error;

    /// True when the operation succeeded.
    bool Ok() const { return error.empty(); }
    /// A success.
    static PrefsStatus Success() { return {}; }
    /// A failure with its reason (an empty reason is replaced by "unknown error").
    static PrefsStatus Failure(std::string reason);
};

/// Where preferences are kept: a persistent map from string keys to PrefValue. Keys and values
/// are data, compared byte by byte and stored verbatim. A backend reports failures and never
/// throws; `Prefs` decides what the game sees. One thread at a time (the game thread).
class PrefsBackend {
  public:
    virtual ~PrefsBackend();

    /// True when the key is stored. False when absent, and also when it cannot be read.
    virtual bool Has(std::string_view key) = 0;
    /// The stored value; empty when absent or when it cannot be read.
    virtual std::optional<PrefValue> Get(std::string_view key) = 0;
    /// Stores an integer under key (replacing a value of either kind). When it returns Ok the
    /// value is stored as durably as the backend can; on failure the previous value is intact.
    virtual PrefsStatus SetInt(std::string_view key, std::int32_t value) = 0;
    /// Stores a string under key; same guarantees as SetInt.
    virtual PrefsStatus SetString(std::string_view key, std::string_view value) = 0;
    /// Replaces entries with every stored key and value, sorted by key byte by byte.
    virtual PrefsStatus List(std::vector<PrefEntry>& entries) = 0;
    /// Releases the storage. Later writes fail, later reads find nothing. Idempotent.
    virtual void Close() = 0;
};

}  // namespace rb
