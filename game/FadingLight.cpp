// FadingLight.cpp - the stepped light of impacts, explosions and the
// ship's death.

#include "game/FadingLight.h"

#include "graphics/Light.h"
#include "graphics/LightSequence.h"

// Builds the whole fade in advance as a row of point lights, alike but for colour and start time,
// so dimming is only a matter of which frame is current.
LightSequence* MakeFadingLight(const char* name, D3DXVECTOR3 position, int frames,
                               float lifetime, float range, int step, float alpha,
                               float framesPerSecond) {
    LightSequence* sequence = new LightSequence();
    sequence->SetFrameCount(frames);
    sequence->SetLifetime(lifetime);
    sequence->SetName(name);
    for (int i = 0; i < frames; ++i) {
        Light* light = new Light(Light::kPoint, "no name");
        light->SetPositionVector(position);
        light->SetRange(range);
        light->SetAttenuation0(1.0f);
        // The cast comes before the division, which would otherwise truncate to 0 or 1. With step
        // 5, frame 3 gives 0.85.
        float c = static_cast<float>(100 - step * i) / 100.0f;
        light->SetDiffuse(c, c, 0.0f, alpha);
        sequence->SetLight(light, i, static_cast<float>(i) / framesPerSecond);
    }
    return sequence;
}
