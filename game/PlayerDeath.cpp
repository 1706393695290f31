// PlayerDeath.cpp - the dying sequence, respawn and the ship's level start.

#include "game/PlayerDeath.h"

#include "AudioManager/source/AudioManager2.h"
#include "foundation/MathHelpers.h"
#include "game/DeviceCodes.h"
#include "game/FadingLight.h"
#include "game/FireAndForget.h"
#include "game/GameGlobals.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Scene.h"
#include "graphics/TexturedMode.h"
#include "graphics/mesh.h"

namespace {

// Runs the ship's death as a small state machine driven by the hull and deathTimer.
// UpdatePlayerDeath starts the sequence when the hull drops below 1, waits while the timer runs,
// then takes a life and either restores the ship or switches the game state. The dying flag is
// shared with SetupCamera, which hides the ship while it is 1. SpawnPlayerShip does the separate
// reset at a level start.
constexpr uint32_t kDyingTime = 5000;  // ms on deathTimer
constexpr float kDriftSpeed = 50.0f;
constexpr int kBursts = 5;

void startDying(PlayerShip* ship) {
    // A running timer is what keeps UpdatePlayerDeath from calling this again on the next frame,
    // since the hull stays at 0.
    deathTimer.Start();
    dying = 1;
    D3DXVECTOR3 v;
    ship->GetForward(&v);
    v *= kDriftSpeed;
    ship->StoreVelocity(v.x, v.y, v.z);
    if (engineSystems.audio) engineSystems.audio->Play(soundExplosion);
    controlsEnabled = false;

    for (int i = 0; i < kBursts; ++i) {
        float r = ship->GetRadius();
        ship->GetVelocity(&v);
        D3DXVec3Normalize(&v, &v);
        v *= kDriftSpeed;
        ship->StoreVelocity(v.x, v.y, v.z);

        // Drawn in this order.
        float ox = RandomFloat(1.3f * r);
        float oy = RandomFloat(1.3f * r);
        float oz = RandomFloat(1.3f * r);
        D3DXVECTOR3 position;
        ship->GetPosition(&position);
        // One large flip-book flare drifting on with the ship.
        ParticleEmitter* flare =
            new ParticleEmitter(engineSystems.particles, 1, position + D3DXVECTOR3(ox, oy, oz), v, 0,
                                kBlendAdditiveAlpha, textureExplosion);
        flare->SetParams(1024, 1, 0.0f, 3.0f * r, 3.0f * r, 25);
        // Later bursts get a larger life scale: 0.30 for the first, 0.46 for the fifth.
        flare->lifeScale = 0.3f + 0.04f * static_cast<float>(i);
        flare->fadeAlpha = false;
        AddParticleSystem(flare);

        AddLightSequence(scene, MakeFadingLight("Dying Effect Lightsource", position, 20, 0.5f,
                                                50.0f, 5, 0.0f, 40.0f));
    }
}

void respawn(PlayerShip* ship) {
    ship->lives -= 1;
    ship->hull = 100.0f;  // the number, not maxHull
    controlsEnabled = true;
    ship->SetPosition(0.0f, 0.0f, 0.0f);
    ship->SetRotation(0.0f, 0.0f, 0.0f);
    ship->SetVelocity(0.0f, 0.0f, 0.0f);
    deathTimer.Stop();
    // UpdatePlayerDeath compares this time for a healthy ship too, so a value left above 5000
    // would take another life on the next frame.
    deathTimer.Reset();
    // The life is already taken: 1 has become 0 and ends here, 2 has become 1 and plays on.
    if (ship->lives < 1) {
        // The ship stays hidden until the next level start.
        gameState = 2;
        return;
    }
    ship->Show();
    ship->EnableCollision();
    dying = 0;
}

}  // namespace

void UpdatePlayerDeath() {
    PlayerShip* ship = playerShip;
    if (!ship) return;
    if (ship->hull < 1.0f) ship->hull = 0.0f;
    if (ship->hull < 1.0f && !deathTimer.IsRunning())
        startDying(ship);
    else if (deathTimer.GetElapsed() > kDyingTime)
        respawn(ship);
}

void SpawnPlayerShip() {
    PlayerShip* ship = playerShip;
    if (!ship) return;
    // The ship may still point at the mode freed here, so it must get the new one below before it
    // is drawn.
    delete shipRenderMode;
    shipRenderMode = new TexturedMode(textureSpaceship);

    ship->SetPosition(0.0f, 0.0f, 0.0f);
    ship->SetRotation(0.0f, 0.0f, 0.0f);
    ship->SetVelocity(0.0f, 0.0f, 0.0f);
    // Ammunition, power levels, score and lives are not touched, so they carry over.
    ship->hull = ship->maxHull;
    ship->energy = ship->maxEnergy;
    ship->boosting = false;
    ship->thrusting = false;
    ship->slowMotion = false;
    ship->shieldOn = false;
    ship->SetMesh(meshManager ? meshManager->Get(meshSpaceship) : nullptr);
    ship->SetRenderMode(shipRenderMode);
    if (litMaterial) ship->SetMaterial(*litMaterial);
    if (!scene) return;
    scene->Add(shipSceneId, ship);

    // Placed, coloured and sized by the shield pass every frame.
    LightSequence* light = new LightSequence();
    light->SetLight(new Light(Light::kPoint, "no name"), -1, 0.0f);
    int id = -1;
    scene->Add(id, light);
    // An id still negative means the scene did not take the light, so it is freed here and lightId
    // becomes -1.
    if (id < 0) delete light;
    ship->lightId = id;
}
