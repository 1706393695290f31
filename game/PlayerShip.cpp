// PlayerShip.cpp - the ship's lifecycle and its own update.

#include "game/PlayerShip.h"

#include "foundation/Timer.h"
#include "game/GameTypes.h"
#include "game/KeyBindings.h"
#include "game/PlayField.h"
#include "graphics/MovingObject.h"
#include "graphics/Scene.h"

namespace {

// The scene event the ship listens for; nothing dispatches it.
constexpr int kShipEvent = 8;

}  // namespace

PlayerShip::PlayerShip() { InitDefaults(); }

PlayerShip::~PlayerShip() {
    Destroy();
    delete fireTimer;
    delete shieldTimer;
    delete keys;
    delete shieldShell1;
    delete shieldShell2;
}

void PlayerShip::Init() {
    kind = kObject3D;
    gameType = kGameTypePlayerShip;
    updatable = true;
    visible = true;
    collidable = true;
    active = true;
    delete fireTimer;
    delete shieldTimer;
    delete keys;
    fireTimer = new Timer();
    shieldTimer = new Timer();
    keys = new KeyBindings();
    turnInput = 0.0f;
    Reset();
}

void PlayerShip::OnAdd() {
    // The ship comes back at every level: one subscription is enough.
    scene->Unsubscribe(this, kShipEvent, -1, -1, -1);
    scene->Subscribe(this, kShipEvent, -1, -1, -1);
    fireTimer->Start();
    shieldTimer->Start();
}

void PlayerShip::Draw(Device3D* device, Graphics2D* drawer) { Render(device, drawer); }

void PlayerShip::Update(float dt) {
    if (turnInput > turnRate) turnInput = turnRate;
    if (turnInput < -turnRate) turnInput = -turnRate;
    SetAngularVelocity(turnInput, 0.0f, 0.0f);

    // The world runs at an eighth in slow motion; the ship keeps real time.
    if (slowMotion) dt *= 8.0f;

    if (shieldOn)
        shieldTimer->Advance(dt);
    else
        shieldTimer->Reset();

    Integrate(dt);
    WrapAround(this);
    fireTimer->Advance(dt);
    if (shieldShell1) shieldShell1->Update(dt);
    if (shieldShell2) shieldShell2->Update(dt);

    if (shieldOn) energy -= dt * shieldDrain;
    if (slowMotion) energy -= dt * slowMotionDrain;
    if (boosting) energy -= dt * boostDrain;
    energy += dt * energyRegen;
    if (energy > maxEnergy)
        energy = maxEnergy;
    else if (energy < 0.0f)
        energy = 0.0f;

    // Back towards the normal top speed after a boost.
    if (speedLimit > maxSpeed) speedLimit -= (speedLimit - maxSpeed) * dt;
}
