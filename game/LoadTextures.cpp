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
RenderMode* MakeShieldMode(int texture) {
    TransparentMode* mode = new TransparentMode(texture);
    mode->blendMode = 3;
    mode->zWrite = false;
    return mode;
}

}  // namespace

// The modes of an earlier call are not freed: objects of the previous level
// and the ship may still point at them.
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

        gradientMode = new TexturedMode(textureGradient);
        shieldMode = MakeShieldMode(textureShield);
        shield3Mode = MakeShieldMode(textureShield3);

        // One handle serves all eight pictures: each mode keeps the slot it
        // was made with.
        char file[] = "textures\\asteroid0.png";
        char* digit = file + sizeof("textures\\asteroid") - 1;
        for (int n = 0; n < 8; n++) {
            *digit = static_cast<char>('0' + n);
            device->LoadTexture(textureAsteroid, file, true);
            asteroidModes[n] = new MultiTextureMode(textureAsteroid, textureDetail, 4.0f, 1, 1);
        }

        reflectionMode = new GlowMode(textureReflection, 1.0f);
    } catch (const Exception& e) {
        LogFailure(e);
        QuitOnFailure();
    }
}
