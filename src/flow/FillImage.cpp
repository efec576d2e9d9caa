#include "flow/FillImage.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "flow/WinElements.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

constexpr const char* kFillLevel = "FillLevel";
// A third of the bar, a little more so that three showings overfill it.
constexpr float kStep = 0.34f;

// The value a counter takes after value. The largest stored value would overflow; it goes on
// with the smallest value that has the same remainder modulo 3 as the true successor, so the
// meter's cycle is kept.
std::int32_t Next(std::int32_t value) {
    if (value < std::numeric_limits<std::int32_t>::max()) return value + 1;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(value) + 1) % 3);
}

// The shortest text that reads back as the same float, as a phone prints it: 0.34f is "0.34",
// 1.02f is "1.02".
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return "nan";
    return std::string(buffer, end);
}

// The fill a showing aims at, from the number of earlier showings: 0.34, 0.68 or 1.02 in single
// precision. The remainder is taken non-negative, so a damaged negative count still aims at one
// of the three.
float TargetFill(std::int32_t fillLevel) {
    const std::int32_t phase = ((fillLevel % 3) + 3) % 3;
    return kStep + static_cast<float>(phase) * kStep;
}

}  // namespace

void FillImage::VisitFields(FieldVisitor& v) {
    v.Field("temp", temp);
    v.Field("nextCaption", nextCaption);
}

void FillImage::OnEnable() {
    _winElem = GetScene().Find<WinElements>();

    const std::vector<SceneObject*>& children = GetTransform().Children();
    if (children.size() >= 1) children[0]->SetActive(false);
    image = children.size() >= 2 ? children[1]->GetComponent<Image>() : nullptr;
    if (image)
        image->SetFillAmount(temp);
    else
        Log::Error("FillImage on '" + Owner().Path() + "': child 1 carries no Image to fill");

    Prefs* prefs = GetScene().GetServices().prefs;
    if (!prefs) throw MissingReference("no preferences store");
    if (!prefs->Has(kFillLevel)) prefs->WriteInt(kFillLevel, 0);
    const std::int32_t fillLevel = prefs->ReadInt(kFillLevel);
    endCount = TargetFill(fillLevel);
    prefs->WriteInt(kFillLevel, Next(fillLevel));
    Log::Info("End count: " + FloatText(endCount));

    if (SceneObject* caption = nextCaption.Get()) caption->SetActive(!(endCount > 1.0f));
    if (endCount > 1.0f) {
        prefs->WriteInt(StoreKeys::kTempObject, Next(prefs->ReadInt(StoreKeys::kTempObject)));
        _winElem->_youUnlock->SetActive(true);
        _winElem->_get->SetActive(true);
        _winElem->_next->SetActive(false);
    } else {
        _winElem->_youUnlock->SetActive(false);
        _winElem->_next->SetActive(true);
        _winElem->_get->SetActive(false);
    }
}

void FillImage::OnFrame() {
    if (!image) return;
    if (temp < endCount) {
        temp += static_cast<float>(GetScene().GetClock().DeltaTime());
        image->SetFillAmount(temp);
    }
    // The image holds its fill within 0..1, so any fill past the top reads exactly 1.
    if (image->FillAmount() == 1.0f) {
        const std::vector<SceneObject*>& children = GetTransform().Children();
        if (!children.empty()) children[0]->SetActive(true);
    }
}

}  // namespace rb
