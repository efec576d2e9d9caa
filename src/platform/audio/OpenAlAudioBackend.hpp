#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace rb {

/// Settings for opening the OpenAL device.
struct OpenAlSettings {
    /// Voices that can sound at once, besides the loop.
    int voices = 16;
};

/// Sound through OpenAL on the default output device: openal-soft on the desktop, the
/// browser's Web Audio (Emscripten's OpenAL) on the web. Clips become 16-bit mono buffers.
/// Suspension pauses the device where the ALC_SOFT_pause_device extension is there (both
/// targets have it), else it turns the listener's gain to 0.
class OpenAlAudioBackend : public AudioBackend {
  public:
    /// Opens the default device and makes a context current. Returns null, with the reason on
    /// the log, when there is no device (no sound card, no audio server): the game then runs
    /// silent. At most one backend should be open at a time (the context is process-wide).
    static std::unique_ptr<OpenAlAudioBackend> Open(const OpenAlSettings& settings = {});
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void AddClip(const AudioClip& clip) override;
    void Play(const AudioPlay& play) override;
    void SetLoop(std::size_t clip, float gain) override;
    void SetSuspended(bool suspended) override;
    void StopAll() override;

    /// The output device's name, as OpenAL reports it.
    const char* DeviceName() const;

  private:
    OpenAlAudioBackend() = default;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    void* pause_ = nullptr;    // alcDevicePauseSOFT, when the device has it
    void* resume_ = nullptr;   // alcDeviceResumeSOFT
    bool suspended_ = false;
    std::vector<std::uint32_t> buffers_;
    std::vector<std::uint32_t> voices_;
    std::vector<std::uint64_t> started_;  // play order of each voice, to cut the oldest
    std::uint64_t plays_ = 0;
    std::uint32_t loopVoice_ = 0;
    std::size_t loopClip_ = static_cast<std::size_t>(-1);
};

}  // namespace rb
