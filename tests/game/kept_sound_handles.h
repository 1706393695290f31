// kept_sound_handles.h - the sound handles saved for one test and put back
// after it: loading writes them, and other tests read their start values.

#pragma once

#include <cstdint>
#include <vector>

#include "game/Resources.h"

class KeptSoundHandles {
public:
    KeptSoundHandles() {
        for (int32_t* h : handles) values.push_back(*h);
    }
    ~KeptSoundHandles() {
        for (size_t i = 0; i < values.size(); ++i) *handles[i] = values[i];
    }

private:
    int32_t* handles[13] = {&soundLaser,       &soundExplosion, &soundCollision,    &musicIntro, &soundShield,
                            &soundShieldStart, &soundFlamethrower, &soundShockwave, &soundSpread, &soundThrust,
                            &soundPowerUp,     &soundAmmoUp,    &soundExtraLife};
    std::vector<int32_t> values;
};

