#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

/// One stored preference value: a 32-bit integer or a string. Either kind can be read as the
/// other, so a reader never fails on a key that another writer stored with the other kind:
/// - read as an integer, a string gives the integer it spells when it is an optional '-'
///   followed by decimal digits, with blanks around allowed, and fits in 32 bits ("42" -> 42,
///   "-7" -> -7, " 5" -> 5); any other string ("true", "", "5x", "+3", "2147483648") gives 0;
/// - read as a string, an integer gives its decimal text (-5 -> "-5").
class PrefValue {
  public:
    /// The zero integer.
    PrefValue() = default;
    /// An integer value.
    static PrefValue Int(std::int32_t value);
    /// A string value; the bytes are kept as given (any bytes, including NUL).
    static PrefValue String(std::string_view text);

    /// True when the value was stored as an integer, false for a string.
    bool IsInt() const { return isInt_; }
    /// The value read as an integer (see the class comment for strings).
    std::int32_t AsInt() const;
    /// The integer the value is or spells (see the class comment); nothing for another string.
    std::optional<std::int32_t> ToInt() const;
    /// The value read as a string (see the class comment for integers).
    std::string AsString() const;

    /// Same kind and same content.
    bool operator==(const PrefValue& other) const = default;

  private:
    bool isInt_ = true;
    std::int32_t int_ = 0;
    std::string text_;
};

/// A key with its value, as listed by a store (lists are sorted by key, byte by byte).
struct PrefEntry {
    /// The key, byte for byte as written.
    std::string key;
    /// Its value, of the kind it was written with.
    PrefValue value;

    /// Same key and same value.
    bool operator==(const PrefEntry& other) const = default;
};

}  // namespace rb
