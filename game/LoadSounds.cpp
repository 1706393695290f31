// LoadSounds.cpp - the sound clips, in the order that gives their slots.

#include "AudioManager/source/AudioManager2.h"
#include "foundation/Exception.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Log.h"
#include "game/QuitOnFailure.h"
#include "game/Resources.h"

// Replaces the audio manager and loads each clip into it, passing the address of the clip's
// handle. The pointer is cleared between the delete and the new, so a constructor that throws
// leaves null; the code that plays sounds tests for that and stays silent. An exception partway
// skips the clips that follow.
void LoadSounds() {
    try {
        // No line end here: either the closing text or the failure message completes this log
        // line.
        Log("Loading audio...");
        if (engineSystems.audio) {
            delete engineSystems.audio;
            engineSystems.audio = nullptr;
        }
        engineSystems.audio = new AudioManager2(soundCount, 8, "audio\\");
        AudioManager2* audio = engineSystems.audio;
        audio->Load(&musicIntro, "music_intro.wav", false);
        audio->Load(&soundLaser, "sfx_laser_01.wav", false);
        audio->Load(&soundSpread, "sfx_spread.wav", false);
        audio->Load(&soundThrust, "sfx_thrust.wav", false);
        audio->Load(&soundExplosion, "sfx_explosion_01.wav", true);
        audio->Load(&soundCollision, "sfx_collision_01.wav", false);
        audio->Load(&soundShield, "sfx_shield.wav", false);
        audio->Load(&soundShieldStart, "sfx_shield_start.wav", false);
        audio->Load(&soundFlamethrower, "sfx_flamethrower.wav", false);
        audio->Load(&soundShockwave, "sfx_shockwave.wav", false);
        audio->Load(&soundPowerUp, "sfx_powerup.wav", false);
        audio->Load(&soundAmmoUp, "sfx_ammoup.wav", false);
        audio->Load(&soundExtraLife, "sfx_extra_life.wav", false);
        Log("DONE!\n");
    } catch (const Exception& e) {
        LogFailure(e);
        // Only severity 0 ends the game; after other failures it runs on.
        if (e.GetSeverity() == 0) QuitOnFailure();
    }
}
