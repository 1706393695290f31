// AudioManager2.h - the game's sound clips through DirectMusic: a fixed table
// of clip slots addressed by sound handles, and a ring of 3D audio paths.
//
// A sound handle is a slot index that Load returned. Operations on a slot
// that holds no clip do nothing (IsPlaying answers false), and so do those on
// a handle outside the table. Construction and loading throw Exception
// (severity 0, source AudioManager/source/AudioManager2); playback failures
// only show an Alert.

#pragma once

#include "platform/dmusic/dmusic.h"

class AudioManager2 {
public:
    // The search directory is where Load finds its file names ("audio\").
    AudioManager2(int clipCapacity, int pathCount, const char* searchDirectory);
    // Stops everything, closes the performance down and releases every
    // object: loader, performance, clips, paths.
    ~AudioManager2();

    // Takes the lowest free slot and writes its index to handle before
    // loading; a full table leaves handle unchanged and loads nothing.
    void Load(int* handle, const char* fileName, bool is3D);
    void Unload(int handle);
    // Once, overlapping whatever else plays (this clip too).
    void Play(int handle);
    // Repeats until stopped.
    void PlayLooped(int handle);
    // Only a clip loaded as 3D: at (x, y, z) / (200 * scale) on the next path
    // of the ring.
    void Play3D(int handle, float x, float y, float z, float scale);
    bool IsPlaying(int handle);
    // Every playing instance of the clip.
    void Stop(int handle);
    void StopAll();

private:
    // The constructor's steps after CoInitialize.
    void Create(const char* searchDirectory);
    // What the destructor does; also undoes a constructor that failed.
    void Release();
    // The clip's segment; null for a free slot or a handle outside the table.
    IDirectMusicSegment8* SegmentOf(int handle);

    IDirectMusicLoader8* loader;
    IDirectMusicPerformance8* performance;
    IDirectMusicSegment8** segments;      // one per clip slot; null = free
    IDirectMusicAudioPath8** audioPaths;  // one per 3D path
    IDirectSound3DBuffer8** buffers3D;    // held only during Play3D
    int clipCapacity;
    int pathCount;
    int nextPath;
    bool* is3D;  // per clip slot
};
