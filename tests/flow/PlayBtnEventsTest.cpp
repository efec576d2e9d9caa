/*
 * Presses the play button in a prepared scene and checks the change from assembly to fight.
 * GameStart raises the level start, swaps the screens, moves the player and derives the punch
 * style and leg abilities from the parts that are fitted at that moment. The tests therefore call
 * Start, then Fit where parts matter, then GameStart, and read the animator, the play component
 * and the recorded analytics.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "flow/PlayStartScene.hpp"

namespace rb {
namespace {

using test::AnalyticsCall;
using test::PlayStartScene;
using ::testing::ElementsAre;

constexpr std::array<const char*, 4> kStyles = {"isStyleOne", "isStyleTwo", "isStyleThree",
                                                "isStyleFour"};

// 1 when a and b are the same rotation (either sign), less otherwise.
float Alignment(Quat a, Quat b) {
    // For unit quaternions the absolute dot product is the cosine of half the angle between them:
    // equal rotations give 1, rotations 90 degrees apart about 0.707.
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
}

// The punch-style parameters that are set on the player's animator.
std::vector<std::string> StylesSet(const Animator& anim) {
    std::vector<std::string> out;
    for (const char* style : kStyles)
        if (anim.GetBool(style)) out.emplace_back(style);
    return out;
}

TEST(PlayBtnEvents, GameStartLeavesTheAssemblyScreenForTheFight) {
    PlayStartScene s;
    s.fx.prefs.WriteInt("LevelNumber", 3);
    s.Start();
    // Drops what the scene's start reported, so the exact list below holds only what the play
    // start sends.
    s.fx.ClearAnalytics();
    const Quat turn = s.player.GetTransform().Rotation();
    // Both parameters are switched on first, so finding them off later proves that the play start
    // clears them.
    s.playerAnim.SetBool("isDefense", true);
    s.playerAnim.SetBool("isFight", true);
    int raised = 0;
    bool assemblyShownWhenRaised = false;
    // The handler records the assembly screen's state at the moment of the event, because
    // afterwards the order could no longer be seen.
    s.level.OnLevelStart.Subscribe([&] {
        ++raised;
        assemblyShownWhenRaised = s.assembly.ActiveSelf();
    });

    s.play.GameStart();

    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(assemblyShownWhenRaised) << "the level start is raised before anything moves";
    EXPECT_FALSE(s.assembly.ActiveSelf());
    EXPECT_FALSE(s.background.ActiveSelf());
    EXPECT_TRUE(s.joystick.ActiveSelf());
    EXPECT_TRUE(s.camera2.ActiveSelf());
    EXPECT_FALSE(s.victoryScreen.ActiveSelf());

    const Vec3 at = s.player.GetTransform().Position();
    EXPECT_NEAR(at.x, 1.5f, 1e-4f);
    EXPECT_NEAR(at.y, 0.25f, 1e-4f);
    EXPECT_NEAR(at.z, 8.0f, 1e-4f);
    const Quat after = s.player.GetTransform().Rotation();
    EXPECT_NEAR(Alignment(after, turn), 1.0f, 1e-5f) << "the player's rotation is kept";

    EXPECT_FALSE(s.playerAnim.GetBool("isDefense"));
    EXPECT_FALSE(s.playerAnim.GetBool("isFight"));
    const ParamMap start{{"level", 3}};
    EXPECT_THAT(s.fx.Analytics(), ElementsAre(AnalyticsCall{"design", "level_start", start},
                                              AnalyticsCall{"event", "level_start", start}));
    EXPECT_TRUE(s.level.isTime);
}

TEST(PlayBtnEvents, FittedArmWeaponsChooseThePunchStyle) {
    struct Case {
        const char* name;
        std::vector<std::string> fitted;
        // "isStyleFour" stands for the style picked before the start: no style was set.
        const char* style;
    };
    // Arms list order: Hammer, Jainsaw, Sabel, Odd.
    const Case cases[] = {
        {"no arm weapon", {}, "isStyleOne"},
        {"chainsaw", {"Jainsaw"}, "isStyleOne"},
        {"saber only", {"Sabel"}, "isStyleTwo"},
        {"hammer", {"Hammer"}, "isStyleThree"},
        {"an arm of no known kind", {"Odd"}, "isStyleFour"},
        {"hammer and saber: the later in the list", {"Hammer", "Sabel"}, "isStyleTwo"},
        {"chainsaw and hammer: the later in the list", {"Jainsaw", "Hammer"}, "isStyleOne"},
        {"saber with an unknown arm", {"Sabel", "Odd"}, "isStyleTwo"},
        {"leg gear only", {"Turbine", "Spring"}, "isStyleOne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayStartScene s;
        s.Start();
        // Sets style four beforehand, which none of the known arms choose. It survives only if the
        // start picks no style, as with the unknown arm; with no arm at all the start falls back
        // to style one.
        s.animation.FoursPunch();
        s.Fit(c.fitted);

        s.play.GameStart();

        // Comparing the whole list also proves that the earlier style was switched off.
        EXPECT_EQ(StylesSet(s.playerAnim), std::vector<std::string>{c.style});
    }
}

TEST(PlayBtnEvents, FittedLegGearIsSetAnewAtEveryPlayStart) {
    struct Case {
        const char* name;
        std::vector<std::string> fitted;
        bool fly;
        float speed;
        bool spring;
    };
    const Case cases[] = {
        {"no leg gear", {}, false, 1.0f, false},
        {"turbine and roller", {"Turbine", "Rolic"}, true, 1.5f, false},
        {"turbine", {"Turbine"}, true, 1.0f, false},
        {"spring", {"Spring"}, false, 1.0f, true},
        {"roller with a saber", {"Rolic", "Sabel"}, false, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayStartScene s;
        s.Start();
        // The first start turns on all the leg abilities, so the second has to take away whatever
        // the next robot lacks.
        s.Fit({"Turbine", "Rolic", "Spring"});
        s.play.GameStart();
        // Without these checks a start that never sets anything could pass the cases that expect
        // the plain values.
        ASSERT_TRUE(s.play.isCanFly && s.pelvisJump.isSpring);
        ASSERT_EQ(s.play.speedOfTranslation, 1.5f);

        // Back on the assembly screen, the next robot is fitted differently.
        s.Fit(c.fitted);
        s.play.GameStart();

        EXPECT_EQ(s.play.isCanFly, c.fly);
        // The speed has to return to 1.0 without a roller and stay at 1.5 with one, so repeated
        // starts must not build on the previous value.
        EXPECT_EQ(s.play.speedOfTranslation, c.speed);
        EXPECT_EQ(s.pelvisJump.isSpring, c.spring);
    }
}

}  // namespace
}  // namespace rb
