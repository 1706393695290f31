// Render.cpp - one frame of the playing state: the world seen from above,
// the ship's effects, the bullets, the particles, the heads-up display and
// the full-screen flashes and fades.

#include "game/Render.h"

#include "foundation/MathHelpers.h"
#include "foundation/Timer.h"
#include "game/DeviceCodes.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Hud.h"
#include "game/Level.h"
#include "game/PlayerShip.h"
#include "game/StageStates.h"
#include "graphics/Camera.h"
#include "graphics/DrawTexture.h"
#include "graphics/Graphics2D.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"
#include "graphics/device3d.h"

namespace {

constexpr D3DCOLOR kClearColor = 0xFF000000;  // opaque black

void DrawOverlay(Graphics2D* drawer, Device3D* device, ColorARGB color) {
    DrawTexture(drawer, device, color, kBlendAlpha, kNoTexture);
}

// A collision's flash: from alpha 0.4 (capped) down to nothing at 500 ms,
// blue-tinted while the shield took the hit.
void DrawHitFlash(Device3D* device, Graphics2D* drawer) {
    if (!hitFlashTimer.IsRunning()) return;
    if (hitFlashTimer.GetElapsed() >= 500) return;
    const int32_t elapsed = static_cast<int32_t>(hitFlashTimer.GetElapsed());
    float alpha = AbsFloat(static_cast<float>(elapsed - 500)) / 1000.0f;
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 0.4f) alpha = 0.4f;
    if (alpha <= 0.0f) return;
    const bool shielded = playerShip && playerShip->shieldOn;
    DrawOverlay(drawer, device,
                shielded ? ColorARGB{alpha, 0.0f, 0.2f, 0.6f} : ColorARGB{alpha, 1.0f, 0.0f, 0.0f});
}

// White that clears during the first half second of a level.
void DrawFadeIn(Device3D* device, Graphics2D* drawer) {
    const uint32_t elapsed = gameClock.GetElapsed();
    if (elapsed >= 500) return;
    const float alpha = AbsFloat(static_cast<float>(elapsed) / 500.0f - 1.0f);
    DrawOverlay(drawer, device, ColorARGB{alpha, 1.0f, 1.0f, 1.0f});
}

// White that covers the last half second before a cleared level ends.
void DrawFadeOut(Device3D* device, Graphics2D* drawer) {
    if (!fadeTimer.IsRunning()) return;
    const uint32_t elapsed = fadeTimer.GetElapsed();
    if (elapsed <= 2500) return;
    const float alpha = elapsed > 3000 ? 1.0f : static_cast<float>(elapsed - 2500) / 500.0f;
    DrawOverlay(drawer, device, ColorARGB{alpha, 1.0f, 1.0f, 1.0f});
}

void SetBulletStates(Device3D* device) {
    device->SetCullNone();
    device->EnableAlphaBlending();
    device->DisableLighting();
    device->DisableZWrite();
    device->SetBlendMode(kBlendAdditiveOne);
    device->SetTexCoordMode(0, kTexCoordSet0);
    SetSingleStageModulate(device);
    device->SetMaterial(notLitMaterial);
}

void SetOverlayStates(Device3D* device) {
    device->SetBlendMode(kBlendAdditiveAlpha);
    device->EnableAlphaBlending();
    SetSingleStageModulate(device);
}

}  // namespace

void Game::OnRender() {
    Device3D* device = engineSystems.device;
    Graphics2D* drawer = engineSystems.graphics2D;
    if (!device || !device->IsDeviceOk()) {
        Deactivate();
        return;
    }

    device->Clear(kClearColor);
    device->BeginScene();
    SetupCamera();
    DrawBackground(device, drawer);
    scene->Render(device, drawer);
    DrawShield(device, playerShip);
    DrawThrusterFlames(device, playerShip);

    SetBulletStates(device);
    DrawBullets();
    if (engineSystems.particles) engineSystems.particles->Render();

    SetOverlayStates(device);
    DrawHud();
    if (showStats) DrawStats();

    device->SetTrilinearFilter(0);
    DrawHitFlash(device, drawer);
    DrawFadeIn(device, drawer);
    DrawFadeOut(device, drawer);

    device->EndScene();
    device->Present();
}

void SetupCamera() {
    Camera* camera = nullptr;
    scene->GetCamera(&camera);
    PlayerShip* ship = playerShip;

    // dying is only ever 0 or 1: a live ship is made visible and collidable
    // every frame, a dying one hidden and out of the collision tests.
    if (dying == 0 || dying == 1) {
        if (ship) {
            ship->Show();
            ship->EnableCollision();
        }
        hudVisible = true;
        camera->SetUp(0.0f, 0.0f, 1.0f);
        camera->SetTarget(0.0f, 0.0f, 0.0f);
        camera->StorePosition(0.0f, 500.0f, 0.0f);
    }
    if (dying == 1 && ship) {
        ship->Hide();
        ship->DisableCollision();
    }

    // The target stays at the origin, so the shake both shifts and tilts.
    if (shakeActive || slowMotionActive) {
        const float half = shakeMagnitude / 2.0f;
        shakeOffset.x = RandomFloat(shakeMagnitude) - half;
        shakeOffset.y = RandomFloat(shakeMagnitude) - half;
        shakeOffset.z = RandomFloat(shakeMagnitude) - half;
        camera->MoveVector(shakeOffset);
    } else {
        shakeOffset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

// A square as wide as the screen: on a landscape screen its lower part lies
// below the window.
void DrawBackground(Device3D* device, Graphics2D* drawer) {
    drawer->Begin(true);
    device->DisableAlphaBlending();
    const float w = device->GetWidth();
    const Rect2D screen{shakeOffset.z, w + shakeOffset.z, shakeOffset.x, w + shakeOffset.x};
    drawer->DrawQuad(screen, ColorARGB{1.0f, 1.0f, 1.0f, 1.0f}, Rect2D{0.0f, 1.0f, 0.0f, 1.0f},
                     kBlendAlpha, backgroundTexture, 0.0f);
    drawer->End();
}
