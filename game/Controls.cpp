// Controls.cpp - the keyboard turned into the player's commands.

#include "game/Controls.h"

#include "AudioManager/source/AudioManager2.h"
#include "InputManager/Keyboard.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/KeyBindings.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/Thrust.h"
#include "game/Weapons.h"
#include "graphics/MovingObject.h"

namespace {

// Keys that work whatever the ship's bindings, paused or dying.
constexpr int kKeyDeviceReset = 0x3B;  // F1
constexpr int kKeyQuit = 0x01;         // Escape
constexpr int kKeySkipLevel = 0x58;    // F12
constexpr int kKeyPause = 0x19;        // P
constexpr int kKeyStats = 0x17;        // I

constexpr int kLevelFinished = 3;

// Weapon settings chosen by the keys 1 to 4, in key order.
struct WeaponSetting {
    int weapon;
    float fireInterval;
    int spreadShotCount;
};
constexpr WeaponSetting kWeaponSettings[4] = {
    {0, 300.0f, 2},  // laser
    {1, 40.0f, 1},   // flamethrower
    {2, 300.0f, 3},  // spread
    {3, 300.0f, 1},  // shockwave
};

AudioManager2* Audio() { return engineSystems.audio; }

void Play(int handle) {
    if (Audio()) Audio()->Play(handle);
}
void PlayLooped(int handle) {
    if (Audio()) Audio()->PlayLooped(handle);
}
void Stop(int handle) {
    if (Audio()) Audio()->Stop(handle);
}

void StartThrustSound() {
    if (thrustSoundPlaying) return;
    PlayLooped(soundThrust);
    thrustSoundPlaying = true;
}

void SelectWeapon(Keyboard* keyboard, PlayerShip* ship) {
    // Weapons 5 to 8 are bound but not read.
    for (int k = 0; k < 4; ++k) {
        if (!keyboard->KeyPressed(ship->keys->weapons[k])) continue;
        ship->weapon = kWeaponSettings[k].weapon;
        fireInterval = kWeaponSettings[k].fireInterval;
        spreadShotCount = kWeaponSettings[k].spreadShotCount;
    }
}

// Needs more than 10 energy to come on; stays on while held and any is left.
void UpdateShield(Keyboard* keyboard, PlayerShip* ship) {
    if (keyboard->Pressed(ship->keys->shield) && ship->energy > 0.0f) {
        if (!ship->shieldOn && ship->energy > 10.0f) {
            Play(soundShieldStart);
            PlayLooped(soundShield);
            ship->shieldShell1->SetRotation(0.0f, 1.57f, 0.0f);
            ship->shieldOn = true;
        }
        return;
    }
    Stop(soundShield);
    ship->shieldOn = false;
}

void UpdateSlowMotion(Keyboard* keyboard, PlayerShip* ship) {
    if (keyboard->Pressed(ship->keys->slowMotion) && ship->energy > 0.0f) {
        ship->slowMotion = true;
        slowMotionActive = true;
        shakeMagnitude = 10.0f;
        return;
    }
    ship->slowMotion = false;
    slowMotionActive = false;
}

// Boost needs energy; without it the boost key does nothing and plain
// thrust (at the current speed limit) still works.
void UpdateThrust(Keyboard* keyboard, PlayerShip* ship, float dt) {
    if (keyboard->Pressed(ship->keys->boost) && ship->energy > 0.0f) {
        StartThrustSound();
        ship->speedLimit = ship->boostMaxSpeed;
        ApplyThrust(ship, 0.0f, 0.0f, 0.0f, ship->boostAcceleration, dt, ship->speedLimit);
        ship->boosting = true;
        ship->thrusting = true;
    } else if (keyboard->Pressed(ship->keys->thrust)) {
        StartThrustSound();
        ApplyThrust(ship, 0.0f, 0.0f, 0.0f, ship->acceleration, dt, ship->speedLimit);
        ship->boosting = false;
        ship->thrusting = true;
    } else {
        Stop(soundThrust);
        thrustSoundPlaying = false;
        ship->boosting = false;
    }
}

// Both directions held cancel out; fine turn halves the step.
void UpdateTurning(Keyboard* keyboard, PlayerShip* ship) {
    const float step = keyboard->Pressed(ship->keys->fineTurn) ? ship->turnRate / 2.0f
                                                                            : ship->turnRate;
    if (keyboard->Pressed(ship->keys->turnRight)) ship->turnInput += step;
    if (keyboard->Pressed(ship->keys->turnLeft)) ship->turnInput -= step;
}

// The flame sound starts after a flame shot that leaves ammunition and
// stops only when the fire key is released.
void UpdateFire(Keyboard* keyboard, PlayerShip* ship) {
    if (keyboard->Pressed(ship->keys->fire)) {
        Fire(ship);
        if (ship->weapon == 1 && ship->ammo[1] > 0 && !flameSoundPlaying) {
            flameSoundPlaying = true;
            PlayLooped(soundFlamethrower);
        }
        return;
    }
    flameSoundPlaying = false;
    Stop(soundFlamethrower);
}

}  // namespace

void HandleInput(float dt) {
    Keyboard* keyboard = engineSystems.keyboard;
    if (!keyboard || !keyboard->Update()) return;

    if (keyboard->KeyPressed(kKeyDeviceReset)) {
        game->Deactivate();
        game->Activate();
        // The reset made the input objects again: the old keyboard is gone,
        // and the new one has read no keys yet this frame.
        keyboard = engineSystems.keyboard;
        if (!keyboard) return;
    }
    if (keyboard->Pressed(kKeyQuit)) game->Quit();
    if (keyboard->KeyPressed(kKeySkipLevel)) gameState = kLevelFinished;
    if (keyboard->KeyPressed(kKeyPause)) paused = !paused;
    if (keyboard->KeyPressed(kKeyStats)) showStats = !showStats;

    if (paused || !controlsEnabled) return;
    PlayerShip* ship = playerShip;
    if (!ship) return;

    SelectWeapon(keyboard, ship);
    UpdateShield(keyboard, ship);
    UpdateSlowMotion(keyboard, ship);
    if (keyboard->KeyPressed(ship->keys->selfDestruct)) ship->hull = -1.0f;
    UpdateThrust(keyboard, ship, dt);
    UpdateTurning(keyboard, ship);
    UpdateFire(keyboard, ship);
}
