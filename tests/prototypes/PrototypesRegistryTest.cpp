/*
 * Creates each listed side-scene script by name from a registry filled by the prototypes module
 * alone, and checks that the component reports the same name back.
 */
#include <gtest/gtest.h>

#include "platform/sceneio/ComponentRegistry.hpp"
#include "prototypes/PrototypesRegistry.hpp"

namespace rb {

TEST(PrototypesRegistry, KnowsEverySideSceneScriptByItsSceneName) {
    ComponentRegistry registry;
    RegisterPrototypesComponents(registry);
    for (const char* name : {"RobberInCOL", "RobberPizza", "RopeCut", "PlatformShow", "BombExploid",
                             "PushingText", "AddRb", "RobberRun", "TangetsRope", "uNLOCK"}) {
        auto c = registry.Create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
}

}  // namespace rb
