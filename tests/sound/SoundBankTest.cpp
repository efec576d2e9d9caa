/*
 * Checks the shared sound bank in two ways: it scans the samples of each clip for level, offset
 * and jumps, and it looks up the hit sound for weapon tags and confirms that the bank holds a clip
 * of that name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sound/SoundBank.hpp"

namespace rb {
namespace {

// Every sound the game makes is playable as it is: audible but not clipping, centred, and
// starting and ending at silence so it never clicks; the loop flows round without a step.
TEST(SoundBank, EverySoundIsCleanAndAudible) {
    const auto clips = SoundBank::Shared();
    ASSERT_FALSE(clips->empty());
    for (const AudioClip& clip : *clips) {
        SCOPED_TRACE(clip.name);
        // The division by the sample count and the front and back reads below need at least one
        // sample.
        ASSERT_GT(clip.samples.size(), 0u);
        EXPECT_GE(clip.Duration(), 0.03);
        EXPECT_LE(clip.Duration(), 12.0);
        float peak = 0, step = 0;
        double sum = 0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            const float v = clip.samples[i];
            // `std::max` keeps the old peak when compared with a NaN, so the peak limits alone
            // would let one through.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
            sum += v;
            if (i > 0) step = std::max(step, std::abs(v - clip.samples[i - 1]));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GE(peak, 0.3f);
        EXPECT_LT(std::abs(sum / clip.samples.size()), 0.02);
        // When looping, the last sample is followed by the first. That jump is judged against the
        // largest step inside the clip: with a step of 0.1, up to 0.15 passes.
        const float wrap = std::abs(clip.samples.front() - clip.samples.back());
        if (clip.name == "music") {
            EXPECT_LE(wrap, step * 1.5f);
        } else {
            EXPECT_LT(std::abs(clip.samples.front()), 0.01f);
            EXPECT_LT(std::abs(clip.samples.back()), 0.01f);
        }
    }
}

// An empty tag and one without a sound of its own, such as "Turbine", both fall back to
// `hit_punch`.
TEST(SoundBank, EachWeaponHitsWithItsOwnSound) {
    const struct {
        const char* tag;
        const char* sound;
    } cases[] = {{"Jainsaw", "hit_chainsaw"},
                 {"Sabel", "hit_saber"},
                 {"Hammer", "hit_hammer"},
                 {"", "hit_punch"},
                 {"Turbine", "hit_punch"}};
    const auto clips = SoundBank::Shared();
    for (const auto& c : cases) {
        EXPECT_EQ(SoundBank::HitFor(c.tag), c.sound) << c.tag;
        EXPECT_TRUE(std::any_of(clips->begin(), clips->end(), [&](const AudioClip& a) {
            return a.name == c.sound;
        })) << c.sound;
    }
}

}  // namespace
}  // namespace rb
