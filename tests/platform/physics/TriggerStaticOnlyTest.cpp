#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PhysicsFixture.hpp"

namespace rb {
using test::Lines;
using test::PhysicsScene;

namespace {

// A probe trigger on a kinematic body amid one collider of each kind, all overlapping it: the
// ground, a zone, another body and that body's trigger.
struct StaticOnlyScene {
    PhysicsScene s;
    SceneObject* probe = nullptr;

    StaticOnlyScene() {
        s.Box("floor", {0, -0.4f, 0}, {4, 0.2f, 4});
        s.Box("zone", {0, 0, 0}, {2, 2, 2}, nullptr, true);
        SceneObject& foe = s.Box("foe", {0.5f, 0, 0});
        s.Body(foe, true);
        s.Box("fist", {-0.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, &foe, true);
        probe = &s.Box("probe", {0, 0, 0}, {1, 1, 1}, nullptr, true);
        s.Body(*probe, true);
        s.Log(*probe, "probe");
    }

    void SetStaticOnly(bool on) { probe->GetComponent<Collider>()->SetStaticOnly(on); }

    Lines Heard() {
        Lines l = *s.lines;
        std::sort(l.begin(), l.end());
        s.lines->clear();
        return l;
    }
};

}  // namespace

TEST(TriggerStaticOnly, AStaticOnlyTriggerMeetsTheGroundAndZonesButNoBody) {
    for (bool staticOnly : {false, true}) {
        SCOPED_TRACE(staticOnly);
        StaticOnlyScene m;
        m.SetStaticOnly(staticOnly);
        m.s.Step(2);
        if (staticOnly)
            EXPECT_EQ(m.Heard(), (Lines{"probe enter floor", "probe enter zone"}));
        else
            EXPECT_EQ(m.Heard(), (Lines{"probe enter fist", "probe enter floor", "probe enter foe",
                                        "probe enter zone"}));
    }
}

// The flag can be switched while the probe touches things: the pairs it no longer meets leave,
// the ones it keeps stay without a new enter, and switched back the bodies enter again.
TEST(TriggerStaticOnly, SwitchingItAtRunTimeMendsThePairs) {
    StaticOnlyScene m;
    m.s.Step(2);
    m.Heard();
    m.SetStaticOnly(true);
    m.s.Step(2);
    EXPECT_EQ(m.Heard(), (Lines{"probe leave fist", "probe leave foe"}));
    m.SetStaticOnly(false);
    m.s.Step(2);
    EXPECT_EQ(m.Heard(), (Lines{"probe enter fist", "probe enter foe"}));
}

}  // namespace rb
