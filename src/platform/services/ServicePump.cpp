/*
 * Pumps a scene's services each frame, if it has any.
 */
#include "platform/services/ServicePump.hpp"

#include "platform/services/Services.hpp"

namespace rb {

void ServicePump::EarlyFrame(Scene& scene) {
    if (scene.HasServices()) scene.GetServices().Pump();
}

}  // namespace rb
