// Shockwave.cpp - the shockwave's growing, fading ring.

#include "game/Shockwave.h"

#include "foundation/Timer.h"
#include "game/GameTypes.h"
#include "game/ShotLight.h"
#include "game/ShotSprite.h"

// Turns the share of its lifetime that has passed into the size and opacity of a sprite, and kills
// itself once the time is up. OnAdd stores the id of a light in lightId, which Release uses to
// remove it.
Shockwave::Shockwave() { InitDefaults(); }

Shockwave::~Shockwave() {
    Destroy();
    delete timer;
}

void Shockwave::Init() {
    kind = kObject3D;
    gameType = kGameTypeShockwave;
    updatable = true;
    visible = true;
    collidable = false;  // Fire deals the damage at once
    active = true;
    lifetime = 500;
    delete timer;
    timer = new Timer();
    timer->Start();
    Reset();
}

void Shockwave::OnAdd() { AddShotLight(this, 0.0f, 0.5f, 1.0f, 1.0f, 200.0f, lightId); }

void Shockwave::Release() {
    FreeResources();
    RemoveShotLight(this, lightId);
}

void Shockwave::Update(float dt) {
    // The light stays where the shockwave was fired.
    Integrate(dt);
    timer->Advance(dt);
    if (timer->GetElapsed() > lifetime) Kill();
}

void Shockwave::Draw(Device3D* device, Graphics2D* drawer) {
    // A lifetime of 0 counts as fully elapsed, which avoids dividing by zero. Halfway through, t
    // is 0.5 and s is 75, so the half size is 150 and the alpha 0.5.
    float t = lifetime ? static_cast<float>(timer->GetElapsed()) / static_cast<float>(lifetime) : 1.0f;
    float s = t * 150.0f;
    DrawShotSprite(device, drawer, position, "shockwave.png", 2.0f * s,
                   ColorARGB{1.0f - t, 1.0f, 1.0f, 1.0f}, Rect2D{0.0f, 1.0f, 0.0f, 1.0f}, 0.0f);
}
