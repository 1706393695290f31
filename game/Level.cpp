// Level.cpp - a level file's title, background and asteroids, and the reset
// that clears the world before each level.

#include "game/Level.h"

#include <algorithm>

#include "foundation/MathHelpers.h"
#include "foundation/String.h"
#include "game/Asteroid.h"
#include "game/AsteroidRules.h"
#include "game/EventQueue.h"
#include "game/GameGlobals.h"
#include "game/Log.h"
#include "game/Message.h"
#include "game/PlayerDeath.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"

char* levelName = nullptr;
char* backgroundTextureName = nullptr;
int32_t backgroundTexture = 0;
int32_t sunSceneId = 0;

namespace {

// The asteroids' meshes are made for this radius; scaling gives the mass.
constexpr float kAsteroidMeshRadius = 54.0f;

// A level makes its first asteroids only, as the campaign reads its first
// items only: the tens of thousands a file can name took a minute to make,
// then drew and collided too slowly for the game to answer a key.
constexpr unsigned kMaxLevelAsteroids = 64;

// A full scene stores nothing: the object is dropped rather than leaked.
int AddToScene(SceneObject* object) {
    int id = -1;
    scene->Add(id, object);
    if (id < 0) delete object;
    return id;
}

void AddSun() {
    Light* light = new Light(Light::kPoint, "no name");
    light->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    light->SetRange(1.0e7f);
    light->SetAttenuation0(1.0f);
    light->SetPosition(-110000.0f, 180000.0f, 600000.0f);
    LightSequence* sun = new LightSequence();
    sun->SetName("Sun");
    sun->SetScene(scene);
    sun->SetLight(light, -1, 0.0f);
    sunSceneId = AddToScene(sun);
}

}  // namespace

void ResetLevel() {
    Device3D* device = engineSystems.device;
    device->ReleaseAllTextures();
    LoadTextures(device);
    // The ship belongs to the game: take it out before the scene is emptied.
    scene->Set(shipSceneId, nullptr);
    scene->DeleteAll();
    eventQueue->DeleteAll();
    engineSystems.particles->Clear();
    AddSun();
    dying = 0;
    shakeActive = false;
    SpawnPlayerShip();
    gameClock.Reset();
    gameClock.Start();
}

void LoadLevel(const char* file) {
    gameState = 1;
    if (!file) file = "";
    String line("Loading level \"");
    line += file;
    Log(line.CStr());
    Log("\"...");
    ResetLevel();

    String path("data\\");
    path += file;
    DOM_Document document;
    ParseXml(document, path.CStr(), false);
    if (!document.isNull()) {
        DOM_Node level = document.getElementsByTagName("level").item(0);
        delete[] levelName;
        levelName = XmlGetAttribute(level, "name");
        delete[] backgroundTextureName;
        backgroundTextureName = XmlGetAttribute(level, "backgroundTexture");
        String picture("textures\\");
        picture += backgroundTextureName;
        engineSystems.device->LoadTexture(backgroundTexture, picture.CStr(), false);

        DOM_NodeList asteroids = document.getElementsByTagName("asteroid");
        const unsigned count = std::min(asteroids.getLength(), kMaxLevelAsteroids);
        for (unsigned i = 0; i < count; i++) ReadAsteroid(asteroids.item(i));
    }
    Log("DONE!\n");
    ShowMessage(levelName, 3000);
}

void ReadAsteroid(DOM_Node element) {
    // Each draw in its own statement: the order of the draws is fixed.
    const float x = RandomFloat(500.0f) - 250.0f;
    const float z = RandomFloat(400.0f) - 200.0f;
    float vx = RandomFloat(18.0f) - 9.0f;
    float vz = RandomFloat(18.0f) - 9.0f;
    float spinYaw = DegToRad(RandomFloat(25.0f));
    float spinPitch = DegToRad(RandomFloat(25.0f));
    float spinRoll = DegToRad(RandomFloat(25.0f));
    float yaw = RandomFloat(6.28f);
    float pitch = RandomFloat(6.28f);
    float roll = RandomFloat(6.28f);
    float mass = XmlGetAttributeFloat(element, "mass");
    int32_t type = AsteroidTypeFromInt(XmlGetAttributeInt(element, "type"));

    Asteroid* asteroid = new Asteroid();
    asteroid->SetRadius(kAsteroidMeshRadius);
    asteroid->StoreVelocity(vx, 0.0f, vz);
    asteroid->StoreAngularVelocity(spinYaw, spinPitch, spinRoll);
    asteroid->SetPositionVector(AsteroidStart(x, z));
    asteroid->SetScaleUniform(mass / kAsteroidMeshRadius);
    asteroid->SetRotationVector(D3DXVECTOR3(yaw, pitch, roll));
    asteroid->type = type;
    asteroid->health = mass;

    float radius = asteroid->GetRadius();
    asteroid->SetName("Asteroid");
    asteroid->SetMesh(meshManager->Get(AsteroidMeshHandle(radius)));
    asteroid->SetRenderMode(GetAsteroidMaterial(type));
    asteroid->SetMaterial(*litMaterial);
    AddToScene(asteroid);
}

D3DXVECTOR3 AsteroidStart(float x, float z) {
    if (x > -100.0f && x < 100.0f && z > -100.0f && z < 100.0f) x = 200.0f;
    return D3DXVECTOR3(x, 0.0f, z);
}
