/*
 * Drives scale tweens through a scene's frames and compares the object's scale with hand-computed
 * values. A tween advances only as its scene's clock does, and the returned handle is used to ask
 * whether it still plays or to kill it. The tests cover its normal end, endless looping,
 * replacement by a newer tween, and the loss of its object or scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Tween.hpp"
#include "platform/animation/TweenSystem.hpp"
#include "platform/core/Scene.hpp"

namespace rb {
namespace {

float ScaleX(const SceneObject& o) {
    return o.GetTransform().LocalScale().x;
}

void Frames(Scene& scene, int n, double dt = 0.05) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

}  // namespace

TEST(Tween, OnceReachesTheTargetExactlyAndStops) {
    Scene scene;
    SceneObject& barrel = scene.CreateObject("barrel");
    Tween t = Tween::ScaleTo(barrel, {0.5f, 0.5f, 0.5f}, 0.5);
    // 5 frames of 0.05 s are half of the 0.5 s, so the scale is halfway from 1 to 0.5.
    Frames(scene, 5);
    EXPECT_NEAR(ScaleX(barrel), 0.75f, 1e-5f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(scene, 5);
    // Compared exactly: the last frame must land on the target without rounding error.
    EXPECT_EQ(barrel.GetTransform().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(t.IsPlaying());
    barrel.GetTransform().SetLocalScale({3, 3, 3});
    Frames(scene, 5);
    EXPECT_EQ(ScaleX(barrel), 3.0f) << "an ended tween leaves the object alone";
}

TEST(Tween, YoyoGoesBackAndForthForEverBetweenStartAndTarget) {
    Scene scene;
    SceneObject& hand = scene.CreateObject("hand");
    hand.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Tween t = Tween::ScaleTo(hand, {1, 1, 1}, 0.3, TweenLoop::Yoyo);
    // Frames of 0.05 s: one way takes 6 frames.
    const std::pair<int, float> samples[] = {{3, 0.75f}, {6, 1.0f},   {9, 0.75f},
                                             {12, 0.5f}, {15, 0.75f}, {6003, 0.75f}};
    int done = 0;
    for (auto [frame, expected] : samples) {
        // Sample frames count from the start, so only the difference is run. A full cycle takes 12
        // frames, and 6003 leaves a remainder of 3, hence 0.75 again after 500 cycles.
        Frames(scene, frame - done);
        done = frame;
        EXPECT_NEAR(ScaleX(hand), expected, 1e-4f) << "frame " << frame;
    }
    EXPECT_TRUE(t.IsPlaying());
    t.Kill();
    Frames(scene, 3);
    EXPECT_NEAR(ScaleX(hand), 0.75f, 1e-4f) << "a killed tween stops where it is";
    EXPECT_FALSE(t.IsPlaying());
}

TEST(Tween, TimeScaleZeroHoldsItAndTheNewestTweenOnAnObjectWins) {
    Scene scene;
    SceneObject& text = scene.CreateObject("text");
    Tween first = Tween::ScaleTo(text, {2, 2, 2}, 1.0);
    scene.GetClock().SetTimeScale(0);
    // 20 frames would cover the whole second if the tween ignored the time scale.
    Frames(scene, 20);
    EXPECT_EQ(ScaleX(text), 1.0f);
    scene.GetClock().SetTimeScale(1);
    Frames(scene, 10);
    EXPECT_NEAR(ScaleX(text), 1.5f, 1e-5f);

    Tween second = Tween::ScaleTo(text, {0, 0, 0}, 0.5);
    EXPECT_FALSE(first.IsPlaying());
    // Half of 0.5 s, starting from 1.5 and heading for 0, gives 0.75.
    Frames(scene, 5);
    EXPECT_NEAR(ScaleX(text), 0.75f, 1e-5f) << "from where the first one left it, halfway to 0";
}

TEST(Tween, EndsQuietlyWhenItsObjectIsDestroyedAndHandlesOutliveTheScene) {
    Tween orphan;
    {
        Scene scene;
        SceneObject& o = scene.CreateObject("o");
        Tween t = Tween::ScaleTo(o, {2, 2, 2}, 1.0, TweenLoop::Yoyo);
        orphan = Tween::ScaleTo(scene.CreateObject("p"), {2, 2, 2}, 1.0);
        Frames(scene, 2);
        scene.Destroy(o);
        Frames(scene, 2);
        EXPECT_FALSE(t.IsPlaying());
        // Only the tween on "p" is left; the one on the destroyed object has been dropped.
        EXPECT_EQ(scene.System<TweenSystem>().Count(), 1u);
        t.Kill();
        EXPECT_TRUE(orphan.IsPlaying());
    }
    // The scene is gone here, yet the handle can still be asked and killed, as can one that never
    // had a tween.
    EXPECT_FALSE(orphan.IsPlaying());
    orphan.Kill();
    Tween().Kill();
}

}  // namespace rb
