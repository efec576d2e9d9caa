#pragma once

// The shipped robot prefab on a floor, headless, with the handles the robot tests and the robot
// benchmark read: its animator, pelvis, bodies, joints and hand sensors, plus a stand-in for
// the movement code that drives the pelvis along z. Free of any test framework, so the
// benchmark shares it.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fight/PhyshicsPart.hpp"
#include "fight/RobotRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb::test {

/// Every parameter of the robot's controller.
inline const std::vector<std::string>& RobotParameters() {
    static const std::vector<std::string> names = {
        "isWalk", "isWalkBack", "isFight",    "isDefense",    "isPush",
        "isWin",  "isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"};
    return names;
}

/// Sets the pelvis body's z velocity every physics step while `speed` is not zero, keeping x
/// and y, the way the fight's movement code does.
class PelvisDriver : public ComponentOf<PelvisDriver> {
  public:
    static constexpr const char* kTypeName = "PelvisDriver";
    Rigidbody* pelvis = nullptr;
    float speed = 0;
    void OnPhysicsStep() override {
        if (!pelvis || speed == 0) return;
        Vec3 v = pelvis->Velocity();
        v.z = speed;
        pelvis->SetVelocity(v);
    }
};

/// One robot instance and the parts of it the tests look at.
struct RobotHandle {
    SceneObject* holder = nullptr;  // the object the instance was spawned under
    SceneObject* root = nullptr;    // the prefab's root, "Robot"
    Animator* animator = nullptr;
    Rigidbody* pelvis = nullptr;
    std::vector<Rigidbody*> bodies;  // every body of the physical skeleton
    std::vector<Joint*> joints;
    std::vector<PhyshicsPart*> parts;
    std::vector<SceneObject*> sensors;  // the two "HitSensor" objects
    PelvisDriver* driver = nullptr;

    SceneObject& At(const std::string& path) const {
        SceneObject* o = root->FindChild(path);
        if (!o) throw std::runtime_error("robot prefab has no '" + path + "'");
        return *o;
    }

    /// Exactly these animator parameters set, every other one cleared.
    void Only(std::initializer_list<const char*> set) const {
        for (const std::string& p : RobotParameters())
            animator->SetBool(p, std::find_if(set.begin(), set.end(),
                                              [&](const char* s) { return p == s; }) != set.end());
    }

    /// Display (animator off, bodies kinematic) or live (animator on, bodies dynamic).
    void SetLive(bool live) const {
        animator->SetEnabled(live);
        for (Rigidbody* b : bodies) b->SetKinematic(!live);
    }

    /// Degrees between the pelvis's up axis and the world's.
    float PelvisTiltDeg() const {
        Vec3 up = pelvis->Rotation() * Vec3{0, 1, 0};
        return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRadToDeg;
    }

    /// Mean over the joints of the angle between each joint's target and its present rotation,
    /// in degrees.
    float MeanTrackingErrorDeg() const {
        float sum = 0;
        for (Joint* j : joints) sum += Quat::Angle(j->TargetRotation(), j->CurrentRotation());
        return joints.empty() ? 0 : sum / static_cast<float>(joints.size());
    }

    /// The fastest body's speed, metres per second.
    float FastestBody() const {
        float fastest = 0;
        for (Rigidbody* b : bodies) fastest = std::max(fastest, b->Velocity().Length());
        return fastest;
    }
};

/// A scene holding a static floor (tagged "ground", top face at y = 0) and robots spawned from
/// assets/prefabs/robot.json.
class RobotTestRig {
  public:
    static constexpr double kFrame = 0.02;

    Scene scene;

    RobotTestRig() {
        RegisterEngineComponents(registry_);
        RegisterRobotComponents(registry_);
        registry_.Add<PelvisDriver>();
        SceneObject& floor = scene.CreateObject("Floor");
        floor.SetTag("ground");
        floor.GetTransform().SetLocalPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({60, 1, 400});
    }

    /// Spawns a robot under a new root object `name` standing at `position`, turned by `yawDeg`
    /// about the up axis. Call before Start().
    RobotHandle& Spawn(const std::string& name, Vec3 position, float yawDeg = 0) {
        SceneObject& holder = scene.CreateObject(name);
        holder.GetTransform().SetLocalPosition(position);
        holder.GetTransform().SetLocalRotation(Quat::Euler(0, yawDeg, 0));
        SceneLoader loader(registry_);
        LoadResult result = loader.SpawnPrefab("robot", scene, &holder);
        if (!result) {
            std::string all;
            for (const LoadError& e : result.errors) all += e.ToString() + "\n";
            throw std::runtime_error("robot prefab did not load:\n" + all);
        }
        auto handle = std::make_unique<RobotHandle>();
        RobotHandle& r = *handle;
        r.holder = &holder;
        r.root = holder.GetTransform().ChildCount() ? &holder.GetTransform().Child(0) : nullptr;
        r.animator = r.root->GetComponent<Animator>();
        r.pelvis = r.At("Body/Balance/Pelvis").GetComponent<Rigidbody>();
        r.bodies = r.At("Body").GetComponentsInChildren<Rigidbody>(true);
        r.joints = r.At("Body").GetComponentsInChildren<Joint>(true);
        r.parts = r.At("Body").GetComponentsInChildren<PhyshicsPart>(true);
        for (const char* hand :
             {"Body/Balance/Pelvis/Spine/UpperArm.L/LowerArm.L/Hand.L/HitSensor",
              "Body/Balance/Pelvis/Spine/UpperArm.R/LowerArm.R/Hand.R/HitSensor"})
            r.sensors.push_back(&r.At(hand));
        r.driver = &holder.AddComponent<PelvisDriver>();
        r.driver->pelvis = r.pelvis;
        robots_.push_back(std::move(handle));
        return r;
    }

    /// Awakens the scene and runs the first frame.
    void Start() {
        scene.Awaken();
        Frame();
    }

    void Frame() { scene.Frame(kFrame); }

    PhysicsWorld& World() { return scene.System<PhysicsWorld>(); }

  private:
    ComponentRegistry registry_;
    std::vector<std::unique_ptr<RobotHandle>> robots_;
};

}  // namespace rb::test
