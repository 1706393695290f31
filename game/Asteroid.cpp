// Asteroid.cpp - an asteroid's motion, its pull on ships and its collisions.

#include "game/Asteroid.h"

#include "foundation/MathHelpers.h"
#include "game/AsteroidCollisions.h"
#include "game/GameTypes.h"
#include "game/PlayField.h"
#include "game/PlayerShip.h"
#include "graphics/Scene.h"

namespace {

// The attracting type.
constexpr int32_t kPullingType = 6;

// Draws the asteroid and every ship within 50 of its radii towards each
// other, the lighter one harder.
void PullShips(Asteroid* asteroid, float dt) {
    Scene* owner = asteroid->GetScene();
    if (!owner) return;
    D3DXVECTOR3 here;
    asteroid->GetPosition(&here);
    // The count is read again at every step.
    for (int i = 0; i < owner->GetCount(); ++i) {
        SceneObject* object = nullptr;
        owner->Get(i, object);
        if (!object || object->GetGameType() != kGameTypePlayerShip) continue;
        Object3D* ship = dynamic_cast<Object3D*>(object);
        if (!ship) continue;

        D3DXVECTOR3 there;
        ship->GetPosition(&there);
        float d = Distance(here, there);
        float ra = asteroid->GetRadius();
        float rs = ship->GetRadius();
        // A ship without size has no ratio to be pulled by.
        if (!(50.0f * ra > d) || rs <= 0.0f) continue;

        D3DXVECTOR3 toShip = there - here, u;
        D3DXVec3Normalize(&u, &toShip);
        D3DXVECTOR3 v;
        ship->GetVelocity(&v);
        v -= u * ((ra / rs) * (ra / rs) * dt);
        ship->StoreVelocity(v.x, v.y, v.z);
        asteroid->GetVelocity(&v);
        v += u * ((rs / ra) * (rs / ra) * dt);
        asteroid->StoreVelocity(v.x, v.y, v.z);
    }
}

}  // namespace

Asteroid::Asteroid() { InitDefaults(); }

Asteroid::~Asteroid() { Destroy(); }

void Asteroid::Init() {
    kind = kObject3D;
    gameType = kGameTypeAsteroid;
    updatable = true;
    visible = true;
    collidable = true;
    active = true;
    Reset();
}

void Asteroid::Draw(Device3D* device, Graphics2D* drawer) { Render(device, drawer); }

void Asteroid::Update(float dt) {
    Integrate(dt);
    if (type == kPullingType) PullShips(this, dt);
    WrapAround(this);
}

void Asteroid::Collide(SceneObject* other) {
    switch (other->GetGameType()) {
        case kGameTypeLaser:
        case kGameTypeSpread:
        case kGameTypeFlame:
            if (Object3D* projectile = dynamic_cast<Object3D*>(other))
                OnBulletAsteroidHit(this, projectile);
            break;
        case kGameTypePlayerShip:
            if (PlayerShip* ship = dynamic_cast<PlayerShip*>(other)) OnShipAsteroidCollision(this, ship);
            break;
        default:
            break;
    }
}
