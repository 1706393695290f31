// audio_output.cpp - the SDL audio device, or the silent output that keeps
// time without one.

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/dmusic/dmusic_local.h"

//==============================================================================
// Constants
//==============================================================================
namespace {

constexpr Uint16 kDeviceFrames = 1024;  // about 23 ms a callback
constexpr auto kSilentTick = std::chrono::milliseconds(10);

}  // namespace

namespace platform::dmusic {

//==============================================================================
// AudioOutput
//==============================================================================
void AudioOutput::Open() {
    if (device || running) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioSubsystem = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kOutputRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kOutputChannels;
        wanted.samples = kDeviceFrames;
        wanted.callback = &AudioOutput::Callback;
        wanted.userdata = this;
        // No changes allowed: SDL converts to whatever the hardware takes.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device) {
            SDL_PauseAudioDevice(device, 0);
            return;
        }
    }
    std::fprintf(stderr, "DirectMusic: no sound device (%s), playing silently\n", SDL_GetError());
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
    running = true;
    silent = std::thread(&AudioOutput::RunSilent, this);
}

void AudioOutput::Close() {
    if (device) SDL_CloseAudioDevice(device);  // waits for a callback that is running
    device = 0;
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
    running = false;
    if (silent.joinable()) silent.join();
}

void SDLCALL AudioOutput::Callback(void* self, Uint8* stream, int length) {
    auto* output = static_cast<AudioOutput*>(self);
    int frames = length / static_cast<int>(sizeof(int16_t) * kOutputChannels);
    output->mixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

// Mixes as many frames as real time has gone by, so instances end and loops
// go round as they would on a device.
void AudioOutput::RunSilent() {
    using Clock = std::chrono::steady_clock;
    std::vector<int16_t> scratch(static_cast<size_t>(kDeviceFrames) * kOutputChannels);
    const Clock::time_point start = Clock::now();
    int64_t mixed = 0;
    while (running) {
        std::this_thread::sleep_for(kSilentTick);
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        int64_t due = elapsed.count() * kOutputRate / 1000000;
        while (mixed < due) {
            int frames = static_cast<int>(std::min<int64_t>(due - mixed, kDeviceFrames));
            mixer->Mix(scratch.data(), frames);
            mixed += frames;
        }
    }
}

}  // namespace platform::dmusic
