// Synth.h - the building blocks of the synthesized sounds: oscillators,
// noise, filters, envelopes and seamless loops.

#pragma once

#include <cstdint>
#include <vector>

#include "assets/Random.h"

using Samples = std::vector<float>;

int SamplesFor(float seconds);

// Phase-accumulating oscillators; frequency may change every sample.
class Oscillator {
public:
    float Sine(float hz);
    float Saw(float hz);      // band-limited by a soft curve, good enough for effects
    float Square(float hz, float duty = 0.5f);
    float Triangle(float hz);

private:
    double phase = 0;
    void Step(float hz);
};

// Resonant state-variable filter.
class Filter {
public:
    float LowPass(float in, float cutoffHz, float resonance = 0.7f);
    float BandPass(float in, float cutoffHz, float resonance = 0.7f);
    float HighPass(float in, float cutoffHz, float resonance = 0.7f);

private:
    float low = 0, band = 0, high = 0;
    void Run(float in, float cutoffHz, float resonance);
};

// Exponential decay from 1 at t = 0 with the given time constant.
float Decay(float t, float tau);
// Attack then decay, 0 outside [0, attack + release].
float AttackRelease(float t, float attack, float release);

// Scales the samples so the loudest is at `peak`.
void Normalize(Samples& s, float peak);
// Fades in and out over `seconds` at either end (no click at start or end).
void FadeEdges(Samples& s, float seconds);
// Makes a loop of `length` samples from a longer take: the tail beyond
// `length` is cross-faded onto the start, so the last sample runs straight
// into the first.
Samples MakeLoop(const Samples& take, int length);
