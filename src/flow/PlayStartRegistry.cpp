/*
 * Hands a registry the component types behind the play start and its menus, and names the methods
 * that can be called through it.
 */
#include "flow/PlayStartRegistry.hpp"

#include "flow/InMenuEvent.hpp"
#include "flow/MuteButton.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "flow/PunchSlotsLook.hpp"
#include "flow/PushHint.hpp"
#include "flow/ScreenCover.hpp"
#include "flow/SendMenuEvent.hpp"
#include "flow/StartLevel.hpp"
#include "flow/TutorLogic.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterPlayStartComponents(ComponentRegistry& registry) {
    registry.Add<PlayBtnEvents>();
    // The method pointer tells which class owns the operation, so the name carries no class
    // prefix.
    registry.AddOperation("GameStart", &PlayBtnEvents::GameStart);
    registry.Add<StartLevel>();
    registry.Add<TutorLogic>();
    registry.AddOperation("HandDeactive", &TutorLogic::HandDeactive);
    registry.AddOperation("TutorDeactive", &TutorLogic::TutorDeactive);
    registry.Add<InMenuEvent>();
    registry.Add<SendMenuEvent>();
    // Needs no operation, since it subscribes to its button's clicks in OnCreate.
    registry.Add<MuteButton>();
    registry.Add<ScreenCover>();
    registry.Add<PushHint>();
    registry.Add<PunchSlotsLook>();
}

}  // namespace rb
