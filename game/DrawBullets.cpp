// DrawBullets.cpp - the laser and spread bullets: the scene does not draw
// them, so this pass is the only place they appear.

#include "game/DeviceCodes.h"
#include "game/GameGlobals.h"
#include "game/GameTypes.h"
#include "game/Render.h"
#include "game/Resources.h"
#include "game/StageStates.h"
#include "graphics/Object3D.h"
#include "graphics/Scene.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"

namespace {

// Every object of the game type in slot order; a bullet's world matrix
// carries its scale, stretching the square along its flight.
void DrawSquares(Device3D* device, int gameType) {
    for (int i = 0; i < scene->GetCount(); ++i) {
        SceneObject* object = nullptr;
        scene->Get(i, object);
        if (!object || object->GetGameType() != gameType) continue;
        D3DXMATRIX world;
        device->SetWorld(static_cast<Object3D*>(object)->GetWorldMatrix(&world));
        meshManager->Render(meshSquare);
    }
}

}  // namespace

// Keeps the blend mode the caller set (additive for the frame's bullets).
void DrawBullets() {
    Device3D* device = engineSystems.device;
    device->EnableAlphaBlending();
    device->SetCullNone();
    device->DisableLighting();
    device->EnableZ();
    device->DisableZWrite();
    SetSingleStageModulate(device);
    device->SetMaterial(notLitMaterial);

    device->SetTexture(0, textureLaser);
    DrawSquares(device, kGameTypeLaser);

    int spread = kNoTexture;
    if (textureLoader) textureLoader->Load(0, "spread.png", spread);
    device->SetTexture(0, spread);
    DrawSquares(device, kGameTypeSpread);
}
