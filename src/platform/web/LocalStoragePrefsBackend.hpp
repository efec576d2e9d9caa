#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PrefsBackend.hpp"

namespace rb {

/// The preferences store of the browser build: the page's localStorage, one item per key.
///
/// Items are named "ragbots." followed by the key; the item's text is "i" and the decimal
/// integer, or "s" and the string. Keys and strings are any bytes: each byte is kept as one
/// character (code 0..255), so nothing is lost and nothing needs escaping. An item under the
/// prefix that this format does not describe (written by hand or by another version) reads as
/// the string it holds, never as an error.
///
/// Durability: localStorage is synchronous. When SetInt or SetString returns Ok the value is in
/// the browser's storage for this origin: a reload, another tab or a later visit sees it (the
/// browser writes it to disk on its own schedule). A full quota or storage the page may not use
/// (some private modes) fails the write with the browser's reason; the previous value stays.
///
/// Threads: the page's main thread only.
class LocalStoragePrefsBackend final : public PrefsBackend {
  public:
    /// The store, or null (logged with one Log::Error line) when the page may not use
    /// localStorage at all. One game per store across tabs: the store is claimed for this tab;
    /// when another tab of the game holds it, null with "the game is open in another tab" in
    /// *refusal (when given, else logged). A tab whose claim another tab took later (after
    /// sleeping while hidden) fails its writes with that reason.
    static std::unique_ptr<LocalStoragePrefsBackend> Open(std::string* refusal = nullptr);

    /// True when the key is stored; false when absent or unreadable.
    bool Has(std::string_view key) override;
    /// The stored value; empty when absent or unreadable.
    std::optional<PrefValue> Get(std::string_view key) override;
    /// Stores the integer; Ok means localStorage took it.
    PrefsStatus SetInt(std::string_view key, std::int32_t value) override;
    /// Stores the string; Ok means localStorage took it.
    PrefsStatus SetString(std::string_view key, std::string_view value) override;
    /// Every item under the prefix, sorted by key byte by byte.
    PrefsStatus List(std::vector<PrefEntry>& entries) override;
    /// Later writes fail with "store is closed", later reads find nothing. The items stay.
    void Close() override;

    /// Reads an item's text as this store writes it ("i42", "shello"); other text is a string.
    static PrefValue Decode(std::string_view text);
    /// The item text of a value.
    static std::string Encode(const PrefValue& value);

  private:
    LocalStoragePrefsBackend() = default;
    PrefsStatus Set(std::string_view key, const PrefValue& value);

    bool closed_ = false;
};

}  // namespace rb
