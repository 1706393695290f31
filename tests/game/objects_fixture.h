// objects_fixture.h - a world for the game objects' rules: the game's
// scene, event queue and particle manager (no device, meshes or sounds),
// the game's own materials and start values of the player's ship, with the
// globals the rules touch put back to their start values.

#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/MathHelpers.h"
#include "game/Asteroid.h"
#include "game/EventQueue.h"
#include "game/GameGlobals.h"
#include "game/Materials.h"
#include "game/PlayerDeath.h"
#include "game/PlayerShip.h"
#include "game/StartingShip.h"
#include "game/TimedEvent.h"
#include "game/Weapons.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/MovingObject.h"
#include "graphics/ParticleManager.h"
#include "graphics/RenderMode.h"
#include "graphics/Scene.h"
#include "platform/win32/win32.h"

namespace objectstest {

class World : public ::testing::Test {
protected:
    void SetUp() override {
        scene = new Scene();
        eventQueue = new EventQueue(1000);
        engineSystems = EngineSystems{};
        engineSystems.particles = new ParticleManager(512);
        MakeMaterials();
        gameState = 1;
        paused = false;
        dying = 0;
        controlsEnabled = true;
        shakeActive = false;
        shakeMagnitude = 10.0f;
        nextGun = 0;
        bulletSpeed = 1000.0f;
        fireInterval = 300.0f;
        spreadShotCount = 2;
        hitFlashTimer = Timer();
        deathTimer = Timer();
        gameClock = Timer();
        gameClock.Start();
        InitGunOffsets();
        crt::srand(1);
    }

    void TearDown() override {
        // The scene deletes the ship while it holds it.
        SceneObject* held = nullptr;
        if (playerShip) scene->Get(shipSceneId, held);
        if (playerShip && held != playerShip) delete playerShip;
        playerShip = nullptr;
        delete scene;
        scene = nullptr;
        delete eventQueue;
        eventQueue = nullptr;
        delete engineSystems.particles;
        engineSystems.particles = nullptr;
        delete litMaterial;
        litMaterial = nullptr;
        delete notLitMaterial;
        notLitMaterial = nullptr;
        delete shipRenderMode;
        shipRenderMode = nullptr;
        gameClock = Timer();
        deathTimer = Timer();
        hitFlashTimer = Timer();
        controlsEnabled = true;
        dying = 0;
        gameState = 0;
    }

    // The ship with the game's own start values, not yet in the scene.
    static PlayerShip* MakeShip() { return MakeStartingShip(); }

    // The game's ship, spawned into the scene as at a level start.
    PlayerShip* SpawnShip() {
        playerShip = MakeShip();
        SpawnPlayerShip();
        return playerShip;
    }

    // An asteroid as a level makes it: bounding radius 54 scaled to radius.
    static Asteroid* AddAsteroid(D3DXVECTOR3 position, float radius, int32_t type, float health) {
        Asteroid* asteroid = new Asteroid();
        asteroid->SetRadius(54.0f);
        asteroid->SetScaleUniform(radius / 54.0f);
        asteroid->SetPositionVector(position);
        asteroid->type = type;
        asteroid->health = health;
        int id = -1;
        scene->Add(id, asteroid);
        return asteroid;
    }

    template <class T>
    static T* Add(T* object) {
        int id = -1;
        scene->Add(id, object);
        return object;
    }

    // Live (not killed) objects of a game type.
    static int CountGameType(int gameType) {
        int n = 0;
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            if (object && object->GetGameType() == gameType && !object->IsDead()) ++n;
        }
        return n;
    }

    // The light sequences of the scene with this name.
    static std::vector<LightSequence*> Lights(const char* name) {
        std::vector<LightSequence*> found;
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            if (object && object->GetKind() == SceneObject::kLightSequence &&
                std::strcmp(object->GetName(), name) == 0)
                found.push_back(static_cast<LightSequence*>(object));
        }
        return found;
    }

    static int ParticleSystems() { return engineSystems.particles->GetSystemCount(); }

    // Every queued event due by now + 10 s, taken out of the queue.
    static std::vector<std::pair<uint32_t, int32_t>> TakeEvents() {
        TimedEvent** events = nullptr;
        int32_t count = 0;
        eventQueue->TakeDue(gameClock.GetElapsed() + 10000, events, count);
        std::vector<std::pair<uint32_t, int32_t>> taken;
        for (int32_t i = 0; i < count; ++i) {
            taken.emplace_back(events[i]->GetTime(), events[i]->GetKind());
            delete events[i];
        }
        delete[] events;
        return taken;
    }

    static D3DXVECTOR3 PositionOf(Positionable* object) {
        D3DXVECTOR3 p;
        object->GetPosition(&p);
        return p;
    }
    static D3DXVECTOR3 VelocityOf(Object3D* object) {
        D3DXVECTOR3 v;
        object->GetVelocity(&v);
        return v;
    }
};

}  // namespace objectstest
