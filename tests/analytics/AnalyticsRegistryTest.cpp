/*
 * Checks that registering the analytics components makes them creatable by name and makes a menu
 * event callable by name. Each test fills its own registry, so neither depends on the other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/AmplitudeManager.hpp"
#include "analytics/AnalyticsRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::AnalyticsCall;
using test::GameFixture;

TEST(AnalyticsRegistry, ScenesCanNameTheAnalyticsClasses) {
    ComponentRegistry registry;
    RegisterAnalyticsComponents(registry);
    for (const char* name : {"AmplitudeManager", "FirebaseInit", "GameAnalyticsMngr"}) {
        auto component = registry.Create(name);
        // Stops the test on an unknown name, because the next line dereferences the component.
        ASSERT_NE(component, nullptr) << name;
        EXPECT_STREQ(component->TypeName(), name);
    }
}

TEST(AnalyticsRegistry, ABoundMenuEventReachesBothServices) {
    ComponentRegistry registry;
    RegisterAnalyticsComponents(registry);
    GameFixture fx;
    AmplitudeManager& manager = fx.Add<AmplitudeManager>("Analytics");
    fx.Frame();
    // Drops what start-up sent, so the exact match below sees only the bound call, design first
    // and then event.
    fx.ClearAnalytics();

    ASSERT_TRUE(registry.Call(manager, "SendMenuEvent", {}));
    EXPECT_THAT(fx.Analytics(),
                ::testing::ElementsAre(AnalyticsCall{"design", "main_menu", std::nullopt},
                                       AnalyticsCall{"event", "main_menu", std::nullopt}));
}

}  // namespace
}  // namespace rb
