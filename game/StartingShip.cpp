// StartingShip.cpp - the start values of the player's ship.

#include "game/StartingShip.h"

#include "foundation/MathHelpers.h"
#include "game/KeyBindings.h"
#include "game/PlayerShip.h"
#include "graphics/MovingObject.h"

namespace {

// Builds a complete ship from fixed values: MakeStartingShip fills in the numbers, makes two
// shield shells with the shell helper and lets BindKeys write into the ship's existing keys
// object. The result belongs to the caller and is not added to a scene here.
MovingObject* MakeShieldShell(float scale, float spinX, float spinY, float spinZ) {
    MovingObject* shell = new MovingObject(3);
    shell->SetScaleUniform(scale);
    shell->SetAngularVelocity(spinX, spinY, spinZ);
    shell->SetRadius(50.0f);
    return shell;
}

void BindKeys(KeyBindings* keys) {
    keys->fire = 0x39;          // space
    keys->shield = 0xD0;        // down
    keys->slowMotion = 0x14;    // T
    keys->boost = 0x0F;         // tab
    keys->thrust = 0xC8;        // up
    keys->selfDestruct = 0x16;  // U
    keys->fineTurn = 0x2A;      // left shift
    keys->turnLeft = 0xCB;      // left
    keys->turnRight = 0xCD;     // right
    // The codes are DirectInput scan codes, where the digit row is consecutive: i = 0 gives 0x02
    // for 1 and i = 7 gives 0x09 for 8.
    for (int i = 0; i < 8; i++) keys->weapons[i] = 0x02 + i;  // digits 1 to 8
}

}  // namespace

PlayerShip* MakeStartingShip() {
    PlayerShip* ship = new PlayerShip();
    ship->SetName("Player 1");
    ship->SetRadius(20.0f);
    ship->lives = 3;
    ship->score = 0;
    ship->maxSpeed = 100.0f;
    ship->boostMaxSpeed = 400.0f;
    ship->acceleration = 100.0f;
    ship->boostAcceleration = 400.0f;
    // Copies maxSpeed, so it must follow that assignment.
    ship->speedLimit = ship->maxSpeed;
    ship->turnRate = DegToRad(180.0f);
    ship->hull = 100.0f;
    ship->maxHull = 100.0f;
    ship->energy = 100.0f;
    ship->maxEnergy = 100.0f;
    ship->energyRegen = 10.0f;
    ship->shieldDrain = 25.0f;
    ship->boostDrain = 25.0f;
    ship->slowMotionDrain = 25.0f;
    ship->boosting = false;
    ship->thrusting = false;
    ship->slowMotion = false;
    ship->shieldOn = false;
    ship->weapon = 0;
    ship->ammo[0] = -1;  // the laser never runs out
    ship->ammo[1] = 100;
    ship->ammo[2] = 100;
    ship->ammo[3] = 1;
    // The weapons count levels from 1; at 0 fireShockwave would keep a radius of 0.
    for (int i = 0; i < 4; i++) ship->powerLevel[i] = 1;
    ship->shieldShell1 = MakeShieldShell(0.42f, 1.0f, 0.0f, 1.0f);
    ship->shieldShell2 = MakeShieldShell(0.4f, -1.0f, -1.0f, -1.0f);
    BindKeys(ship->keys);
    return ship;
}
