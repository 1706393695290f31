// Effects.cpp - impact and explosion.

#include "game/Effects.h"

#include "AudioManager/source/AudioManager2.h"
#include "game/DeviceCodes.h"
#include "game/FadingLight.h"
#include "game/FireAndForget.h"
#include "game/GameGlobals.h"
#include "game/Resources.h"
#include "game/TimedEvent.h"
#include "graphics/ParticleEmitter.h"

namespace {

// Builds short-lived effects at a point and hands each to its owner at once, particles through
// AddParticleSystem and lights through AddLightSequence. Those calls free whatever the owner
// refuses, so a pointer must not be used after its hand-over, and settings such as lifeScale are
// made before it.
const D3DXVECTOR3 kAtRest(0.0f, 0.0f, 0.0f);

}  // namespace

void CreateImpactEffect(D3DXVECTOR3 position) {
    ParticleEmitter* sparks = new ParticleEmitter(engineSystems.particles, 32, position, kAtRest, 0,
                                                  kBlendAdditiveAlpha, textureParticleGlow);
    sparks->SetParams(2048, 32, 5.0f, 0.5f, 0.25f, 1);
    sparks->lifeScale = 0.2f;
    AddParticleSystem(sparks);

    // Twenty frames at 40 per second fill the half second of life; with a step of 5 the colour
    // falls from 1.0 to 0.05 in the last frame.
    AddLightSequence(scene, MakeFadingLight("Impact Effect Lightsource", position, 20, 0.5f,
                                            50.0f, 5, 0.0f, 40.0f));
}

void CreateExplosion(D3DXVECTOR3 position, float size) {
    // The test is strict: size 30 does not shake, size 50 shakes with magnitude 5.
    if (size > 30.0f) {
        shakeMagnitude = size / 10.0f;
        shakeActive = true;
        PostEvent(kEventShakeOff, 500);
    }
    if (engineSystems.audio) engineSystems.audio->Play(soundExplosion);

    ParticleEmitter* sparks = new ParticleEmitter(engineSystems.particles, 64, position, kAtRest, 0,
                                                  kBlendAdditiveAlpha, textureParticleGlow);
    sparks->SetParams(2048, 64, size, 1.0f, 0.5f, 1);
    sparks->lifeScale = 0.4f;
    AddParticleSystem(sparks);

    // One particle that stands still at full alpha and plays the 5 x 5
    // cells of the explosion picture once.
    ParticleEmitter* fireball = new ParticleEmitter(engineSystems.particles, 1, position, kAtRest,
                                                    0, kBlendAdditiveAlpha, textureExplosion);
    fireball->SetParams(1024, 1, 0.0f, size * 3.0f, size * 3.0f, 25);
    fireball->lifeScale = 0.5f;
    fireball->fadeAlpha = false;
    AddParticleSystem(fireball);

    // A hundred frames at 100 per second fill the one second of life, dimming by 0.01 each, from
    // 1.0 down to 0.01.
    AddLightSequence(scene, MakeFadingLight("Explosion Lightsource", position, 100, 1.0f,
                                            size * 10.0f, 1, 1.0f, 100.0f));
}
