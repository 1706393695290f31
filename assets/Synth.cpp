/*
 * Supplies the building blocks for synthesized sound: oscillators and a filter that keep state
 * between samples, envelopes that depend on time alone, and passes over a whole clip. Oscillators
 * and filters are advanced by one sample per call, so each voice needs its own.
 */
#include "assets/Synth.h"

#include <algorithm>
#include <cmath>

#include "assets/Wav.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

int SamplesFor(float seconds) { return static_cast<int>(seconds * kSampleRate); }

void Oscillator::Step(float hz) {
    // Phase counts cycles and stays in 0 to 1. Because it carries over between calls, the pitch
    // can change at any sample without a jump in the wave.
    phase += hz / static_cast<double>(kSampleRate);
    phase -= std::floor(phase);
}

float Oscillator::Sine(float hz) {
    float v = static_cast<float>(std::sin(kTwoPi * phase));
    Step(hz);
    return v;
}

float Oscillator::Saw(float hz) {
    float v = static_cast<float>(2.0 * phase - 1.0);
    Step(hz);
    return v;
}

float Oscillator::Square(float hz, float duty) {
    float v = phase < duty ? 1.0f : -1.0f;
    Step(hz);
    return v;
}

float Oscillator::Triangle(float hz) {
    float v = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    Step(hz);
    return v;
}

// A state-variable filter: low uses the previous band, high the new low, and band the new high, so
// the order of the three updates matters. Asking one Filter for two outputs of the same sample
// would advance it twice.
void Filter::Run(float in, float cutoffHz, float resonance) {
    float f = 2.0f * static_cast<float>(std::sin(3.141592653589793 * std::min(cutoffHz, 16000.0f) / kSampleRate));
    float q = 1.0f / std::max(resonance, 0.5f);
    low += f * band;
    high = in - low - q * band;
    band += f * high;
}

float Filter::LowPass(float in, float cutoffHz, float resonance) {
    Run(in, cutoffHz, resonance);
    return low;
}
float Filter::BandPass(float in, float cutoffHz, float resonance) {
    Run(in, cutoffHz, resonance);
    return band;
}
float Filter::HighPass(float in, float cutoffHz, float resonance) {
    Run(in, cutoffHz, resonance);
    return high;
}

float Decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }

float AttackRelease(float t, float attack, float release) {
    if (t < 0 || t > attack + release) return 0.0f;
    if (t < attack) return t / attack;
    // Falls as a square: with attack 0.1 and release 0.4, t = 0.3 gives r = 0.5 and a level of
    // 0.25.
    float r = (t - attack) / release;
    return (1.0f - r) * (1.0f - r);
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent or empty clip is left alone, which avoids dividing by zero.
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

void FadeEdges(Samples& s, float seconds) {
    // At most half the clip, so the two fades never overlap.
    const int n = std::min(static_cast<int>(s.size()) / 2, SamplesFor(seconds));
    for (int i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / n;
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

// The take must be at least length samples long, and the excess, which becomes the fade, no longer
// than length. The loop starts on take[length], the sample that followed its last one in the take,
// so the join is continuous.
Samples MakeLoop(const Samples& take, int length) {
    const int fade = static_cast<int>(take.size()) - length;
    Samples loop(take.begin(), take.begin() + length);
    for (int i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / fade;
        // Equal-power cross-fade of the tail into the head.
        float a = std::sin(k * 1.5707963f), b = std::cos(k * 1.5707963f);
        loop[i] = take[i] * a + take[length + i] * b;
    }
    return loop;
}
