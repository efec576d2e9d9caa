// A part card behind a watch-ad button, as a returning player meets it on the assembly screen:
// the button takes no tap until an ad is there to show, so an early tap never ends in "the ad
// could not be shown"; once it is pressable, the ad plays and the card is the player's.
#include <gtest/gtest.h>

#include <string>

#include "ads/EnableElements.hpp"
#include "game/ScreenSight.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/storage/Prefs.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

TEST(CardOffer, AWatchAdButtonWaitsForAnAdThenTheAdUnlocksItsCard) {
    // A returning player: one level won, so the next by-level card is offered for an ad.
    test::TempDir dir;
    RuntimeOptions options = test::ShippedGame::InMemory();
    options.memoryStore = false;
    options.store = dir / "prefs.db";
    test::ShippedGame(options).GetPrefs().WriteInt("LevelNumber", 1);
    test::ShippedGame g(options);
    g.GetScene().System<Input>().SetScreenSize(390, 844);
    test::Person person(*g.game);
    person.Frame();
    auto* offers = g.GetScene().FindAll<EnableElements>().at(0);
    ASSERT_FALSE(offers->adBtns.empty()) << "a locked card carries a watch-ad button";
    SceneObject* button = offers->adBtns[0].Get();
    const std::string tag = button->Tag();
    SceneObject* card = button->Parent();
    ASSERT_TRUE(sight::RectOf(button)) << "the watch-ad button is drawn";

    // The person taps it at once, before any ad has loaded.
    ASSERT_FALSE(sight::Pressable(g.GetScene(), button)) << "no ad is there yet to show";
    person.Tap(button);
    person.Wait(0.3);
    EXPECT_FALSE(sight::RectOf(&g.Object("AdNote/Note/Label")))
        << "an early tap is not answered with a failure";
    EXPECT_FALSE(g.GetPrefs().Has(tag));

    ASSERT_TRUE(person.WaitFor([&] { return sight::Pressable(g.GetScene(), button); }, 10))
        << "the button comes up once an ad is ready";
    person.Tap(button);
    person.Wait(1.0);
    person.CloseAd();
    person.Wait(0.3);
    EXPECT_TRUE(g.GetPrefs().Has(tag)) << "the watched ad unlocks " << tag;
    EXPECT_FALSE(sight::RectOf(button)) << "and its watch-ad button is gone";
    EXPECT_TRUE(sight::Pressable(g.GetScene(), card)) << "the card can be fitted now";
}

}  // namespace
}  // namespace rb
