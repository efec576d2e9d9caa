#include "assembly/TagsAndCharakteristiks.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

// The value stored under key in entry, or nullptr when the entry has no such key.
const std::string* ValueOf(const TagsAndCharakteristiks::Entry& entry, std::string_view key) {
    for (const auto& [k, value] : entry)
        if (k == key) return &value;
    return nullptr;
}

// A badge text as a decimal integer: optional surrounding spaces and an optional sign. Anything
// else, or a number outside the 32-bit range, is not a value.
std::optional<std::int32_t> ParseBadge(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The entry's value under key, 0 (with an error line) when it is missing or not a number.
std::int64_t Amount(const TagsAndCharakteristiks::Entry& entry, const std::string& name,
                    std::string_view key) {
    const std::string* text = ValueOf(entry, key);
    const std::optional<std::int32_t> value = text ? ParseBadge(*text) : std::nullopt;
    if (!value) {
        Log::Error("TagsAndCharakteristiks: the \"" + std::string(key) + "\" value of \"" + name +
                   "\" is not a whole number; it counts as 0");
        return 0;
    }
    return *value;
}

// Totals stay within the 32-bit range instead of wrapping around.
int Saturated(std::int64_t total) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(total < kMin ? kMin : (total > kMax ? kMax : total));
}

}  // namespace

void TagsAndCharakteristiks::AddCharakteristics(const std::string& name) {
    Apply(name, 1);
}

void TagsAndCharakteristiks::MinusCharacterisitcs(const std::string& name) {
    Apply(name, -1);
}

void TagsAndCharakteristiks::Apply(const std::string& name, int sign) {
    bool matched = false;
    for (const Entry& entry : parts) {
        const std::string* entryName = ValueOf(entry, "name");
        if (!entryName || *entryName != name) continue;
        matched = true;
        swordCount = Saturated(swordCount + sign * Amount(entry, name, "sword"));
        shieldCount = Saturated(shieldCount + sign * Amount(entry, name, "shield"));
    }
    if (matched) ShowCounts();
}

void TagsAndCharakteristiks::ShowCounts() {
    if (swordText) swordText->SetText(std::to_string(swordCount));
    if (shieldText) shieldText->SetText(std::to_string(shieldCount));
}

void TagsAndCharakteristiks::VisitFields(FieldVisitor& v) {
    v.Field("swordText", swordText, FieldRule{.required = true});
    v.Field("shieldText", shieldText, FieldRule{.required = true});
}

void TagsAndCharakteristiks::OnCreate() {
    singletone = this;
}

void TagsAndCharakteristiks::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

void TagsAndCharakteristiks::OnEnable() {
    swordCount = 0;
    shieldCount = 0;
    ShowCounts();
}

}  // namespace rb
