// Resources.h - the handles through which the game names its sounds, meshes
// and textures, the counters that size the engine tables, the render modes
// shared by many objects, and the routines that load them.

#pragma once

#include <cstdint>

class Device3D;
class RenderMode;

// Counted up once per sound and mesh handle before Main runs: 13 and 14.
extern int32_t soundCount;
extern int32_t meshCount;

// Sound handles: AudioManager2 clip slots once LoadSounds has run.
extern int32_t soundLaser;
extern int32_t soundExplosion;  // 3D
extern int32_t soundCollision;
extern int32_t musicIntro;
extern int32_t soundShield;
extern int32_t soundShieldStart;
extern int32_t soundFlamethrower;
extern int32_t soundShockwave;
extern int32_t soundSpread;
extern int32_t soundThrust;
extern int32_t soundPowerUp;
extern int32_t soundAmmoUp;
extern int32_t soundExtraLife;

// Mesh handles: MeshManager slots once LoadMeshes has run.
extern int32_t meshSpaceship;
extern int32_t meshSquare;
extern int32_t meshAsteroid0;
extern int32_t meshAsteroid1;
extern int32_t meshAsteroid2;
extern int32_t meshAsteroid3;
extern int32_t meshAsteroid4;
extern int32_t meshFlames;
extern int32_t meshShield;
extern int32_t meshLetterX;
extern int32_t meshLetterB;
extern int32_t meshLetterS;
extern int32_t meshLetterF;
extern int32_t meshLetterL;

// Texture handles: Device3D texture slots, set by every LoadTextures.
extern int32_t textureReflection;
extern int32_t textureSpaceship;
extern int32_t textureFlare2;
extern int32_t textureFlare1;
extern int32_t textureLaser;
extern int32_t textureParticleGlow;
extern int32_t textureParticleBlue;
extern int32_t textureExplosion;
extern int32_t textureGradient;
extern int32_t textureDetail;
extern int32_t textureInterface;
extern int32_t textureAscii;
extern int32_t textureAscii2;
extern int32_t textureShield;
extern int32_t textureShield3;
extern int32_t textureStats;
extern int32_t textureAsteroid;

// Render modes made by LoadTextures (a TexturedMode, two TransparentModes
// adding light to what is behind them, one MultiTextureMode per asteroid
// type 0 to 7, and a GlowMode for type 8): the same objects at every level,
// refilled by each later call.
extern RenderMode* gradientMode;
extern RenderMode* shieldMode;
extern RenderMode* shield3Mode;
extern RenderMode* asteroidModes[8];
extern RenderMode* reflectionMode;

// Each logs its progress and its failures; a fatal failure quits the game.
void LoadSounds();
void InitInput();
void LoadMeshes();
void LoadTextures(Device3D* device);
