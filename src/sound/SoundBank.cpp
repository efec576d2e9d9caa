/*
 * Synthesizes the game's sounds as sample buffers instead of loading recordings. Each recipe
 * function describes one sound as a list of SynthTone layers; a Synth adds the layers into one
 * buffer and finishes the mix to a given peak. The small helpers at the top fill in the common
 * fields, and the recipes then adjust the rest. SoundBank::Make runs the recipes in turn, and
 * Shared keeps one result for the whole process. Sounds are played by the name strings set here,
 * so a renamed clip must also be renamed in HitFor or wherever it is played.
 */
#include "sound/SoundBank.hpp"

#include <utility>

#include "platform/audio/Synth.hpp"

namespace rb {
namespace {

using Shape = SynthTone::Shape;
// Half of this, 11025 Hz, is the highest frequency a clip can hold, well above the highest pitch
// set below, 2690 Hz in PartBreak.
constexpr int kRate = 22050;
// The music holds nothing above 4 kHz: half the rate makes it in half the time and memory.
constexpr int kMusicRate = 11025;

// A tone with the fields most sounds set; the rest are adjusted by the caller.
SynthTone Tone(Shape shape, double start, double length, double freq, double freqEnd, double gain,
               double decay) {
    SynthTone t;
    t.shape = shape;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.freqEnd = freqEnd;
    t.gain = gain;
    t.decay = decay;
    return t;
}

// Layers mixed into the same clip get different seeds, so that they do not ask for the same noise
// twice. Callers that shape the noise with a highpass alone pass 0 for both lowpass values.
SynthTone Noise(double start, double length, double gain, double decay, double lowpass,
                double lowpassEnd, std::uint32_t seed) {
    SynthTone t = Tone(Shape::Noise, start, length, 1, 0, gain, decay);
    t.lowpass = lowpass;
    t.lowpassEnd = lowpassEnd;
    t.seed = seed;
    return t;
}

// Finish runs once, after the last Add, so the peak applies to the whole mix and not to a single
// layer.
AudioClip FromTones(const Synth& s, const char* name, const std::vector<SynthTone>& tones,
                    float peak) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = s.SampleRate();
    for (const SynthTone& t : tones) s.Add(clip.samples, t);
    s.Finish(clip.samples, peak);
    return clip;
}

// Lets a recipe list its layers in braces. The tones are copied here, so a recipe has to finish
// adjusting a tone before passing it in.
AudioClip Make(const Synth& synth, const char* name, std::initializer_list<SynthTone> tones,
               float peak) {
    return FromTones(synth, name, std::vector<SynthTone>(tones), peak);
}

// Noise only, so the swing has no pitch. The long attacks (0.1 of 0.24 s) make it swell, and its
// peak of 0.45 keeps it under the hits, which use 0.8 to 0.95.
AudioClip Swing(const Synth& s) {
    SynthTone air = Noise(0, 0.24, 1.0, 0.07, 500, 2600, 11);
    air.attack = 0.1;
    air.highpass = 250;
    air.release = 0.05;
    SynthTone body = Noise(0, 0.24, 0.6, 0.06, 300, 900, 12);
    body.attack = 0.09;
    body.release = 0.05;
    return Make(s, "swing", {air, body}, 0.45f);
}

// The rasp starts an octave above the buzz (192 against 96 Hz), and both pulse at the same 31 Hz,
// so they throb together as one motor.
AudioClip Chainsaw(const Synth& s) {
    SynthTone buzz = Tone(Shape::Saw, 0, 0.38, 96, 78, 0.8, 0.16);
    buzz.tremoloHz = 31;
    buzz.tremoloDepth = 0.7;
    buzz.lowpass = 2600;
    buzz.drive = 1.5;
    buzz.release = 0.06;
    SynthTone rasp = Tone(Shape::Square, 0, 0.3, 192, 160, 0.25, 0.1);
    rasp.tremoloHz = 31;
    rasp.tremoloDepth = 0.8;
    rasp.lowpass = 3200;
    SynthTone bite = Noise(0, 0.08, 0.7, 0.025, 5000, 1500, 21);
    return Make(s, "hit_chainsaw", {buzz, rasp, bite}, 0.9f);
}

// The layers start and end in fixed ratios to the ring: the overtone at 1.5 times (2130 to 1440
// Hz), the edge at half (710 to 480 Hz). Change one pitch and the others need the same factor.
AudioClip Saber(const Synth& s) {
    SynthTone ring = Tone(Shape::Sine, 0, 0.55, 1420, 960, 0.8, 0.18);
    ring.vibratoHz = 9;
    ring.vibratoDepth = 0.01;
    ring.release = 0.08;
    SynthTone over = Tone(Shape::Sine, 0, 0.45, 2130, 1440, 0.35, 0.12);
    SynthTone edge = Tone(Shape::Saw, 0, 0.3, 710, 480, 0.18, 0.1);
    edge.lowpass = 3000;
    SynthTone sizzle = Noise(0, 0.06, 0.45, 0.018, 0, 0, 31);
    sizzle.highpass = 2000;
    return Make(s, "hit_saber", {ring, over, edge, sizzle}, 0.8f);
}

// The weight comes from the boom falling from 125 to 42 Hz; the clang, at a gain of 0.08, only
// hints at metal.
AudioClip Hammer(const Synth& s) {
    SynthTone boom = Tone(Shape::Sine, 0, 0.42, 125, 42, 1.0, 0.13);
    boom.attack = 0.002;
    boom.drive = 0.8;
    boom.release = 0.06;
    SynthTone knock = Tone(Shape::Triangle, 0, 0.15, 250, 90, 0.35, 0.05);
    SynthTone thump = Noise(0, 0.09, 0.9, 0.025, 800, 300, 41);
    SynthTone clang = Tone(Shape::Sine, 0, 0.2, 830, 810, 0.08, 0.07);
    return Make(s, "hit_hammer", {boom, knock, thump, clang}, 0.95f);
}

AudioClip Punch(const Synth& s) {
    SynthTone body = Tone(Shape::Sine, 0, 0.2, 190, 70, 1.0, 0.055);
    SynthTone slap = Noise(0, 0.06, 0.8, 0.015, 1800, 600, 51);
    return Make(s, "hit_punch", {body, slap}, 0.8f);
}

AudioClip PartBreak(const Synth& s) {
    // Each row is frequency, gain and decay. The frequencies are not whole multiples of the first
    // (1187 / 523 is about 2.27), which sounds like struck metal and not like a note; higher rows
    // are quieter and fade sooner.
    const double partials[][3] = {
        {523, 0.5, 0.26}, {1187, 0.4, 0.16}, {1873, 0.3, 0.1}, {2690, 0.2, 0.07}};
    std::vector<SynthTone> tones;
    for (const auto& p : partials) {
        // Each partial sags by 2 percent, the first from 523 to about 512.5 Hz.
        SynthTone t = Tone(Shape::Sine, 0, 0.5, p[0], p[0] * 0.98, p[1], p[2]);
        t.attack = 0.001;
        tones.push_back(t);
    }
    tones.push_back(Noise(0, 0.32, 0.8, 0.08, 3200, 700, 61));
    // A second, weaker clatter 0.11 s after the break, while the first is still ringing.
    for (double f : {655.0, 1510.0}) {
        SynthTone t = Tone(Shape::Sine, 0.11, 0.3, f, f, 0.3, 0.08);
        t.attack = 0.001;
        tones.push_back(t);
    }
    tones.push_back(Noise(0.11, 0.12, 0.35, 0.03, 2500, 900, 62));
    return FromTones(s, "part_break", tones, 0.8f);
}

// The boom and the rubble end by 0.7 s, so the last quarter second is the falling saw alone, its
// lowpass closing towards 280 Hz.
AudioClip KnockOut(const Synth& s) {
    SynthTone fall = Tone(Shape::Saw, 0, 0.95, 440, 50, 0.6, 0);
    fall.lowpass = 2600;
    fall.lowpassEnd = 280;
    fall.vibratoHz = 6;
    fall.vibratoDepth = 0.02;
    fall.attack = 0.01;
    fall.release = 0.25;
    SynthTone boom = Tone(Shape::Sine, 0, 0.7, 92, 34, 1.0, 0.22);
    boom.drive = 0.6;
    boom.release = 0.1;
    SynthTone rubble = Noise(0, 0.6, 0.5, 0.16, 1300, 200, 71);
    return Make(s, "knockout", {fall, boom, rubble}, 0.9f);
}

// A bright chiptune-ish note: a soft square over a triangle.
void Note(std::vector<SynthTone>& out, double start, double length, double freq, double gain,
          double decay, double vibrato) {
    // The shares 0.35 and 0.65 add up to 1, so gain is the level of the whole note, whichever way
    // it is split between the two shapes.
    SynthTone sq = Tone(Shape::Square, start, length, freq, freq, 0.35 * gain, decay);
    sq.lowpass = 3000;
    sq.vibratoHz = 6;
    sq.vibratoDepth = vibrato;
    sq.release = 0.03;
    SynthTone tri = Tone(Shape::Triangle, start, length, freq, freq, 0.65 * gain, decay);
    tri.vibratoHz = 6;
    tri.vibratoDepth = vibrato;
    tri.release = 0.03;
    out.push_back(sq);
    out.push_back(tri);
}

AudioClip Victory(const Synth& s) {
    std::vector<SynthTone> tones;
    const double notes[] = {523.25, 659.25, 783.99};
    // Notes start every 0.11 s but last 0.16 s, so each runs 0.05 s into the next. The held top
    // note at 0.33 s is the fourth step of the same rhythm.
    for (int i = 0; i < 3; ++i) Note(tones, 0.11 * i, 0.16, notes[i], 1.0, 0.12, 0);
    Note(tones, 0.33, 0.75, 1046.5, 1.0, 0.4, 0.012);
    Note(tones, 0.33, 0.75, 783.99, 0.5, 0.4, 0.012);
    SynthTone sparkle = Tone(Shape::Sine, 0.33, 0.3, 2093, 2093, 0.15, 0.1);
    tones.push_back(sparkle);
    return FromTones(s, "victory", tones, 0.8f);
}

AudioClip Failure(const Synth& s) {
    std::vector<SynthTone> tones;
    const double notes[] = {392.0, 369.99, 349.23, 329.63};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // The first three notes last 0.3 s at steps of 0.28 s and so join without a gap. The last
        // starts at 0.84 s, is held for 0.85 s and sinks by 3 percent, from 329.63 to about 319.7
        // Hz.
        SynthTone t = Tone(Shape::Saw, 0.28 * i, last ? 0.85 : 0.3, notes[i],
                           last ? notes[i] * 0.97 : notes[i], 0.6, last ? 0.5 : 0.25);
        t.lowpass = 1100;
        t.lowpassEnd = 450;
        t.vibratoHz = last ? 5 : 0;
        t.vibratoDepth = last ? 0.02 : 0;
        t.attack = 0.02;
        t.release = 0.06;
        // Copied only after the shared fields are set, so the triangle follows the timing, glide
        // and vibrato of the saw.
        SynthTone body = t;
        body.shape = Shape::Triangle;
        body.gain = 0.5;
        body.lowpass = 0;
        tones.push_back(t);
        tones.push_back(body);
    }
    return FromTones(s, "failure", tones, 0.7f);
}

// Two steps upwards: the second tone enters at 0.06 s, one and a half times as high (660 to 990
// Hz), with the shine an octave above it.
AudioClip CardFit(const Synth& s) {
    SynthTone click = Noise(0, 0.02, 0.5, 0.005, 0, 0, 81);
    click.highpass = 1500;
    SynthTone low = Tone(Shape::Sine, 0, 0.09, 660, 680, 0.7, 0.04);
    SynthTone high = Tone(Shape::Sine, 0.06, 0.16, 990, 990, 0.8, 0.06);
    SynthTone shine = Tone(Shape::Triangle, 0.06, 0.12, 1980, 1980, 0.12, 0.04);
    return Make(s, "card_fit", {click, low, high, shine}, 0.65f);
}

AudioClip Tap(const Synth& s) {
    SynthTone body = Tone(Shape::Sine, 0, 0.06, 1250, 900, 1.0, 0.016);
    body.attack = 0.001;
    SynthTone tick = Tone(Shape::Triangle, 0, 0.03, 2500, 2500, 0.15, 0.006);
    tick.attack = 0.001;
    return Make(s, "tap", {body, tick}, 0.45f);
}

// Swapping from and to turns the opening sound into the closing one. The other layers follow the
// arguments: for 420 to 940 Hz the overtone runs from 840 to 1880 Hz and the lowpass of the air
// from 840 to 2820 Hz.
AudioClip AdSweep(const Synth& s, const char* name, double from, double to) {
    SynthTone main = Tone(Shape::Sine, 0, 0.28, from, to, 0.8, 0.12);
    main.attack = 0.04;
    main.release = 0.05;
    SynthTone over = Tone(Shape::Triangle, 0, 0.26, from * 2, to * 2, 0.25, 0.1);
    over.attack = 0.04;
    SynthTone air = Noise(0, 0.28, 0.2, 0.1, from * 2, to * 3, 91);
    air.attack = 0.05;
    return Make(s, name, {main, over, air}, 0.55f);
}

// Four chords at 96 beats a minute: soft pads, a plucked bass and a light beat.
AudioClip Music(const Synth& s) {
    // A beat is 0.625 s and a bar 2.5 s, so the four bars last 10 s.
    const double beat = 60.0 / 96.0;
    const double bar = 4 * beat;
    // One row for each bar: the first column is the bass note, the other three are the pad's
    // chord.
    const double chords[4][4] = {{110.0, 220.0, 261.63, 329.63},
                                 {87.31, 174.61, 220.0, 261.63},
                                 {130.81, 261.63, 329.63, 392.0},
                                 {98.0, 196.0, 246.94, 293.66}};
    std::vector<SynthTone> tones;
    for (int c = 0; c < 4; ++c) {
        const double at = c * bar;
        for (int n = 1; n < 4; ++n) {
            // Each pad outlasts its bar by 0.3 s, so that it fades out under the next chord.
            SynthTone pad =
                Tone(Shape::Triangle, at, bar + 0.3, chords[c][n], chords[c][n], 0.16, 0);
            pad.attack = 0.35;
            pad.release = 0.45;
            pad.lowpass = 1400;
            pad.vibratoHz = 4.5;
            pad.vibratoDepth = 0.003;
            tones.push_back(pad);
        }
        for (int b = 0; b < 4; ++b) {
            const double t = at + b * beat;
            SynthTone bass =
                Tone(Shape::Triangle, t, beat * 0.9, chords[c][0], chords[c][0], 0.45, 0.18);
            bass.lowpass = 700;
            tones.push_back(bass);
            if (b % 2 == 0) {
                SynthTone kick = Tone(Shape::Sine, t, 0.16, 110, 45, 0.45, 0.05);
                kick.attack = 0.002;
                tones.push_back(kick);
            }
            // The hat falls halfway between beats. Its seed differs for each of the 16 beats, from
            // 100 to 115.
            SynthTone hat = Noise(t + beat / 2, 0.05, 0.06, 0.012, 0, 0,
                                  static_cast<std::uint32_t>(100 + c * 4 + b));
            hat.highpass = 3500;
            tones.push_back(hat);
        }
    }
    // Written out instead of using FromTones, which passes no third argument to Finish. The length
    // given to MakeLoop is what the clip holds beyond 10 s: the last pads end at 7.5 + 2.8 = 10.3
    // s, so about 0.3 s.
    AudioClip clip;
    clip.name = "music";
    clip.sampleRate = s.SampleRate();
    for (const SynthTone& t : tones) s.Add(clip.samples, t);
    s.Finish(clip.samples, 0.5f, 0.0);
    // The pads' tails past the last bar fold back over the start.
    s.MakeLoop(clip.samples, static_cast<double>(clip.samples.size()) / s.SampleRate() - 4 * bar);
    return clip;
}

}  // namespace

std::vector<AudioClip> SoundBank::Make() {
    const Synth s(kRate);
    std::vector<AudioClip> clips;
    clips.push_back(Swing(s));
    clips.push_back(Chainsaw(s));
    clips.push_back(Saber(s));
    clips.push_back(Hammer(s));
    clips.push_back(Punch(s));
    clips.push_back(PartBreak(s));
    clips.push_back(KnockOut(s));
    clips.push_back(Victory(s));
    clips.push_back(Failure(s));
    clips.push_back(CardFit(s));
    clips.push_back(Tap(s));
    clips.push_back(AdSweep(s, "ad_open", 420, 940));
    clips.push_back(AdSweep(s, "ad_close", 940, 420));
    // The music has a synthesizer with a rate of its own; each clip carries its sample rate, so
    // both rates can stand in one list.
    clips.push_back(Music(Synth(kMusicRate)));
    return clips;
}

std::shared_ptr<const std::vector<AudioClip>> SoundBank::Shared() {
    // A local static is initialised once even when several threads arrive together; the others
    // wait for it. The clips are const because all callers share them.
    static const std::shared_ptr<const std::vector<AudioClip>> clips =
        std::make_shared<const std::vector<AudioClip>>(Make());
    return clips;
}

// The tags are matched by exact spelling and case. The returned views point to string literals, so
// they stay valid for the whole run.
std::string_view SoundBank::HitFor(std::string_view weaponTag) {
    if (weaponTag == "Jainsaw") return "hit_chainsaw";
    if (weaponTag == "Sabel") return "hit_saber";
    if (weaponTag == "Hammer") return "hit_hammer";
    return "hit_punch";
}

}  // namespace rb
