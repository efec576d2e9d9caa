#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb::test {

using Lines = std::vector<std::string>;

/// Writes "label enter other" / "label leave other" for every trigger event its object hears,
/// other being the name of the other collider's object, and can run a test's code on each.
class TriggerLog : public ComponentOf<TriggerLog> {
  public:
    static constexpr const char* kTypeName = "TriggerLog";
    std::string label;
    std::shared_ptr<Lines> lines;
    std::function<void(Collider& other, bool enter)> onEvent;
    /// The last collider passed in, to check which collider an event names.
    Collider* lastOther = nullptr;

    void OnTriggerEnter(Collider& other) override { Record(other, true); }
    void OnTriggerLeave(Collider& other) override { Record(other, false); }

  private:
    void Record(Collider& other, bool enter) {
        lastOther = &other;
        if (lines) lines->push_back(label + (enter ? " enter " : " leave ") + other.Owner().Name());
        if (onEvent) onEvent(other, enter);
    }
};

/// A scene with a physics world and helpers to place boxes and step it.
class PhysicsScene {
  public:
    Scene scene;
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();

    PhysicsWorld& World() { return scene.System<PhysicsWorld>(); }

    /// An object at pos carrying a box collider of the given size.
    SceneObject& Box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1},
                     SceneObject* parent = nullptr, bool trigger = false) {
        SceneObject& o = scene.CreateObject(name, parent);
        if (parent)
            o.GetTransform().SetPosition(pos);
        else
            o.GetTransform().SetLocalPosition(pos);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }

    Rigidbody& Body(SceneObject& o, bool kinematic = false, float mass = 1, bool gravity = true) {
        auto& b = o.AddComponent<Rigidbody>();
        b.SetKinematic(kinematic);
        b.SetMass(mass);
        b.SetUseGravity(gravity);
        return b;
    }

    TriggerLog& Log(SceneObject& o, const std::string& label) {
        auto& l = o.AddComponent<TriggerLog>();
        l.label = label;
        l.lines = lines;
        return l;
    }

    /// Runs n frames of exactly one physics step each.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) scene.Frame(0.02);
    }
};

}  // namespace rb::test
