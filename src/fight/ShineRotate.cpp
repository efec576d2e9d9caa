/*
 * Steps the z angle per frame, so turning speed follows frame rate.
 */
#include "fight/ShineRotate.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ShineRotate::OnFrame() {
    Vec3 euler = GetTransform().EulerAngles();
    euler.z += 1.0f;
    GetTransform().SetEulerAngles(euler);
}

}  // namespace rb
