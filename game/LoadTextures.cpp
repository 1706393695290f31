// LoadTextures.cpp - the game's own textures, loaded at every level start,
// and the render modes made from them.

#include "foundation/Exception.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Log.h"
#include "game/QuitOnFailure.h"
#include "game/Resources.h"
#include "graphics/GlowMode.h"
#include "graphics/MultiTextureMode.h"
#include "graphics/TexturedMode.h"
#include "graphics/TransparentMode.h"
#include "graphics/device3d.h"

namespace {

// Adds what is drawn to what is behind it, without hiding what comes later.
TransparentMode ShieldMode(int texture) {
    TransparentMode mode(texture);
    mode.blendMode = 3;
    mode.zWrite = false;
    return mode;
}

// The first call makes each mode; later calls fill it in place with the new
// texture slots, so one set serves every level. Objects of the previous level
// still point at the set until the level reset empties the scene, and a set
// made anew each level would be lost.
template <class Mode>
void Keep(RenderMode*& slot, const Mode& made) {
    if (Mode* held = dynamic_cast<Mode*>(slot))
        *held = made;
    else
        slot = new Mode(made);
}

}  // namespace

void LoadTextures(Device3D* device) {
    try {
        device->LoadTexture(textureReflection, "textures\\reflection.png", true);
        device->LoadTexture(textureSpaceship, "textures\\spaceship.png", true);
        device->LoadTexture(textureFlare2, "textures\\flare2.png", true);
        device->LoadTexture(textureFlare1, "textures\\flare1.png", true);
        device->LoadTexture(textureLaser, "textures\\laser.png", true);
        device->LoadTexture(textureParticleGlow, "textures\\particleGlow.png", true);
        device->LoadTexture(textureParticleBlue, "textures\\particleBlue.png", true);
        device->LoadTexture(textureExplosion, "textures\\explosion.png", true);
        device->LoadTexture(textureGradient, "textures\\spread.png", false);
        device->LoadTexture(textureDetail, "textures\\detail.png", true);
        device->LoadTexture(textureInterface, "textures\\interface.png", true);
        device->LoadTexture(textureAscii, "textures\\ascii.png", false);
        device->LoadTexture(textureAscii2, "textures\\ascii2.png", false);
        device->LoadTexture(textureShield, "textures\\shield.png", false);
        device->LoadTexture(textureShield, "textures\\shield2.png", false);
        device->LoadTexture(textureShield3, "textures\\shield3.png", false);
        device->LoadTexture(textureStats, "textures\\stats.png", false);
        device->LoadTexture(textureGradient, "textures\\gradient.png", false);

        Keep(gradientMode, TexturedMode(textureGradient));
        Keep(shieldMode, ShieldMode(textureShield));
        Keep(shield3Mode, ShieldMode(textureShield3));

        // One handle serves all eight pictures: each mode keeps the slot it
        // was made with.
        char file[] = "textures\\asteroid0.png";
        char* digit = file + sizeof("textures\\asteroid") - 1;
        for (int n = 0; n < 8; n++) {
            *digit = static_cast<char>('0' + n);
            device->LoadTexture(textureAsteroid, file, true);
            Keep(asteroidModes[n], MultiTextureMode(textureAsteroid, textureDetail, 4.0f, 1, 1));
        }

        Keep(reflectionMode, GlowMode(textureReflection, 1.0f));
    } catch (const Exception& e) {
        LogFailure(e);
        QuitOnFailure();
    }
}
