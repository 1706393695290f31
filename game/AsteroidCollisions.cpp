// AsteroidCollisions.cpp - shots and the ship meeting an asteroid.

#include "game/AsteroidCollisions.h"

#include "AudioManager/source/AudioManager2.h"
#include "foundation/MathHelpers.h"
#include "game/Asteroid.h"
#include "game/AsteroidRules.h"
#include "game/Bullet.h"
#include "game/Effects.h"
#include "game/Flame.h"
#include "game/GameGlobals.h"
#include "game/PlayerShip.h"
#include "game/PowerUp.h"
#include "game/Resources.h"
#include "game/SplitAsteroid.h"
#include "game/TimedEvent.h"
#include "graphics/Scene.h"

namespace {

// The damage and the shooter of a laser, spread or flame shot.
bool readProjectile(Object3D* projectile, float& damage, int32_t& shooterId) {
    // Bullet and Flame each carry their own damage and shooterId, so the cast decides which to
    // read.
    if (Bullet* bullet = dynamic_cast<Bullet*>(projectile)) {
        damage = bullet->damage, shooterId = bullet->shooterId;
        return true;
    }
    if (Flame* flame = dynamic_cast<Flame*>(projectile)) {
        damage = flame->damage, shooterId = flame->shooterId;
        return true;
    }
    // The outputs stay as the caller set them, and the caller drops the hit.
    return false;
}

// a / b, or no impulse at all for a body without size.
float ratio(float a, float b) { return b > 0.0f ? a / b : 0.0f; }

D3DXVECTOR3 normalised(D3DXVECTOR3 v) {
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

}  // namespace

void OnBulletAsteroidHit(Asteroid* asteroid, Object3D* projectile) {
    // Destroyed by an earlier hit of this collision pass.
    if (asteroid->health < 0.0f) return;
    float damage = 0.0f;
    int32_t shooterId = -1;
    if (!readProjectile(projectile, damage, shooterId)) return;

    // Only a ship found by its id gets the score and the power-up chance.
    PlayerShip* shooter = nullptr;
    // The id may no longer lead to a player ship. The cast then leaves shooter null, and the hit
    // still does its damage.
    if (Scene* owner = asteroid->GetScene()) {
        SceneObject* object = nullptr;
        owner->Get(shooterId, object);
        shooter = dynamic_cast<PlayerShip*>(object);
    }

    // With health 150, type 3 and damage 12, the first hit sets health to 10 and takes 6, leaving
    // 4; the second leaves -2 and destroys it. Health of exactly 0 survives.
    DamageAsteroid(asteroid, damage);
    if (!(asteroid->health < 0.0f)) return;

    D3DXVECTOR3 position, velocity;
    asteroid->GetPosition(&position);
    projectile->GetVelocity(&velocity);
    if (shooter) {
        AddScore(asteroid, shooter);
        SpawnPowerUp(asteroid, shooter);
    }
    CreateExplosion(position, asteroid->GetRadius());
    SplitAsteroid(asteroid, velocity, 2);
    asteroid->Kill();
    projectile->Kill();
}

// An asteroid of radius 20 and type 6 costs an unshielded ship 20 * 2 = 40 hull; types 0 to 3 cost
// 20. With the shield on, 20 energy goes instead, whatever the type.
void OnShipAsteroidCollision(Asteroid* asteroid, PlayerShip* ship) {
    if (engineSystems.audio) engineSystems.audio->Play(soundCollision);
    shakeActive = true;
    shakeMagnitude = 10.0f;
    hitFlashTimer.Start();
    PostEvent(kEventShakeOff, 500);

    // The second object's radius comes out first, so rA is the asteroid's and rS the ship's.
    float rA = 0.0f, rS = 0.0f;
    GetCollisionRadii(ship, asteroid, rA, rS);
    // The ship hits with its own radius.
    DamageAsteroid(asteroid, rS);
    if (!ship->shieldOn)
        ship->hull -= rA * HullDamageFactor(asteroid->type);
    else
        ship->energy -= rA;

    // Both velocities are copied before either is changed, so each body's impulse comes from the
    // other's motion before the impact.
    D3DXVECTOR3 vA, vS, pA, pS;
    asteroid->GetVelocity(&vA);
    ship->GetVelocity(&vS);
    ship->Rotate(DegToRad(vS.x / 30.0f), 0.0f, 0.0f);

    asteroid->GetPosition(&pA);
    ship->GetPosition(&pS);
    D3DXVECTOR3 apart = pS - pA;
    float d = D3DXVec3Length(&apart);
    D3DXVECTOR3 nAS = normalised(pS - pA);
    D3DXVECTOR3 nSA = normalised(pA - pS);
    // The direction lies midway between the asteroid's course and the line to the ship. With an
    // asteroid heading straight at the ship at speed 10, d 20, rA 30 and rS 10, this gives (10 +
    // 2) * 3 = 36; a resting ship leaves at half that, 18.
    D3DXVECTOR3 toShip =
        (normalised(normalised(vA) + nAS) * D3DXVec3Length(&vA) + nAS * (d / 10.0f)) * ratio(rA, rS);
    D3DXVECTOR3 toAsteroid =
        (normalised(normalised(vS) + nSA) * D3DXVec3Length(&vS) + nSA * (d / 10.0f)) * ratio(rS, rA);
    // Each body moves 1% of the distance away from the other.
    ship->MoveVector(nAS * (d / 100.0f));
    asteroid->MoveVector(nSA * (d / 100.0f));
    D3DXVECTOR3 newA = (vA + toAsteroid) / 2.0f;
    D3DXVECTOR3 newS = (vS + toShip) / 2.0f;
    asteroid->StoreVelocity(newA.x, newA.y, newA.z);
    ship->StoreVelocity(newS.x, newS.y, newS.z);

    // Ramming gives no score and no power-up.
    if (asteroid->health < 0.0f) {
        SplitAsteroid(asteroid, newS, 2);
        // MoveVector has shifted the asteroid since pA was read, so the position is fetched again
        // for the explosion.
        asteroid->GetPosition(&pA);
        CreateExplosion(pA, rA);
        asteroid->Kill();
    }
}

void GetCollisionRadii(SceneObject* a, SceneObject* b, float& radiusB, float& radiusA) {
    radiusB = b->GetRadius();
    radiusA = a->GetRadius();
}
