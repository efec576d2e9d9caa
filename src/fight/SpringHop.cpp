#include "fight/SpringHop.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb::spring_hop {

void Push(Component& jumper) {
    Rigidbody* body = jumper.GetComponent<Rigidbody>();
    if (!body) {
        Log::Error(std::string(jumper.TypeName()) + " on " + jumper.Owner().Path() +
                   ": no Rigidbody on its object; the hop is skipped");
        return;
    }
    // ForceMode::Force acts over the next physics step only: a push, not a blow.
    body->AddForce({0, kForce, 0}, ForceMode::Force);
}

}  // namespace rb::spring_hop
