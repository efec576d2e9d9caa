/*
 * Checks how the enemy gets its fighting style from its arms, and its speed and jump flags from
 * its legs. The fixture wakes an enemy with animator, jump and stats components, and registers an
 * animation control that leads to the animator. Each table case refits the variant lists, writes
 * the values left from an earlier fight, calls ChangeCharckteristiks and reads the results back.
 * The last shown variant in list order decides, so the order of entries in a case matters. One
 * enemy serves all cases of a test, so each case must write the starting state it relies on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/EnemyJump.hpp"
#include "fight/MovementFixture.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

// A variant of the enemy: its part kind and whether it is shown.
struct Variant {
    const char* tag;
    bool shown;
};

// The enemy robot with its animator, its jump and the variant lists, as the play start finds it.
// The scene's animation control sits on an inactive object: only its enemy animator is used.
class EnemyCharackteristicksTest : public ::testing::Test {
  protected:
    EnemyCharackteristicksTest() {
        SceneObject& managers = fx.CreateObject("Managers");
        managers.SetActive(false);
        AnimationControl& control = managers.AddComponent<AnimationControl>();
        // ChangeCharckteristiks depends on this class-wide reference to reach the enemy's
        // animator; the test that clears it gets a logged error instead of a style.
        controlScope.Set(&control);
        enemy = &fx.CreateObject("Enemy");
        animator = &enemy->AddComponent<Animator>();
        animator->SetController(test::RobotController());
        control.animEnemy = animator;
        jump = &enemy->AddComponent<EnemyJump>();
        stats = &enemy->AddComponent<EnemyCharackteristicks>();
        // Waking is enough to set EnemyCharackteristicks::singletone. The fixture runs no frame,
        // so the tests decide themselves when the characteristics change.
        fx.GetScene().Awaken();
    }

    // Replaces both lists, and an empty list stands for no arm or no leg at all. Objects of
    // earlier cases stay under the enemy, but the lists no longer refer to them.
    void Fit(const std::vector<Variant>& arms, const std::vector<Variant>& legs) {
        stats->arms = Objects("Arm", arms);
        stats->legs = Objects("Leg", legs);
    }

    std::vector<Ref<SceneObject>> Objects(const std::string& name,
                                          const std::vector<Variant>& variants) {
        std::vector<Ref<SceneObject>> out;
        for (const Variant& v : variants) {
            // An arm tagged "Hammer" becomes an object named "ArmHammer"; the tag itself stays
            // without the prefix.
            SceneObject& o = fx.CreateObject(name + v.tag, enemy);
            o.SetTag(v.tag);
            o.SetActive(v.shown);
            out.emplace_back(&o);
        }
        return out;
    }

    // Keeps the order one to four used by the styles of a case, so whole vectors can be compared.
    std::vector<bool> Styles() const {
        return {animator->GetBool("isStyleOne"), animator->GetBool("isStyleTwo"),
                animator->GetBool("isStyleThree"), animator->GetBool("isStyleFour")};
    }

    GameFixture fx;
    // Declared after fx and therefore destroyed before it: the scope ends while the scene that
    // holds the control still exists.
    test::SingletoneScope<AnimationControl> controlScope;
    SceneObject* enemy = nullptr;
    Animator* animator = nullptr;
    EnemyJump* jump = nullptr;
    EnemyCharackteristicks* stats = nullptr;
};

TEST_F(EnemyCharackteristicksTest, TheLastShownArmPicksTheEnemysOwnStyle) {
    struct Case {
        const char* name;
        std::vector<Variant> arms;
        std::vector<bool> styles;  // one, two, three, four
    };
    // An unknown kind and a missing arm differ: "Turbine" clears all styles, while an empty list
    // gives style one. With a hammer followed by "Untagged", the later entry wins and style three
    // does not survive.
    const Case cases[] = {
        {"a hammer",
         {{"Jainsaw", false}, {"Sabel", false}, {"Hammer", true}},
         {false, false, true, false}},
        {"a saber", {{"Sabel", true}}, {true, false, false, false}},
        {"a chainsaw", {{"Jainsaw", true}, {"Hammer", false}}, {false, true, false, false}},
        {"a saber, then a chainsaw",
         {{"Sabel", true}, {"Jainsaw", true}},
         {false, true, false, false}},
        {"a chainsaw, then a saber",
         {{"Jainsaw", true}, {"Sabel", true}},
         {true, false, false, false}},
        {"no arm shown", {{"Jainsaw", false}, {"Sabel", false}}, {true, false, false, false}},
        {"no arm at all", {}, {true, false, false, false}},
        {"an arm of another kind", {{"Turbine", true}}, {false, false, false, false}},
        {"a hammer, then another kind",
         {{"Hammer", true}, {"Untagged", true}},
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fit(c.arms, {});
        // Raised beforehand, so a false in the result shows that the call cleared the flag and did
        // not merely leave it alone.
        for (const char* style : {"isStyleOne", "isStyleTwo", "isStyleThree"})
            animator->SetBool(style, true);  // the last fight's style
        stats->ChangeCharckteristiks();
        EXPECT_EQ(Styles(), c.styles);
    }
}

TEST_F(EnemyCharackteristicksTest, TheLastShownLegSetsSpeedAndSpring) {
    struct Case {
        const char* name;
        std::vector<Variant> legs;
        float speed;
        // The two flags part ways in "a spring, then a roller": the spring raises both, then the
        // roller clears isSpring and leaves isCanJump raised.
        bool isSpring, isCanJump;
    };
    // Before each play start: the speed of a roller, springs on, and the robot in the air.
    const Case cases[] = {
        {"a roller", {{"Rolic", true}, {"Spring", false}}, 1.4f, false, false},
        {"a turbine", {{"Turbine", true}}, 1.0f, false, false},
        {"a spring", {{"Spring", true}}, 1.0f, true, true},
        {"a spring, then a roller", {{"Spring", true}, {"Rolic", true}}, 1.4f, false, true},
        {"a roller, then a spring", {{"Rolic", true}, {"Spring", true}}, 1.0f, true, true},
        {"no leg shown: all kept", {{"Rolic", false}, {"Turbine", false}}, 1.4f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fit({}, c.legs);
        // Starting from 1.4 instead of the default 1.0 makes a turbine or a spring prove that it
        // writes 1.0, and the case without a shown leg prove that nothing is written.
        stats->speedOfTranslation = 1.4f;
        jump->isSpring = true;
        jump->isCanJump = false;
        stats->ChangeCharckteristiks();
        EXPECT_FLOAT_EQ(stats->speedOfTranslation, c.speed);
        EXPECT_EQ(jump->isSpring, c.isSpring);
        EXPECT_EQ(jump->isCanJump, c.isCanJump);
    }
}

TEST_F(EnemyCharackteristicksTest, WithoutTheAnimatorTheLegsStillCountAndTheFaultIsLogged) {
    EXPECT_EQ(EnemyCharackteristicks::singletone, stats);
    // Only the style needs the animator. The jump component is reached without the control, so the
    // spring must still count.
    AnimationControl::singletone = nullptr;
    Fit({{"Hammer", true}}, {{"Spring", true}});
    stats->ChangeCharckteristiks();
    EXPECT_TRUE(jump->isSpring);
    EXPECT_EQ(fx.log.Texts(LogLevel::Error).size(), 1u);
}

TEST(EnemyCharackteristicksScene, TheClassWideReferenceLastsAsLongAsTheComponent) {
    {
        // The inner block ends the scene before the last check, which therefore sees the reference
        // after the component is gone.
        GameFixture fx;
        EnemyCharackteristicks& stats = fx.Add<EnemyCharackteristicks>("Enemy");
        fx.Frame();
        EXPECT_EQ(EnemyCharackteristicks::singletone, &stats);
        EXPECT_FLOAT_EQ(stats.speedOfTranslation, 1.0f);
    }
    EXPECT_EQ(EnemyCharackteristicks::singletone, nullptr);
}

}  // namespace
}  // namespace rb
