/*
 * Resolves clip indices to names as calls arrive, so the recorded plays and the current loop can
 * be read without the clip table.
 */
#include "platform/audio/RecordingAudioBackend.hpp"

namespace rb {

void RecordingAudioBackend::AddClip(const AudioClip& clip) {
    names_.push_back(clip.name);
}

void RecordingAudioBackend::Play(const AudioPlay& play) {
    // Indices count AddClip calls from zero; one beyond them leaves no record.
    if (play.clip >= names_.size()) return;
    plays_.push_back({names_[play.clip], play.time, play.gain, play.pitch});
    while (plays_.size() > keep_) plays_.pop_front();
}

void RecordingAudioBackend::SetLoop(std::size_t clip, float gain) {
    // An index such as size_t(-1) fails the range test and so ends the loop.
    if (clip >= names_.size() || gain <= 0.0f) {
        loop_.clear();
        loopGain_ = 0.0f;
        return;
    }
    loop_ = names_[clip];
    loopGain_ = gain;
}

std::vector<RecordingAudioBackend::Entry> RecordingAudioBackend::PlaysOf(
    std::string_view prefix) const {
    std::vector<Entry> out;
    for (const Entry& e : plays_)
        if (std::string_view(e.clip).substr(0, prefix.size()) == prefix) out.push_back(e);
    return out;
}

}  // namespace rb
