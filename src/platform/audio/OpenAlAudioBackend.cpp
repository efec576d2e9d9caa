/*
 * Plays clips through OpenAL on the default device, with a fixed pool of voices for single plays
 * and one more for the loop. Open returns an object only once device, context and voices exist,
 * and the destructor releases them. Clips become buffers numbered in the order they are added, and
 * Play and SetLoop refer to them by that number. Open makes the context current, and the later
 * calls rely on that.
 */
#include "platform/audio/OpenAlAudioBackend.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"

namespace rb {
namespace {

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}

using DeviceCall = void (*)(ALCdevice*);

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const OpenAlSettings& settings) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("sound: no audio device, the game runs silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Info("sound: the audio device gave no context, the game runs silent");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> out(new OpenAlAudioBackend());
    out->device_ = device;
    // Once this is set, an early return lets the destructor release context and device.
    out->context_ = context;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        out->pause_ = alcGetProcAddress(device, "alcDevicePauseSOFT");
        out->resume_ = alcGetProcAddress(device, "alcDeviceResumeSOFT");
        // Both functions or neither: a null pause_ makes SetSuspended use the listener gain.
        if (!out->pause_ || !out->resume_) out->pause_ = out->resume_ = nullptr;
    }
    // The extra source is the loop voice: 8 voices ask for 9 sources, and 0 or fewer still ask for
    // 2.
    const int count = std::max(1, settings.voices) + 1;
    std::vector<ALuint> sources(static_cast<std::size_t>(count), 0);
    alGenSources(count, sources.data());
    if (alGetError() != AL_NO_ERROR) {
        Log::Info("sound: the audio device gave no voices, the game runs silent");
        return nullptr;
    }
    out->loopVoice_ = sources.back();
    sources.pop_back();
    out->voices_.assign(sources.begin(), sources.end());
    out->started_.assign(out->voices_.size(), 0);
    alSourcei(out->loopVoice_, AL_LOOPING, AL_TRUE);
    Log::Info(std::string("sound: playing on ") + out->DeviceName());
    return out;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (!context_) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source.
    alSourceStop(loopVoice_);
    for (ALuint v : voices_) alSourceStop(v);
    alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    alDeleteSources(1, &loopVoice_);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(Dev(device_));
}

const char* OpenAlAudioBackend::DeviceName() const {
    const ALCchar* name = alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER);
    return name ? name : "an unnamed device";
}

void OpenAlAudioBackend::AddClip(const AudioClip& clip) {
    std::vector<std::int16_t> pcm(clip.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const float s = std::clamp(clip.samples[i], -1.0f, 1.0f);
        // The clamp keeps this within 16 bits: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) Log::Info("sound: clip " + clip.name + " was not taken");
    // Stored even after an error, so later clips keep the index the caller counts on.
    buffers_.push_back(buffer);
}

void OpenAlAudioBackend::Play(const AudioPlay& play) {
    if (play.clip >= buffers_.size() || voices_.empty()) return;
    // A free voice, else the one that started first.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            pick = i;
            break;
        }
        // With every voice busy and start numbers 5, 3 and 4, pick moves from 0 to 1 and stays
        // there.
        if (started_[i] < started_[pick]) pick = i;
    }
    const ALuint voice = voices_[pick];
    // OpenAL does not let a playing source change its buffer, so the voice stops first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffers_[play.clip]));
    alSourcef(voice, AL_GAIN, play.gain);
    alSourcef(voice, AL_PITCH, play.pitch);
    alSourcePlay(voice);
    started_[pick] = ++plays_;
}

void OpenAlAudioBackend::SetLoop(std::size_t clip, float gain) {
    if (clip >= buffers_.size() || gain <= 0.0f) {
        alSourceStop(loopVoice_);
        // Matches no clip, so the next SetLoop starts even the same clip from its beginning.
        loopClip_ = static_cast<std::size_t>(-1);
        return;
    }
    alSourcef(loopVoice_, AL_GAIN, gain);
    // The same clip plays on without a restart; only its gain, set above, changes.
    if (clip == loopClip_) return;
    alSourceStop(loopVoice_);
    alSourcei(loopVoice_, AL_BUFFER, static_cast<ALint>(buffers_[clip]));
    alSourcePlay(loopVoice_);
    loopClip_ = clip;
}

void OpenAlAudioBackend::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (pause_) {
        reinterpret_cast<DeviceCall>(suspended ? pause_ : resume_)(Dev(device_));
        return;
    }
    // Without device pause the voices run on unheard, so a short sound may end before the output
    // returns.
    alListenerf(AL_GAIN, suspended ? 0.0f : 1.0f);
}

void OpenAlAudioBackend::StopAll() {
    for (ALuint v : voices_) alSourceStop(v);
}

}  // namespace rb
