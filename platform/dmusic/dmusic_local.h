// dmusic_local.h - private to platform/dmusic: the sound output and the
// DirectMusic objects.

#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/com/com.h"
#include "platform/dmusic/clip.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/mixer.h"

namespace platform::dmusic {

// The SDL audio device that plays the mixer, or, when none opens, a silent
// output: a thread that runs the mixer at the device's rate and drops the
// result.
class AudioOutput {
public:
    explicit AudioOutput(std::shared_ptr<Mixer> mixer) : mixer(std::move(mixer)) {}
    ~AudioOutput() { Close(); }
    void Open();
    void Close();

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int length);
    void RunSilent();

    std::shared_ptr<Mixer> mixer;
    SDL_AudioDeviceID device = 0;
    bool audioSubsystem = false;
    std::thread silent;
    std::atomic<bool> running{false};
};

class Performance;

class Segment : public com::Object<IDirectMusicSegment8> {
public:
    explicit Segment(std::shared_ptr<const Clip> clip);
    HRESULT SetRepeats(DWORD repeats) override;
    HRESULT Download(IUnknown* audioPath) override;

    std::shared_ptr<const Clip> clip;
    const uint64_t id;  // never reused, so a new segment never owns an old one's instances
    DWORD repeats = 0;
};

class Sound3DBuffer : public com::Object<IDirectSound3DBuffer> {
public:
    Sound3DBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Placement> placement)
        : mixer(std::move(mixer)), placement(std::move(placement)) {}
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

private:
    std::shared_ptr<Mixer> mixer;
    std::shared_ptr<Placement> placement;
};

class AudioPath : public com::Object<IDirectMusicAudioPath> {
public:
    AudioPath(std::shared_ptr<Mixer> mixer, DWORD type, bool active);
    HRESULT GetObjectInPath(DWORD pchannel, DWORD stage, DWORD buffer, REFGUID guidObject,
                            DWORD index, REFGUID iid, void** object) override;

    const std::shared_ptr<Mixer> mixer;    // of the performance that made it
    std::shared_ptr<Placement> placement;  // 3D paths only
    bool active;
};

class Performance : public com::Object<IDirectMusicPerformance8> {
public:
    ~Performance() override;
    HRESULT InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window,
                      DWORD defaultPathType, DWORD pchannelCount, DWORD flags,
                      DMUS_AUDIOPARAMS* params) override;
    HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                        IDirectMusicSegmentState** state) override;
    HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition,
                          DWORD flags, REFERENCE_TIME startTime,
                          IDirectMusicSegmentState** state, IUnknown* from,
                          IUnknown* audioPath) override;
    HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                 DWORD flags) override;
    HRESULT IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) override;
    HRESULT CloseDown() override;
    HRESULT CreateStandardAudioPath(DWORD type, DWORD pchannelCount, BOOL activate,
                                    IDirectMusicAudioPath** path) override;

private:
    HRESULT Start(IUnknown* source, IDirectMusicSegmentState** state,
                  std::shared_ptr<const Placement> placement);

    std::shared_ptr<Mixer> mixer;  // null until InitAudio and after CloseDown
    std::unique_ptr<AudioOutput> output;
    std::shared_ptr<Placement> defaultPlacement;  // a 3D default path's
};

class Loader : public com::Object<IDirectMusicLoader8> {
public:
    HRESULT SetSearchDirectory(REFGUID classId, WCHAR* path, BOOL clear) override;
    HRESULT LoadObjectFromFile(REFGUID classId, REFIID iid, WCHAR* filePath,
                               void** object) override;

private:
    std::string searchDirectory;  // file-system spelling, no trailing "/"
};

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const WCHAR* text);

bool IsAudioPathType(DWORD type);

}  // namespace platform::dmusic
