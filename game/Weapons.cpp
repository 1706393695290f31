// Weapons.cpp - the muzzles and the four weapons.

#include "game/Weapons.h"

#include "AudioManager/source/AudioManager2.h"
#include "foundation/MathHelpers.h"
#include "foundation/Timer.h"
#include "game/Asteroid.h"
#include "game/AsteroidRules.h"
#include "game/Bullet.h"
#include "game/DeviceCodes.h"
#include "game/Effects.h"
#include "game/FireAndForget.h"
#include "game/Flame.h"
#include "game/GameGlobals.h"
#include "game/GameTypes.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/Shockwave.h"
#include "game/SplitAsteroid.h"
#include "game/TimedEvent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"
#include "graphics/mesh.h"

namespace {

// Turns a fire request into projectiles or direct damage. Fire checks the ship's timer, calls the
// routine of the selected weapon and then lifts negative ammo to 0. Laser, flame and spread each
// build a shot, place it with placeShot and pass it to launchShot, which puts it in the scene or
// frees it; the shockwave instead adds a ring for show and damages asteroids itself.
// InitGunOffsets must have filled the muzzle table before the first shot, and nextGun carries the
// laser's place in it from one shot to the next.
constexpr int kLaser = 0;
constexpr int kFlamethrower = 1;
constexpr int kSpread = 2;
constexpr int kShockwave = 3;
// An index into gunOffsets, not a weapon number.
constexpr int kCentreMuzzle = 4;
constexpr float kShotRadius = 0.3f;
constexpr float kShockwaveDamage = 500.0f;

void play(int32_t clip) {
    if (engineSystems.audio) engineSystems.audio->Play(clip);
}

D3DXMATRIX rotationOf(Object3D* object) {
    D3DXMATRIX m;
    object->GetRotationMatrix(&m);
    return m;
}

// At the ship's muzzle (in the ship's frame), unspun, at the given scale.
void placeShot(Object3D* shot, PlayerShip* ship, D3DXVECTOR3 muzzle, float sx, float sy, float sz) {
    shot->SetAngularVelocity(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 position, offset;
    ship->GetPosition(&position);
    shot->SetPositionVector(position);
    D3DXMATRIX turn = rotationOf(ship);
    // Turns the muzzle with the ship: after a 90 degree turn about y, (0, 0, 0.655) becomes
    // (0.655, 0, 0).
    D3DXVec3TransformCoord(&offset, &muzzle, &turn);
    shot->MoveVector(offset);
    shot->SetScale(sx, sy, sz);
    shot->SetRadius(kShotRadius);
}

// Oriented and flying; then the mesh and into the scene, which may refuse
// it (then it is freed).
void launchShot(Object3D* shot, D3DXMATRIX orientation, D3DXVECTOR3 velocity) {
    shot->SetRotationMatrix(orientation);
    shot->StoreVelocity(velocity.x, velocity.y, velocity.z);
    shot->SetMesh(meshManager ? meshManager->Get(meshSquare) : nullptr);
    int id = -1;
    if (scene) scene->Add(id, shot);
    // Callers must not use the shot after launchShot returns, since it may already be freed here.
    if (id < 0) delete shot;
}

D3DXVECTOR3 forwardOf(Object3D* object) {
    D3DXVECTOR3 f;
    object->GetForward(&f);
    return f;
}

void fireLaser(PlayerShip* ship) {
    play(soundLaser);
    if (ship->powerLevel[kLaser] > 3) ship->powerLevel[kLaser] = 3;
    float damage = 10.0f, width = 6.0f;
    if (ship->powerLevel[kLaser] == 2) damage = 15.0f, width = 9.0f;
    if (ship->powerLevel[kLaser] == 3) damage = 25.0f, width = 12.0f;

    // Guns 1 and 2, then 3 and 0, and so on.
    for (int i = 0; i < 2; ++i) {
        nextGun = nextGun + 1;
        if (nextGun > 3 || nextGun < 0) nextGun = 0;
        Bullet* bullet = new Bullet();
        placeShot(bullet, ship, gunOffsets[nextGun], width, width, 20.0f);
        // Needed before the launch: forwardOf(bullet) is evaluated as an argument there, before
        // launchShot sets the orientation itself.
        bullet->SetRotationMatrix(rotationOf(ship));
        bullet->shooterId = ship->GetId();
        bullet->damage = damage;
        launchShot(bullet, rotationOf(ship), forwardOf(bullet) * bulletSpeed);
    }
}

void fireFlame(PlayerShip* ship) {
    if (!(ship->ammo[kFlamethrower] > 0)) return;
    ship->ammo[kFlamethrower] -= 1;
    Flame* flame = new Flame();
    placeShot(flame, ship, gunOffsets[kCentreMuzzle], 6.0f, 6.0f, 20.0f);
    // Up to 0.05 radians either way.
    flame->SetRotationMatrix(rotationOf(ship));
    // The flame's own heading, this random turn included, then gives both its orientation and its
    // direction of flight.
    flame->Rotate(RandomFloat(0.1f) - 0.05f, 0.0f, 0.0f);
    D3DXVECTOR3 shipVelocity;
    ship->GetVelocity(&shipVelocity);
    int level = ship->powerLevel[kFlamethrower];
    if (level == 2) {
        flame->damage = 20.0f;
        flame->lifetime = 1250;
    } else if (level > 2) {
        flame->damage = 30.0f;
        flame->lifetime = 1500;
    } else {
        // The lifetime is left as the new Flame has it.
        flame->damage = 10.0f;
    }
    flame->shooterId = ship->GetId();
    // The ship's velocity is added, so the flame drifts with a moving ship; laser and spread shots
    // do not inherit it.
    launchShot(flame, rotationOf(flame), forwardOf(flame) * 100.0f + shipVelocity);
}

void fireSpread(PlayerShip* ship) {
    if (!(ship->ammo[kSpread] > 0)) return;
    // The order matters: three shots use the first three angles, an even fan 0.22 radians apart,
    // and five add the two halfway between.
    static const float kAngles[5] = {0.22f, 0.0f, -0.22f, 0.11f, -0.11f};
    int level = ship->powerLevel[kSpread];
    float damage = 10.0f;
    if (level == 1) spreadShotCount = 3;
    if (level == 2) spreadShotCount = 5;
    if (level > 2) spreadShotCount = 5, damage = 20.0f;
    // May go below 0; Fire raises it to 0.
    ship->ammo[kSpread] -= spreadShotCount;
    play(soundSpread);

    D3DXMATRIX shipTurn = rotationOf(ship);
    for (int i = 0; i < spreadShotCount && i < 5; ++i) {
        D3DXMATRIX fan, m;
        D3DXMatrixRotationY(&fan, kAngles[i]);
        // The fan is applied first, in the ship's own frame, and the ship's turn second.
        D3DXMatrixMultiply(&m, &fan, &shipTurn);
        D3DXVECTOR3 ahead(0.0f, 0.0f, 1.0f), direction;
        D3DXVec3TransformCoord(&direction, &ahead, &m);
        Bullet* bullet = new Bullet();
        placeShot(bullet, ship, gunOffsets[kCentreMuzzle], 6.0f, 6.0f, 6.0f);
        bullet->SetGameType(kGameTypeSpread);
        bullet->shooterId = ship->GetId();
        bullet->damage = damage;
        launchShot(bullet, m, direction * (bulletSpeed * 0.5f));
    }
}

// Blue sparks and the weapon's damage on one asteroid within reach.
void shockAsteroid(Asteroid* asteroid, PlayerShip* ship, D3DXVECTOR3 centre, float r) {
    D3DXVECTOR3 position;
    asteroid->GetPosition(&position);
    // One burst per 5 units of radius, rounded down: a radius of 54 gives 10.
    int bursts = static_cast<int>(r / 5.0f);
    // More than the manager holds would be refused one by one anyway.
    int most = engineSystems.particles ? engineSystems.particles->GetCapacity() : 0;
    // Without a particle manager the limit is 0, so no emitter is built on a null one.
    if (bursts > most) bursts = most;
    for (int n = 0; n < bursts; ++n) {
        ParticleEmitter* sparks =
            new ParticleEmitter(engineSystems.particles, 32, position, D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                0, kBlendAdditiveAlpha, textureParticleBlue);
        sparks->SetParams(2048, 32, r, 2.0f, 1.0f, 1);
        sparks->lifeScale = 0.2f;
        AddParticleSystem(sparks);
    }
    DamageAsteroid(asteroid, kShockwaveDamage);
    // No power-up for a shockwave's kill.
    if (asteroid->health < 0.0f) {
        // The split reads the parent's position, velocity and radius, so it comes before Kill.
        // Health of exactly 0 does not get here.
        SplitAsteroid(asteroid, position - centre, 2);
        AddScore(asteroid, ship);
        CreateExplosion(position, r);
        asteroid->Kill();
    }
}

void fireShockwave(PlayerShip* ship) {
    if (!(ship->ammo[kShockwave] > 0)) return;
    shakeActive = true;
    shakeMagnitude = 10.0f;
    PostEvent(kEventShakeOff, 500);
    ship->ammo[kShockwave] -= 1;
    int level = ship->powerLevel[kShockwave];
    float radius = 0.0f;
    if (level == 1) radius = 100.0f;
    if (level == 2) radius = 125.0f;
    if (level > 2) radius = 150.0f;
    play(soundShockwave);

    D3DXVECTOR3 centre;
    ship->GetPosition(&centre);
    Shockwave* ring = new Shockwave();
    ring->SetPositionVector(centre);
    ring->shooterId = ship->GetId();
    // A wider reach makes the ring last longer: 450, 562 (562.5 cut off) and 675 ms for radii 100,
    // 125 and 150.
    ring->lifetime = static_cast<uint32_t>(radius * 4.5f);
    int id = -1;
    if (scene) scene->Add(id, ring);
    if (id < 0) delete ring;
    if (!scene) return;

    // The count is read again at every step: fragments split into higher
    // slots are reached by this same walk.
    for (int i = 0; i < scene->GetCount(); ++i) {
        SceneObject* object = nullptr;
        scene->Get(i, object);
        if (!object || object->GetGameType() != kGameTypeAsteroid) continue;
        Asteroid* asteroid = dynamic_cast<Asteroid*>(object);
        if (!asteroid) continue;
        D3DXVECTOR3 position;
        asteroid->GetPosition(&position);
        float d = Distance(centre, position);
        float r = asteroid->GetRadius();
        // Reach is measured to the asteroid's edge: with radius 54 and reach 100 a centre nearer
        // than 154 is hit, one at exactly 154 is not.
        if (r + radius > d) shockAsteroid(asteroid, ship, centre, r);
    }
}

}  // namespace

void InitGunOffsets() {
    // Muzzles 0 and 3 mirror each other, as do 1 and 2, so the laser's pairs fire symmetrically
    // about the ship.
    gunOffsets[0] = D3DXVECTOR3(14.532f, 0.0f, 0.655f);
    gunOffsets[1] = D3DXVECTOR3(12.45f, 0.0f, 1.6f);
    gunOffsets[2] = D3DXVECTOR3(-12.45f, 0.0f, 1.6f);
    gunOffsets[3] = D3DXVECTOR3(-14.532f, 0.0f, 0.655f);
    gunOffsets[4] = D3DXVECTOR3(0.0f, 0.0f, 0.655f);
}

void Fire(PlayerShip* ship) {
    if (paused || !ship || !ship->fireTimer) return;
    // The gate comes first: an empty weapon still restarts the timer.
    if (!(static_cast<float>(ship->fireTimer->GetElapsed()) > fireInterval)) return;
    ship->fireTimer->Reset();
    ship->fireTimer->Start();

    switch (ship->weapon) {
        case kLaser: fireLaser(ship); break;
        case kFlamethrower: fireFlame(ship); break;
        case kSpread: fireSpread(ship); break;
        case kShockwave: fireShockwave(ship); break;
        default: break;
    }
    // Also turns the laser's starting -1 into 0, which changes nothing when firing because
    // fireLaser reads no ammo.
    for (int i = 0; i < 8; ++i)
        if (ship->ammo[i] < 0) ship->ammo[i] = 0;
}
