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

// sin(2 pi phase) for phase in [0, 1): folded to a quarter wave and a 7th-order polynomial,
// within 3e-5 of the true sine (far below what 16-bit output can show) at a fraction of the
// cost of std::sin.
double WaveSin(double phase) {
    double x = phase - 0.5;  // sin(2 pi phase) = -sin(2 pi x)
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;
    const double y = kTwoPi * x;
    const double y2 = y * y;
    return -y * (1.0 - y2 / 6.0 * (1.0 - y2 / 20.0 * (1.0 - y2 / 42.0)));
}

// Advances a phase in [0, 1) by step.
void Advance(double& phase, double step) {
    phase += step;
    if (phase >= 1.0) phase -= std::floor(phase);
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

    // Glides, sweeps and decays advance by a constant factor per sample: exponential curves
    // without a pow or exp call per sample.
    const double steps = static_cast<double>(count);
    const double freqEnd = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    const double freqStep = std::pow(freqEnd / tone.freq, 1.0 / steps);
    const double lpEnd = tone.lowpassEnd > 0 ? tone.lowpassEnd : tone.lowpass;
    const double lpStep = tone.lowpass > 0 ? std::pow(lpEnd / tone.lowpass, 1.0 / steps) : 1.0;
    const double decayStep = tone.decay > 0 ? std::exp(-1.0 / (tone.decay * rate_)) : 1.0;
    const double hpA = tone.highpass > 0 ? std::exp(-kTwoPi * tone.highpass / rate_) : 0.0;
    const double drive = 1.0 + tone.drive;
    const double driveNorm = tone.drive > 0 ? 1.0 / std::tanh(drive) : 1.0;
    const double length = steps / rate_;
    constexpr std::size_t kFilterEvery = 16;  // samples between updates of a sweeping filter

    double freq = tone.freq, cutoff = tone.lowpass, decayed = 1.0;
    double lpA = tone.lowpass > 0 ? OnePole(cutoff, rate_) : 0.0;
    double phase = 0.0, low = 0.0, highIn = 0.0, highOut = 0.0;
    double vibrato = 0.0, tremolo = 0.0;
    const double vibratoStep = tone.vibratoHz / rate_, tremoloStep = tone.tremoloHz / rate_;
    std::uint32_t noise = tone.seed ? tone.seed : 1u;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        double f = freq;
        freq *= freqStep;
        if (tone.vibratoDepth > 0) {
            f *= 1.0 + tone.vibratoDepth * WaveSin(vibrato);
            Advance(vibrato, vibratoStep);
        }
        const double dt = std::min(f / rate_, 0.5);

        double s = 0.0;
        switch (tone.shape) {
            case SynthTone::Shape::Sine:
                s = WaveSin(phase);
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
        Advance(phase, dt);

        if (tone.lowpass > 0) {
            if (lpStep != 1.0 && i % kFilterEvery == 0) lpA = OnePole(cutoff, rate_);
            cutoff *= lpStep;
            low += lpA * (s - low);
            s = low;
        }
        if (tone.highpass > 0) {
            highOut = hpA * (highOut + s - highIn);
            highIn = s;
            s = highOut;
        }
        if (tone.drive > 0) s = std::tanh(s * drive) * driveNorm;

        double env = 1.0;
        if (t < tone.attack) {
            env = t / tone.attack;
        } else {
            env = decayed;
            decayed *= decayStep;
        }
        const double left = length - t;
        if (tone.release > 0 && left < tone.release) env *= left / tone.release;
        if (tone.tremoloDepth > 0) {
            // 1 - depth * (1 - cos) / 2, with cos(2 pi p) = sin(2 pi (p + 1/4)).
            env *= 1.0 - tone.tremoloDepth * 0.5 * (1.0 - WaveSin(std::fmod(tremolo + 0.25, 1.0)));
            Advance(tremolo, tremoloStep);
        }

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
    out.shrink_to_fit();  // the tones grew it piecewise; a clip lives as long as the game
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
    out.shrink_to_fit();
}

}  // namespace rb
