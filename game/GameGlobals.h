// GameGlobals.h - the game's global state, read and written across the game.
// Pointers start null, numbers 0 and flags false unless noted.

#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "foundation/Timer.h"
#include "platform/d3dx8/d3dx8math.h"

class Game;
class Device3D;
class Graphics2D;
class AudioManager2;
class InputManager;
class Mouse;
class Joystick;
class Keyboard;
class ParticleManager;
class TextureLoader;
class Scene;
class EventQueue;
class MeshManager;
class PlayerShip;
class Material;
class RenderMode;

// The engine objects the game made; deleted by Game::OnShutdown.
struct EngineSystems {
    Device3D* device;
    Graphics2D* graphics2D;
    AudioManager2* audio;
    InputManager* input;
    Mouse* mouse;
    Joystick* joystick;  // never created
    Keyboard* keyboard;
    ParticleManager* particles;
};

extern Game* game;
extern EngineSystems engineSystems;
extern TextureLoader* textureLoader;
extern Scene* scene;
extern EventQueue* eventQueue;
extern MeshManager* meshManager;
extern PlayerShip* playerShip;

// 0 start screen, 1 playing, 2 death screen, 3 level finished, 4 picture screen.
extern int32_t gameState;
// The program's exit status: 1 once the game quit because something failed.
extern int32_t exitStatus;
extern bool paused;
extern bool showStats;
extern bool controlsEnabled;  // true at start
extern bool hudVisible;       // true at start
extern int32_t dying;
extern bool shakeActive;
extern float shakeMagnitude;  // 10 at start
extern D3DXVECTOR3 shakeOffset;
extern bool slowMotionActive;
extern bool thrustSoundPlaying;
extern bool flameSoundPlaying;

extern D3DXVECTOR3 gunOffsets[5];
extern int32_t nextGun;
extern float bulletSpeed;     // 1000 once set up
extern float fireInterval;    // 300 once set up
extern int32_t spreadShotCount;  // 2 at start

extern Timer hitFlashTimer;
extern Timer gameClock;
extern Timer infoScreenTimer;
extern Timer deathTimer;
extern Timer fadeTimer;

extern String messageText;
extern String logText;
extern String campaignFileName;

extern int32_t screenWidth;   // 800 at start
extern int32_t screenHeight;  // 600 at start
extern bool fullScreen;
extern float fieldOfView;     // pi / 4

extern Material* litMaterial;
extern Material* notLitMaterial;
extern RenderMode* shipRenderMode;
extern int32_t shipSceneId;
