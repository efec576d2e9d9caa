/*
 * Checks that the ad managers reach a scene properly through a component registry. The fixture
 * registers them with one set of account values, and its factory helper creates a component by
 * type name and puts it on a new object. The tests then look at the fields filled in at creation
 * and at the operations callable by name, whose effect is counted on the fake ad service. The last
 * test needs no registry: it follows the class-wide pointers through the life of one scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ADS.hpp"
#include "ads/AdsFixture.hpp"
#include "ads/AdsRegistry.hpp"
#include "ads/RequestManager.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/services/Settings.hpp"

namespace rb::test {
namespace {

// Returns the same values at each call, so a test can compare a component's fields with a fresh
// copy.
AdAccountSettings Account() {
    AdAccountSettings account;
    account.sdkKey = std::string(86, 'k');
    account.bannerAdUnitId = kBannerUnit;
    account.interstitialAdUnitId = kInterstitialUnit;
    account.rewardedAdUnitId = kRewardedUnit;
    return account;
}

class AdsRegistryTest : public AdsFixture {
  protected:
    AdsRegistryTest() { RegisterAdsComponents(registry, Account()); }

    /// A component made by the registry, added to a new object of the scene.
    template <class T>
    T& Make() {
        // The type is checked while `made` still owns the component; the move below leaves it
        // empty.
        std::unique_ptr<Component> made = registry.Create(T::kTypeName);
        EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr) << T::kTypeName;
        return static_cast<T&>(scene.CreateObject(T::kTypeName).AddComponent(std::move(made)));
    }

    ComponentRegistry registry;
};

TEST_F(AdsRegistryTest, MadeComponentsCarryTheAccountSettings) {
    const ADS& ads = Make<ADS>();
    EXPECT_EQ(ads.sdkKey, Account().sdkKey);
    EXPECT_EQ(ads.bannerAdUnitId, kBannerUnit);
    EXPECT_EQ(Make<Rewarded>().adUnitId, kRewardedUnit);
    EXPECT_EQ(Make<Interstitial>().adUnitId, kInterstitialUnit);
    EXPECT_TRUE(registry.Has(RequestManager::kTypeName));
}

TEST_F(AdsRegistryTest, ScenesBindTheShowOperations) {
    AddAnalytics();
    Rewarded& rewarded = Make<Rewarded>();
    Interstitial& interstitial = Make<Interstitial>();
    // Filled in by FindOperation; None means the operation takes no argument, which is why the
    // calls below pass an empty one.
    ComponentRegistry::ArgKind kind{};
    ASSERT_TRUE(registry.FindOperation(Rewarded::kTypeName, "ShowRewardedAd", &kind));
    EXPECT_EQ(kind, ComponentRegistry::ArgKind::None);
    ASSERT_TRUE(registry.FindOperation(Interstitial::kTypeName, "ShowInterstitial", &kind));
    EXPECT_EQ(kind, ComponentRegistry::ArgKind::None);

    EXPECT_TRUE(registry.Call(rewarded, "ShowRewardedAd", {}));
    EXPECT_TRUE(registry.Call(interstitial, "ShowInterstitial", {}));
    EXPECT_EQ(services.ads.Count("ShowRewardedAd"), 1);
    EXPECT_EQ(services.ads.Count("ShowInterstitial"), 1);
}

// A plain TEST with its own scene, because the scene has to die inside the test for the pointers
// to be checked afterwards.
TEST(AdsManagers, ClassWideReferencesLastAsLongAsTheirScene) {
    {
        Scene scene;
        Rewarded& rewarded = scene.CreateObject("Rewarded").AddComponent<Rewarded>();
        Interstitial& interstitial =
            scene.CreateObject("Interstitial").AddComponent<Interstitial>();
        RequestManager& requests = scene.CreateObject("Requests").AddComponent<RequestManager>();
        // The pointers are compared only after the scene has been woken, and each must name the
        // instance added above.
        scene.Awaken();
        EXPECT_EQ(Rewarded::singletone, &rewarded);
        EXPECT_EQ(Interstitial::singletone, &interstitial);
        EXPECT_EQ(RequestManager::singletone, &requests);
    }
    EXPECT_EQ(Rewarded::singletone, nullptr);
    EXPECT_EQ(Interstitial::singletone, nullptr);
    EXPECT_EQ(RequestManager::singletone, nullptr);
}

}  // namespace
}  // namespace rb::test
