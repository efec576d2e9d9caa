// When the ad network cannot show a rewarded ad, the player is told so and can still go on
// without it; the scripted player goes on too.
#include <gtest/gtest.h>

#include "game/ScreenSight.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"

namespace rb {
namespace {

using test::Person;
using test::ShippedGame;

const std::vector<std::string> kEveryDisplayFails = {"testAdNetwork.fillRate=1",
                                                     "testAdNetwork.displayFailureRate=1"};

bool Shown(ShippedGame& g, const char* path) {
    SceneObject* o = g.GetScene().FindObject(path);
    return o && o->ActiveInHierarchy();
}

TEST(AdDisplayFailure, TheGetButtonSaysTheAdCouldNotBeShownAndNoThanksLeadsOn) {
    ShippedGame g(kEveryDisplayFails);
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 120));
    Person person(*g.game);
    SceneObject* get = &g.Object("VictoryScreen/Get");
    ASSERT_TRUE(person.WaitFor([&] { return sight::Pressable(g.GetScene(), get); }, 10))
        << "an ad is ready: the get button can be pressed";
    EXPECT_FALSE(Shown(g, "AdNote/Note"));

    person.Tap(get);
    EXPECT_FALSE(sight::CoverUp(g.game->GetInput())) << "no ad came up";
    ASSERT_TRUE(Shown(g, "AdNote/Note")) << "the player is told";
    EXPECT_EQ(g.Object("AdNote/Note/Label").GetComponent<Text>()->GetText(),
              "The ad could not be shown.");
    EXPECT_TRUE(sight::RectOf(&g.Object("AdNote/Note"))->Within({0, 0, 390, 844}));
    EXPECT_TRUE(Shown(g, "VictoryScreen/Get")) << "the offer stays";

    SceneObject* noThanks = &g.Object("VictoryScreen/Get/NoThanks");
    ASSERT_TRUE(person.WaitFor([&] { return sight::Pressable(g.GetScene(), noThanks); }, 5));
    person.Tap(noThanks);
    EXPECT_TRUE(Shown(g, "AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row"));
    EXPECT_FALSE(Shown(g, "VictoryScreen"));
    person.Wait(3);
    EXPECT_FALSE(Shown(g, "AdNote/Note")) << "the message goes after a while";
}

TEST(AdDisplayFailure, TheScriptedPlayerGoesOnWithoutTheAd) {
    ShippedGame g(kEveryDisplayFails);
    // Three levels, each of them a fight and an end screen that the player leaves.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 60));
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 120));
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Assembly, 20));
    }
    EXPECT_EQ(g.bot->AdsClosed(), 0);
}

}  // namespace
}  // namespace rb
