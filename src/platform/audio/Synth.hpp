#pragma once

#include <cstdint>
#include <vector>

namespace rb {

/// One voice of a synthesized sound: an oscillator with a pitch glide, an envelope and optional
/// filters, placed at `start` seconds into the sound. Every field has a usable default.
struct SynthTone {
    enum class Shape { Sine, Triangle, Saw, Square, Noise };
    Shape shape = Shape::Sine;
    /// Seconds from the start of the sound.
    double start = 0.0;
    /// Seconds the tone lasts, release included.
    double length = 0.2;
    /// Pitch in Hz at the start, and at the end (0: no glide). The glide is exponential.
    double freq = 440.0;
    double freqEnd = 0.0;
    /// Peak amplitude, about 0..1 before the sound is normalized.
    double gain = 1.0;
    /// Seconds of the linear rise to the peak.
    double attack = 0.004;
    /// Time constant in seconds of the exponential fall after the peak (0: holds the peak).
    double decay = 0.0;
    /// Seconds of the linear fade to zero at the end.
    double release = 0.01;
    /// Vibrato: rate in Hz and depth as a fraction of the pitch.
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;
    /// Tremolo: rate in Hz and depth 0..1 of the amplitude.
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;
    /// One-pole low-pass cutoff in Hz at the start and at the end (0: no filter; end 0: fixed).
    double lowpass = 0.0;
    double lowpassEnd = 0.0;
    /// One-pole high-pass cutoff in Hz (0: none).
    double highpass = 0.0;
    /// Soft clipping drive (tanh); 0: clean.
    double drive = 0.0;
    /// Seed of the noise shape, so every sound is the same on every run.
    std::uint32_t seed = 1;
};

/// Our small synthesizer: mixes tones into mono sample buffers. Everything is deterministic
/// (no clock, no shared random source). Cost: a few operations per sample and tone; a second of
/// sound with four tones takes well under a millisecond.
class Synth {
  public:
    /// Samples per second of everything this synth makes.
    explicit Synth(int sampleRate = 22050) : rate_(sampleRate) {}
    int SampleRate() const { return rate_; }

    /// Mixes tone into out, growing it when the tone reaches past its end.
    void Add(std::vector<float>& out, const SynthTone& tone) const;
    /// Makes a sound ready to play: removes any offset, scales the loudest sample to peak,
    /// and fades the first and last `edge` seconds so it starts and stops without a click.
    void Finish(std::vector<float>& out, float peak, double edge = 0.003) const;
    /// Loops cleanly: fades the last `overlap` seconds into the first ones and shortens the
    /// buffer by that much, so the end flows into the start.
    void MakeLoop(std::vector<float>& out, double overlap) const;

  private:
    int rate_;
};

}  // namespace rb
