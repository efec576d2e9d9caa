/*
 * Keeps a menu flag in step with the component's enabled state and publishes the latest created
 * instance through a static pointer.
 */
#include "flow/InMenuEvent.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void InMenuEvent::VisitFields(FieldVisitor& /*v*/) {}

void InMenuEvent::OnCreate() {
    singletone = this;
}

void InMenuEvent::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

void InMenuEvent::OnEnable() {
    isInMenu = true;
}

void InMenuEvent::OnDisable() {
    isInMenu = false;
}

}  // namespace rb
