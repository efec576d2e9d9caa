/*
 * Checks component registration and click bindings. The first test fills bare registries, one
 * module at a time, and creates components from them by name without a scene. The second builds a
 * scene, gives one button seven bindings, each naming an object, a component, an operation and an
 * argument, then taps it once. The results are read from the components themselves, so that single
 * click has to carry out the whole list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FluidEmitter.hpp"
#include "platform/render/ParticleRope.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
using test::UiScene;

TEST(UiRegistry, EachModuleRegistersItsOwnClassesByTheirSceneNames) {
    struct Case {
        void (*registerModule)(ComponentRegistry&);
        std::vector<const char*> names;
        const char* elsewhere;  // a class of another module, not registered here
    } cases[] = {
        {RegisterUiComponents,
         {"Canvas", "RectLayout", "Image", "Text", "Button", "Joystick", "HitFeedback",
          "TextBackdrop"},
         "Camera"},
        {RegisterRenderComponents,
         {"Camera", "MeshRenderer", "Outline", "ParticleSystem", "ParticleRope", "FluidEmitter",
          "CameraFraming"},
         "Canvas"},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case keeps the modules apart: with a shared one, the class
        // from elsewhere could already have been registered by the other module.
        ComponentRegistry registry;
        c.registerModule(registry);
        for (const char* name : c.names) {
            SCOPED_TRACE(name);
            std::unique_ptr<Component> made = registry.Create(name);
            ASSERT_NE(made, nullptr);
            EXPECT_STREQ(made->TypeName(), name);
            ComponentRegistry::ArgKind kind{};
            // SetEnabled must be found for each class and take a bool, which is what the binding
            // that disables the bar's Image in the next test relies on.
            EXPECT_TRUE(registry.FindOperation(name, "SetEnabled", &kind));
            EXPECT_EQ(kind, ComponentRegistry::ArgKind::Bool);
        }
        EXPECT_EQ(registry.Create(c.elsewhere), nullptr);
    }
    ComponentRegistry ui;
    RegisterUiComponents(ui);
    EXPECT_NE(ui.Create("PhysicsPicker"), nullptr);
}

TEST(UiRegistry, SceneBindingsReachTheEngineOperations) {
    UiScene ui;
    SceneObject& fx = ui.scene.CreateObject("Confetti");
    ParticleSystem& confetti = fx.AddComponent<ParticleSystem>();
    confetti.burstCount = 12;
    SceneObject& bar = ui.Element("Bar", nullptr, {0.5f, 0}, {0, 20}, {200, 20});
    SceneObject& label = ui.Element("Label", nullptr, {0.5f, 0}, {0, 60}, {200, 20});
    label.AddComponent<Text>();
    SceneObject& tap = ui.scene.CreateObject("Tap");
    FluidEmitter& fluid = tap.AddComponent<FluidEmitter>();
    ParticleRope& rope = tap.AddComponent<ParticleRope>();
    Button& other = ui.ButtonAt("Other", {0, 300});
    Button& b = ui.ButtonAt("Win", {0, 0});
    // The empty braces are for an operation without an argument. The other bindings pass a float,
    // a string or a bool.
    b.AddClickBinding({&fx, "ParticleSystem", "Play", {}});
    // 2 lies past a full bar on purpose: the amount read back below must be 1.
    b.AddClickBinding({&bar, "Image", "SetFillAmount", 2.0f});
    b.AddClickBinding({&label, "Text", "SetText", std::string("Victory")});
    b.AddClickBinding({&tap, "FluidEmitter", "SetEmissionSpeed", 3.0f});
    // A multiplier of 0 gives an expected resistance of 0 whatever the rope started with.
    b.AddClickBinding({&tap, "ParticleRope", "SetTearResistanceMultiplier", 0.0f});
    b.AddClickBinding({&other.Owner(), "Button", "SetInteractable", false});
    // This targets the same Image as the fill binding, and the test expects both effects to remain
    // after the tap.
    b.AddClickBinding({&bar, "Image", "SetEnabled", false});
    ui.Frame();

    ui.Tap(b.Owner());
    EXPECT_TRUE(confetti.IsPlaying());
    EXPECT_EQ(confetti.ParticleCount(), 12);
    EXPECT_EQ(bar.GetComponent<Image>()->FillAmount(), 1.0f);
    EXPECT_FALSE(bar.GetComponent<Image>()->Enabled());
    EXPECT_EQ(label.GetComponent<Text>()->GetText(), "Victory");
    EXPECT_EQ(fluid.emissionSpeed, 3.0f);
    EXPECT_EQ(rope.TearResistance(), 0.0f);
    EXPECT_FALSE(other.IsInteractable());
}

}  // namespace rb
