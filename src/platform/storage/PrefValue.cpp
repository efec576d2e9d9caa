#include "platform/storage/PrefValue.hpp"

#include <charconv>

namespace rb {

PrefValue PrefValue::Int(std::int32_t value) {
    PrefValue v;
    v.isInt_ = true;
    v.int_ = value;
    return v;
}

PrefValue PrefValue::String(std::string_view text) {
    PrefValue v;
    v.isInt_ = false;
    v.text_ = std::string(text);
    return v;
}

std::int32_t PrefValue::AsInt() const {
    if (isInt_) return int_;
    // from_chars takes an optional '-' and digits only: no blanks, no '+', no base prefix.
    std::int32_t parsed = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last || first == last) return 0;
    return parsed;
}

std::string PrefValue::AsString() const {
    return isInt_ ? std::to_string(int_) : text_;
}

}  // namespace rb
