// GameSetup.cpp - building every engine object and the ship before the
// first frame, releasing and rebuilding what depends on the graphics device
// when it is lost or reset, and deleting everything at the end.

#include "game/GameSetup.h"

#include "AudioManager/source/AudioManager2.h"
#include "InputManager/InputManager.h"
#include "InputManager/Joystick.h"
#include "InputManager/Keyboard.h"
#include "InputManager/Mouse.h"
#include "foundation/Exception.h"
#include "foundation/MathHelpers.h"
#include "foundation/Xml.h"
#include "game/Campaign.h"
#include "game/Config.h"
#include "game/EventQueue.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/KeyBindings.h"
#include "game/Log.h"
#include "game/QuitOnFailure.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/Weapons.h"
#include "graphics/Graphics2D.h"
#include "graphics/Material.h"
#include "graphics/MovingObject.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "platform/d3dx8/d3dx8math.h"

namespace {

constexpr int32_t kEventSlots = 1000;
constexpr int kParticleSlots = 512;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000000.0f;

// What every new device needs before it draws.
void SetBaseStates(Device3D* device) {
    device->SetAmbient(0xFF000000u);
    device->EnableNormalizeNormals();
    device->SetTrilinearFilter(0);
    device->SetTrilinearFilter(1);
    device->SetGouraudShading();
    device->EnableZ();
}

// The aspect is the window's, not the configured resolution's.
void SetProjection(Device3D* device) {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, fieldOfView, game->GetAspect(), kNearPlane, kFarPlane);
    device->SetProjection(&projection);
}

MovingObject* MakeShieldShell(float scale, float spinX, float spinY, float spinZ) {
    MovingObject* shell = new MovingObject(3);
    shell->SetScaleUniform(scale);
    shell->SetAngularVelocity(spinX, spinY, spinZ);
    shell->SetRadius(50.0f);
    return shell;
}

void MakePlayerShip() {
    PlayerShip* ship = new PlayerShip();
    playerShip = ship;
    ship->SetName("Player 1");
    ship->SetRadius(20.0f);
    ship->lives = 3;
    ship->score = 0;
    ship->maxSpeed = 100.0f;
    ship->boostMaxSpeed = 400.0f;
    ship->acceleration = 100.0f;
    ship->boostAcceleration = 400.0f;
    ship->speedLimit = ship->maxSpeed;
    ship->turnRate = DegToRad(180.0f);
    ship->hull = 100.0f;
    ship->maxHull = 100.0f;
    ship->energy = 100.0f;
    ship->maxEnergy = 100.0f;
    ship->energyRegen = 10.0f;
    ship->shieldDrain = 25.0f;
    ship->boostDrain = 25.0f;
    ship->slowMotionDrain = 25.0f;
    ship->boosting = false;
    ship->thrusting = false;
    ship->slowMotion = false;
    ship->shieldOn = false;
    ship->weapon = 0;
    ship->ammo[0] = -1;  // the laser never runs out
    ship->ammo[1] = 100;
    ship->ammo[2] = 100;
    ship->ammo[3] = 1;
    for (int i = 0; i < 4; i++) ship->powerLevel[i] = 1;
    ship->shieldShell1 = MakeShieldShell(0.42f, 1.0f, 0.0f, 1.0f);
    ship->shieldShell2 = MakeShieldShell(0.4f, -1.0f, -1.0f, -1.0f);

    KeyBindings* keys = ship->keys;
    keys->fire = 0x39;          // space
    keys->shield = 0xD0;        // down
    keys->slowMotion = 0x14;    // T
    keys->boost = 0x0F;         // tab
    keys->thrust = 0xC8;        // up
    keys->selfDestruct = 0x16;  // U
    keys->fineTurn = 0x2A;      // left shift
    keys->turnLeft = 0xCB;      // left
    keys->turnRight = 0xCD;     // right
    for (int i = 0; i < 8; i++) keys->weapons[i] = 0x02 + i;  // digits 1 to 8
}

void MakeMaterials() {
    notLitMaterial = new Material("notLit");
    notLitMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    notLitMaterial->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    notLitMaterial->SetEmissive(1.0f, 1.0f, 1.0f, 1.0f);
    litMaterial = new Material("lit");
    litMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    litMaterial->SetAmbient(0.0f, 0.0f, 0.0f, 0.0f);
    litMaterial->SetEmissive(0.0f, 0.0f, 0.0f, 0.0f);
}

template <typename T>
void DeleteAndClear(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

void CreateSystems() {
    DeleteAndClear(engineSystems.device);
    try {
        engineSystems.device = new Device3D(game->GetHandle(), fullScreen, static_cast<float>(screenWidth),
                                            static_cast<float>(screenHeight));
        SetBaseStates(engineSystems.device);
        engineSystems.graphics2D = new Graphics2D(engineSystems.device);
    } catch (const Exception& e) {
        LogFailure(e);
        if (e.GetSeverity() == 0) {
            QuitOnFailure();
            return;
        }
    }
    textureLoader = new TextureLoader();
    textureLoader->SetDevice(engineSystems.device);
    if (engineSystems.device) SetProjection(engineSystems.device);
    LoadSounds();
    InitInput();
    LoadMeshes();
    DeleteAndClear(engineSystems.particles);
    engineSystems.particles = new ParticleManager(kParticleSlots);
    engineSystems.particles->SetDevice(engineSystems.device);
}

void Game::OnInit() {
    Log("Quorvane - Debug file\n"
        "---------------------------------------------------------------------------------------\n");
    scene = new Scene();
    eventQueue = new EventQueue(kEventSlots);
    SeedRandom();
    XmlInitialize();
    ReadConfig();
    ReadCampaign(campaignFileName.CStr());
    InitGunOffsets();
    bulletSpeed = 1000.0f;
    fireInterval = 300.0f;
    MakePlayerShip();
    MakeMaterials();
    CreateSystems();
}

void Game::OnDeactivate() {
    paused = true;
    if (meshManager) meshManager->Release();
    if (engineSystems.graphics2D) engineSystems.graphics2D->Release();
    if (engineSystems.particles) engineSystems.particles->Release();
    if (engineSystems.device) engineSystems.device->ReleaseDevice();
    if (engineSystems.audio) engineSystems.audio->StopAll();
}

// Runs inside a frame (the reset key) or inside the window procedure (the
// focus regained), where no frame could catch a failure: a device, picture
// or mesh that cannot be made again ends the game here, in both cases the
// way a frame's failure does. The game stays paused until the loop ends.
void Game::OnActivate() {
    if (!IsActive()) return;
    Device3D* device = engineSystems.device;
    // Before set-up has made a device there is nothing to bring back.
    if (!device) return;
    try {
        device->Create();
        if (engineSystems.graphics2D) engineSystems.graphics2D->Restore(device);
        if (engineSystems.particles) engineSystems.particles->Restore(device);
        if (meshManager) meshManager->Restore(device);
    } catch (const Exception& e) {
        StopOnFailure(e);
        return;
    }
    paused = false;
    InitInput();
    SetBaseStates(device);
    SetProjection(device);
}

void Game::OnShutdown() {
    XmlTerminate();
    // The ship is the scene's to delete only while a level holds it.
    if (playerShip && scene) {
        SceneObject* held = nullptr;
        scene->Get(shipSceneId, held);
        if (held != playerShip) DeleteAndClear(playerShip);
    }
    DeleteAndClear(scene);
    DeleteAndClear(engineSystems.audio);
    DeleteAndClear(engineSystems.particles);
    DeleteAndClear(engineSystems.keyboard);
    DeleteAndClear(engineSystems.joystick);
    DeleteAndClear(engineSystems.mouse);
    DeleteAndClear(engineSystems.input);
    DeleteAndClear(meshManager);
    DeleteAndClear(engineSystems.graphics2D);
    DeleteAndClear(engineSystems.device);
    playerShip = nullptr;
    Game* self = game;
    game = nullptr;
    delete self;
}
