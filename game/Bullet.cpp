// Bullet.cpp - laser and spread shots.

#include "game/Bullet.h"

#include "game/Effects.h"
#include "game/GameTypes.h"
#include "game/PlayField.h"
#include "game/ShotLight.h"

Bullet::Bullet() { InitDefaults(); }

Bullet::~Bullet() { Destroy(); }

void Bullet::Init() {
    kind = kObject3D;
    gameType = kGameTypeLaser;
    updatable = true;
    visible = false;  // drawn by the game's bullet pass, not by the scene
    collidable = true;
    active = true;
    Reset();
}

void Bullet::OnAdd() {
    if (gameType == kGameTypeSpread)
        AddShotLight(this, 0.5f, 0.3f, 0.0f, 1.0f, 50.0f, lightId);
    else
        AddShotLight(this, 0.0f, 0.5f, 0.0f, 1.0f, 50.0f, lightId);
}

void Bullet::Release() {
    FreeResources();
    RemoveShotLight(this, lightId);
}

void Bullet::Update(float dt) {
    Integrate(dt);
    if (IsOutOfBounds(this)) {
        Kill();
        return;
    }
    MoveShotLight(this, lightId);
}

void Bullet::Collide(SceneObject* other) {
    // The damage is dealt from the asteroid's side.
    if (other->GetGameType() != kGameTypeAsteroid) return;
    Kill();
    CreateImpactEffect(position);
}
