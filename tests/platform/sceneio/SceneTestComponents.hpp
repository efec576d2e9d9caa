/*
 * Supplies the component classes that the scene tests fill from JSON. Each class names its fields
 * in VisitFields, and the registration function at the end enters the classes and their callable
 * operations in a registry. After that, a loader can create a component from its "type" name, set
 * its fields through the visitor and bind clicks to its operations. Clicker records the calls it
 * receives, so a test can check which operations ran and with what.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sceneio/ComponentRegistry.hpp"
#include "support/Probe.hpp"
#include "support/TempDir.hpp"

namespace rb::test {

/// A field of every value kind a scene file can set.
class Gadget : public ComponentOf<Gadget> {
  public:
    static constexpr const char* kTypeName = "Gadget";
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset;
    Color tint;
    Quat turn;
    std::vector<int> steps;
    std::vector<Vec3> points;
    std::vector<std::string> names;
    std::vector<bool> switches;
    ClickBinding onClick;
    std::vector<ClickBinding> clicks;

    // The strings are the keys a scene file uses under "fields", and the visitor writes straight
    // into the members. A new member needs a line here before a file can set it.
    void VisitFields(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("turn", turn);
        v.Field("steps", steps);
        v.Field("points", points);
        v.Field("names", names);
        v.Field("switches", switches);
        v.Field("onClick", onClick);
        v.Field("clicks", clicks);
    }
};

/// Fields that carry rules.
class Strict : public ComponentOf<Strict> {
  public:
    static constexpr const char* kTypeName = "Strict";
    Ref<SceneObject> anchor;
    std::vector<Ref<SceneObject>> waypoints;
    int level = 0;

    void VisitFields(FieldVisitor& v) override {
        v.Field("anchor", anchor, {.required = true});
        // The two rules cover different lists: a single waypoint falls short of minCount, while an
        // object followed by null has enough entries but contains a null.
        v.Field("waypoints", waypoints, {.minCount = 2, .noNullElements = true});
        v.Field("level", level, {.required = true});
    }
};

/// A base class and a subclass, for references to components by base class.
class Sensor : public ComponentOf<Sensor> {
  public:
    static constexpr const char* kTypeName = "Sensor";
    float range = 1;
    void VisitFields(FieldVisitor& v) override { v.Field("range", range); }
};

// Naming Sensor as the base makes a Sonar usable wherever a Ref<Sensor> is expected.
class Sonar : public ComponentOf<Sonar, Sensor> {
  public:
    static constexpr const char* kTypeName = "Sonar";
    int pings = 0;
    void VisitFields(FieldVisitor& v) override {
        // Visits the inherited range field first. Without this call, "range" would not be a field
        // of Sonar and a file could not set it.
        Sensor::VisitFields(v);
        v.Field("pings", pings);
    }
};

/// Holds references to sensors.
class Watcher : public ComponentOf<Watcher> {
  public:
    static constexpr const char* kTypeName = "Watcher";
    Ref<Sensor> sensor;
    Ref<Sonar> sonar;
    std::vector<Ref<Sensor>> sensors;
    void VisitFields(FieldVisitor& v) override {
        v.Field("sensor", sensor);
        v.Field("sonar", sonar);
        v.Field("sensors", sensors);
    }
};

/// Operations a click binding can call, one per argument kind.
class Clicker : public ComponentOf<Clicker> {
  public:
    static constexpr const char* kTypeName = "Clicker";
    // One entry per call, in call order. Tests compare the whole list, so the exact text matters,
    // down to the six decimals std::to_string gives a float.
    std::vector<std::string> calls;
    void Press() { calls.push_back("Press"); }
    void Choose(int i) { calls.push_back("Choose " + std::to_string(i)); }
    void Toggle(bool b) { calls.push_back(b ? "Toggle on" : "Toggle off"); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // The parentheses are needed because + binds tighter than ?:. A null object is logged as
    // "none".
    void Focus(SceneObject* o) { calls.push_back("Focus " + (o ? o->Name() : "none")); }
};

// The operation strings are what a binding's "operation" key refers to, and each method's
// parameter type sets the kind of argument. It is inline because more than one test source
// includes this header.
inline void RegisterSceneTestComponents(ComponentRegistry& r) {
    r.Add<Probe>();
    r.Add<Gadget>();
    r.Add<Strict>();
    r.Add<Sensor>();
    r.Add<Sonar>();
    r.Add<Watcher>();
    r.Add<Clicker>();
    r.AddOperation<Clicker>("Press", &Clicker::Press);
    r.AddOperation<Clicker>("Choose", &Clicker::Choose);
    r.AddOperation<Clicker>("Toggle", &Clicker::Toggle);
    r.AddOperation<Clicker>("Scale", &Clicker::Scale);
    r.AddOperation<Clicker>("Say", &Clicker::Say);
    r.AddOperation<Clicker>("Focus", &Clicker::Focus);
    r.AddOperation<Probe>("Tick", &Probe::Tick);
}

}  // namespace rb::test
