#include "assembly/CharakteristicksAdd.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "assembly/TagsAndCharakteristiks.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

constexpr std::size_t kElementCount = 8;

// The badge texts of each element; nullptr keeps the text the template has in the scene.
struct BadgeTexts {
    const char* sword;
    const char* shield;
};
constexpr std::array<BadgeTexts, kElementCount> kBadgeTexts{{
    {nullptr, nullptr},
    {nullptr, "2"},
    {"2", nullptr},
    {"2", nullptr},
    {nullptr, "2"},
    {"3", "2"},
    {"2", "3"},
    {"3", "3"},
}};

// The number text of a badge (on its child 0), or nullptr when the badge has none.
Text* Label(const SceneObject& badge) {
    const Transform& t = badge.GetTransform();
    return t.ChildCount() > 0 ? t.Child(0).GetComponent<Text>() : nullptr;
}

// A copy of the template under element, at the template's local position.
SceneObject& CloneBadge(Scene& scene, const SceneObject& badgeTemplate, SceneObject& element) {
    SceneObject& badge = scene.Clone(badgeTemplate, &element);
    badge.GetTransform().SetLocalPosition(badgeTemplate.GetTransform().LocalPosition());
    return badge;
}

// The label's text after writing text into it (nullptr keeps the template's).
std::string Write(Text* label, const char* text) {
    if (!label) return {};
    if (text) label->SetText(text);
    return label->GetText();
}

}  // namespace

void CharakteristicksAdd::OnCreate() {
    Scene& scene = GetScene();
    tagsAndCharakteristiks = scene.Find<TagsAndCharakteristiks>();
    if (!tagsAndCharakteristiks)
        Log::Error(
            "CharakteristicksAdd: no active TagsAndCharakteristiks; the badges get no entries");

    const Transform& own = GetTransform();
    if (own.ChildCount() == 0 || own.Child(0).GetTransform().ChildCount() < 2) {
        Log::Error(
            "CharakteristicksAdd: element 0 needs the shield badge (child 0) and the sword badge "
            "(child 1); no badges built");
        return;
    }
    const SceneObject& element0 = own.Child(0);
    const SceneObject& swordTemplate = element0.GetTransform().Child(1);
    const SceneObject& shieldTemplate = element0.GetTransform().Child(0);
    if (!Label(swordTemplate) || !Label(shieldTemplate))
        Log::Error("CharakteristicksAdd: a badge template has no text on its child 0");

    const std::size_t count = std::min(kElementCount, own.ChildCount());
    if (count < kElementCount)
        Log::Error("CharakteristicksAdd: " + std::to_string(count) + " elements instead of " +
                   std::to_string(kElementCount) + "; only those are built");

    for (std::size_t i = 0; i < count; ++i) {
        SceneObject& element = own.Child(i);
        const SceneObject& sword = CloneBadge(scene, swordTemplate, element);
        const SceneObject& shield = CloneBadge(scene, shieldTemplate, element);
        elementPositions.push_back(element.GetTransform().LocalPosition());
        std::string swordValue = Write(Label(sword), kBadgeTexts[i].sword);
        std::string shieldValue = Write(Label(shield), kBadgeTexts[i].shield);
        if (tagsAndCharakteristiks)
            tagsAndCharakteristiks->parts.push_back({{"name", element.Tag()},
                                                     {"sword", std::move(swordValue)},
                                                     {"shield", std::move(shieldValue)}});
    }
}

void CharakteristicksAdd::OnEnable() {
    const Transform& own = GetTransform();
    // An element removed since the build leaves fewer children than recorded positions.
    const std::size_t count = std::min(elementPositions.size(), own.ChildCount());
    for (std::size_t i = 0; i < count; ++i)
        own.Child(i).GetTransform().SetLocalPosition(elementPositions[i]);
}

}  // namespace rb
