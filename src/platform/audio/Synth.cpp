#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of a saw or square at phase wrap (polynomial band-limited step), which
// keeps high notes from aliasing into harsh tones.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Coefficient of a one-pole filter at cutoff Hz.
double OnePole(double cutoff, int rate) {
    return 1.0 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate);
}

}  // namespace

void Synth::Add(std::vector<float>& out, const SynthTone& tone) const {
    const auto first = static_cast<std::size_t>(std::max(0.0, tone.start) * rate_);
    const auto count = static_cast<std::size_t>(std::max(0.0, tone.length) * rate_);
    if (count == 0) return;
    if (out.size() < first + count) out.resize(first + count, 0.0f);

    const double freqEnd = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    const double lpEnd = tone.lowpassEnd > 0 ? tone.lowpassEnd : tone.lowpass;
    const double length = static_cast<double>(count) / rate_;
    double phase = 0.0, low = 0.0, highIn = 0.0, highOut = 0.0;
    std::uint32_t noise = tone.seed ? tone.seed : 1u;
    const double hpA = tone.highpass > 0 ? std::exp(-kTwoPi * tone.highpass / rate_) : 0.0;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double u = t / length;
        double f = tone.freq * std::pow(freqEnd / tone.freq, u);
        if (tone.vibratoDepth > 0)
            f *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        const double dt = std::min(f / rate_, 0.5);

        double s = 0.0;
        switch (tone.shape) {
            case SynthTone::Shape::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case SynthTone::Shape::Triangle:
                s = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case SynthTone::Shape::Saw:
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case SynthTone::Shape::Square: {
                s = phase < 0.5 ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                s -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            }
            case SynthTone::Shape::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = static_cast<double>(noise) / 2147483648.0 - 1.0;
                break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;

        if (tone.lowpass > 0) {
            const double cutoff = tone.lowpass * std::pow(lpEnd / tone.lowpass, u);
            low += OnePole(cutoff, rate_) * (s - low);
            s = low;
        }
        if (tone.highpass > 0) {
            highOut = hpA * (highOut + s - highIn);
            highIn = s;
            s = highOut;
        }
        if (tone.drive > 0) s = std::tanh(s * (1.0 + tone.drive)) / std::tanh(1.0 + tone.drive);

        double env = 1.0;
        if (t < tone.attack)
            env = t / tone.attack;
        else if (tone.decay > 0)
            env = std::exp(-(t - tone.attack) / tone.decay);
        const double left = length - t;
        if (tone.release > 0 && left < tone.release) env *= left / tone.release;
        if (tone.tremoloDepth > 0)
            env *= 1.0 - tone.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tone.tremoloHz * t));

        out[first + i] += static_cast<float>(s * env * tone.gain);
    }
}

void Synth::Finish(std::vector<float>& out, float peak, double edge) const {
    if (out.empty()) return;
    // A gentle high-pass at 20 Hz takes out any offset the tones left.
    const double a = std::exp(-kTwoPi * 20.0 / rate_);
    double in = 0.0, y = 0.0;
    for (float& s : out) {
        y = a * (y + s - in);
        in = s;
        s = static_cast<float>(y);
    }
    const auto fade = std::min(out.size() / 2, static_cast<std::size_t>(edge * rate_));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    // Scaled after the fades, so the loudest sample left is the one that reaches the peak.
    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
    for (float& s : out) s *= scale;
}

void Synth::MakeLoop(std::vector<float>& out, double overlap) const {
    const auto n = std::min(out.size() / 2, static_cast<std::size_t>(overlap * rate_));
    if (n == 0) return;
    const std::size_t tail = out.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / n;
        out[i] = out[i] * w + out[tail + i] * (1.0f - w);
    }
    out.resize(tail);
}

}  // namespace rb
