// dmusic.h - DirectMusic and the DirectSound 3D buffer: the performance, the
// loader, segments made from wave files, and 3D audio paths.
//
// DESCRIPTION
//   Stands in for <dmusici.h> and what the system calls of <dsound.h>.
//   The performance and the loader are made by CoCreateInstance
//   (platform/com/com.h); the loader turns wave files into segments; the
//   performance plays segments, on its default path or on a 3D audio path
//   whose 3D buffer places the sound.
//
// BACKED BY
//   One SDL audio device at 44,100 Hz, 16-bit stereo. The performance's
//   mixer adds every playing segment instance in the audio callback. A
//   segment is a wave file decoded at load (RIFF PCM, 8 or 16 bit, mono or
//   stereo, any rate), converted to the device's rate.
//
// PLAYBACK
//   Every segment plays as a secondary segment: instances of any segments,
//   of one segment too, overlap freely. An instance plays once and then
//   repeats as often as the segment's repeat count said when it started
//   (DMUS_SEG_REPEAT_INFINITE: until stopped). Stop of a segment stops all its
//   instances; Stop of none stops everything. Start times are ignored: a
//   segment starts at once. A 3D path places its sound by panning (x to the
//   right) and distance attenuation (full within 1 unit, then 1 / distance).
//
// NO SOUND DEVICE
//   When no SDL audio device opens (no driver, a machine without sound),
//   the performance mixes into a silent output driven by a timer thread at
//   the device's rate: instances end and loops go round as with a device.
//
// LEFT OUT
//   Everything but wave segments: MIDI, styles, bands, scripts, segment
//   states, tempo and the music clock; DirectSound buffers other than 3D
//   positioning.

#pragma once

#include <cstdint>

#include "platform/com/com.h"
#include "platform/win32/win32.h"

//------------------------------------------------------------------------------
// Types
//------------------------------------------------------------------------------
typedef int64_t REFERENCE_TIME;
typedef int32_t MUSIC_TIME;
typedef float D3DVALUE;

// Objects the system never asks for; only null pointers pass.
struct IDirectMusic;
struct IDirectSound;
struct IDirectMusicSegmentState;
struct DMUS_AUDIOPARAMS;

//------------------------------------------------------------------------------
// Identifiers
//------------------------------------------------------------------------------
inline constexpr GUID CLSID_DirectMusicPerformance = {0x6d750001, 0x5a1c, 0x4e4b, {'p', 'e', 'r', 'f', 0, 0, 0, 0}};
inline constexpr GUID CLSID_DirectMusicLoader = {0x6d750002, 0x5a1c, 0x4e4b, {'l', 'o', 'a', 'd', 'e', 'r', 0, 0}};
inline constexpr GUID CLSID_DirectMusicSegment = {0x6d750003, 0x5a1c, 0x4e4b, {'s', 'e', 'g', 0, 0, 0, 0, 0}};
inline constexpr GUID IID_IDirectMusicPerformance8 = {0x6d750101, 0x5a1c, 0x4e4b, {'p', 'e', 'r', 'f', '8', 0, 0, 0}};
inline constexpr GUID IID_IDirectMusicLoader8 = {0x6d750102, 0x5a1c, 0x4e4b, {'l', 'o', 'a', 'd', '8', 0, 0, 0}};
inline constexpr GUID IID_IDirectMusicSegment8 = {0x6d750103, 0x5a1c, 0x4e4b, {'s', 'e', 'g', '8', 0, 0, 0, 0}};
inline constexpr GUID IID_IDirectSound3DBuffer8 = {0x6d750104, 0x5a1c, 0x4e4b, {'d', 's', '3', 'd', '8', 0, 0, 0}};
inline constexpr GUID GUID_DirectMusicAllTypes = {0x6d750201, 0x5a1c, 0x4e4b, {'a', 'l', 'l', 0, 0, 0, 0, 0}};

//------------------------------------------------------------------------------
// Constants
//------------------------------------------------------------------------------
// Standard audio path types.
constexpr DWORD DMUS_APATH_DYNAMIC_3D = 6;
constexpr DWORD DMUS_APATH_DYNAMIC_MONO = 7;
constexpr DWORD DMUS_APATH_DYNAMIC_STEREO = 8;

constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;
constexpr DWORD DMUS_SEGF_SECONDARY = 0x80;
constexpr DWORD DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFF;
constexpr DWORD DMUS_PCHANNEL_ALL = 0xFFFFFFFB;
constexpr DWORD DMUS_PATH_BUFFER = 0x6000;
constexpr DWORD DS3D_IMMEDIATE = 0;

// Results.
constexpr HRESULT DMUS_S_PARTIALDOWNLOAD = 0x08781092;
constexpr HRESULT DMUS_E_LOADER_NOCLASSID = static_cast<HRESULT>(0x88781180);
constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x88781182);
constexpr HRESULT DMUS_E_LOADER_FORMATNOTSUPPORTED = static_cast<HRESULT>(0x88781183);
constexpr HRESULT DMUS_E_LOADER_FAILEDCREATE = static_cast<HRESULT>(0x88781184);
constexpr HRESULT DMUS_E_LOADER_BADPATH = static_cast<HRESULT>(0x88781185);
constexpr HRESULT DMUS_E_NOT_FOUND = static_cast<HRESULT>(0x88781190);
constexpr HRESULT DMUS_E_TRACK_NOT_FOUND = static_cast<HRESULT>(0x88781191);
constexpr HRESULT DMUS_E_NOT_INIT = static_cast<HRESULT>(0x88781192);
constexpr HRESULT DMUS_E_ALREADY_INITED = static_cast<HRESULT>(0x88781193);
constexpr HRESULT DMUS_E_AUDIOPATH_INACTIVE = static_cast<HRESULT>(0x88781194);

//------------------------------------------------------------------------------
// Interfaces
//------------------------------------------------------------------------------
struct IDirectSound3DBuffer : IUnknown {
    // Where the sound is, in units of the listener's world (listener at the
    // origin, +x to the right); only DS3D_IMMEDIATE is served.
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
};
typedef IDirectSound3DBuffer IDirectSound3DBuffer8;

struct IDirectMusicAudioPath : IUnknown {
    // DMUS_PATH_BUFFER, buffer 0, index 0, IID_IDirectSound3DBuffer8: the 3D
    // buffer of a 3D path (a new reference). Other paths have none
    // (DMUS_E_NOT_FOUND).
    virtual HRESULT GetObjectInPath(DWORD pchannel, DWORD stage, DWORD buffer, REFGUID guidObject,
                                    DWORD index, REFGUID iid, void** object) = 0;
};
typedef IDirectMusicAudioPath IDirectMusicAudioPath8;

struct IDirectMusicSegment : IUnknown {
    // The number of times an instance repeats after its first play; read by
    // each PlaySegment when it starts an instance.
    virtual HRESULT SetRepeats(DWORD repeats) = 0;
};

struct IDirectMusicSegment8 : IDirectMusicSegment {
    // To a performance or an audio path; a wave segment needs nothing more.
    virtual HRESULT Download(IUnknown* audioPath) = 0;
};

struct IDirectMusicPerformance8 : IUnknown {
    // Opens the sound output (or the silent one); music and sound must be
    // null: the performance hands out no DirectMusic or DirectSound object.
    virtual HRESULT InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window,
                              DWORD defaultPathType, DWORD pchannelCount, DWORD flags,
                              DMUS_AUDIOPARAMS* params) = 0;
    // Starts an instance at once on the default path; *state becomes null.
    virtual HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags,
                                REFERENCE_TIME startTime, IDirectMusicSegmentState** state) = 0;
    // As PlaySegment, on the given audio path (null: the default path); a
    // segment to replace (from) is stopped first.
    virtual HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition,
                                  DWORD flags, REFERENCE_TIME startTime,
                                  IDirectMusicSegmentState** state, IUnknown* from,
                                  IUnknown* audioPath) = 0;
    // A segment: all its instances stop now. No segment and no state: all.
    virtual HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state,
                         MUSIC_TIME time, DWORD flags) = 0;
    // S_OK while an instance of the segment plays, S_FALSE otherwise.
    virtual HRESULT IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) = 0;
    // Stops everything and closes the output; segments and paths released
    // later stay safe.
    virtual HRESULT CloseDown() = 0;
    virtual HRESULT CreateStandardAudioPath(DWORD type, DWORD pchannelCount, BOOL activate,
                                            IDirectMusicAudioPath** path) = 0;
};

struct IDirectMusicLoader8 : IUnknown {
    // The folder later file names are looked up in ("\" spelled "/");
    // DMUS_E_LOADER_BADPATH when it is no folder.
    virtual HRESULT SetSearchDirectory(REFGUID classId, WCHAR* path, BOOL clear) = 0;
    // CLSID_DirectMusicSegment from a wave file: a missing file gives
    // DMUS_E_LOADER_FAILEDOPEN, a file that is no PCM wave
    // DMUS_E_LOADER_FORMATNOTSUPPORTED, a wave cut short E_FAIL.
    virtual HRESULT LoadObjectFromFile(REFGUID classId, REFIID iid, WCHAR* filePath,
                                       void** object) = 0;
};
