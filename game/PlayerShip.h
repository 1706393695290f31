// PlayerShip.h - the player's ship (game type 1) and the whole state of the
// player: weapons, ammunition and power levels, thrust and turning, hull,
// the energy that shield, boost and slow motion share, score and lives.
//
// One ship lives for the whole run. Its own Update turns it, moves it,
// wraps it across the field's edges and runs the energy budget; the
// controls, weapons, rules and drawing read and write its fields directly.

#pragma once

#include <cstdint>

#include "graphics/Object3D.h"

class MovingObject;
class Timer;
struct KeyBindings;

class PlayerShip : public Object3D {
public:
    PlayerShip();
    // Frees the timers, the key bindings and the two shield shells.
    ~PlayerShip() override;

    void Init() override;
    // Subscribes to the scene and restarts both timers.
    void OnAdd() override;
    void OnEvent(SceneObject* sender, int event, int parameter) override {}
    void Release() override {}
    // Asteroids handle the ship's collisions from their side.
    void Collide(SceneObject* other) override {}
    void Draw(Device3D* device, Graphics2D* drawer) override;
    void Update(float dt) override;

    int32_t weapon = 0;            // 0 laser, 1 flamethrower, 2 spread, 3 shockwave
    int32_t ammo[8] = {};          // by weapon; laser -1 = unlimited
    int32_t powerLevel[8] = {};    // by weapon
    float acceleration = 0.0f;
    float boostAcceleration = 0.0f;
    float maxSpeed = 0.0f;
    float boostMaxSpeed = 0.0f;
    float speedLimit = 0.0f;       // top speed in force; sinks back to maxSpeed
    float turnRate = 0.0f;         // radians per second
    float turnInput = 0.0f;        // yaw speed asked for this frame
    MovingObject* shieldShell1 = nullptr;  // owned once set
    MovingObject* shieldShell2 = nullptr;  // owned once set
    float hull = 0.0f;             // below 1 the ship dies
    float maxHull = 0.0f;
    int32_t score = 0;
    bool shieldOn = false;
    bool boosting = false;
    bool slowMotion = false;
    bool thrusting = false;
    float energy = 0.0f;
    float maxEnergy = 0.0f;
    float energyRegen = 0.0f;      // per second
    float boostDrain = 0.0f;       // per second while boosting
    float slowMotionDrain = 0.0f;  // per second while slowMotion
    float shieldDrain = 0.0f;      // per second while shieldOn
    Timer* fireTimer = nullptr;    // owned: time since the last shot
    Timer* shieldTimer = nullptr;  // owned: how long the shield has been on
    KeyBindings* keys = nullptr;   // owned
    int32_t lightId = -1;          // scene id of the ship's own LightSequence
    int32_t lives = 0;
};
