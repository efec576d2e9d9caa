/*
 * Checks that scene data can reach the play-start components by name: the registry creates them,
 * finds their operations and calls one on a live component.
 */
#include <gtest/gtest.h>

#include "flow/PlayStartRegistry.hpp"
#include "flow/PlayStartScene.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {
namespace {

TEST(PlayStartRegistry, ScenesCanNameTheClassesAndBindThePlayStart) {
    ComponentRegistry registry;
    RegisterPlayStartComponents(registry);
    for (const char* name :
         {"PlayBtnEvents", "StartLevel", "TutorLogic", "InMenuEvent", "SendMenuEvent"}) {
        auto component = registry.Create(name);
        ASSERT_NE(component, nullptr) << name;
        EXPECT_STREQ(component->TypeName(), name);
    }
    for (const char* op : {"HandDeactive", "TutorDeactive"})
        EXPECT_TRUE(registry.FindOperation("TutorLogic", op, nullptr)) << op;

    test::PlayStartScene s;
    s.Start();
    ASSERT_TRUE(registry.Call(s.play, "GameStart", {}));
    EXPECT_TRUE(s.joystick.ActiveSelf());
    // One start gives two records, because the level start is sent once as a "design" call and
    // once as an "event" call.
    EXPECT_EQ(s.fx.AnalyticsNamed("level_start").size(), 2u);
}

}  // namespace
}  // namespace rb
