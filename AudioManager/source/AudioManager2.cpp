// AudioManager2.cpp - loading and playing clips through DirectMusic.

#include "AudioManager/source/AudioManager2.h"

#include "foundation/Exception.h"
#include "foundation/String.h"

//==============================================================================
// Constants and tables
//==============================================================================
namespace {

// Plays sound clips from a fixed slot table through one DirectMusic performance. Construction
// builds the tables, then the performance, the loader and the 3D paths. Load fills a slot and
// downloads its segment to the performance, and the play calls look the segment up by handle and
// start it. 3D plays take the audio paths in turn, so each one reuses the path used pathCount
// plays earlier. Release serves both the destructor and a constructor that stops midway, so every
// pointer starts null and is tested before use.
const char* const kSourcePath = "AudioManager/source/AudioManager2";
const char* const kConstructor = "AudioManager2::AudioManager2";
const char* const kLoad = "AudioManager2::Load";

constexpr int kWidePathLength = 260;
constexpr DWORD kPerformanceChannels = 64;
constexpr DWORD kPathChannels = 8;
constexpr float kDistanceUnit = 200.0f;  // world units per DirectSound unit, at scale 1

const HresultName kSearchDirectoryNames[] = {
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_POINTER, "E_POINTER"},
    {DMUS_E_LOADER_BADPATH, "DMUS_E_LOADER_BADPATH"},
};

// DMUS_S_PARTIALDOWNLOAD is a success code to FAILED(), but it is listed here because Load treats
// it as a failure.
const HresultName kLoadNames[] = {
    {DMUS_S_PARTIALDOWNLOAD, "DMUS_S_PARTIALDOWNLOAD"},
    {E_FAIL, "E_FAIL"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_POINTER, "E_POINTER"},
    {DMUS_E_LOADER_NOCLASSID, "DMUS_E_LOADER_NOCLASSID"},
    {DMUS_E_LOADER_FAILEDOPEN, "DMUS_E_LOADER_FAILEDOPEN"},
    {DMUS_E_LOADER_FAILEDCREATE, "DMUS_E_LOADER_FAILEDCREATE"},
    {DMUS_E_LOADER_FORMATNOTSUPPORTED, "DMUS_E_LOADER_FORMATNOTSUPPORTED"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
};

const HresultName kDownloadNames[] = {
    {E_POINTER, "E_POINTER"},
    {DMUS_E_NOT_FOUND, "DMUS_E_NOT_FOUND"},
    {DMUS_E_TRACK_NOT_FOUND, "DMUS_E_TRACK_NOT_FOUND"},
};

// Takes the array by reference, so the length comes from its type and a table can grow without a
// count to keep in step.
template <int N>
constexpr int countOf(const HresultName (&)[N]) {
    return N;
}

[[noreturn]] void fail(const char* where, const char* message) {
    throw Exception(0, where, message, kSourcePath);
}

// "<text><name> (HR: <signed decimal>) (SUFFIX)", handed to the Exception.
[[noreturn]] void failWithResult(const char* text, const char* fileName, HRESULT hr,
                                 const HresultName* names, int count) {
    // The cast to int makes the code print as a signed number: E_FAIL, 0x80004005, appears as
    // -2147467259.
    String* message = new String(text);
    *message += fileName;
    *message += " (HR: ";
    *message += static_cast<int>(hr);
    *message += ") ";
    AppendHresultSuffix(*message, hr, names, count);
    throw Exception(0, kLoad, message, kSourcePath);
}

// The loader looks names up as UTF-16 text. A text that does not fit
// becomes the empty one, and the result is false.
bool widen(const char* text, WCHAR (&wide)[kWidePathLength]) {
    // A length of -1 converts the terminator too, so a successful result is always terminated and
    // holds at most 259 characters before it.
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kWidePathLength) != 0) return true;
    // A failed conversion can leave part of the text without a terminator, so the buffer is cut to
    // an empty text before anyone reads it.
    wide[0] = 0;
    return false;
}

}  // namespace

//==============================================================================
// AudioManager2
//==============================================================================
AudioManager2::AudioManager2(int clipCapacity, int pathCount, const char* searchDirectory)
    : loader(nullptr),
      performance(nullptr),
      segments(nullptr),
      audioPaths(nullptr),
      buffers3D(nullptr),
      clipCapacity(clipCapacity < 0 ? 0 : clipCapacity),
      pathCount(pathCount < 0 ? 0 : pathCount),
      nextPath(0),
      is3D(nullptr) {
    // COM has to be initialized on this thread before Create calls CoCreateInstance.
    CoInitialize(nullptr);
    // C++ runs no destructor for an object whose constructor throws, so whatever Create had made
    // by then must be released here. The same exception then goes on to the caller.
    try {
        Create(searchDirectory);
    } catch (...) {
        // Nothing of a manager that failed to construct may stay playing.
        Release();
        throw;
    }
}

void AudioManager2::Create(const char* searchDirectory) {
    // The trailing parentheses zero the arrays. A null segment marks a free slot, and Release can
    // scan tables that were only partly filled. Negative counts were clamped to 0 by the
    // constructor, which gives empty arrays.
    segments = new IDirectMusicSegment8*[clipCapacity]();
    is3D = new bool[clipCapacity]();
    audioPaths = new IDirectMusicAudioPath8*[pathCount]();
    buffers3D = new IDirectSound3DBuffer8*[pathCount]();

    void* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                                IID_IDirectMusicPerformance8, &object)) ||
        !object)
        fail(kConstructor, "failed to create direct music performance");
    performance = static_cast<IDirectMusicPerformance8*>(object);

    // This has to succeed before paths are created on the performance or segments are downloaded
    // to it. The first two nulls let it create its own DirectMusic and DirectSound objects.
    if (FAILED(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_DYNAMIC_STEREO,
                                      kPerformanceChannels, DMUS_AUDIOF_ALL, nullptr)))
        fail(kConstructor, "failed to initialize audio subsystem");

    object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC,
                                IID_IDirectMusicLoader8, &object)) ||
        !object)
        fail(kConstructor, "failed to create direct music loader");
    loader = static_cast<IDirectMusicLoader8*>(object);

    // No folder, or one too long for the loader's path, is a failure: the
    // empty path would make the working folder the search folder.
    WCHAR widePath[kWidePathLength];
    // Stands as the result when no folder is given, so a null folder is reported through the same
    // branch as a loader error.
    HRESULT hr = E_POINTER;
    if (searchDirectory) {
        hr = widen(searchDirectory, widePath)
                 ? loader->SetSearchDirectory(GUID_DirectMusicAllTypes, widePath, TRUE)
                 : DMUS_E_LOADER_BADPATH;
    }
    if (FAILED(hr)) {
        String* message = new String("Failed to set search directory");
        AppendHresultSuffix(*message, hr, kSearchDirectoryNames, countOf(kSearchDirectoryNames));
        throw Exception(0, kConstructor, message, kSourcePath);
    }

    // Each path is stored as soon as it exists, so if path 3 fails, paths 0 to 2 are already in
    // the table for Release to free.
    for (int i = 0; i < pathCount; ++i) {
        IDirectMusicAudioPath* path = nullptr;
        if (FAILED(performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_3D, kPathChannels, TRUE,
                                                        &path)) ||
            !path)
            fail(kConstructor, "failed to allocate 3D buffers");
        audioPaths[i] = path;
    }
}

AudioManager2::~AudioManager2() { Release(); }

// Works on a manager in any stage of construction. Playback is stopped and the performance closed
// down before any interface is released, so no segment or path is let go while it is still
// sounding.
void AudioManager2::Release() {
    if (performance) {
        performance->Stop(nullptr, nullptr, 0, 0);
        performance->CloseDown();
    }
    if (loader) loader->Release();
    if (performance) performance->Release();
    // The table itself may be null when Create failed early, hence the test in the loop condition.
    for (int i = 0; segments && i < clipCapacity; ++i)
        if (segments[i]) segments[i]->Release();
    for (int i = 0; audioPaths && i < pathCount; ++i)
        if (audioPaths[i]) audioPaths[i]->Release();
    delete[] segments;
    delete[] is3D;
    delete[] audioPaths;
    delete[] buffers3D;
    // With the pointers null and the counts 0, a second call finds nothing to free and SegmentOf
    // rejects every handle.
    loader = nullptr;
    performance = nullptr;
    segments = nullptr;
    is3D = nullptr;
    audioPaths = nullptr;
    buffers3D = nullptr;
    clipCapacity = 0;
    pathCount = 0;
}

// The one range check for handles. Callers that get a non-null segment may index is3D with the
// same handle.
IDirectMusicSegment8* AudioManager2::SegmentOf(int handle) {
    if (handle < 0 || handle >= clipCapacity) return nullptr;
    return segments[handle];
}

void AudioManager2::Load(int* handle, const char* fileName, bool clipIs3D) {
    if (!handle) return;
    // The conversion and the error text both need a text to work on, so a null name is replaced.
    if (!fileName) fileName = "";
    WCHAR wideName[kWidePathLength];
    // The result is not tested: a name too long to convert goes to the loader as an empty text,
    // while a failure message still shows the name as the caller gave it.
    widen(fileName, wideName);

    // With slots 0, 1 and 3 in use the scan stops at 2. With none free it ends at clipCapacity.
    int slot = 0;
    while (slot < clipCapacity && segments[slot]) ++slot;
    if (slot == clipCapacity) return;  // full: nothing loads
    *handle = slot;

    void* object = nullptr;
    HRESULT hr = loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8,
                                            wideName, &object);
    // Stored before the result is checked, so an object that comes back with a partial load
    // belongs to the table and is released with it. A null leaves the slot free.
    segments[slot] = static_cast<IDirectMusicSegment8*>(object);
    // A loader that reports success without a segment has loaded nothing.
    if (FAILED(hr) || hr == DMUS_S_PARTIALDOWNLOAD || !object)
        failWithResult("Failed to load file ", fileName, hr, kLoadNames, countOf(kLoadNames));
    is3D[slot] = clipIs3D;

    // The performance needs the segment's instrument and wave data before it can sound. If this
    // fails the slot stays occupied, and the caller already has its index for Unload.
    hr = segments[slot]->Download(performance);
    if (FAILED(hr))
        failWithResult("Failed to download segment to performance ", fileName, hr, kDownloadNames,
                       countOf(kDownloadNames));
}

void AudioManager2::Unload(int handle) {
    IDirectMusicSegment8* segment = SegmentOf(handle);
    if (!segment) return;
    segment->Release();
    // Frees the slot for the next Load, so an old handle kept after this may come to name a
    // different clip.
    segments[handle] = nullptr;
    is3D[handle] = false;
}

void AudioManager2::Play(int handle) {
    IDirectMusicSegment8* segment = SegmentOf(handle);
    if (!segment) return;
    // The repeat count stays with the segment, so an earlier PlayLooped would otherwise make this
    // play loop too.
    segment->SetRepeats(0);
    // Without the secondary flag the clip would become the primary segment and replace the one
    // playing.
    if (FAILED(performance->PlaySegment(segment, DMUS_SEGF_SECONDARY, 0, nullptr)))
        Alert("Failed to play audioclip");
}

void AudioManager2::PlayLooped(int handle) {
    IDirectMusicSegment8* segment = SegmentOf(handle);
    if (!segment) return;
    // A failure here is only shown; the clip is still started, with whatever repeat count it had.
    if (FAILED(segment->SetRepeats(DMUS_SEG_REPEAT_INFINITE))) Alert("Failed to SetRepeats");
    if (FAILED(performance->PlaySegment(segment, DMUS_SEGF_SECONDARY, 0, nullptr)))
        Alert("Failed to play audioclip");
}

void AudioManager2::Play3D(int handle, float x, float y, float z, float scale) {
    IDirectMusicSegment8* segment = SegmentOf(handle);
    // SegmentOf has checked the handle by the time is3D is read. With no paths there is no ring to
    // index.
    if (!segment || !is3D[handle] || pathCount == 0) return;

    IDirectMusicAudioPath8* path = audioPaths[nextPath];
    if (FAILED(performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0,
                                          nullptr, nullptr, path)))
        Alert("PlaySegmentEx failed");

    void* object = nullptr;
    // Asks for the 3D buffer at the end of this path. The interface comes back with its own
    // reference, which is why it is released below; a null one skips the positioning.
    if (FAILED(path->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                     IID_IDirectSound3DBuffer8, &object)))
        Alert("getobjectinpath failed");
    buffers3D[nextPath] = static_cast<IDirectSound3DBuffer8*>(object);

    if (IDirectSound3DBuffer8* buffer = buffers3D[nextPath]) {
        // With scale 2 a unit is 400, so the point (800, 0, -400) is set as (2, 0, -1).
        float unit = kDistanceUnit * scale;
        buffer->SetPosition(x / unit, y / unit, z / unit, DS3D_IMMEDIATE);
        buffer->Release();
        buffers3D[nextPath] = nullptr;
    }

    // With 3 paths the plays use 0, 1, 2, 0: the fourth moves the first sound's buffer even if
    // that sound is still playing. The ring also advances after a failed play.
    if (++nextPath == pathCount) nextPath = 0;
}

bool AudioManager2::IsPlaying(int handle) {
    IDirectMusicSegment8* segment = SegmentOf(handle);
    // DirectMusic answers S_FALSE for a segment that is not playing, which is also a success code,
    // so only S_OK counts.
    return segment && performance->IsPlaying(segment, nullptr) == S_OK;
}

void AudioManager2::Stop(int handle) {
    IDirectMusicSegment8* segment = SegmentOf(handle);
    if (segment) performance->Stop(segment, nullptr, 0, 0);
}

// A null segment stops everything on the performance, 3D plays included.
void AudioManager2::StopAll() { performance->Stop(nullptr, nullptr, 0, 0); }
