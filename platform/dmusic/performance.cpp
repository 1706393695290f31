// performance.cpp - the performance: the output, the mixer, and the
// instances of segments it starts.

#include "platform/dmusic/dmusic_local.h"

namespace platform::dmusic {

// Starts and stops segment instances on a mixer that it shares with the audio output and the audio
// paths it creates. InitAudio builds the mixer and opens the output; until then, and after
// CloseDown, the null mixer makes the playing calls report DMUS_E_NOT_INIT. PlaySegment and
// PlaySegmentEx choose a placement and meet in Start, which passes the segment's clip, id and
// repeat count to the mixer. Stop and IsPlaying later find the instances by that id.
Performance::~Performance() { CloseDown(); }

HRESULT Performance::InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window,
                               DWORD defaultPathType, DWORD pchannelCount, DWORD flags,
                               DMUS_AUDIOPARAMS* params) {
    // A second call needs a CloseDown first.
    if (mixer) return DMUS_E_ALREADY_INITED;
    if (music || sound) return E_NOTIMPL;
    if (defaultPathType != 0 && !IsAudioPathType(defaultPathType)) return E_INVALIDARG;
    mixer = std::make_shared<Mixer>();
    // This placement begins at the origin, where GainsAt yields full volume on both sides. For
    // other types it stays null and sounds play centred.
    if (defaultPathType == DMUS_APATH_DYNAMIC_3D) defaultPlacement = std::make_shared<Placement>();
    output = std::make_unique<AudioOutput>(mixer);
    output->Open();  // falls back to the silent output, so never fails
    return S_OK;
}

HRESULT Performance::Start(IUnknown* source, IDirectMusicSegmentState** state,
                           std::shared_ptr<const Placement> placement) {
    if (state) *state = nullptr;
    if (!mixer) return DMUS_E_NOT_INIT;
    if (!source) return E_POINTER;
    auto* segment = dynamic_cast<Segment*>(source);
    if (!segment) return E_INVALIDARG;
    // The voice shares the clip and copies the repeat count, so it does not need the segment to
    // stay alive, and a later SetRepeats affects only later plays.
    mixer->Play(segment->clip, segment->id, segment->repeats, std::move(placement));
    return S_OK;
}

HRESULT Performance::PlaySegment(IDirectMusicSegment* segment, DWORD flags,
                                 REFERENCE_TIME startTime, IDirectMusicSegmentState** state) {
    return Start(segment, state, defaultPlacement);
}

HRESULT Performance::PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition,
                                   DWORD flags, REFERENCE_TIME startTime,
                                   IDirectMusicSegmentState** state, IUnknown* from,
                                   IUnknown* audioPath) {
    std::shared_ptr<const Placement> placement = defaultPlacement;
    if (audioPath) {
        auto* path = dynamic_cast<AudioPath*>(audioPath);
        // Comparing mixers rejects paths of another performance, and also paths made before a
        // CloseDown and a new InitAudio.
        if (!path || path->mixer != mixer || !mixer) {
            if (state) *state = nullptr;
            return mixer ? E_INVALIDARG : DMUS_E_NOT_INIT;
        }
        if (!path->active) return DMUS_E_AUDIOPATH_INACTIVE;
        // Replaces the default even when null, so a path without a placement plays centred
        // although the default path is 3D.
        placement = path->placement;
    }
    // This must come before Start: if the same segment is both replaced and started, both
    // instances carry one id, and stopping afterwards would remove the new one too.
    if (auto* replaced = dynamic_cast<Segment*>(from); replaced && mixer)
        mixer->Stop(replaced->id);
    return Start(source, state, std::move(placement));
}

HRESULT Performance::Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state,
                          MUSIC_TIME time, DWORD flags) {
    if (!mixer) return DMUS_E_NOT_INIT;
    if (state) return E_NOTIMPL;  // the performance hands out no segment states
    // A null segment means all of them.
    if (!segment) {
        mixer->StopAll();
        return S_OK;
    }
    auto* own = dynamic_cast<Segment*>(segment);
    if (!own) return E_INVALIDARG;
    mixer->Stop(own->id);
    return S_OK;
}

HRESULT Performance::IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) {
    if (!mixer) return DMUS_E_NOT_INIT;
    if (state) return E_NOTIMPL;
    if (!segment) return E_POINTER;
    auto* own = dynamic_cast<Segment*>(segment);
    if (!own) return E_INVALIDARG;
    // S_FALSE is a success code, so callers have to compare with S_OK rather than use SUCCEEDED.
    return mixer->IsPlaying(own->id) ? S_OK : S_FALSE;
}

HRESULT Performance::CloseDown() {
    // Makes repeated calls harmless, including the one from the destructor after an explicit
    // CloseDown.
    if (!mixer) return S_OK;
    output.reset();  // closes the device before the mixer goes
    // Audio paths may still hold the mixer, so the voices are cleared here rather than left to its
    // destruction.
    mixer->StopAll();
    mixer.reset();
    defaultPlacement.reset();
    return S_OK;
}

HRESULT Performance::CreateStandardAudioPath(DWORD type, DWORD pchannelCount, BOOL activate,
                                             IDirectMusicAudioPath** path) {
    if (!path) return E_POINTER;
    *path = nullptr;
    if (!mixer) return DMUS_E_NOT_INIT;
    if (!IsAudioPathType(type) || pchannelCount == 0) return E_INVALIDARG;
    *path = new AudioPath(mixer, type, activate != FALSE);
    return S_OK;
}

}  // namespace platform::dmusic
