#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationFiles.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/core/Scene.hpp"

namespace rb::test {

/// Parses controller JSON text (inline clips) and fails the test on any error.
inline std::shared_ptr<const AnimatorController> ParseOrFail(const std::string& text) {
    std::vector<std::string> errors;
    auto c =
        AnimatorController::Parse(text, "test.controller.json", AnimationFiles::Root(), errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return c;
}

/// An inline clip that holds one bone "B" at x degrees about the x axis.
inline std::string HoldClip(float x, bool loop = true, double length = 1.0) {
    return "{\"length\": " + std::to_string(length) + ", \"loop\": " + (loop ? "true" : "false") +
           ", \"bones\": {\"B\": [{\"time\": 0, \"euler\": [" + std::to_string(x) + ", 0, 0]}]}}";
}

/// Angle about x, in degrees (-180..180), of a rotation about the x axis.
inline float XAngle(Quat q) {
    return 2.0f * std::atan2(q.x, q.w) * kRadToDeg;
}

/// A scene with an object "Rig" carrying an Animator whose root is "Rig", and a bone "B"
/// below it (under "Rig/Arm").
struct OneBoneRig {
    Scene scene;
    SceneObject& rig = scene.CreateObject("Rig");
    SceneObject& arm = scene.CreateObject("Arm", &rig);
    SceneObject& bone = scene.CreateObject("B", &arm);
    Animator& animator = rig.AddComponent<Animator>();

    explicit OneBoneRig(const std::string& controllerJson) {
        animator.SetController(ParseOrFail(controllerJson));
        scene.Awaken();
    }
    float BoneX() const { return XAngle(bone.GetTransform().LocalRotation()); }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
};

/// The robot skeleton the shipped clips are made for, with the reference proportions (units):
/// pelvis 1.0 above the ground, spine 0.2 above the pelvis, head 0.55 above the spine base,
/// shoulders 0.3 to each side and 0.45 up, upper and lower arms 0.3 each, thighs and shins 0.45.
/// The robot faces +z, its left side is +x. Returns the skeleton root "Skeleton".
inline SceneObject& BuildRobotSkeleton(Scene& scene, SceneObject* parent = nullptr) {
    SceneObject& top = scene.CreateObject("Skeleton", parent);
    auto bone = [&](const std::string& name, SceneObject& under, Vec3 offset) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name, &under);
        o.GetTransform().SetLocalPosition(offset);
        return o;
    };
    SceneObject& pelvis = bone("Pelvis", top, {0, 1.0f, 0});
    SceneObject& spine = bone("Spine", pelvis, {0, 0.2f, 0});
    bone("Head", spine, {0, 0.55f, 0});
    for (int side : {1, -1}) {
        const std::string s = side > 0 ? ".L" : ".R";
        const float x = static_cast<float>(side);
        SceneObject& upper = bone("UpperArm" + s, spine, {0.3f * x, 0.45f, 0});
        SceneObject& lower = bone("LowerArm" + s, upper, {0, -0.3f, 0});
        bone("Hand" + s, lower, {0, -0.3f, 0});
        SceneObject& thigh = bone("Thigh" + s, pelvis, {0.12f * x, -0.05f, 0});
        SceneObject& shin = bone("Shin" + s, thigh, {0, -0.45f, 0});
        bone("Foot" + s, shin, {0, -0.45f, 0});
    }
    return top;
}

}  // namespace rb::test
