/*
 * Subscribes handlers with and without an owning component and checks which of them a raise calls,
 * and in what order.
 */
#include <gtest/gtest.h>

#include "platform/core/Callback.hpp"
#include "support/Probe.hpp"

namespace rb {

TEST(Callback, RaisesInSubscriptionOrderAndSkipsDestroyedSubscribers) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    test::Probe& pa = a.AddComponent<test::Probe>();
    test::Probe& pb = b.AddComponent<test::Probe>();
    std::vector<std::string> calls;
    Callback cb;
    cb.Raise();  // empty: nothing happens
    cb.Subscribe(pa, [&] { calls.push_back("a"); });
    cb.Subscribe(pb, [&] { calls.push_back("b"); });
    cb.Subscribe([&] { calls.push_back("free"); });
    cb.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "free"}));

    scene.Destroy(a);
    // Destruction is deferred to the end of a frame, so one has to run before the subscriber is
    // really gone.
    scene.Frame(0.02);
    calls.clear();
    cb.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "free"}));
    EXPECT_EQ(cb.Count(), 2u);
}

TEST(Callback, SubscriberAddedWhileRaisingWaitsForTheNextRaise) {
    Callback cb;
    int late = 0;
    // Every raise adds one more inner handler. The second raise runs the one added by the first,
    // but not the one it adds itself, so late is 1 and not 2.
    cb.Subscribe([&] { cb.Subscribe([&] { ++late; }); });
    cb.Raise();
    EXPECT_EQ(late, 0);
    cb.Raise();
    EXPECT_EQ(late, 1);
}

}  // namespace rb
