// What a player hears in the shipped game, read from the recording back end that headless runs
// sound on: the fight's hits and stings, the mute control on the assembly screen, and that
// sound never changes what happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "sound/SoundBank.hpp"

namespace rb {
namespace {

using test::ShippedGame;

constexpr const char* kMute = "AssemblyScreen/AssemblyCanvas/MuteBtn";
constexpr const char* kCaption = "VictoryScreen/Result";

RecordingAudioBackend& Heard(ShippedGame& g) {
    RecordingAudioBackend* r = g.GetScene().System<Audio>().Recording();
    if (!r) throw std::runtime_error("the sound does not go to a recording");
    return *r;
}

// A person's tap: pressed in one frame, released in the next.
void Tap(ShippedGame& g, const char* path) {
    const Vec2 c = g.Object(path).GetComponent<RectLayout>()->ScreenRect().Center();
    g.game->GetInput().PointerDown(c.x, c.y);
    g.game->Frame(Clock::kFixedStep);
    g.game->GetInput().PointerUp(c.x, c.y);
    g.game->Frame(Clock::kFixedStep);
}

// The tags of the weapons both robots show.
std::set<std::string> WeaponsShown(ShippedGame& g) {
    std::set<std::string> tags;
    for (const char* robot : {"PlayerRobot", "EnemyRobot"})
        for (const char* tag : {"Jainsaw", "Sabel", "Hammer"})
            for (SceneObject* o : g.GetScene().FindWithTag(tag))
                if (o->Path().rfind(robot, 0) == 0) tags.insert(tag);
    return tags;
}

// Two levels played by the scripted player: the hits heard are the fitted weapons' sounds, at
// loudnesses that follow the blows, and each victory sounds its sting once.
TEST(Sound, FightsSoundTheirWeaponsAndEachVictoryItsStingOnce) {
    ShippedGame g;
    int victories = 0;
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 60));
        const std::set<std::string> weapons = WeaponsShown(g);
        Heard(g).Clear();
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 240));
        g.game->RunFor(1.0);
        const bool won = g.Object(kCaption).GetComponent<Text>()->GetText() == "Victory";
        victories += won ? 1 : 0;

        std::set<std::string> expected;
        for (const std::string& w : weapons) expected.insert(std::string(SoundBank::HitFor(w)));
        const auto hits = Heard(g).PlaysOf("hit_");
        ASSERT_FALSE(hits.empty());
        float quietest = 1, loudest = 0;
        for (const auto& h : hits) {
            EXPECT_TRUE(expected.count(h.clip)) << h.clip << " at " << h.time;
            quietest = std::min(quietest, h.gain);
            loudest = std::max(loudest, h.gain);
        }
        EXPECT_GT(loudest - quietest, 0.2f) << "hits all sound alike";
        EXPECT_EQ(Heard(g).PlaysOf("victory").size(), won ? 1u : 0u);
        EXPECT_EQ(Heard(g).PlaysOf("failure").size(), won ? 0u : 1u);
        EXPECT_EQ(Heard(g).PlaysOf("knockout").size(), 1u);
    }
    EXPECT_GE(victories, 1);
}

// The mute control on the assembly screen: a tap silences everything (no play at all, no
// music) and the choice outlives the session; a tap on a new launch brings the sound back.
TEST(Sound, TheMuteControlSilencesTheGameAndIsRemembered) {
    std::vector<PrefEntry> store;
    {
        ShippedGame g;
        g.game->Frame(Clock::kFixedStep);
        Tap(g, kMute);
        EXPECT_EQ(g.GetPrefs().ReadInt("Muted"), 1);
        EXPECT_EQ(g.Object(std::string(kMute) + "/Text").GetComponent<Text>()->GetText(),
                  "Sound off");
        Heard(g).Clear();
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 240));
        g.game->RunFor(1.0);
        EXPECT_TRUE(Heard(g).Plays().empty()) << Heard(g).Plays().front().clip;
        EXPECT_EQ(Heard(g).Loop(), "");
        store = g.GetPrefs().Entries();
    }
    RuntimeOptions relaunch = ShippedGame::InMemory();
    relaunch.startingStore = store;
    ShippedGame g(relaunch);
    g.game->Frame(Clock::kFixedStep);
    EXPECT_TRUE(g.GetScene().System<Audio>().IsMuted());
    EXPECT_EQ(Heard(g).Loop(), "");
    Tap(g, kMute);
    EXPECT_EQ(g.GetPrefs().ReadInt("Muted"), 0);
    EXPECT_EQ(Heard(g).Loop(), "music");
    Tap(g, kMute);
    Tap(g, kMute);
    EXPECT_EQ(Heard(g).PlaysOf("tap").size(), 1u) << "only the tap made with the sound on";
}

// Sound only listens: the same run with the sound listeners switched off plays out exactly
// alike, to the last bit of the player's position and the store.
TEST(Sound, NeverChangesWhatHappens) {
    auto run = [](bool withSound) {
        ShippedGame g;
        if (!withSound) g.Object("Sound").SetActive(false);
        EXPECT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 240));
        g.game->RunFor(2.0);
        const Vec3 p = g.Object("PlayerRobot").GetTransform().Position();
        std::string out = std::to_string(g.Time()) + " " + std::to_string(p.x) + "," +
                          std::to_string(p.y) + "," + std::to_string(p.z);
        for (const PrefEntry& e : g.GetPrefs().Entries())
            out += " " + e.key + "=" +
                   (e.value.IsInt() ? std::to_string(e.value.AsInt()) : e.value.AsString());
        const std::size_t heard = Heard(g).Plays().size();
        EXPECT_EQ(heard > 0, withSound);
        return out;
    };
    EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace rb
