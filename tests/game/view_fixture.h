// view_fixture.h - the game's drawing on a recording fake device: a
// Device3D, Graphics2D, texture loader, scene, meshes and the player's ship
// as the game sets them up, with every 2D quad and every mesh draw captured
// at the moment it is drawn (the quads' buffer is reused within a frame).

#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/MathHelpers.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Level.h"
#include "game/Materials.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/StartingShip.h"
#include "graphics/Graphics2D.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/MovingObject.h"
#include "graphics/ScreenVertex.h"
#include "graphics/Scene.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "graphics/texture.h"
#include "tests/graphics2d/FakeDeviceTest.h"

namespace viewtest {

// One 2D quad as it reached the device.
struct DrawnQuad {
    ScreenVertex v[4];           // top-left, top-right, bottom-left, bottom-right
    IDirect3DTexture8* texture;  // stage 0
    DWORD srcBlend, destBlend;
    DWORD magFilter;             // stage 0

    // The four edges come from two opposite corners, so they describe an upright quad; for a
    // turned one they are just the coordinates of vertices 0 and 3.
    float Left() const { return v[0].x; }
    float Top() const { return v[0].y; }
    float Right() const { return v[3].x; }
    float Bottom() const { return v[3].y; }
    // The first vertex speaks for the whole quad. Alpha is the top byte of the colour: 0xE5FFFFFF
    // gives 229.
    DWORD Alpha() const { return v[0].diffuse >> 24; }
    DWORD Rgb() const { return v[0].diffuse & 0xFFFFFF; }
};

// One mesh subset draw.
struct DrawnMesh {
    D3DMATRIX world;
    D3DMATERIAL8 material;
    IDirect3DTexture8* texture;  // stage 0
};

// The device's state at one draw: every render state and texture-stage
// state set so far, the stage 0 texture and the material.
struct DrawSnapshot {
    bool mesh;          // a mesh subset (DrawIndexedPrimitive), else quads
    // Counted from the last ClearCapture, which empties the call list too.
    size_t afterCalls;  // the number of device calls before it
    std::map<DWORD, DWORD> states;
    std::map<std::pair<DWORD, DWORD>, DWORD> stageStates;  // (stage, state)
    IDirect3DTexture8* texture;
    D3DMATERIAL8 material;

    // A state that was never set gives 0xFFFFFFFF, which keeps it apart from one that was set to
    // 0.
    DWORD State(DWORD state) const {
        auto found = states.find(state);
        return found == states.end() ? 0xFFFFFFFFu : found->second;
    }
    DWORD StageState(DWORD stage, DWORD state) const {
        auto found = stageStates.find({stage, state});
        return found == stageStates.end() ? 0xFFFFFFFFu : found->second;
    }
};

// A draw call does not carry the state it is drawn with, so the setters note each value before
// passing it on to TestDevice, and the draw calls copy what has been noted into quads, meshes and
// draws.
class ViewDevice : public g2dtest::TestDevice {
public:
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override {
        // The cast gives null for a null buffer or one of another type; DrawPrimitive then records
        // the draw but no quad.
        stream0 = dynamic_cast<fakes::FakeVertexBuffer*>(buffer);
        return TestDevice::SetStreamSource(stream, buffer, stride);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        states[state] = value;
        return TestDevice::SetRenderState(state, value);
    }
    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override {
        if (stage == 0) texture0 = texture;
        return TestDevice::SetTexture(stage, texture);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override {
        stageStates[{stage, state}] = value;
        if (stage == 0 && state == D3DTSS_MAGFILTER) magFilter0 = value;
        return TestDevice::SetTextureStageState(stage, state, value);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
        // Taken before the call is passed on, and also when no quad can be read below, so draws
        // can hold more entries than quads.
        Snapshot(false);
        // All four vertices must lie inside the buffer before they are copied: with start 4 it has
        // to hold at least eight.
        if (stream0 && (start + 4) * sizeof(ScreenVertex) <= stream0->bytes.size()) {
            DrawnQuad quad{};
            std::memcpy(quad.v, stream0->bytes.data() + start * sizeof(ScreenVertex), sizeof quad.v);
            quad.texture = texture0;
            // Indexing the map gives 0 for a blend state not set yet and also stores that 0, so
            // later snapshots report 0 for it.
            quad.srcBlend = states[D3DRS_SRCBLEND];
            quad.destBlend = states[D3DRS_DESTBLEND];
            quad.magFilter = magFilter0;
            quads.push_back(quad);
        }
        return TestDevice::DrawPrimitive(type, start, count);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT count) override {
        Snapshot(true);
        DrawnMesh mesh{};
        mesh.world = transforms[D3DTS_WORLD];
        mesh.material = lastMaterial;
        mesh.texture = texture0;
        meshes.push_back(mesh);
        return TestDevice::DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, count);
    }

    // Empties the recordings but keeps the noted states, texture and stream: what was set before
    // the clear still applies to the draws after it.
    void ClearCapture() {
        calls.clear();
        quads.clear();
        meshes.clear();
        draws.clear();
    }
    void Snapshot(bool mesh) {
        // The maps are copied whole, so a state changed later does not alter an earlier snapshot.
        draws.push_back(DrawSnapshot{mesh, calls.size(), states, stageStates, texture0, lastMaterial});
    }

    fakes::FakeVertexBuffer* stream0 = nullptr;
    std::map<DWORD, DWORD> states;
    std::map<std::pair<DWORD, DWORD>, DWORD> stageStates;
    IDirect3DTexture8* texture0 = nullptr;
    DWORD magFilter0 = 0;
    std::vector<DrawnQuad> quads;
    std::vector<DrawnMesh> meshes;
    std::vector<DrawSnapshot> draws;  // every draw, in order
};

class ViewDirect3D : public fakes::FakeDirect3D8 {
public:
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                         IDirect3DDevice8** out) override {
        if (out) {
            // The caller gets a counted reference, as Direct3D callers expect, but to the one
            // device held as a member here; that is how a test can read what the game drew.
            device.AddRef();
            *out = &device;
        }
        return S_OK;
    }
    ViewDevice device;
};

// The game's objects of a playing frame on the fake, with the game folder
// as working folder so that files load by the names the game uses.
class ViewTest : public ::testing::Test {
protected:
    // Builds from the bottom up: working folder, fake Direct3D, device, then what draws or loads
    // through it, and last the ship and the globals.
    void SetUp() override {
        char cwd[PATH_MAX];
        // An empty string marks a folder that could not be read; TearDown then does not move back.
        previousFolder = getcwd(cwd, sizeof cwd) ? cwd : "";
        ASSERT_EQ(chdir(GAME_DIR), 0);

        d3d = new ViewDirect3D();
        // Set before Device3D is made, so that the Direct3D it asks for is the fake. Each hand-out
        // adds a reference, which leaves the fixture's own one untouched when the user releases
        // his.
        platform::d3d8::SetDirect3DFactory([this]() {
            d3d->AddRef();
            return static_cast<IDirect3D8*>(d3d);
        });
        engineSystems.device = new Device3D(nullptr, false, 800.0f, 600.0f);
        engineSystems.graphics2D = new Graphics2D(engineSystems.device);
        textureLoader = new TextureLoader();
        textureLoader->SetDevice(engineSystems.device);
        scene = new Scene();

        MakeMaterials();

        meshManager = new MeshManager(meshCount, engineSystems.device);
        meshManager->Load(meshSquare, "models\\square.x");
        meshManager->Load(meshFlames, "models\\flames.x");
        meshManager->Load(meshShield, "models\\shield.x");

        Device3D* device = engineSystems.device;
        device->LoadTexture(textureLaser, "textures\\laser.png", true);
        device->LoadTexture(textureFlare2, "textures\\flare2.png", true);
        device->LoadTexture(textureFlare1, "textures\\flare1.png", true);
        // LoadTexture writes the slot into the handle, so the later load of gradient.png decides
        // what textureGradient means; textureShield likewise ends on shield2.png.
        device->LoadTexture(textureGradient, "textures\\spread.png", false);
        device->LoadTexture(textureInterface, "textures\\interface.png", true);
        device->LoadTexture(textureAscii2, "textures\\ascii2.png", false);
        device->LoadTexture(textureShield, "textures\\shield.png", false);
        device->LoadTexture(textureShield, "textures\\shield2.png", false);
        device->LoadTexture(textureStats, "textures\\stats.png", false);
        device->LoadTexture(textureGradient, "textures\\gradient.png", false);
        device->LoadTexture(backgroundTexture, "textures\\bg_belt.png", true);

        MakeShip();
        ResetViewGlobals();
        // Drops what the loading above recorded, so that a test starts with empty lists.
        fake().ClearCapture();
    }

    // Takes things down before what they rest on: scene, meshes and 2D drawing go while the device
    // still exists, and the fake goes after the device.
    void TearDown() override {
        delete scene;  // the ship with it
        scene = nullptr;
        // The scene has already deleted the ship, so the pointer is just cleared; deleting it here
        // would free it twice.
        playerShip = nullptr;
        delete meshManager;
        meshManager = nullptr;
        delete engineSystems.graphics2D;
        engineSystems.graphics2D = nullptr;
        delete engineSystems.device;
        engineSystems.device = nullptr;
        delete textureLoader;
        textureLoader = nullptr;
        delete notLitMaterial;
        notLitMaterial = nullptr;
        delete litMaterial;
        litMaterial = nullptr;
        // The factory captured this fixture, so it is removed before the fixture and its fake are
        // gone.
        platform::d3d8::SetDirect3DFactory(nullptr);
        d3d->Release();
        delete d3d;
        ResetViewGlobals();
        // The negation uses the result, since a cast to void alone does not quiet GCC's
        // unused-result warning.
        if (!previousFolder.empty()) (void)!chdir(previousFolder.c_str());
    }

    // The game's own starting ship in the scene, with its light as
    // SpawnPlayerShip makes it.
    void MakeShip() {
        PlayerShip* ship = MakeStartingShip();
        playerShip = ship;
        scene->Add(shipSceneId, ship);

        auto* sequence = new LightSequence();
        sequence->SetLight(new Light(Light::kPoint, "no name"), -1, 0.0f);
        // Filed under the id that the ship itself carries, which links the light to the ship.
        scene->Add(ship->lightId, sequence);
    }

    // Runs at both ends of a test, because these globals outlive the fixture and would carry one
    // test's pause, shake or timers into the next.
    static void ResetViewGlobals() {
        gameState = 1;
        paused = false;
        showStats = false;
        controlsEnabled = true;
        hudVisible = true;
        dying = 0;
        shakeActive = false;
        slowMotionActive = false;
        shakeMagnitude = 10.0f;
        shakeOffset = D3DXVECTOR3(0, 0, 0);
        thrustSoundPlaying = false;
        flameSoundPlaying = false;
        fireInterval = 300.0f;
        spreadShotCount = 2;
        for (Timer* t : {&hitFlashTimer, &gameClock, &infoScreenTimer, &deathTimer, &fadeTimer}) {
            t->Stop();
            t->Reset();
        }
        messageText = "";
    }

    // A timer running at the given elapsed milliseconds.
    static void RunAt(Timer& timer, uint32_t milliseconds) {
        timer.Start();
        timer.Advance(static_cast<float>(milliseconds) / 1000.0f);
        // Catches a timer that had time on it already, or milliseconds lost in the conversion to
        // float seconds. A failure here leaves RunAt but does not stop the calling test.
        ASSERT_EQ(timer.GetElapsed(), milliseconds);
    }

    // The same device that device() draws on, seen from the recording side: draw through device(),
    // read through fake().
    ViewDevice& fake() { return d3d->device; }
    Device3D* device() { return engineSystems.device; }
    // Gives null for a handle without a texture, the same value an untextured quad carries.
    IDirect3DTexture8* TextureOf(int handle) {
        Texture* texture = device()->GetTexture(handle);
        return texture ? texture->GetD3DTexture() : nullptr;
    }
    // The quads that cover the window from the top-left corner, in order.
    std::vector<DrawnQuad> FullScreenQuads() {
        std::vector<DrawnQuad> out;
        // The match is exact and asks for 800 by 800, taller than the 600 high window; a quad of
        // 800 by 600 is left out.
        for (const DrawnQuad& q : fake().quads)
            if (q.Left() == 0 && q.Top() == 0 && q.Right() == 800 && q.Bottom() == 800) out.push_back(q);
        return out;
    }

    // Made in SetUp and deleted in TearDown; the device that fake() returns lives inside it.
    ViewDirect3D* d3d = nullptr;
    std::string previousFolder;
};

}  // namespace viewtest
