// Resources.cpp - the handles, numbered in definition order: the counters
// come first so that they are set before the handles count with them.

#include "game/Resources.h"

// Numbers sounds and meshes by post-incrementing two counters, so each handle is its place in the
// list and each counter ends as the size of its table. Texture handles and render modes only get
// start values here; LoadTextures fills them.
int32_t soundCount = 0;
int32_t meshCount = 0;

// Takes 0 and leaves the counter at 1, so musicIntro becomes 3 and soundExtraLife 12, with
// soundCount ending at 13. Inserting or moving a line renumbers the handles after it.
int32_t soundLaser = soundCount++;
int32_t soundExplosion = soundCount++;
int32_t soundCollision = soundCount++;
int32_t musicIntro = soundCount++;
int32_t soundShield = soundCount++;
int32_t soundShieldStart = soundCount++;
int32_t soundFlamethrower = soundCount++;
int32_t soundShockwave = soundCount++;
int32_t soundSpread = soundCount++;
int32_t soundThrust = soundCount++;
int32_t soundPowerUp = soundCount++;
int32_t soundAmmoUp = soundCount++;
int32_t soundExtraLife = soundCount++;

// Mesh numbers start again at 0, so a sound and a mesh can share a value; the asteroid meshes get
// 2 to 6.
int32_t meshSpaceship = meshCount++;
int32_t meshSquare = meshCount++;
int32_t meshAsteroid0 = meshCount++;
int32_t meshAsteroid1 = meshCount++;
int32_t meshAsteroid2 = meshCount++;
int32_t meshAsteroid3 = meshCount++;
int32_t meshAsteroid4 = meshCount++;
int32_t meshFlames = meshCount++;
int32_t meshShield = meshCount++;
int32_t meshLetterX = meshCount++;
int32_t meshLetterB = meshCount++;
int32_t meshLetterS = meshCount++;
int32_t meshLetterF = meshCount++;
int32_t meshLetterL = meshCount++;

int32_t textureReflection = 0;
int32_t textureSpaceship = 0;
int32_t textureFlare2 = 0;
int32_t textureFlare1 = 0;
int32_t textureLaser = 0;
int32_t textureParticleGlow = 0;
int32_t textureParticleBlue = 0;
int32_t textureExplosion = 0;
int32_t textureGradient = 0;
int32_t textureDetail = 0;
int32_t textureInterface = 0;
int32_t textureAscii = 0;
int32_t textureAscii2 = 0;
int32_t textureShield = 0;
int32_t textureShield3 = 0;
int32_t textureStats = 0;
int32_t textureAsteroid = 0;

RenderMode* gradientMode = nullptr;
RenderMode* shieldMode = nullptr;
RenderMode* shield3Mode = nullptr;
RenderMode* asteroidModes[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
RenderMode* reflectionMode = nullptr;
