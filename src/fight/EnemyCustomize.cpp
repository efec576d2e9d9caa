#include "fight/EnemyCustomize.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// Shows exactly one variant of slot: the level's own while the slot has that many, else one
// drawn at random. A negative stored level (never written by the game) names no variant and
// is treated like a level past the variants. Throws when the slot has no variant to show.
void Configure(SceneObject& slot, int level, RandomSource* random) {
    slot.SetActive(true);
    const Transform& t = slot.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) t.Child(i).SetActive(false);

    const std::size_t count = t.ChildCount();
    if (count == 0) throw std::out_of_range("enemy slot " + slot.Path() + " has no variants");
    std::size_t shown = 0;
    if (level >= 0 && static_cast<std::size_t>(level) < count) {
        shown = static_cast<std::size_t>(level);
    } else {
        if (!random) throw MissingReference("no random source for enemy slot " + slot.Path());
        const int drawn = random->Range(0, static_cast<int>(count));
        if (drawn < 0 || static_cast<std::size_t>(drawn) >= count)
            throw std::out_of_range("random variant out of range for " + slot.Path());
        shown = static_cast<std::size_t>(drawn);
    }
    t.Child(shown).SetActive(true);
}

}  // namespace

void EnemyCustomize::ChangePart() {
    try {
        Services& services = GetScene().GetServices();
        const Prefs* prefs = services.prefs;
        tempPart = prefs ? prefs->ReadInt(StoreKeys::kLevelNumber) : 0;
        for (const Ref<BoxCollider>& part : parts)
            Configure(part->Owner(), tempPart, services.random.get());
    } catch (const std::exception&) {
        // A faulty slot ends the configuration: the slots after it stay as the scene left them.
    }
}

void EnemyCustomize::VisitFields(FieldVisitor& v) {
    v.Field("parts", parts, FieldRule{.noNullElements = true});
}

void EnemyCustomize::OnStart() {
    ChangePart();
}

}  // namespace rb
