// DrawShield.cpp - the ship's own light and its two shield shells.

#include "foundation/Timer.h"
#include "game/DeviceCodes.h"
#include "game/GameGlobals.h"
#include "game/PlayerShip.h"
#include "game/Render.h"
#include "game/RenderStates.h"
#include "game/Resources.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/MovingObject.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"

namespace {

constexpr uint32_t kSwitchOnMs = 250;  // the shells spin up and fade in
constexpr uint32_t kHitUntexturedMs = 100;

// The ship's light sequence, null when it is not (or no longer) in the scene.
Light* ShipLight(PlayerShip* ship) {
    SceneObject* object = nullptr;
    scene->Get(ship->lightId, object);
    if (!object || object->GetKind() != SceneObject::kLightSequence) return nullptr;
    return static_cast<LightSequence*>(object)->GetLight(-1);
}

// A texture under "textures\" by name. The first failed load leaves the
// empty slot it chose, later lookups of that name give -1; either way
// binding the handle binds no texture. -1 without a loader.
int TextureByName(const char* fileName) {
    int handle = kNoTexture;
    if (textureLoader) textureLoader->Load(0, fileName, handle);
    return handle;
}

void PlaceShell(Device3D* device, MovingObject* shell, const D3DXVECTOR3& position) {
    shell->SetPositionVector(position);
    D3DXMATRIX world;
    device->SetWorld(shell->GetWorldMatrix(&world));
}

}  // namespace

void DrawShield(Device3D* device, PlayerShip* ship) {
    ResetRenderStates(device);
    if (!ship) return;
    Light* light = ShipLight(ship);

    if (!ship->shieldOn) {
        if (light) light->SetRange(0.0f);
        notLitMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }

    D3DXVECTOR3 position;
    ship->GetPosition(&position);

    // The ship glows blue, dimmer as the energy runs down.
    if (light) {
        const float f = ship->energy == 0.0f ? 0.0f : ship->energy / ship->maxEnergy;
        light->SetRange(100.0f);
        light->SetAttenuation0(1.0f);
        light->SetDiffuse(0.4f * f, 0.4f * f, 1.0f * f, 1.0f);
        light->SetPositionVector(D3DXVECTOR3(position.x, 20.0f, position.z));
    }

    device->SetCullNone();
    device->EnableAlphaBlending();
    device->DisableZWrite();
    device->EnableLighting();
    device->SetBlendMode(kBlendAdditiveAlpha);
    device->SetColorOp(0, kStageModulate);
    device->SetAlphaOp(0, kStageModulate);

    // A fresh hit flashes the outer shell in plain lit colour.
    if (hitFlashTimer.IsRunning() && hitFlashTimer.GetElapsed() < kHitUntexturedMs) {
        device->ClearTexture(0);
    } else {
        device->SetTexture(0, TextureByName("shield.png"));
    }

    PlaceShell(device, ship->shieldShell1, position);
    const uint32_t elapsed = ship->shieldTimer->GetElapsed();
    if (elapsed < kSwitchOnMs) {
        // From -5 up to +1 radians per second; the last value set stays.
        int k = static_cast<int>(static_cast<float>(elapsed) / 250.0f * 8.0f);
        if (k == 0) k = 1;
        const float spin = static_cast<float>(k - 6);
        ship->shieldShell1->SetAngularVelocity(spin, spin, spin);
        notLitMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, static_cast<float>(elapsed) / 250.0f);
    }
    device->SetMaterial(notLitMaterial);
    meshManager->Render(meshShield);

    // Drawn with the same material, so both shells fade in together.
    device->SetTexture(0, TextureByName("shield2.png"));
    PlaceShell(device, ship->shieldShell2, position);
    meshManager->Render(meshShield);

    notLitMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
}
