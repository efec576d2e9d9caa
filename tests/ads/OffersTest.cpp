/*
 * Drives the rewarded-ad offers through simulated taps on an assembly screen. A tap reaches the
 * watch-ad button covering a card, its bindings put the selected object's tag into
 * RewardManager::objectTag and ask for a rewarded ad, and the ad's hidden event then stores that
 * tag as unlocked. RewardManager::singletone is the link between the click and the grant, so a
 * test that nulls it must put it back before expecting an offer to be named. BuildAssembly has to
 * precede AddRewarded, and the bindings go onto the template before the first frame so that its
 * copies carry them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ads/AdsRegistry.hpp"
#include "ads/BtnClick.hpp"
#include "ads/GetElementShow.hpp"
#include "ads/OffersFixture.hpp"
#include "ads/OffersRegistry.hpp"
#include "platform/input/Input.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/services/Settings.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb::test {
namespace {

/// The assembly screen as the player meets it: a canvas holding the part lists with UI cards
/// (each with a layout, an image and a locked button) and a hidden watch-ad button template
/// whose clicks name the offer (BtnClick) and show a rewarded ad, bound through the registry.
class OffersTest : public OffersFixture {
  protected:
    OffersTest() {
        RegisterOffersComponents(registry);
        AdAccountSettings account;
        account.rewardedAdUnitId = kRewardedUnit;
        RegisterAdsComponents(registry, account);
        // Click bindings name their component and operation as strings, so the scene needs a
        // registry that already knows the offer and ad classes.
        scene.SetRegistry(&registry);
        input().SetScreenSize(390, 844);
    }

    Input& input() { return scene.System<Input>(); }
    EventSystem& events() { return scene.System<EventSystem>(); }

    SceneObject& Element(const std::string& name, SceneObject* parent, Vec2 offset, Vec2 size) {
        SceneObject& o = scene.CreateObject(name, parent);
        RectLayout& layout = o.AddComponent<RectLayout>();
        layout.offset = offset;
        layout.size = size;
        o.AddComponent<Image>();
        return o;
    }

    /// The canvas with the lists: "Sabel" and "Hammer" level cards. Built before the rewarded
    /// manager, which looks the lists up when it starts.
    void BuildAssembly() {
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        screen = &scene.CreateObject("CustomizebleCanvas", &canvas);
        lists = &screen->AddComponent<EnableElements>();
        for (const char* tag : {"Sabel", "Hammer"}) {
            // The list is still empty for the first card, so "Sabel" gets x = -90 and "Hammer"
            // gets 90. With centres 180 apart and a width of 120, a gap of 60 stays between them
            // and a tap on one card cannot land on the other.
            const float x = lists->parts.empty() ? -90.0f : 90.0f;
            SceneObject& card = Element(std::string(tag) + "Card", screen, {x, 200}, {120, 120});
            card.SetTag(tag);
            card.AddComponent<Button>().SetInteractable(false);
            lists->parts.push_back(&card);
        }
        template_ = &Element("WatchAdBtn", &canvas, {0, -300}, {80, 80});
        template_->AddComponent<Button>();
        // Only the copies are meant to be seen and pressed; the template stays hidden in the scene
        // as their source.
        template_->SetActive(false);
        lists->watchAdBtn = template_;
        offers = &scene.CreateObject("Offers").AddComponent<BtnClick>();
    }
    /// Binds the template's clicks: name the offer, then show the ad.
    void BindTemplate(Rewarded& rewarded) {
        Button& button = *template_->GetComponent<Button>();
        // The type and operation names must match the registered ones exactly, since the compiler
        // cannot check them.
        button.AddClickBinding({&offers->Owner(), "BtnClick", "OnClick", {}});
        button.AddClickBinding({&rewarded.Owner(), "Rewarded", "ShowRewardedAd", {}});
    }
    SceneObject& Card(int i) { return *lists->parts[static_cast<std::size_t>(i)]; }
    // Presses whatever lies on top at the target's centre, which need not be the target itself:
    // tapping a covered card presses its cover. Press and release fall in separate frames at the
    // same point, so together they make one click.
    void Tap(SceneObject& target) {
        const Vec2 p = target.GetComponent<RectLayout>()->ScreenRect().Center();
        input().PointerDown(p.x, p.y);
        scene.Frame(0.02);
        input().PointerUp(p.x, p.y);
        scene.Frame(0.02);
    }
    // Raises just the hidden event, without a reward callback, because the unlock hangs on the
    // close.
    void CloseAd() {
        services.ads.rewarded.hidden.Raise(kRewardedUnit,
                                           FakeAdService::Info("REWARDED", kRewardedUnit));
    }

    ComponentRegistry registry;
    SceneObject* screen = nullptr;
    SceneObject* template_ = nullptr;
    EnableElements* lists = nullptr;
    BtnClick* offers = nullptr;
};

// "Hammer" is already stored as unlocked, so of the two cards "Sabel" alone gets a cover, and
// adBtns holds one entry. The size is asserted before that entry is used, because indexing an
// empty list would be undefined.
TEST_F(OffersTest, ThePlayerPaysForALockedCardWithAnAdAndThenFitsIt) {
    prefs.WriteInt("LevelNumber", 2);
    prefs.WriteString("Hammer", "true");
    BuildAssembly();
    AddAnalytics();
    RewardManager& rewards = AddRewardManager("Jainsaw");
    RewardedScreens screens = AddRewarded();
    BindTemplate(*screens.rewarded);
    scene.Frame(0.02);
    ASSERT_EQ(screens.rewarded->enableElements, lists);
    ASSERT_EQ(lists->adBtns.size(), 1u);
    SceneObject& cover = *lists->adBtns[0];
    // Drops the calls made during start-up, so the count below covers the tap alone.
    services.ads.calls.clear();

    // The watch-ad button lies over the card, so pressing the card presses it.
    Tap(Card(0));
    EXPECT_EQ(events().SelectedObject(), &cover);
    EXPECT_EQ(rewards.objectTag, "Sabel");
    EXPECT_EQ(services.ads.Count("ShowRewardedAd"), 1);

    CloseAd();
    EXPECT_EQ(prefs.ReadString("Sabel"), "true");
    // The close hides the cover and leaves it in place, so the reference taken earlier can still
    // be read here.
    EXPECT_FALSE(cover.ActiveSelf());
    EXPECT_TRUE(Card(0).GetComponent<Button>()->IsInteractable());

    // From now on the lists show the card pressable and uncovered.
    screen->SetActive(false);
    scene.Frame(0.02);
    // Showing the screen again rebuilds the covers from the stored keys. Both tags now read
    // "true", so no cover is made.
    screen->SetActive(true);
    EXPECT_TRUE(lists->adBtns.empty());
    EXPECT_TRUE(Card(0).GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(Card(1).GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// A button that is not interactable must run neither of its bindings: the first tap leaves the tag
// at "Jainsaw" and asks for no ad. Once an ad is ready, the same tap does both.
TEST_F(OffersTest, ALockedOfferButtonNamesNoOffer) {
    prefs.WriteInt("LevelNumber", 1);
    BuildAssembly();
    AddAnalytics();
    RewardManager& rewards = AddRewardManager("Jainsaw");
    RewardedScreens screens = AddRewarded();
    BindTemplate(*screens.rewarded);
    // The watch-ad buttons wait for a ready ad.
    template_->AddComponent<GetElementShow>();
    scene.Frame(0.02);
    services.ads.calls.clear();

    Tap(Card(0));
    EXPECT_EQ(rewards.objectTag, "Jainsaw");
    EXPECT_EQ(services.ads.Count("ShowRewardedAd"), 0);

    services.ads.readyRewarded.insert(kRewardedUnit);
    // GetElementShow polls once a second, so 1.1 s is enough for one check to find the ad and
    // unlock the button.
    Run(1.1);
    Tap(Card(0));
    EXPECT_EQ(rewards.objectTag, "Sabel");
    EXPECT_EQ(services.ads.Count("ShowRewardedAd"), 1);
}

// OnClick needs both a selected object and a RewardManager::singletone. The test takes away one at
// a time and expects the previous tag to survive, then supplies both and sees "Robot" stored.
TEST_F(OffersTest, OnClickWithoutASelectionOrAnOfferHolderChangesNothing) {
    BuildAssembly();
    RewardManager& rewards = AddRewardManager("Jainsaw");
    scene.Frame(0.02);
    SceneObject& robot = scene.CreateObject("RobotBtn");
    robot.SetTag("Robot");

    offers->OnClick();
    EXPECT_EQ(rewards.objectTag, "Jainsaw") << "nothing selected yet";

    events().SetSelectedObject(&robot);
    RewardManager::singletone = nullptr;
    offers->OnClick();
    EXPECT_EQ(rewards.objectTag, "Jainsaw") << "no offer holder";

    RewardManager::singletone = &rewards;
    offers->OnClick();
    EXPECT_EQ(rewards.objectTag, "Robot");

    scene.Destroy(robot);
    scene.Frame(0.02);
    offers->OnClick();
    EXPECT_EQ(rewards.objectTag, "Robot") << "the destroyed selection reads as none";
}

// Creation by name must give back a component whose own TypeName is that same name, and the three
// operations must be found as ones taking no argument, as a plain button click passes none.
TEST_F(OffersTest, TheRegistryMakesTheOfferClassesAndTheirButtonOperations) {
    for (const char* type : {"RewardManager", "EnableElements", "GetElementShow",
                             "PunchesElementsEnable", "BtnClick"}) {
        std::unique_ptr<Component> made = registry.Create(type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_STREQ(made->TypeName(), type);
    }
    const std::pair<const char*, const char*> operations[] = {
        {"BtnClick", "OnClick"},
        {"EnableElements", "DisableBnt"},
        {"PunchesElementsEnable", "DisableBtn"}};
    for (const auto& [type, op] : operations) {
        ComponentRegistry::ArgKind kind{};
        EXPECT_TRUE(registry.FindOperation(type, op, &kind)) << type << "." << op;
        EXPECT_EQ(kind, ComponentRegistry::ArgKind::None);
    }
}

// Uses its own Scene in an inner block instead of the fixture, so that the scene's end can be
// observed from outside it.
TEST(RewardManager, TheClassWideReferenceLastsAsLongAsItsManager) {
    {
        Scene scene;
        RewardManager& first = scene.CreateObject("Rewards").AddComponent<RewardManager>();
        scene.Awaken();
        EXPECT_EQ(RewardManager::singletone, &first);

        // A later manager takes over; the earlier one's end leaves it in place.
        RewardManager& second = scene.CreateObject("More").AddComponent<RewardManager>();
        EXPECT_EQ(RewardManager::singletone, &second);
        // Ending the first manager may clear the reference only if it still points to that
        // manager; here it points to the second and has to stay.
        scene.Destroy(first.Owner());
        scene.Frame(0.02);
        EXPECT_EQ(RewardManager::singletone, &second);
    }
    EXPECT_EQ(RewardManager::singletone, nullptr);
}

}  // namespace
}  // namespace rb::test
