#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/time/Routine.hpp"

namespace rb {

class Image;

/// A demolition sequence: drops the robots' listed parts one by one while its object is active.
class PartsDestroy : public ComponentOf<PartsDestroy> {
  public:
    static constexpr const char* kTypeName = "PartsDestroy";

    /// Seconds since its object became active.
    float timer = 0.0f;
    /// 1-based number of the next enemy part to drop.
    int enemyN = 1;
    /// 1-based number of the next player part to drop.
    int myBotN = 1;
    /// The player's parts, in dropping order.
    std::vector<Ref<SceneObject>> myBot;
    /// The enemy's parts, in dropping order.
    std::vector<Ref<SceneObject>> enemy;
    /// The barrel that pops at the first enemy part.
    Ref<SceneObject> barrel;
    /// The progress image, lowered for each enemy part.
    Ref<Image> img;
    /// Shown when the enemy's list is used up.
    Ref<SceneObject> win;

    /// The barrel pop.
    void MetalBurrelUnlock();
    /// Waits 1 s, then shrinks the barrel away.
    Routine Br();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Drops the parts that are due.
    void OnFrame() override;
};

}  // namespace rb
