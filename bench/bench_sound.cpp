// The cost of the game's sound.
//   BM_SynthesizeSounds    every clip of the game made by the synthesizer, as at start-up.
//   BM_SoundListenersFrame the fight's and the menus' sound listeners reading one frame of a
//                          fight under way (what sound adds to every frame besides the plays).
//   BM_FightFrames/1|0     the shipped game played by the bot, one frame per iteration, with
//                          the sound listeners on (1) or off (0); the same frames either way.
//   BM_RecordedPlay        one play through the Audio system into the recording back end.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "sound/FightSounds.hpp"
#include "sound/MenuSounds.hpp"
#include "sound/SoundBank.hpp"

namespace {

std::unique_ptr<rb::GameRuntime> Game(benchmark::State& state) {
    rb::RuntimeOptions options;
    options.memoryStore = true;
    options.useEnvironment = false;
    std::string error;
    auto game = rb::GameRuntime::Create(options, &error);
    if (!game) state.SkipWithError(error.c_str());
    return game;
}

// Plays until the fight has run for `seconds`.
void IntoTheFight(rb::GameRuntime& game, rb::Bot& bot, double seconds) {
    double fought = 0;
    for (int i = 0; i < 20000 && fought < seconds; ++i) {
        bot.Step();
        game.Frame(rb::Clock::kFixedStep);
        if (bot.Current() == rb::Bot::Phase::Fight) fought += rb::Clock::kFixedStep;
    }
}

void BM_SynthesizeSounds(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        const std::vector<rb::AudioClip> clips = rb::SoundBank::Make();
        samples = 0;
        for (const rb::AudioClip& c : clips) samples += c.samples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SynthesizeSounds)->Unit(benchmark::kMillisecond);

void BM_SoundListenersFrame(benchmark::State& state) {
    auto game = Game(state);
    if (!game) return;
    rb::Bot bot(*game, 1);
    IntoTheFight(*game, bot, 2.0);
    rb::Scene& scene = game->GetScene();
    auto* fight = scene.Find<rb::FightSounds>();
    auto* menu = scene.Find<rb::MenuSounds>();
    rb::Audio& audio = scene.System<rb::Audio>();
    for (auto _ : state) {
        fight->OnFrame();
        menu->OnFrame();
        audio.LateFrame(scene, rb::Clock::kFixedStep);
    }
}
BENCHMARK(BM_SoundListenersFrame)->Unit(benchmark::kMicrosecond);

void BM_FightFrames(benchmark::State& state) {
    auto game = Game(state);
    if (!game) return;
    if (state.range(0) == 0) game->GetScene().FindObject("Sound")->SetActive(false);
    rb::Bot bot(*game, 1);
    IntoTheFight(*game, bot, 0.1);
    for (auto _ : state) {
        bot.Step();
        game->Frame(rb::Clock::kFixedStep);
    }
}
BENCHMARK(BM_FightFrames)->Arg(1)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_RecordedPlay(benchmark::State& state) {
    rb::Scene scene;
    rb::Audio& audio = scene.System<rb::Audio>();
    audio.AddClips(rb::SoundBank::Shared());
    for (auto _ : state) {
        benchmark::DoNotOptimize(audio.Play("hit_saber", 0.7f, 1.02f));
        if (audio.Recording()->Plays().size() > 4096) audio.Recording()->Clear();
    }
}
BENCHMARK(BM_RecordedPlay);

}  // namespace
