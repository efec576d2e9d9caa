/*
 * Checks that delayed calls and fixed steps follow the scene's game clock, whatever the frame
 * length. A Counter component notes the clock's time at each call and a Probe counts fixed steps,
 * while the tests move the scene forward by set amounts and compare the totals.
 */
#include <gtest/gtest.h>

#include "support/Probe.hpp"

namespace rb {
using test::Probe;

struct Counter : ComponentOf<Counter> {
    static constexpr const char* kTypeName = "Counter";
    std::vector<double> fired;
    void Fire() { fired.push_back(GetScene().GetClock().Time()); }
};

TEST(DelayedCall, OnceAndRepeatingFireAtTheirGameTimes) {
    Scene scene;
    Counter& once = scene.CreateObject("once").AddComponent<Counter>();
    Counter& rep = scene.CreateObject("rep").AddComponent<Counter>();
    scene.Awaken();
    once.Invoke(&Counter::Fire, 1.0);
    // The first call comes at 0.5 and the rest 1.0 apart, so 0.5, 1.5 and 2.5 fall within the 3
    // seconds run and 3.5 does not.
    rep.InvokeRepeating(&Counter::Fire, 0.5, 1.0);
    test::RunFor(scene, 3.0);
    ASSERT_EQ(once.fired.size(), 1u);
    EXPECT_NEAR(once.fired[0], 1.0, 1e-6);
    ASSERT_EQ(rep.fired.size(), 3u);
    EXPECT_NEAR(rep.fired[0], 0.5, 1e-6);
    EXPECT_NEAR(rep.fired[2], 2.5, 1e-6);
}

TEST(DelayedCall, KeepsRunningWhileDisabledOrInactiveAndStopsWhenDestroyed) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Counter& c = o.AddComponent<Counter>();
    scene.Awaken();
    c.InvokeRepeating(&Counter::Fire, 1.0, 1.0);
    c.SetEnabled(false);
    test::RunFor(scene, 1.0);
    EXPECT_EQ(c.fired.size(), 1u);
    // The repeat due at 2.0 now falls while the object is inactive as well as the component
    // disabled.
    o.SetActive(false);
    test::RunFor(scene, 1.0);
    EXPECT_EQ(c.fired.size(), 2u);
    scene.Destroy(o);
    test::RunFor(scene, 2.0);
    EXPECT_EQ(scene.PendingCallCount(), 0u);
}

TEST(DelayedCall, TimeScaleZeroFreezesCallsAndFixedStepsAndOneResumes) {
    Scene scene;
    Counter& c = scene.CreateObject("c").AddComponent<Counter>();
    Probe& p = scene.CreateObject("p").AddComponent<Probe>();
    int steps = 0;
    p.onStep = [&](Probe&) { ++steps; };
    scene.Awaken();
    c.Invoke(&Counter::Fire, 0.1);
    scene.GetClock().SetTimeScale(0);
    test::RunFor(scene, 5.0);
    EXPECT_TRUE(c.fired.empty());
    EXPECT_EQ(steps, 0);
    // Game time has stayed at 0, so the call due at 0.1 is still waiting when the scale goes back
    // to 1.
    EXPECT_EQ(scene.GetClock().Time(), 0.0);
    scene.GetClock().SetTimeScale(1);
    test::RunFor(scene, 0.1);
    EXPECT_EQ(c.fired.size(), 1u);
    EXPECT_EQ(steps, 5);
}

TEST(DelayedCall, LongFramesRunEveryFixedStepAndCatchUpRepeats) {
    Scene scene;
    Counter& c = scene.CreateObject("c").AddComponent<Counter>();
    Probe& p = scene.CreateObject("p").AddComponent<Probe>();
    int steps = 0;
    p.onStep = [&](Probe&) { ++steps; };
    scene.Awaken();
    c.InvokeRepeating(&Counter::Fire, 0.25, 0.25);
    // Ten frames of 0.1 make 1 second: 50 fixed steps of 0.02, and repeats due at 0.25, 0.5, 0.75
    // and 1.0.
    for (int i = 0; i < 10; ++i) scene.Frame(0.1);
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(c.fired.size(), 4u);
}

}  // namespace rb
