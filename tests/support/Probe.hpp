#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"

namespace rb::test {

/// Shared journal of hook calls, "name.Hook" per entry.
using Journal = std::shared_ptr<std::vector<std::string>>;

/// A component that writes every lifecycle hook to a journal and can run a test's code on any
/// hook, so a test reads like the order it expects.
class Probe : public ComponentOf<Probe> {
  public:
    static constexpr const char* kTypeName = "Probe";
    std::string label;
    Journal journal;
    std::function<void(Probe&)> onCreate, onEnable, onStart, onFrame, onStep, onDisable, onDestroy;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    std::vector<Ref<SceneObject>> items;
    int counter = 0;

    void VisitFields(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("items", items);
        v.Field("counter", counter);
    }
    void OnCreate() override { Hook("OnCreate", onCreate); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnStart() override { Hook("OnStart", onStart); }
    void OnFrame() override { Hook("OnFrame", onFrame); }
    void OnPhysicsStep() override { Hook("OnPhysicsStep", onStep); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void Tick() { ++counter; }

  private:
    void Hook(const char* hook, const std::function<void(Probe&)>& fn) {
        if (journal) journal->push_back(label + "." + hook);
        if (fn) fn(*this);
    }
};

/// Adds a probe labelled label to object, writing to journal.
inline Probe& AddProbe(SceneObject& object, const std::string& label, Journal journal) {
    Probe& p = object.AddComponent<Probe>();
    p.label = label;
    p.journal = std::move(journal);
    return p;
}

inline Journal NewJournal() {
    return std::make_shared<std::vector<std::string>>();
}

/// Runs frames of dt until seconds of real time have passed.
inline void RunFor(Scene& scene, double seconds, double dt = 0.02) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) scene.Frame(dt);
}

}  // namespace rb::test
