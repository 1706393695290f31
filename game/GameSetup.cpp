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
#include "game/Log.h"
#include "game/Materials.h"
#include "game/QuitOnFailure.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/StartingShip.h"
#include "game/Weapons.h"
#include "graphics/Graphics2D.h"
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
    playerShip = MakeStartingShip();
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
