// game_setup_test.cpp - Game::OnInit in the game's window on the recording
// fake device with the game's own files: the ship, its keys, the materials,
// the base render states and the projection, and what a device reset
// brings back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/KeyBindings.h"
#include "game/PlayerShip.h"
#include "game/EventQueue.h"
#include "game/Resources.h"
#include "graphics/Material.h"
#include "graphics/MovingObject.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "tests/game/kept_sound_handles.h"
#include "tests/game/working_folder.h"
#include "tests/graphics2d/FakeDeviceTest.h"

namespace {

// Walks the 16 elements row by row: i / 4 is the row and i % 4 the column, so a failure at index
// 14 means m[3][2]. EXPECT_FLOAT_EQ allows a few units in the last place, which leaves room for
// rounding but not for a different value.
void ExpectMatrixEq(const D3DMATRIX& a, const D3DMATRIX& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i / 4][i % 4], b.m[i / 4][i % 4]) << what << " " << i;
}

// Compares exactly, without a tolerance. That suits the colours passed in here, 0 and 1, which a
// float holds without rounding.
void ExpectColorEq(const D3DCOLORVALUE& c, float r, float g, float b, float a, const std::string& what) {
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
    EXPECT_EQ(c.a, a) << what;
}

// Each test gets a whole game started through OnInit and then reads the globals it filled:
// playerShip, the two materials, meshManager and engineSystems. What the game sent to Direct3D is
// read from the recording device behind fake(). Since the state is global, TearDown has to leave
// it empty for the next test.
class GameSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. Otherwise SDL gets
        // its dummy driver, which needs no sound hardware. It has to be set before the game starts
        // its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The copies must be in place before OnInit runs, because it works with the game's own
        // files.
        for (const char* name : {"data", "audio", "models"}) folder.CopyFromGame(name);
        d3d = std::make_unique<g2dtest::TestDirect3D>();
        g2dtest::TestDirect3D* raw = d3d.get();
        // The lambda adds a reference for each caller, since whoever gets a COM object releases it
        // again. The object itself stays owned by d3d. Only a raw pointer is captured, so the
        // factory must be removed before d3d is destroyed.
        platform::d3d8::SetDirect3DFactory([raw]() {
            raw->AddRef();
            return static_cast<IDirect3D8*>(raw);
        });
        game = new Game();
        // The window is 800 x 620, and ExpectedProjection repeats these two numbers. Change them
        // together.
        game->Create("Quorv", "Quorvane", 100, 100, 800, 620);
        game->Show();
        game->OnInit();
        // A fatal failure in SetUp skips the test body, so the tests use these pointers without
        // checking them again. TearDown still runs, which is why it tests game before using it.
        ASSERT_NE(engineSystems.device, nullptr);
        ASSERT_NE(engineSystems.device->GetD3DDevice(), nullptr);
        ASSERT_NE(playerShip, nullptr);
    }
    void TearDown() override {
        if (game) game->OnShutdown();  // deletes the game too
        // Left to the process's end by the game.
        delete eventQueue;
        // Cleared after the delete, like the globals below, so that the next test does not start
        // with a pointer to freed memory.
        eventQueue = nullptr;
        delete textureLoader;
        textureLoader = nullptr;
        delete litMaterial;
        litMaterial = nullptr;
        delete notLitMaterial;
        notLitMaterial = nullptr;
        // The installed factory points at d3d, which is destroyed with the fixture after TearDown.
        platform::d3d8::SetDirect3DFactory(nullptr);
        // Deactivate sets this flag. A test that stops before Activate would otherwise leave the
        // following tests paused.
        paused = false;
    }

    // The same device object records before and after a reset, so a test that wants only the later
    // calls has to clear the record itself.
    g2dtest::TestDevice& fake() { return d3d->testDevice; }

    // The projection the game sets: its field of view, the window's aspect
    // (800 x 620, not the configured size), near 1 and far 1,000,000.
    static D3DXMATRIX ExpectedProjection() {
        D3DXMATRIX m;
        // The aspect is about 1.29. With 600 rows it would be 1.33, a difference far beyond what
        // ExpectMatrixEq lets through.
        D3DXMatrixPerspectiveFovLH(&m, fieldOfView, 800.0f / 620.0f, 1.0f, 1000000.0f);
        return m;
    }

    // Every base state a new device needs, each found among the calls. The
    // shade mode goes through the state cache, which a re-created device
    // does not reset: after a reset the cache still holds Gouraud and sends
    // nothing (a new device starts with Gouraud shading anyway).
    void ExpectBaseStates(const std::vector<fakes::DeviceCall>& calls, const char* when,
                          bool throughFreshCache) {
        struct State {
            const char* what;
            fakes::DeviceCall call;
        } states[] = {
            {"ambient opaque black", {"SetRenderState", D3DRS_AMBIENT, 0xFF000000u}},
            {"normalized normals", {"SetRenderState", D3DRS_NORMALIZENORMALS, TRUE}},
            {"Gouraud shading", {"SetRenderState", D3DRS_SHADEMODE, D3DSHADE_GOURAUD}},
            {"depth test", {"SetRenderState", D3DRS_ZENABLE, D3DZB_TRUE}},
            {"stage 0 linear magnification", {"SetTextureStageState", 0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR}},
            {"stage 0 linear minification", {"SetTextureStageState", 0, D3DTSS_MINFILTER, D3DTEXF_LINEAR}},
            {"stage 0 linear mipmaps", {"SetTextureStageState", 0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR}},
            {"stage 1 linear magnification", {"SetTextureStageState", 1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR}},
            {"stage 1 linear minification", {"SetTextureStageState", 1, D3DTSS_MINFILTER, D3DTEXF_LINEAR}},
            {"stage 1 linear mipmaps", {"SetTextureStageState", 1, D3DTSS_MIPFILTER, D3DTEXF_LINEAR}},
        };
        for (const State& s : states) {
            // Only the first argument is compared, not the call's name. This cannot skip a texture
            // stage entry by mistake: there the first argument is the stage, 0 or 1, and neither
            // equals D3DRS_SHADEMODE.
            if (!throughFreshCache && s.call.a == D3DRS_SHADEMODE) continue;
            // One equal call anywhere in the record is enough; neither its position nor repeated
            // calls matter.
            bool found = false;
            for (const fakes::DeviceCall& c : calls) found |= c == s.call;
            EXPECT_TRUE(found) << s.what << " " << when;
        }
    }

    // Members are destroyed in reverse order after TearDown: first d3d, then the folder, and kept
    // last.
    KeptSoundHandles kept;
    WorkingFolder folder;
    std::unique_ptr<g2dtest::TestDirect3D> d3d;
};

TEST_F(GameSetupTest, TheShipStartsWithTheGamesValues) {
    PlayerShip* ship = playerShip;
    EXPECT_STREQ(ship->GetName(), "Player 1");
    // Both numbers are doubles so that integers, flags and floats fit in one table.
    struct Value {
        const char* name;
        double actual, expected;
    } values[] = {
        {"radius", ship->GetRadius(), 20},
        {"lives", double(ship->lives), 3},
        {"score", double(ship->score), 0},
        {"maxSpeed", ship->maxSpeed, 100},
        {"boostMaxSpeed", ship->boostMaxSpeed, 400},
        {"acceleration", ship->acceleration, 100},
        {"boostAcceleration", ship->boostAcceleration, 400},
        {"speedLimit", ship->speedLimit, 100},
        {"turnRate", ship->turnRate, 3.14159265},
        {"hull", ship->hull, 100},
        {"maxHull", ship->maxHull, 100},
        {"energy", ship->energy, 100},
        {"maxEnergy", ship->maxEnergy, 100},
        {"energyRegen", ship->energyRegen, 10},
        {"shieldDrain", ship->shieldDrain, 25},
        {"boostDrain", ship->boostDrain, 25},
        {"slowMotionDrain", ship->slowMotionDrain, 25},
        {"boosting", double(ship->boosting), 0},
        {"thrusting", double(ship->thrusting), 0},
        {"slowMotion", double(ship->slowMotion), 0},
        {"shieldOn", double(ship->shieldOn), 0},
        {"weapon", double(ship->weapon), 0},
        {"laser ammo", double(ship->ammo[0]), -1},
        {"flamethrower ammo", double(ship->ammo[1]), 100},
        {"spread ammo", double(ship->ammo[2]), 100},
        {"shockwaves", double(ship->ammo[3]), 1},
        {"laser level", double(ship->powerLevel[0]), 1},
        {"flamethrower level", double(ship->powerLevel[1]), 1},
        {"spread level", double(ship->powerLevel[2]), 1},
        {"shockwave level", double(ship->powerLevel[3]), 1},
        {"bulletSpeed", bulletSpeed, 1000},
        {"fireInterval", fireInterval, 300},
    };
    // The tolerance is needed for turnRate: the float nearest to pi differs from the literal by
    // about 0.00000009. The other expected values are whole numbers that a float holds exactly.
    for (const Value& v : values) EXPECT_NEAR(v.actual, v.expected, 1e-6) << v.name;

    // Each shell against one made with its scale, spin and radius: the same
    // world matrix after half a second of spin.
    struct Shell {
        // The expected side is a second MovingObject rather than a table of matrix elements, so
        // the test depends on the shell's settings and not on how the class builds its matrix.
        MovingObject* shell;
        float scale, spinX, spinY, spinZ;
    } shells[] = {{ship->shieldShell1, 0.42f, 1, 0, 1}, {ship->shieldShell2, 0.4f, -1, -1, -1}};
    for (const Shell& s : shells) {
        ASSERT_NE(s.shell, nullptr);
        MovingObject reference(3);
        reference.SetScaleUniform(s.scale);
        reference.SetAngularVelocity(s.spinX, s.spinY, s.spinZ);
        reference.SetRadius(50.0f);
        // Compared with the reference's getter instead of the literal 50, so the check holds
        // however the class combines a radius with a scale set before it.
        EXPECT_FLOAT_EQ(s.shell->GetRadius(), reference.GetRadius()) << s.scale;
        // Both objects must advance by the same step, or equal spins would give different
        // matrices. Without any step a wrong spin would go unnoticed, as only the scale would
        // show.
        s.shell->Update(0.5f);
        reference.Update(0.5f);
        D3DXMATRIX got, expected;
        ExpectMatrixEq(*s.shell->GetWorldMatrix(&got), *reference.GetWorldMatrix(&expected), "shell");
    }
}

// The codes are written as numbers, so the test also notices a wrong constant in the binding. The
// arrow keys have bit 0x80 set, as DirectInput does for extended keys: up is 0x48 + 0x80 = 0xC8.
// The digit row starts at 0x02, so weapons[k] is expected to be k + 2.
TEST_F(GameSetupTest, EveryKeyIsBoundToItsDirectInputCode) {
    const KeyBindings* keys = playerShip->keys;
    struct Key {
        const char* action;
        int32_t bound, code;
    } table[] = {
        {"fire: space", keys->fire, 0x39},
        {"shield: down", keys->shield, 0xD0},
        {"slow motion: T", keys->slowMotion, 0x14},
        {"boost: tab", keys->boost, 0x0F},
        {"thrust: up", keys->thrust, 0xC8},
        {"self-destruct: U", keys->selfDestruct, 0x16},
        {"fine turn: left shift", keys->fineTurn, 0x2A},
        {"turn left: left", keys->turnLeft, 0xCB},
        {"turn right: right", keys->turnRight, 0xCD},
        {"weapon 1", keys->weapons[0], 0x02},
        {"weapon 2", keys->weapons[1], 0x03},
        {"weapon 3", keys->weapons[2], 0x04},
        {"weapon 4", keys->weapons[3], 0x05},
        {"weapon 5", keys->weapons[4], 0x06},
        {"weapon 6", keys->weapons[5], 0x07},
        {"weapon 7", keys->weapons[6], 0x08},
        {"weapon 8", keys->weapons[7], 0x09},
    };
    for (const Key& k : table) EXPECT_EQ(k.bound, k.code) << k.action;
}

TEST_F(GameSetupTest, TheMaterialsAndTheDevicesBaseStatesAndProjection) {
    ASSERT_NE(litMaterial, nullptr);
    ASSERT_NE(notLitMaterial, nullptr);
    // One grey level stands for all four components, so the lit material's ambient and emissive
    // have alpha 0 too. With emissive 1 the notLit material reaches full brightness without any
    // light; the lit one, with ambient and emissive 0, stays black until a light falls on it.
    struct Colours {
        Material* material;
        const char* name;
        float diffuse, ambient, emissive;  // grey levels, alpha alike
    } materials[] = {{notLitMaterial, "notLit", 1, 1, 1}, {litMaterial, "lit", 1, 0, 0}};
    for (const Colours& m : materials) {
        EXPECT_STREQ(m.material->GetName(), m.name);
        const D3DMATERIAL8* record = m.material->GetD3DMaterial();
        const std::string name = m.name;
        ExpectColorEq(record->Diffuse, m.diffuse, m.diffuse, m.diffuse, m.diffuse, name + " diffuse");
        ExpectColorEq(record->Ambient, m.ambient, m.ambient, m.ambient, m.ambient, name + " ambient");
        ExpectColorEq(record->Emissive, m.emissive, m.emissive, m.emissive, m.emissive, name + " emissive");
    }

    // The record reaches back to the device's creation, when the state cache was still fresh, so
    // the shade mode is expected here as well.
    ExpectBaseStates(fake().calls, "at start", true);
    // The count comes first because operator[] on the map would insert a missing entry, and the
    // comparison would then run on a matrix the game never set.
    ASSERT_EQ(fake().transforms.count(D3DTS_PROJECTION), 1u);
    ExpectMatrixEq(fake().transforms[D3DTS_PROJECTION], ExpectedProjection(), "projection");
}

// Deactivate gives up the Direct3D device and pauses the game; Activate creates the device anew
// and ends the pause. States, projection and meshes are lost with the old device and must all be
// supplied again.
TEST_F(GameSetupTest, ADeviceResetBringsBackTheStatesTheProjectionAndTheMeshes) {
    game->Deactivate();
    EXPECT_TRUE(paused);
    EXPECT_EQ(engineSystems.device->GetD3DDevice(), nullptr);
    // What the new device gets must come after the reset.
    fake().calls.clear();
    // Without this the projection from the start would still be in the map and satisfy the check
    // below.
    fake().transforms.clear();
    game->Activate();
    ASSERT_NE(engineSystems.device->GetD3DDevice(), nullptr);
    EXPECT_FALSE(paused);

    // False leaves out the shade mode, which the cache does not send a second time.
    ExpectBaseStates(fake().calls, "after the reset", false);
    ASSERT_EQ(fake().transforms.count(D3DTS_PROJECTION), 1u);
    ExpectMatrixEq(fake().transforms[D3DTS_PROJECTION], ExpectedProjection(), "projection");

    // Every mesh is loaded again: each one draws.
    for (int handle = 0; handle < meshCount; ++handle) {
        // Cleared for each handle; otherwise the first mesh's draw call would count for all the
        // later ones.
        fake().calls.clear();
        meshManager->Render(handle);
        EXPECT_FALSE(fake().Named("DrawIndexedPrimitive").empty()) << meshManager->Get(handle)->GetName();
    }
}

}  // namespace
