#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/input/Input.hpp"

namespace rb {
namespace {

std::shared_ptr<const std::vector<AudioClip>> Clips(std::vector<std::string> names) {
    auto clips = std::make_shared<std::vector<AudioClip>>();
    for (std::string& n : names) clips->push_back({std::move(n), 22050, {0.0f, 0.5f, 0.0f}});
    return clips;
}

// Plays are dropped, not queued, while the player mutes or the application is away; the loop
// falls silent with the mute and comes back after it.
TEST(Audio, PlaysOnlyWhileNeitherMutedNorSuspended) {
    struct Case {
        const char* name;
        bool muted, suspended;
        bool plays, loops;
    };
    const Case cases[] = {
        {"sounding", false, false, true, true},
        {"muted", true, false, false, false},
        {"suspended", false, true, false, true},
        {"both", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Audio& audio = scene.System<Audio>();
        audio.AddClips(Clips({"tap", "music"}));
        audio.SetLoop("music", 0.3f);
        audio.SetMuted(c.muted);
        audio.SetSuspended(c.suspended);
        EXPECT_EQ(audio.Play("tap", 0.5f), c.plays);
        RecordingAudioBackend& heard = *audio.Recording();
        EXPECT_EQ(heard.Plays().size(), c.plays ? 1u : 0u);
        EXPECT_EQ(heard.Loop(), c.loops ? "music" : "");
        EXPECT_EQ(heard.IsSuspended(), c.suspended);

        audio.SetMuted(false);
        audio.SetSuspended(false);
        EXPECT_TRUE(audio.Play("tap"));
        EXPECT_EQ(heard.Loop(), "music");
        EXPECT_FLOAT_EQ(heard.LoopGain(), 0.3f);
    }
}

TEST(Audio, APlaySaysWhatWhenAndHowLoud) {
    Scene scene;
    Audio& audio = scene.System<Audio>();
    audio.AddClips(Clips({"hit", "tap"}));
    audio.AddClips(Clips({"tap"}));  // a second "tap" does not replace the first
    scene.Frame(0.25);
    scene.Frame(0.25);
    EXPECT_TRUE(audio.Play("hit", 1.7f, 1.1f));
    EXPECT_TRUE(audio.Play("tap", -1.0f, 0.0f));
    EXPECT_FALSE(audio.Play("missing"));
    const auto& plays = audio.Recording()->Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "hit");
    EXPECT_DOUBLE_EQ(plays[0].time, 0.5);
    EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.1f);
    EXPECT_EQ(plays[1].clip, "tap");
    EXPECT_FLOAT_EQ(plays[1].gain, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.0f);
}

// The application's pause and lost focus, as Input reports them, hold the sound silent from
// the frame they arrive in.
TEST(Audio, SuspensionFollowsThePauseAndTheFocus) {
    struct Case {
        const char* name;
        bool paused, focused;
        bool suspended;
    };
    const Case cases[] = {
        {"in front", false, true, false},
        {"hidden", true, true, true},
        {"unfocused", false, false, true},
        {"hidden and unfocused", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Audio& audio = scene.System<Audio>();
        audio.AddClips(Clips({"tap"}));
        Input& input = scene.System<Input>();
        scene.Frame(0.02);
        input.SetPaused(c.paused);
        input.SetFocus(c.focused);
        scene.Frame(0.0);
        EXPECT_EQ(audio.IsSuspended(), c.suspended);
        EXPECT_EQ(audio.Recording()->IsSuspended(), c.suspended);
        EXPECT_EQ(audio.Play("tap"), !c.suspended);
        input.SetPaused(false);
        input.SetFocus(true);
        scene.Frame(0.02);
        EXPECT_TRUE(audio.Play("tap"));
    }
}

// A back end set later (the device, once it opens) gets every clip and the loop.
TEST(Audio, ANewBackendTakesTheLibraryAndTheLoop) {
    Scene scene;
    Audio& audio = scene.System<Audio>();
    audio.AddClips(Clips({"tap", "music"}));
    audio.SetLoop("music", 0.2f);
    audio.SetSuspended(true);
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& heard = *next;
    audio.SetBackend(std::move(next));
    EXPECT_EQ(heard.Loop(), "music");
    EXPECT_TRUE(heard.IsSuspended());
    audio.SetSuspended(false);
    EXPECT_TRUE(audio.Play("music"));
    ASSERT_EQ(heard.Plays().size(), 1u);
    EXPECT_EQ(heard.Plays()[0].clip, "music");
}

// Clips added later (the page synthesises its sounds after its first frame): a loop asked for
// before its clip was there starts with the clip; plays before it are dropped.
TEST(Audio, ALoopAskedForBeforeItsClipStartsWhenTheClipComes) {
    Scene scene;
    Audio& audio = scene.System<Audio>();
    audio.SetLoop("music", 0.4f);
    EXPECT_FALSE(audio.Play("tap"));
    RecordingAudioBackend& heard = *audio.Recording();
    EXPECT_EQ(heard.Loop(), "");
    audio.AddClips(Clips({"tap"}));
    EXPECT_EQ(heard.Loop(), "");
    audio.AddClips(Clips({"music"}));
    EXPECT_EQ(heard.Loop(), "music");
    EXPECT_FLOAT_EQ(heard.LoopGain(), 0.4f);
    EXPECT_TRUE(audio.Play("tap"));
}

// A long headless run keeps the latest plays only, so its memory stays flat.
TEST(Audio, TheRecordingKeepsTheLatestPlays) {
    RecordingAudioBackend heard(3);
    heard.AddClip({"a", 22050, {}});
    heard.AddClip({"b", 22050, {}});
    for (int i = 0; i < 5; ++i) heard.Play({static_cast<std::size_t>(i % 2), 1.0f, 1.0f, 0.1 * i});
    ASSERT_EQ(heard.Plays().size(), 3u);
    EXPECT_EQ(heard.Plays().front().clip, "a");
    EXPECT_DOUBLE_EQ(heard.Plays().front().time, 0.2);
    EXPECT_DOUBLE_EQ(heard.Plays().back().time, 0.4);
}

}  // namespace
}  // namespace rb
