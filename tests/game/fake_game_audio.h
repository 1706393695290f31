// fake_game_audio.h - the game's AudioManager2 over recording DirectMusic
// fakes for one test, so that a test can see which clip files are loaded
// into which slot and which are played.

#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "AudioManager/source/AudioManager2.h"
#include "game/GameGlobals.h"
#include "platform/com/com.h"
#include "tests/audio/fake_direct_music.h"

class FakeGameAudio {
public:
    FakeGameAudio() : performance(log), loader(log) {
        platform::com::SetClassFactory(CLSID_DirectMusicPerformance, [this](REFIID, void** out) {
            *out = static_cast<IDirectMusicPerformance8*>(&performance);
            return S_OK;
        });
        platform::com::SetClassFactory(CLSID_DirectMusicLoader, [this](REFIID, void** out) {
            *out = static_cast<IDirectMusicLoader8*>(&loader);
            return S_OK;
        });
    }
    ~FakeGameAudio() {
        delete engineSystems.audio;
        engineSystems.audio = nullptr;
        platform::com::SetClassFactory(CLSID_DirectMusicPerformance, nullptr);
        platform::com::SetClassFactory(CLSID_DirectMusicLoader, nullptr);
    }

    // Makes engineSystems.audio as LoadSounds does and loads the files.
    void Load(std::initializer_list<std::pair<int32_t*, const char*>> clips, bool is3D = false) {
        if (!engineSystems.audio) engineSystems.audio = new AudioManager2(13, 8, "audio\\");
        for (const auto& [handle, file] : clips) engineSystems.audio->Load(handle, file, is3D);
    }
    // How often the clip of this file was played since the last Forget.
    int Plays(const std::string& file) const {
        return static_cast<int>(std::count(performance.played.begin(), performance.played.end(), file) +
                                std::count(performance.played3D.begin(), performance.played3D.end(), file));
    }
    int AllPlays() const { return static_cast<int>(performance.played.size() + performance.played3D.size()); }
    void Forget() {
        performance.played.clear();
        performance.played3D.clear();
    }

    fakes::MusicLog log;
    fakes::FakePerformance performance;
    fakes::FakeLoader loader;
};
