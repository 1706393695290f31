// Flame.cpp - flamethrower shots.

#include "game/Flame.h"

#include "foundation/MathHelpers.h"
#include "foundation/Timer.h"
#include "game/Effects.h"
#include "game/GameTypes.h"
#include "game/ShotLight.h"
#include "game/ShotSprite.h"
#include "graphics/ScreenHelpers.h"

// Runs a flame shot on its own timer: Init starts it, Update advances it and moves the shot, and
// Draw turns the elapsed share of lifetime into a picture cell and a size. The shot's light is
// made in OnAdd, follows it in Update and is removed in Release, all through lightId.
Flame::Flame() { InitDefaults(); }

Flame::~Flame() {
    Destroy();
    delete timer;
}

void Flame::Init() {
    kind = kObject3D;
    gameType = kGameTypeFlame;
    updatable = true;
    visible = true;
    collidable = true;
    active = true;
    // Frees the timer of an earlier Init before making a new one; on the first run it is null.
    delete timer;
    timer = new Timer();
    timer->Start();
    lifetime = 1000;
    Reset();
}

void Flame::OnAdd() { AddShotLight(this, 1.0f, 1.0f, 0.0f, 1.0f, 50.0f, lightId); }

void Flame::Release() {
    FreeResources();
    RemoveShotLight(this, lightId);
}

void Flame::Update(float dt) {
    Integrate(dt);
    timer->Advance(dt);
    if (timer->GetElapsed() > lifetime) {
        Kill();
        return;
    }
    MoveShotLight(this, lightId);
}

void Flame::Collide(SceneObject* other) {
    if (other->GetGameType() != kGameTypeAsteroid) return;
    Kill();
    CreateImpactEffect(position);
}

void Flame::Draw(Device3D* device, Graphics2D* drawer) {
    // 0 to 20 over the flame's life: the flip-book cell and the growth.
    float t = lifetime ? static_cast<float>(timer->GetElapsed()) / static_cast<float>(lifetime) : 1.0f;
    // At 500 of 1000 ms t is 0.5, which gives cell 10 and a growth of 20.0 below.
    int frame = static_cast<int>(t * 20.0f);
    Rect2D cell;
    CellUV(5, 5, frame, &cell);
    DrawShotSprite(device, drawer, position, "explosion.png", 2.0f * frame,
                   ColorARGB{0.9f, 1.0f, 1.0f, 1.0f}, cell, RandomFloat(6.34f));
}
