/*
 * Drives a RopeCut with simulated presses and checks its click count and the tear resistance of
 * the two ropes wired to it, where a cut shows as a multiplier of 0.
 */
#include <gtest/gtest.h>

#include "Taps.hpp"
#include "platform/render/ParticleRope.hpp"
#include "prototypes/RopeCut.hpp"

namespace rb {
using test::GameFixture;
using test::Tap;

TEST(RopeCut, TheFirstTapTearsObiTheSecondAlsoObiZekAndLaterTapsOnlyObi) {
    GameFixture fx;
    auto& obi = fx.Add<ParticleRope>("Rope");
    auto& zek = fx.Add<ParticleRope>("RopeZek");
    auto& cut = fx.Add<RopeCut>("Cutter");
    cut.obi = &obi;
    cut.obiZek = &zek;
    // Frames without any press come first, so the counts below can only come from input.
    fx.Run(0.5);
    EXPECT_EQ(cut.click, 0);
    EXPECT_FLOAT_EQ(obi.tearResistanceMultiplier, 1);

    // A press held over many frames is one tap.
    fx.GetScene().System<Input>().PointerDown(100, 100);
    fx.Run(0.5);
    EXPECT_EQ(cut.click, 1);
    EXPECT_FLOAT_EQ(obi.tearResistanceMultiplier, 0);
    EXPECT_FLOAT_EQ(zek.tearResistanceMultiplier, 1);
    fx.GetScene().System<Input>().PointerUp(100, 100);
    // The release gets a frame of its own; otherwise it would share one with the press that Tap
    // makes next.
    fx.Frame();

    Tap(fx, {300, 600});
    EXPECT_EQ(cut.click, 2);
    EXPECT_FLOAT_EQ(zek.tearResistanceMultiplier, 0);

    // The third tap tears obi again and leaves obiZek alone.
    obi.SetTearResistanceMultiplier(1);
    // 0.5 is neither the starting 1 nor the 0 a cut leaves, so finding it again after the tap
    // shows that nothing wrote to zek.
    zek.SetTearResistanceMultiplier(0.5f);
    Tap(fx, {50, 50});
    EXPECT_EQ(cut.click, 3);
    EXPECT_FLOAT_EQ(obi.tearResistanceMultiplier, 0);
    EXPECT_FLOAT_EQ(zek.tearResistanceMultiplier, 0.5f);
}

}  // namespace rb
