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
    return ToInt().value_or(0);
}

std::optional<std::int32_t> PrefValue::ToInt() const {
    if (isInt_) return int_;
    // Blanks around the number are allowed (a value typed by hand); from_chars then takes an
    // optional '-' and digits only: no '+', no base prefix.
    const char* first = text_.data();
    const char* last = first + text_.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (first != last && blank(*first)) ++first;
    while (last != first && blank(last[-1])) --last;
    std::int32_t parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return parsed;
}

std::string PrefValue::AsString() const {
    return isInt_ ? std::to_string(int_) : text_;
}

}  // namespace rb
