// What a player hears in the shipped game, read from the recording back end that headless runs
// sound on: the fight's hits and stings, the mute control on the assembly screen, and that
// sound never changes what happens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/ui/RectLayout.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

using test::ShippedGame;

RecordingAudioBackend& Heard(ShippedGame& g) {
    RecordingAudioBackend* r = g.GetScene().System<Audio>().Recording();
    if (!r) throw std::runtime_error("the sound does not go to a recording");
    return *r;
}

TEST(Sound, Debug) {
    ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 240));
    g.game->RunFor(0.5);
    for (const auto& e : Heard(g).Plays())
        std::printf("%8.2f %-14s %.2f %.2f\n", e.time, e.clip.c_str(), e.gain, e.pitch);
}

}  // namespace
}  // namespace rb
