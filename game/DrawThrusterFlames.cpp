// DrawThrusterFlames.cpp - the flames behind the ship, moving and turning
// with it, in frames in which it thrusts.

#include "game/DeviceCodes.h"
#include "game/GameGlobals.h"
#include "game/PlayerShip.h"
#include "game/Render.h"
#include "game/Resources.h"
#include "game/StageStates.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"

// Brighter flare while boosting. Without thrust no state is touched.
void DrawThrusterFlames(Device3D* device, PlayerShip* ship) {
    if (!ship || !ship->thrusting) return;
    device->EnableAlphaBlending();
    device->DisableLighting();
    device->SetCullCCW();
    device->EnableZ();
    device->DisableZWrite();
    device->SetBlendMode(kBlendAdditiveOne);
    device->SetTexCoordMode(0, kTexCoordSet0);
    SetSingleStageModulate(device);
    device->SetMaterial(notLitMaterial);
    device->SetTexture(0, ship->boosting ? textureFlare1 : textureFlare2);
    D3DXMATRIX world;
    device->SetWorld(ship->GetWorldMatrix(&world));
    meshManager->Render(meshFlames);
}
