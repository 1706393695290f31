// GameGlobals.cpp

#include "game/GameGlobals.h"

// Gives the game's shared state its storage and starting values; the pointers stay null until
// Game::OnInit and the functions it calls build the objects behind them.
Game* game = nullptr;
EngineSystems engineSystems = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
TextureLoader* textureLoader = nullptr;
Scene* scene = nullptr;
EventQueue* eventQueue = nullptr;
MeshManager* meshManager = nullptr;
PlayerShip* playerShip = nullptr;

int32_t gameState = 0;
int32_t exitStatus = 0;
bool paused = false;
bool showStats = false;
bool controlsEnabled = true;
bool hudVisible = true;
int32_t dying = 0;
bool shakeActive = false;
float shakeMagnitude = 10.0f;
D3DXVECTOR3 shakeOffset(0.0f, 0.0f, 0.0f);
bool slowMotionActive = false;
bool thrustSoundPlaying = false;
bool flameSoundPlaying = false;

D3DXVECTOR3 gunOffsets[5] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                             {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
int32_t nextGun = 0;
float bulletSpeed = 0.0f;
float fireInterval = 0.0f;
int32_t spreadShotCount = 2;

Timer hitFlashTimer;
Timer gameClock;
Timer infoScreenTimer;
Timer deathTimer;
// Serves two users: the fade-out of a full-screen picture and the countdown after the last
// asteroid. OnFrame stops it before moving to the next campaign item, so one fade does not run on
// into the other.
Timer fadeTimer;

String messageText;
String logText;
String campaignFileName;

int32_t screenWidth = 800;
int32_t screenHeight = 600;
bool fullScreen = false;
// Radians, so 45 degrees from top to bottom.
float fieldOfView = 0.7853982f;

Material* litMaterial = nullptr;
Material* notLitMaterial = nullptr;
RenderMode* shipRenderMode = nullptr;
int32_t shipSceneId = 0;
