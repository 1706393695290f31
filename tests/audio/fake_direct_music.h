// fake_direct_music.h - recording DirectMusic objects that write every call
// into one shared log, with results a test chooses.

#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dmusic/dmusic.h"

namespace fakes {

// Stands in for the DirectMusic performance, loader, segments, audio paths and 3D buffers, and
// appends calls as text to one shared list, so a test can compare their order across objects. The
// loader creates segments by file name and the performance creates paths on request; each keeps
// its creations and deletes them in its destructor. Result fields set by a test decide what a call
// returns. Arguments are kept as flags or values for the test to check afterwards, since a fake
// does not fail the test itself. The log is held by reference and must outlive the fakes.
struct MusicLog {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
};

// Counts references but never deletes: the test owns every fake.
template <class Interface>
class Recorded : public Interface {
public:
    Recorded(MusicLog& log, std::string name) : log(log), name(std::move(name)) {}
    ULONG AddRef() override { return ++references; }
    // Reaching zero frees nothing, so a test can still read the count after the manager has let
    // go. AddRef leaves no entry in the log, but Release does.
    ULONG Release() override {
        log.Add(name + ".Release");
        return --references;
    }
    // Starts at 1, the reference a COM creator hands over. The code that passes a fake out need
    // not call AddRef, and one Release by the receiver brings the count to 0.
    ULONG references = 1;
    const std::string& Name() const { return name; }

protected:
    MusicLog& log;
    std::string name;
};

class FakeSoundBuffer : public Recorded<IDirectSound3DBuffer> {
public:
    using Recorded::Recorded;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
        log.Add(name + ".SetPosition");
        positions.push_back({x, y, z});
        applies.push_back(apply);
        return S_OK;
    }
    struct Position {
        float x, y, z;
    };
    std::vector<Position> positions;
    std::vector<DWORD> applies;
};

class FakePath : public Recorded<IDirectMusicAudioPath> {
public:
    // The buffer is a member and lives as long as its path. It writes to the same log under a
    // longer name, such as path0.buffer.
    FakePath(MusicLog& log, std::string name) : Recorded(log, name), buffer(log, name + ".buffer") {}
    HRESULT GetObjectInPath(DWORD pchannel, DWORD stage, DWORD bufferIndex, REFGUID guidObject,
                            DWORD index, REFGUID iid, void** object) override {
        log.Add(name + ".GetObjectInPath");
        bool exact = pchannel == DMUS_PCHANNEL_ALL && stage == DMUS_PATH_BUFFER &&
                     bufferIndex == 0 && guidObject == GUID_NULL && index == 0 &&
                     iid == IID_IDirectSound3DBuffer8;
        // A request with unexpected arguments gets E_INVALIDARG whatever objectResult holds, so a
        // wrong call can't pass for the failure a test has chosen.
        if (!exact || FAILED(objectResult)) {
            *object = nullptr;
            return exact ? objectResult : E_INVALIDARG;
        }
        // The caller receives a reference of its own, so the count returns to 1 once it releases
        // the buffer. The cast below matters because the caller will read the void pointer back as
        // this interface.
        buffer.AddRef();
        *object = static_cast<IDirectSound3DBuffer*>(&buffer);
        return S_OK;
    }
    HRESULT objectResult = S_OK;
    FakeSoundBuffer buffer;
};

class FakeSegment : public Recorded<IDirectMusicSegment8> {
public:
    using Recorded::Recorded;
    HRESULT SetRepeats(DWORD count) override {
        // The infinite count is logged as a word and others as digits, which gives entries such as
        // SetRepeats(0).
        log.Add(name + ".SetRepeats(" + (count == DMUS_SEG_REPEAT_INFINITE ? std::string("INFINITE")
                                                                         : std::to_string(count)) +
                ")");
        return repeatsResult;
    }
    HRESULT Download(IUnknown* target) override {
        log.Add(name + ".Download");
        // Kept only for comparison; no reference is taken on the target.
        downloadedTo = target;
        return downloadResult;
    }
    HRESULT repeatsResult = S_OK;
    HRESULT downloadResult = S_OK;
    IUnknown* downloadedTo = nullptr;
};

class FakePerformance : public Recorded<IDirectMusicPerformance8> {
public:
    explicit FakePerformance(MusicLog& log) : Recorded(log, "performance") {}
    // Paths go only here, so the raw pointers in the list stay valid after the manager has
    // released them.
    ~FakePerformance() override {
        for (FakePath* p : paths) delete p;
    }
    HRESULT InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window, DWORD pathType,
                      DWORD channels, DWORD flags, DMUS_AUDIOPARAMS* params) override {
        log.Add("performance.InitAudio");
        initExact = !music && !sound && !window && pathType == DMUS_APATH_DYNAMIC_STEREO &&
                    channels == 64 && flags == DMUS_AUDIOF_ALL && !params;
        return initResult;
    }
    HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME start,
                        IDirectMusicSegmentState** state) override {
        log.Add("performance.PlaySegment");
        // One entry is added per call, in order, and PlaySegmentEx adds to the same list.
        playExact.push_back(flags == DMUS_SEGF_SECONDARY && start == 0 && !state);
        played.push_back(NameOf(segment));
        return playResult;
    }
    HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition, DWORD flags,
                          REFERENCE_TIME start, IDirectMusicSegmentState** state, IUnknown* from,
                          IUnknown* audioPath) override {
        log.Add("performance.PlaySegmentEx");
        playExact.push_back(!segmentName && !transition && flags == DMUS_SEGF_SECONDARY &&
                            start == 0 && !state && !from);
        // Stored before the result is returned, so the path of a failed play is recorded too.
        exPaths.push_back(audioPath);
        played3D.push_back(NameOf(source));
        return playResult;
    }
    HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                 DWORD flags) override {
        // In DirectMusic a null segment stops everything, so the two uses get different log
        // entries.
        log.Add(segment ? "performance.Stop(segment)" : "performance.Stop(all)");
        return S_OK;
    }
    HRESULT IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) override {
        log.Add("performance.IsPlaying");
        return isPlayingResult;
    }
    HRESULT CloseDown() override {
        log.Add("performance.CloseDown");
        return S_OK;
    }
    HRESULT CreateStandardAudioPath(DWORD type, DWORD channels, BOOL activate,
                                    IDirectMusicAudioPath** path) override {
        log.Add("performance.CreateStandardAudioPath");
        pathExact.push_back(type == DMUS_APATH_DYNAMIC_3D && channels == 8 && activate);
        // On failure no path is made and the caller's pointer is left as it was, though the
        // arguments have already been recorded.
        if (FAILED(pathResult)) return pathResult;
        paths.push_back(new FakePath(log, "path" + std::to_string(paths.size())));
        *path = paths.back();
        return S_OK;
    }

    HRESULT initResult = S_OK;
    HRESULT playResult = S_OK;
    // S_FALSE is the answer for a segment that is not playing.
    HRESULT isPlayingResult = S_FALSE;
    HRESULT pathResult = S_OK;
    bool initExact = false;
    std::vector<bool> playExact;
    std::vector<bool> pathExact;
    std::vector<IUnknown*> exPaths;
    std::vector<FakePath*> paths;
    // The segments played, by the names they were loaded from; through a
    // 3D path in played3D.
    std::vector<std::string> played, played3D;

private:
    // The two play calls pass different interface types, and dynamic_cast finds the fake behind
    // either. A null pointer or another kind of object gives "?".
    template <class T>
    static std::string NameOf(T* object) {
        auto* segment = dynamic_cast<FakeSegment*>(object);
        return segment ? segment->Name() : std::string("?");
    }
};

class FakeLoader : public Recorded<IDirectMusicLoader8> {
public:
    explicit FakeLoader(MusicLog& log) : Recorded(log, "loader") {}
    ~FakeLoader() override {
        for (auto& [name, segment] : segments) delete segment;
    }
    HRESULT SetSearchDirectory(REFGUID classId, WCHAR* path, BOOL clear) override {
        log.Add("loader.SetSearchDirectory");
        directory = std::u16string(path);
        searchExact = classId == GUID_DirectMusicAllTypes && clear;
        return searchResult;
    }
    HRESULT LoadObjectFromFile(REFGUID classId, REFIID iid, WCHAR* filePath,
                               void** object) override {
        std::u16string wide(filePath);
        // Each wide character is cut to one char, which keeps ASCII names intact.
        std::string name(wide.begin(), wide.end());
        log.Add("loader.LoadObjectFromFile(" + name + ")");
        if (classId != CLSID_DirectMusicSegment || iid != IID_IDirectMusicSegment8)
            return E_INVALIDARG;
        // The count is checked first because indexing the map would add an entry for a name the
        // test never set.
        HRESULT hr = loadResults.count(name) ? loadResults[name] : S_OK;
        // Success codes other than S_OK don't stop here: the segment is handed out and the code is
        // returned with it.
        if (FAILED(hr) || withoutObject.count(name)) {
            *object = nullptr;
            return hr;
        }
        // A reference to the map entry, so the new segment is stored as it is made. Loading a name
        // again returns the same object, and a segment the test has put there beforehand is used
        // instead of a new one.
        FakeSegment*& segment = segments[name];
        if (!segment) segment = new FakeSegment(log, name);
        *object = static_cast<IDirectMusicSegment8*>(segment);
        return hr;
    }

    HRESULT searchResult = S_OK;
    bool searchExact = false;
    std::u16string directory;
    std::map<std::string, HRESULT> loadResults;
    std::set<std::string> withoutObject;  // their loads succeed with no segment
    std::map<std::string, FakeSegment*> segments;
};

}  // namespace fakes
