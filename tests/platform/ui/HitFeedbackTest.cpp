#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/HitFeedback.hpp"
#include "platform/ui/Image.hpp"

namespace rb {
namespace {

// Stands in for the referee: lowers the bar for every contact, unless the hit is guarded.
class Referee : public ComponentOf<Referee> {
  public:
    static constexpr const char* kTypeName = "Referee";
    Image* bar = nullptr;
    bool guarded = false;
    void OnTriggerEnter(Collider&) override {
        if (!guarded) bar->SetFillAmount(bar->FillAmount() - 0.025f);
    }
};

struct Case {
    const char* name;
    bool guarded;
    bool refereeFirst;  // which of the two hears the contact first
    float speed;        // of the part coming in, units per second
};

// A part flies along x into a sensor sphere of radius 0.2 at the origin. The sensor's feedback
// shows the hit only when the bar went down, whichever component heard the contact first; the
// sparks fly from the sphere's side facing the part; a fast hit throws more and is heavy.
TEST(HitFeedback, ShowsOnlyCountedHitsAtTheContactPoint) {
    for (const Case c :
         {Case{"counted", false, true, 2}, Case{"counted, heard after", false, false, 2},
          Case{"guarded", true, true, 2}, Case{"heavy", false, true, 6}}) {
        SCOPED_TRACE(c.name);
        test::PhysicsScene s;
        SceneObject& barObject = s.scene.CreateObject("bar");
        Image& bar = barObject.AddComponent<Image>();
        SceneObject& sparksObject = s.scene.CreateObject("sparks");
        ParticleSystem& sparks = sparksObject.AddComponent<ParticleSystem>();
        sparks.burstCount = 0;
        sparks.startSpeed = 0;

        SceneObject& sensor = s.scene.CreateObject("sensor");
        s.Body(sensor, true);
        SphereCollider& sphere = sensor.AddComponent<SphereCollider>();
        sphere.SetRadius(0.2f);
        sphere.SetTrigger(true);
        Referee* referee = nullptr;
        if (c.refereeFirst) referee = &sensor.AddComponent<Referee>();
        HitFeedback& feedback = sensor.AddComponent<HitFeedback>();
        if (!c.refereeFirst) referee = &sensor.AddComponent<Referee>();
        referee->bar = &bar;
        referee->guarded = c.guarded;
        feedback.counter = &bar;
        feedback.sparks = &sparks;
        feedback.sparkCount = 10;

        SceneObject& part = s.Box("part", {-2, 0, 0}, {0.2f, 0.2f, 0.2f});
        s.Body(part, false, 1, false);
        MeshRenderer& look = part.AddComponent<MeshRenderer>();
        s.scene.Awaken();
        part.GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
        while (feedback.Shown().empty() && part.GetTransform().Position().x < 0) s.Step();

        if (c.guarded) {
            EXPECT_TRUE(feedback.Shown().empty());
            EXPECT_EQ(sparks.ParticleCount(), 0);
            EXPECT_EQ(look.FlashAt(s.scene.GetClock().Time()), 0);
            continue;
        }
        ASSERT_EQ(feedback.Shown().size(), 1u);
        const HitFeedback::Hit& hit = feedback.Shown().front();
        // On the part's side of the sphere: its surface, or the part's centre once that has
        // come further in within the step.
        EXPECT_GE(hit.point.x, -0.201f);
        EXPECT_LT(hit.point.x, 0.0f);
        EXPECT_NEAR(hit.point.y, 0, 0.02f);
        EXPECT_EQ(sparks.ParticleCount(), c.speed > 3 ? 20 : 10);
        EXPECT_GT(look.FlashAt(s.scene.GetClock().Time()), 0.5f);
        EXPECT_GT(bar.PulseAt(s.scene.GetClock().Time()), 0.5f);
        EXPECT_EQ(hit.heavy, c.speed > 3);
    }
}

}  // namespace
}  // namespace rb
