/*
 * Shows either the arm cards or their paired leg cards, matching the two lists by index.
 * ObjectTranslate calls in through the static pointer, which holds from creation to destruction.
 * Disabling the component brings the arm cards back.
 */
#include "assembly/EnableLegs.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace rb {
void EnableLegs::DisableArms() {
    // An arm card without a paired leg card only hides.
    for (std::size_t i = 0; i < arms.size(); ++i) {
        SetActiveIfLive(arms[i], false);
        // With three arms and two legs, index 2 hides its arm card and shows nothing.
        if (i < legs.size()) SetActiveIfLive(legs[i], true);
    }
}

void EnableLegs::EnableArms() {
    for (std::size_t i = 0; i < arms.size(); ++i) {
        SetActiveIfLive(arms[i], true);
        if (i < legs.size()) SetActiveIfLive(legs[i], false);
    }
}

void EnableLegs::VisitFields(FieldVisitor& v) {
    const FieldRule cards{.noNullElements = true};
    v.Field("arms", arms, cards);
    v.Field("legs", legs, cards);
}

void EnableLegs::OnCreate() {
    singletone = this;
    if (legs.size() < arms.size())
        Log::Error("EnableLegs: " + std::to_string(arms.size()) + " arm cards but " +
                   std::to_string(legs.size()) +
                   " leg cards; the arm cards without a leg card only hide");
}

void EnableLegs::OnDestroy() {
    // Another instance created later may own the pointer by now, so only its current holder clears
    // it.
    if (singletone == this) singletone = nullptr;
}

void EnableLegs::OnDisable() {
    EnableArms();
}

}  // namespace rb
