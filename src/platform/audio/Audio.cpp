/*
 * Turns clip names into back end indices and passes plays, loop, mute and suspension on to the
 * current back end. The requested loop and the flags are kept here, so they can be applied again
 * when a clip arrives, the mute ends or the back end changes. EarlyFrame comes before the frame's
 * plays, which use its time and suspension state.
 */
#include "platform/audio/Audio.hpp"

#include <algorithm>

#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/input/Input.hpp"

namespace rb {

Audio::Audio() : backend_(std::make_unique<RecordingAudioBackend>()) {}

Audio::~Audio() = default;

void Audio::EarlyFrame(Scene& scene) {
    now_ = scene.GetClock().UnscaledTime();
    if (const Input* input = scene.FindSystem<Input>())
        SetSuspended(input->IsPaused() || !input->HasFocus());
}

void Audio::LateFrame(Scene&, double) {
    backend_->Update();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    for (const auto& set : sets_)
        for (const AudioClip& clip : *set) backend_->AddClip(clip);
    // Goes to the back end directly, since the member SetSuspended returns early when the flag is
    // unchanged.
    backend_->SetSuspended(suspended_);
    ApplyLoop();
}

RecordingAudioBackend* Audio::Recording() const {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void Audio::AddClips(std::shared_ptr<const std::vector<AudioClip>> clips) {
    if (!clips) return;
    // Noted before adding, so a loop already sounding is not applied again.
    const bool loopWaits = !loop_.empty() && !HasClip(loop_);
    for (const AudioClip& clip : *clips) {
        // The count grows for a duplicate name too, matching the back end's numbering: names a, a,
        // b give a index 0 and b index 2.
        index_.try_emplace(clip.name, clipCount_++);
        backend_->AddClip(clip);
    }
    sets_.push_back(std::move(clips));
    // A loop asked for before its clip was there starts once the clip comes.
    if (loopWaits && HasClip(loop_)) ApplyLoop();
}

bool Audio::HasClip(std::string_view name) const {
    return index_.find(name) != index_.end();
}

bool Audio::Play(std::string_view name, float gain, float pitch) {
    if (muted_ || suspended_) return false;
    auto it = index_.find(name);
    if (it == index_.end()) return false;
    AudioPlay play;
    play.clip = it->second;
    play.gain = std::clamp(gain, 0.0f, 1.0f);
    // Zero, negative and NaN pitch all fail the test and become 1.
    play.pitch = pitch > 0.0f ? pitch : 1.0f;
    play.time = now_;
    backend_->Play(play);
    return true;
}

void Audio::SetLoop(std::string_view name, float gain) {
    loop_ = name;
    loopGain_ = std::clamp(gain, 0.0f, 1.0f);
    ApplyLoop();
}

void Audio::SetMuted(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    if (muted) backend_->StopAll();
    ApplyLoop();
}

void Audio::SetSuspended(bool suspended) {
    if (suspended_ == suspended) return;
    suspended_ = suspended;
    backend_->SetSuspended(suspended);
}

void Audio::ApplyLoop() {
    auto it = index_.find(loop_);
    if (it == index_.end() || muted_) {
        // Gain 0 stops the loop, so index 0 need not be a real clip here.
        backend_->SetLoop(0, 0.0f);
        return;
    }
    backend_->SetLoop(it->second, loopGain_);
}

}  // namespace rb
