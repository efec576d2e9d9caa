#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Synth.hpp"

namespace rb {
namespace {

// Upward zero crossings per second over samples [from, to).
double Pitch(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

TEST(Synth, TonesSoundAtThePitchAskedAndGlideBetweenTheirEnds) {
    struct Case {
        SynthTone::Shape shape;
        double from, to;
    };
    const Case cases[] = {{SynthTone::Shape::Sine, 440, 0},
                          {SynthTone::Shape::Square, 220, 0},
                          {SynthTone::Shape::Triangle, 880, 440},
                          {SynthTone::Shape::Saw, 300, 600}};
    const Synth synth(22050);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SynthTone tone;
        tone.shape = c.shape;
        tone.length = 1.0;
        tone.freq = c.from;
        tone.freqEnd = c.to;
        std::vector<float> s;
        synth.Add(s, tone);
        ASSERT_EQ(s.size(), 22050u);
        const double end = c.to > 0 ? c.to : c.from;
        // The first and last tenth of a second, where an exponential glide is close to its ends.
        EXPECT_NEAR(Pitch(s, 0, 2205, 22050), c.from, c.from * 0.08);
        EXPECT_NEAR(Pitch(s, 22050 - 2205, 22050, 22050), end, end * 0.08);
    }
}

// A finished sound has the loudness asked for, no offset, and starts and ends at silence (no
// click), even when its tones start abruptly and sit off centre.
TEST(Synth, AFinishedSoundHasItsPeakAndSilentEdges) {
    const Synth synth(22050);
    SynthTone square;
    square.shape = SynthTone::Shape::Square;
    square.attack = 0;
    square.release = 0;
    square.length = 0.3;
    square.freq = 200;
    std::vector<float> s;
    synth.Add(s, square);
    for (float& v : s) v += 0.4f;  // an offset
    synth.Finish(s, 0.7f);
    float peak = 0, mean = 0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
        mean += v;
    }
    EXPECT_NEAR(peak, 0.7f, 1e-4f);
    EXPECT_NEAR(mean / s.size(), 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(s.front(), 0.0f);
    EXPECT_FLOAT_EQ(s.back(), 0.0f);
    // The 3 ms fades: no step at the edges larger than a smooth rise would make.
    EXPECT_LT(std::abs(s[1] - s[0]), 0.7f / 60);
    EXPECT_LT(std::abs(s[s.size() - 1] - s[s.size() - 2]), 0.7f / 60);
}

TEST(Synth, ALoopFlowsFromItsEndIntoItsStart) {
    const Synth synth(22050);
    SynthTone hum;
    hum.length = 2.1;
    hum.attack = 0;
    hum.release = 0;
    hum.freq = 123.4;  // no whole number of periods in the buffer
    std::vector<float> s;
    synth.Add(s, hum);
    synth.Finish(s, 0.5f, 0.0);
    const float rawJump = std::abs(s.back() - s.front());
    synth.MakeLoop(s, 0.1);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(2.0 * 22050));
    float biggestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    // From the last sample to the first is no bigger a step than any other in the loop.
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep * 1.5f);
    EXPECT_GT(rawJump, biggestStep * 1.5f) << "the buffer needed no loop fix";
}

}  // namespace
}  // namespace rb
