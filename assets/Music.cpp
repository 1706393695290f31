#include <cmath>
#include <functional>
#include <memory>

#include "assets/Sounds.h"
#include "assets/Wav.h"

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kBeat = 0.5f;      // 120 beats a minute
constexpr int kBars = 12;          // 12 bars of 4 beats: 24 seconds
constexpr float kLength = kBars * 4 * kBeat;

float Note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// The piece is built in one loop-length stereo buffer. Notes that ring past
// the end wrap round to the start, so the loop has no seam at all.
class Score {
public:
    Score() : frames(SamplesFor(kLength)), buffer(2 * frames, 0.0f) {}

    // voice(t) returns the mono sample t seconds into the note; pan -1..1.
    void Add(float start, float duration, float pan, float gain, const std::function<float(float)>& voice) {
        const int first = SamplesFor(start), count = SamplesFor(duration);
        const float left = gain * std::sqrt(0.5f * (1.0f - pan)), right = gain * std::sqrt(0.5f * (1.0f + pan));
        for (int i = 0; i < count; ++i) {
            float v = voice(i / kRate);
            int frame = (first + i) % frames;
            buffer[2 * frame] += v * left;
            buffer[2 * frame + 1] += v * right;
        }
    }
    Samples Take() { return buffer; }

private:
    int frames;
    Samples buffer;
};

}  // namespace

Samples ComposeMusic() {
    Score score;
    // A minor: Am F C G, one chord a bar.
    const int roots[4] = {57, 53, 48, 55};
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    Random noise(97);

    for (int bar = 0; bar < kBars; ++bar) {
        const int c = bar % 4;
        const float barStart = bar * 4 * kBeat;

        // Pad: detuned saws, softly filtered, left and right.
        for (int n = 0; n < 3; ++n) {
            for (int side = -1; side <= 1; side += 2) {
                float hz = Note(chords[c][n]) * (1.0f + side * 0.004f);
                auto osc = std::make_shared<Oscillator>();
                auto filter = std::make_shared<Filter>();
                score.Add(barStart, 4 * kBeat + 0.8f, side * 0.6f, 0.05f, [=](float t) {
                    float env = std::min(1.0f, t / 0.35f) * (t > 2.0f ? Decay(t - 2.0f, 0.3f) : 1.0f);
                    return filter->LowPass(osc->Saw(hz), 900.0f + 500.0f * std::sin(t * 1.3f)) * env;
                });
            }
        }
        // Bass: driving eighths on the root.
        for (int e = 0; e < 8; ++e) {
            float hz = Note(roots[c] - 24 + (e == 7 ? 12 : 0));
            auto osc = std::make_shared<Oscillator>();
            auto filter = std::make_shared<Filter>();
            score.Add(barStart + e * kBeat / 2, kBeat / 2, 0.0f, 0.22f, [=](float t) {
                return filter->LowPass(osc->Saw(hz), 200.0f + 1800.0f * Decay(t, 0.05f), 1.2f) * Decay(t, 0.18f);
            });
        }
        // Arpeggio: sixteenths over two octaves, from the fifth bar on, with
        // an echo on the other side.
        if (bar >= 4) {
            for (int s = 0; s < 16; ++s) {
                static const int pattern[16] = {0, 1, 2, 3, 4, 5, 4, 3, 0, 2, 4, 5, 3, 1, 2, 4};
                int idx = pattern[s];
                int midi = chords[c][idx % 3] + 12 * (idx / 3) + 12;
                float hz = Note(midi);
                for (int echo = 0; echo < 2; ++echo) {
                    auto osc = std::make_shared<Oscillator>();
                    score.Add(barStart + s * kBeat / 4 + echo * 0.375f, 0.3f, echo ? 0.7f : -0.3f,
                              echo ? 0.025f : 0.06f,
                              [=](float t) { return osc->Square(hz, 0.25f) * Decay(t, 0.07f); });
                }
            }
        }
        // Drums, from the third bar on: kick on 1 and 3, snare on 2 and 4,
        // hats on the eighths.
        if (bar >= 2) {
            for (int b = 0; b < 4; ++b) {
                float beat = barStart + b * kBeat;
                if (b % 2 == 0) {
                    auto osc = std::make_shared<Oscillator>();
                    score.Add(beat, 0.35f, 0.0f, 0.5f, [=](float t) {
                        return osc->Sine(45.0f + 90.0f * std::exp(-t * 30.0f)) * Decay(t, 0.12f);
                    });
                } else {
                    auto filter = std::make_shared<Filter>();
                    auto osc = std::make_shared<Oscillator>();
                    auto rng = std::make_shared<Random>(noise.Next());
                    score.Add(beat, 0.25f, 0.1f, 0.22f, [=](float t) {
                        float body = osc->Sine(190.0f) * Decay(t, 0.04f);
                        return (filter->BandPass(rng->Range(-1, 1), 2200.0f, 0.8f) * 1.6f + body) * Decay(t, 0.08f);
                    });
                }
                for (int h = 0; h < 2; ++h) {
                    auto filter = std::make_shared<Filter>();
                    auto rng = std::make_shared<Random>(noise.Next());
                    score.Add(beat + h * kBeat / 2, 0.06f, -0.4f, h ? 0.05f : 0.08f, [=](float t) {
                        return filter->HighPass(rng->Range(-1, 1), 7000.0f) * Decay(t, 0.015f);
                    });
                }
            }
        }
    }
    Samples music = score.Take();
    Normalize(music, 0.8f);
    return music;
}

void MakeMusic(Output& out) { out.Binary("audio/music_intro.wav", EncodeWav(ComposeMusic(), 2)); }
