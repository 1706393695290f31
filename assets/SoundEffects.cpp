/*
 * Synthesises the game's sound effects sample by sample. Each generator returns a mono buffer of
 * raw level, built from oscillators, filtered noise and envelopes; Write then scales it to a peak,
 * encodes it and hands it to the Output. Oscillators and filters carry state from one sample to
 * the next, so they are created once per sound and stepped in order. Noise comes from fixed seeds,
 * which makes every run give the same samples.
 */
#include <cmath>

#include "assets/Sounds.h"
#include "assets/Wav.h"

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);

// Scaling to a peak means the generators need not care about their absolute level, only about the
// balance of their parts. One-shot sounds get a 3 ms fade against clicks at the ends; a loop must
// not, as the fade would be heard as a dip at every repeat.
void Write(Output& out, const char* name, Samples s, float peak, bool loop) {
    Normalize(s, peak);
    if (!loop) FadeEdges(s, 0.003f);
    out.Binary(std::string("audio/") + name, EncodeWav(s, 1));
}

Samples Laser() {
    Samples s(SamplesFor(0.22f));
    Oscillator a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // The pitch starts at 2080 Hz and falls towards 180 Hz, passing about 650 Hz after 0.1 s.
        // The second oscillator runs 1% higher, which makes the two beat against each other.
        float hz = 1900.0f * std::exp(-t * 14.0f) + 180.0f;
        s[i] = (0.6f * a.Square(hz, 0.3f) + 0.4f * b.Saw(hz * 1.01f)) * Decay(t, 0.07f);
    }
    return s;
}

Samples Spread() {
    Samples s(SamplesFor(0.3f));
    Oscillator a, b;
    Filter f;
    Random noise(3);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        float hz = 900.0f * std::exp(-t * 9.0f) + 120.0f;
        // The square wave runs an octave below the saw and gives the shot more weight than the
        // laser.
        float tone = 0.5f * a.Saw(hz) + 0.5f * b.Square(hz * 0.5f);
        float hiss = f.BandPass(noise.Range(-1, 1), 2500.0f, 1.5f);
        s[i] = (tone + 0.8f * hiss) * Decay(t, 0.09f);
    }
    return s;
}

Samples Explosion() {
    Samples s(SamplesFor(1.8f));
    Filter f1, f2;
    Oscillator thump;
    Random noise(5);
    float brown = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // A leaky sum of noise, which favours low frequencies. The factor 0.98 keeps it bounded:
        // with input in -1..1 it cannot exceed 0.1 / 0.02 = 5.
        brown = 0.98f * brown + 0.1f * noise.Range(-1, 1);
        float cutoff = 3500.0f * std::exp(-t * 3.0f) + 120.0f;
        float roar = f1.LowPass(noise.Range(-1, 1) * 0.5f + brown, cutoff, 0.9f);
        // Rare single-sample clicks. The threshold is 0.995 when the decay term is 1 and 0.997
        // when it reaches 0, so clicks thin out from 5 to 3 in a thousand samples. A second random
        // number is drawn only when a click occurs, so changing the threshold shifts all the noise
        // after it.
        float crackle = noise.Uniform() > 0.997f - 0.002f * Decay(t, 0.3f) ? noise.Range(-1, 1) : 0.0f;
        float boom = thump.Sine(55.0f + 60.0f * std::exp(-t * 8.0f)) * Decay(t, 0.25f);
        // The last factor rises from 0 to 1 in the first 1/300 s, which softens the onset.
        s[i] = (roar * Decay(t, 0.5f) + 0.8f * boom + 0.4f * f2.HighPass(crackle, 1500.0f)) *
               std::min(1.0f, t * 300.0f);
    }
    return s;
}

Samples Collision() {
    Samples s(SamplesFor(0.6f));
    // The frequencies are not whole multiples of the lowest, which makes the ring sound like
    // struck metal instead of a musical note.
    const float partials[5] = {183.0f, 412.0f, 737.0f, 1130.0f, 1630.0f};
    Oscillator o[5];
    Filter f;
    Random noise(7);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        float ring = 0;
        // Higher partials are quieter and die sooner: the fifth has weight 1 / 2.6 and decay time
        // 0.25 / 3.4, about 0.07 s.
        for (int p = 0; p < 5; ++p) ring += o[p].Sine(partials[p]) * Decay(t, 0.25f / (1 + p * 0.6f)) / (1 + p * 0.4f);
        float bang = f.LowPass(noise.Range(-1, 1), 1800.0f) * Decay(t, 0.04f);
        s[i] = ring + 1.5f * bang;
    }
    return s;
}

// Loops: an exact number of cycles of every tone in the loop's length, and
// the noise made seamless by MakeLoop.
Samples ShieldLoop() {
    // The take is longer than the loop by the fade length, which gives MakeLoop extra material for
    // the seam.
    const int length = SamplesFor(2.0f), fade = SamplesFor(0.25f);
    Samples take(length + fade);
    Oscillator hum[3], wobble;
    Filter f;
    Random noise(11);
    for (size_t i = 0; i < take.size(); ++i) {
        float t = i / kRate;
        float trem = 0.75f + 0.25f * wobble.Sine(3.0f);  // 6 cycles in 2 s
        // In 2 s these make 220, 441 and 660 whole cycles. A new frequency must be a multiple of
        // 0.5 Hz to keep that.
        float tone = 0.5f * hum[0].Sine(110.0f) + 0.3f * hum[1].Sine(220.5f) + 0.2f * hum[2].Triangle(330.0f);
        float shimmer = f.BandPass(noise.Range(-1, 1), 3000.0f + 800.0f * std::sin(t * 6.2831853f), 2.0f);
        take[i] = tone * trem + 0.5f * shimmer;
    }
    return MakeLoop(take, length);
}

Samples ShieldStart() {
    Samples s(SamplesFor(0.5f));
    Oscillator a, b;
    Filter f;
    Random noise(13);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // The factor 4 makes 4 * t * t reach 1 at the end of the 0.5 s, so the pitch climbs ever
        // faster from 180 to 1580 Hz.
        float hz = 180.0f + 1400.0f * t * t * 4.0f;
        float sweep = 0.6f * a.Saw(hz) + 0.4f * b.Sine(hz * 2.0f);
        float fizz = f.HighPass(noise.Range(-1, 1), 4000.0f);
        s[i] = (sweep + 0.4f * fizz) * AttackRelease(t, 0.05f, 0.45f);
    }
    return s;
}

Samples FlamethrowerLoop() {
    const int length = SamplesFor(1.2f), fade = SamplesFor(0.2f);
    Samples take(length + fade);
    Filter f1, f2;
    Random noise(17);
    for (size_t i = 0; i < take.size(); ++i) {
        float t = i / kRate;
        float roar = f1.BandPass(noise.Range(-1, 1), 900.0f + 300.0f * std::sin(t * 13.0f), 0.8f);
        // About 15 samples in ten thousand become a spike of up to three times full level; the
        // low-pass below rounds them into soft sputters.
        float pop = noise.Uniform() > 0.9985f ? noise.Range(-1, 1) * 3.0f : 0.0f;
        take[i] = roar + 0.6f * f2.HighPass(noise.Range(-1, 1), 5000.0f) * 0.3f + f2.LowPass(pop, 2500.0f);
    }
    return MakeLoop(take, length);
}

Samples Shockwave() {
    Samples s(SamplesFor(1.4f));
    Oscillator sub, ring;
    Filter f;
    Random noise(19);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // Boom, whoosh and zap all sweep downwards together: 120 to 40 Hz, 2800 to 300 Hz and 680
        // to 80 Hz, approached but not quite reached.
        float boom = sub.Sine(40.0f + 80.0f * std::exp(-t * 5.0f)) * Decay(t, 0.35f);
        float whoosh = f.BandPass(noise.Range(-1, 1), 300.0f + 2500.0f * std::exp(-t * 2.5f), 1.2f) *
                       AttackRelease(t, 0.08f, 1.2f);
        float zap = ring.Sine(600.0f * std::exp(-t * 3.0f) + 80.0f) * Decay(t, 0.2f);
        s[i] = boom + 0.9f * whoosh + 0.3f * zap;
    }
    return s;
}

Samples ThrustLoop() {
    const int length = SamplesFor(1.5f), fade = SamplesFor(0.3f);
    Samples take(length + fade);
    Filter f1, f2;
    Random noise(23);
    float brown = 0;
    for (size_t i = 0; i < take.size(); ++i) {
        float t = i / kRate;
        // Leaks more slowly than the explosion's noise sum, so the rumble is deeper; its bound is
        // 0.05 / 0.005 = 10.
        brown = 0.995f * brown + 0.05f * noise.Range(-1, 1);
        float rumble = f1.LowPass(brown, 220.0f, 1.0f);
        float jet = f2.BandPass(noise.Range(-1, 1), 1200.0f + 150.0f * std::sin(t * 4.1f), 0.6f);
        take[i] = 2.0f * rumble + 0.35f * jet;
    }
    return MakeLoop(take, length);
}

// Rising square-wave notes, the classic pickup sound.
Samples Arpeggio(const float* notes, int count, float step, float tail, float duty) {
    Samples s(SamplesFor(step * count + tail));
    Oscillator a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // The last note also fills the tail. With 5 notes of 0.06 s, t = 0.4 gives 6, which is
        // held at 4, and local becomes 0.4 - 0.24 = 0.16 s. Without the limit the index would run
        // past the array.
        int n = std::min(count - 1, static_cast<int>(t / step));
        float local = t - n * step;
        float env = n == count - 1 ? Decay(local, tail * 0.5f) : Decay(local, step * 0.8f);
        s[i] = (0.7f * a.Square(notes[n], duty) + 0.3f * b.Sine(notes[n] * 2.0f)) * env;
    }
    return s;
}

Samples PowerUp() {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    return Arpeggio(notes, 5, 0.06f, 0.25f, 0.25f);
}

Samples AmmoUp() {
    const float notes[] = {880.0f, 1318.5f};
    return Arpeggio(notes, 2, 0.07f, 0.15f, 0.5f);
}

Samples ExtraLife() {
    // A little fanfare with a sparkle on top.
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f, 659.25f, 783.99f, 1046.5f};
    Samples s = Arpeggio(notes, 7, 0.09f, 0.5f, 0.5f);
    Oscillator sparkle;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // The sparkle's clock starts at 0.55 s, just after the last note begins at 6 * 0.09 = 0.54
        // s.
        s[i] += 0.25f * sparkle.Sine(2093.0f + 200.0f * std::sin(t * 40.0f)) * AttackRelease(t - 0.55f, 0.02f, 0.5f);
    }
    return s;
}

}  // namespace

// The peaks set the balance between the effects. The last argument has to be true for exactly
// those generators that end in MakeLoop.
void MakeSoundEffects(Output& out) {
    // Pick-up sounds are played twice at once by the game: they peak lower.
    Write(out, "sfx_laser_01.wav", Laser(), 0.6f, false);
    Write(out, "sfx_spread.wav", Spread(), 0.6f, false);
    Write(out, "sfx_explosion_01.wav", Explosion(), 0.85f, false);
    Write(out, "sfx_collision_01.wav", Collision(), 0.75f, false);
    Write(out, "sfx_shield.wav", ShieldLoop(), 0.35f, true);
    Write(out, "sfx_shield_start.wav", ShieldStart(), 0.6f, false);
    Write(out, "sfx_flamethrower.wav", FlamethrowerLoop(), 0.45f, true);
    Write(out, "sfx_shockwave.wav", Shockwave(), 0.85f, false);
    Write(out, "sfx_thrust.wav", ThrustLoop(), 0.45f, true);
    Write(out, "sfx_powerup.wav", PowerUp(), 0.4f, false);
    Write(out, "sfx_ammoup.wav", AmmoUp(), 0.4f, false);
    Write(out, "sfx_extra_life.wav", ExtraLife(), 0.4f, false);
}
