/*
 * Checks that scene files can create the location and tower components by their type names, and
 * that the loader turns down a location chooser whose list of locations is too short. The second
 * check loads the same scene text twice, changing only that list.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "fight/TowerRegistry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

TEST(TowerRegistry, ScenesCanNameTheLocationAndTowerClasses) {
    ComponentRegistry registry;
    RegisterTowerComponents(registry);
    for (const char* name : {"LocationChange", "PlaceEnemyOnStart", "NewPlaneAppear",
                             "TowerTrigger", "PartsDestroy"}) {
        // The name must round-trip: what Create builds from a string reports that same string as
        // its type name.
        auto component = registry.Create(name);
        ASSERT_NE(component, nullptr) << name;
        EXPECT_STREQ(component->TypeName(), name);
    }
}

// The location chooser with `locations` as its list of locations.
std::string Chooser(const std::string& locations) {
    return R"({"objects": [
        {"name": "Sensors", "components": [{"type": "PartDestroy"}, {"type": "PlayerDamageEvent"}]},
        {"name": "Push"}, {"name": "Walls"}, {"name": "A"}, {"name": "B"}, {"name": "C"},
        {"name": "Assembly", "components": [{"type": "LocationChange", "fields": {
            "pushBtn": "Push", "walls": "Walls",
            "partDestroy": {"path": "Sensors", "type": "PartDestroy"},
            "playerDamageEvent": {"path": "Sensors", "type": "PlayerDamageEvent"},
            "healthPanels": ["A", "B"], "locations": )" +
           locations + "}}]}]}";
}

TEST(TowerRegistry, ASceneGivingTheChooserFewerThanThreeLocationsIsRefused) {
    ComponentRegistry registry;
    RegisterTowerComponents(registry);
    // The chooser's scene also names these two types, on its Sensors object, so the loader has to
    // know them too.
    registry.Add<PartDestroy>();
    registry.Add<PlayerDamageEvent>();
    SceneLoader loader(registry);

    Scene good;
    // Three entries load without error, so the single error from the two-entry scene comes from
    // the list's length.
    EXPECT_TRUE(loader.LoadString(Chooser(R"(["A", "B", "C"])"), good).Ok());
    Scene bad;
    const LoadResult result = loader.LoadString(Chooser(R"(["A", "B"])"), bad);
    ASSERT_EQ(result.errors.size(), 1u) << result.ToString();
    EXPECT_NE(result.ToString().find("expected at least 3 elements, got 2"), std::string::npos)
        << result.ToString();
}

}  // namespace
}  // namespace rb
