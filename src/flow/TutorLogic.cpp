#include "flow/TutorLogic.hpp"

#include "platform/animation/Tween.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// One way of the hand's pulse, in seconds.
constexpr double kPulseSeconds = 0.3;

}  // namespace

void TutorLogic::HandDeactive() {
    hand->SetActive(false);
}

void TutorLogic::TutorDeactive() {
    tutorial->SetActive(false);
    Owner().SetActive(false);
}

void TutorLogic::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    v.Field("tutorial", tutorial, required);
    v.Field("hand", hand, required);
}

void TutorLogic::OnStart() {
    const Prefs* prefs = GetScene().GetServices().prefs;
    if (!prefs) throw MissingReference("TutorLogic: no preferences store");
    if (prefs->Has(StoreKeys::kTutorDone)) {
        Owner().SetActive(false);
        tutorial->SetActive(false);
        return;
    }
    tutorial->SetActive(true);
    // Pulses between the hand's own scale and full size for as long as the hand exists.
    Tween::ScaleTo(*hand, Vec3{1.0f, 1.0f, 1.0f}, kPulseSeconds, TweenLoop::Yoyo);
}

void TutorLogic::OnFrame() {
    // The hand hides while a card is touched; it comes back when the touch ends.
    if (GetScene().System<Input>().PointerReleased()) hand->SetActive(true);
}

}  // namespace rb
