// render_test.cpp - Game::OnRender and its drawing steps on the recording
// fake device: camera and shake, background, flashes and fades, the shield
// light and shells, thruster flames and bullets.

#include <cmath>

#include "game/Bullet.h"
#include "game/GameTypes.h"
#include "game/Render.h"
#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "tests/game/view_fixture.h"

namespace {

using viewtest::DrawnMesh;
using viewtest::DrawnQuad;
using viewtest::DrawSnapshot;

// Renders frames, or single drawing steps, on a fake device that records calls, quads, meshes and
// states, and checks the record. Time is set and not waited for: RunAt puts a clock at a given
// reading, and the next frame draws the effect that belongs to it. The record grows until
// ClearCapture, so a test clears it before the frame it wants to look at. The game object is made
// after the base fixture is up and deleted before that is taken down.
class RenderTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        game = new Game();
        RunAt(gameClock, 1000);  // past the level's fade-in
    }
    void TearDown() override {
        delete game;
        game = nullptr;
        ViewTest::TearDown();
    }
    Camera* TheCamera() {
        Camera* camera = nullptr;
        scene->GetCamera(&camera);
        return camera;
    }
    // The untextured full-window quads of a frame: flashes and fades.
    std::vector<DrawnQuad> Overlays() {
        std::vector<DrawnQuad> out;
        // The background and the textured parts of the display are left out by the missing
        // texture, so a plain frame gives an empty list.
        for (const DrawnQuad& q : FullScreenQuads())
            if (!q.texture) out.push_back(q);
        return out;
    }
    std::vector<DrawnQuad> RenderOverlays() {
        // Without this, overlays of earlier frames would be counted again.
        fake().ClearCapture();
        game->OnRender();
        return Overlays();
    }
    D3DLIGHT8 ShipLight() {
        SceneObject* object = nullptr;
        // The cast that follows is unchecked, so the ship must be in the scene with its light
        // before this is called.
        scene->Get(playerShip->lightId, object);
        D3DLIGHT8 light{};
        static_cast<LightSequence*>(object)->GetLight(-1)->GetD3DLight(&light);
        return light;
    }
    static void ExpectMatrixEq(const D3DMATRIX& a, const D3DMATRIX& b) {
        // The index runs row by row, so a reported 6 means row 1, column 2. The tolerance allows
        // for rounding along different ways to the same matrix.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i / 4][i % 4], b.m[i / 4][i % 4], 1e-5) << i;
    }
};

TEST_F(RenderTest, AFrameClearsDrawsAndPresentsInOrder) {
    game->OnRender();
    auto calls = fake().calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().name, "Clear");
    // The clear colour is opaque black.
    EXPECT_EQ(calls.front().b, 0xFF000000u);
    EXPECT_EQ(fake().lastClearDepth, 1.0f);
    EXPECT_EQ(calls[1].name, "BeginScene");
    EXPECT_EQ(calls[calls.size() - 2].name, "EndScene");
    EXPECT_EQ(calls.back().name, "Present");
}

TEST_F(RenderTest, WithoutShakeTheCameraLooksStraightDownAndTheBackgroundIsAScreenWideSquare) {
    // Moves the camera away first, so that the rest position below must come from the frame
    // itself.
    TheCamera()->StorePosition(3, 4, 5);
    game->OnRender();
    Camera* camera = TheCamera();
    D3DXVECTOR3 p = camera->GetPositionField();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 500.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(camera->GetTarget().x, 0.0f);
    EXPECT_EQ(camera->GetTarget().y, 0.0f);
    EXPECT_EQ(camera->GetTarget().z, 0.0f);
    EXPECT_EQ(camera->GetUpVector().x, 0.0f);
    EXPECT_EQ(camera->GetUpVector().y, 0.0f);
    // The view runs straight down the y axis, so up has to be another axis; a y up vector would be
    // parallel to the view and give no orientation.
    EXPECT_EQ(camera->GetUpVector().z, 1.0f);
    EXPECT_TRUE(hudVisible);

    ASSERT_FALSE(fake().quads.empty());
    // The background is the first quad of the frame, which puts it under everything drawn later.
    const DrawnQuad& background = fake().quads.front();
    EXPECT_EQ(background.Left(), 0.0f);
    EXPECT_EQ(background.Top(), 0.0f);
    EXPECT_EQ(background.Right(), 800.0f);
    // The screen width is used for the height as well, which keeps the picture square.
    EXPECT_EQ(background.Bottom(), 800.0f);
    EXPECT_EQ(background.v[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(background.texture, TextureOf(backgroundTexture));
    EXPECT_EQ(background.srcBlend, DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(background.destBlend, DWORD(D3DBLEND_INVSRCALPHA));
}

TEST_F(RenderTest, ShakeMovesTheCameraAndTheBackgroundByOffsetsWithinHalfTheWidth) {
    shakeActive = true;
    bool sawNegative = false, sawPositive = false;
    // Each frame draws new offsets, so many frames are needed to see their range.
    for (int i = 0; i < 200; ++i) {
        fake().ClearCapture();
        game->OnRender();
        for (float c : {shakeOffset.x, shakeOffset.y, shakeOffset.z}) {
            EXPECT_GE(c, -5.0f);
            EXPECT_LT(c, 5.0f);
            // A quarter of the range lies beyond 2.5 on each side. With 600 values both flags must
            // come up, and offsets that stayed near zero or on one side would be noticed.
            sawNegative |= c < -2.5f;
            sawPositive |= c > 2.5f;
        }
        D3DXVECTOR3 p = TheCamera()->GetPositionField();
        EXPECT_FLOAT_EQ(p.x, shakeOffset.x);
        // The shake is added to the rest height of 500, while x and z rest at zero.
        EXPECT_FLOAT_EQ(p.y, 500.0f + shakeOffset.y);
        EXPECT_FLOAT_EQ(p.z, shakeOffset.z);
        const DrawnQuad& background = fake().quads.front();
        EXPECT_FLOAT_EQ(background.Left(), shakeOffset.x);
        // Seen from above, the world's z is the screen's vertical, so the z offset moves the top
        // edge. Right and bottom move by the same amounts, and the picture keeps its size.
        EXPECT_FLOAT_EQ(background.Top(), shakeOffset.z);
        EXPECT_FLOAT_EQ(background.Right(), 800.0f + shakeOffset.x);
        EXPECT_FLOAT_EQ(background.Bottom(), 800.0f + shakeOffset.z);
    }
    EXPECT_TRUE(sawNegative && sawPositive);

    // Slow motion shakes too; neither flag: back to rest.
    shakeActive = false;
    slowMotionActive = true;
    game->OnRender();
    // No direction can be foretold; it is enough that the height is off its rest value.
    EXPECT_NE(TheCamera()->GetPositionField().y, 500.0f);
    slowMotionActive = false;
    game->OnRender();
    // The offset itself must return to zero, not just stop changing, or the camera would stay
    // displaced.
    EXPECT_EQ(shakeOffset.x, 0.0f);
    EXPECT_EQ(TheCamera()->GetPositionField().y, 500.0f);
}

TEST_F(RenderTest, HitFlashFadesFromCappedAlphaToNothingAtHalfASecond) {
    // The figures agree with half of the time left, cut at 0.4: at 0 ms 0.5 is cut to 0.4 x 255 =
    // 102, at 100 ms it is just 0.4, and at 300 ms 0.5 x 200 / 500 = 0.2 gives 51. At 499 ms a
    // quad with alpha 0 is still drawn; from 500 ms there is none.
    struct Case {
        uint32_t elapsed;
        int alpha;  // -1: no flash
    } cases[] = {{0, 102}, {100, 102}, {300, 51}, {499, 0}, {500, -1}, {800, -1}};
    for (const Case& c : cases) {
        RunAt(hitFlashTimer, c.elapsed);
        auto overlays = RenderOverlays();
        if (c.alpha < 0) {
            EXPECT_TRUE(overlays.empty()) << c.elapsed;
            // The colour and blend checks need a quad to look at.
            continue;
        }
        ASSERT_EQ(overlays.size(), 1u) << c.elapsed;
        EXPECT_EQ(int(overlays[0].Alpha()), c.alpha) << c.elapsed;
        EXPECT_EQ(overlays[0].Rgb(), 0xFF0000u);
        EXPECT_EQ(overlays[0].srcBlend, DWORD(D3DBLEND_SRCALPHA));
        EXPECT_EQ(overlays[0].destBlend, DWORD(D3DBLEND_INVSRCALPHA));
    }
    // A stopped timer draws nothing, which is a different matter from one that has run past the
    // end.
    hitFlashTimer.Stop();
    EXPECT_TRUE(RenderOverlays().empty());
}

TEST_F(RenderTest, HitFlashIsBlueTintedWhileTheShieldIsOn) {
    playerShip->shieldOn = true;
    RunAt(hitFlashTimer, 300);
    auto overlays = RenderOverlays();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].Rgb(), 0x003399u);  // (0, 0.2, 0.6) x 255 truncated
}

TEST_F(RenderTest, LevelFadeInClearsDuringTheFirstHalfSecond) {
    // The alpha is the share of 500 ms still left, truncated: 250 / 500 x 255 = 127.5 becomes 127,
    // and 1 / 500 x 255 = 0.51 becomes 0.
    struct Case {
        uint32_t elapsed;
        int alpha;
    } cases[] = {{0, 255}, {250, 127}, {499, 0}, {500, -1}};
    for (const Case& c : cases) {
        // Moves the clock back into the fade that SetUp had put behind it.
        RunAt(gameClock, c.elapsed);
        auto overlays = RenderOverlays();
        if (c.alpha < 0) {
            EXPECT_TRUE(overlays.empty()) << c.elapsed;
            continue;
        }
        ASSERT_EQ(overlays.size(), 1u) << c.elapsed;
        EXPECT_EQ(int(overlays[0].Alpha()), c.alpha) << c.elapsed;
        EXPECT_EQ(overlays[0].Rgb(), 0xFFFFFFu);
    }
}

TEST_F(RenderTest, LevelFadeOutTurnsWhiteDuringTheLastHalfSecond) {
    // The fade takes the stretch from 2500 to 3000 ms: at 2750 half of 255 is 127. At exactly 2500
    // there is no quad yet, and after 3000 the white stays full instead of running over.
    struct Case {
        uint32_t elapsed;
        int alpha;
    } cases[] = {{0, -1}, {2500, -1}, {2750, 127}, {3000, 255}, {5000, 255}};
    for (const Case& c : cases) {
        RunAt(fadeTimer, c.elapsed);
        auto overlays = RenderOverlays();
        if (c.alpha < 0) {
            EXPECT_TRUE(overlays.empty()) << c.elapsed;
            continue;
        }
        ASSERT_EQ(overlays.size(), 1u) << c.elapsed;
        EXPECT_EQ(int(overlays[0].Alpha()), c.alpha) << c.elapsed;
        EXPECT_EQ(overlays[0].Rgb(), 0xFFFFFFu);
    }
    fadeTimer.Stop();
    EXPECT_TRUE(RenderOverlays().empty());
}

TEST_F(RenderTest, DyingHidesTheShipAndRespawnShowsItInTheSameFrame) {
    dying = 1;
    // SetupCamera switches both flags as well as placing the camera. They must change together, or
    // an unseen ship could still be hit.
    SetupCamera();
    EXPECT_FALSE(playerShip->IsVisible());
    EXPECT_FALSE(playerShip->IsCollidable());
    dying = 0;
    SetupCamera();
    EXPECT_TRUE(playerShip->IsVisible());
    EXPECT_TRUE(playerShip->IsCollidable());
}

TEST_F(RenderTest, ShieldLightGlowsBlueByEnergyAndIsOutOfRangeWhenOff) {
    playerShip->SetPosition(30, 0, -40);
    playerShip->shieldOn = true;
    // The colour is (0.4, 0.4, 1.0) times energy / 100, so 50 gives (0.2, 0.2, 0.5). Alpha stays 1
    // even with no energy left.
    struct Case {
        float energy;
        float r, g, b;
    } cases[] = {{100, 0.4f, 0.4f, 1.0f}, {50, 0.2f, 0.2f, 0.5f}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        playerShip->energy = c.energy;
        DrawShield(device(), playerShip);
        D3DLIGHT8 light = ShipLight();
        EXPECT_FLOAT_EQ(light.Diffuse.r, c.r);
        EXPECT_FLOAT_EQ(light.Diffuse.g, c.g);
        EXPECT_FLOAT_EQ(light.Diffuse.b, c.b);
        EXPECT_FLOAT_EQ(light.Diffuse.a, 1.0f);
        EXPECT_EQ(light.Range, 100.0f);
        EXPECT_EQ(light.Attenuation0, 1.0f);
        EXPECT_EQ(light.Position.x, 30.0f);
        // The light hangs 20 above the ship, while x and z follow it exactly.
        EXPECT_EQ(light.Position.y, 20.0f);
        EXPECT_EQ(light.Position.z, -40.0f);
    }
    playerShip->shieldOn = false;
    fake().ClearCapture();
    DrawShield(device(), playerShip);
    // The light stays in the scene when the shield is off; a range of 0 is what puts it out.
    EXPECT_EQ(ShipLight().Range, 0.0f);
    EXPECT_TRUE(fake().meshes.empty());
}

TEST_F(RenderTest, ShieldSwitchOnSpinsShellOneUpAndFadesBothShellsIn) {
    playerShip->shieldOn = true;
    playerShip->SetPosition(10, 0, 20);
    struct Case {
        // Alpha is elapsed / 250, held at 1 afterwards: 125 ms gives 0.5 and 249 ms gives 0.996.
        // The spin starts backwards at -5 and ends forwards at 1.
        uint32_t elapsed;
        float spin, alpha;
    } cases[] = {{0, -5, 0}, {125, -2, 0.5f}, {249, 1, 0.996f}, {400, 1, 1}};
    for (const Case& c : cases) {
        RunAt(*playerShip->shieldTimer, c.elapsed);
        // Takes away the turn of the previous case, so that the shell and the fresh reference
        // start from the same rotation.
        playerShip->shieldShell1->SetRotation(0, 0, 0);
        fake().ClearCapture();
        DrawShield(device(), playerShip);

        ASSERT_FALSE(fake().meshes.empty()) << c.elapsed;
        for (const DrawnMesh& m : fake().meshes) EXPECT_NEAR(m.material.Diffuse.a, c.alpha, 1e-6) << c.elapsed;
        // Both shells sit on the ship.
        EXPECT_EQ(fake().meshes.front().world.m[3][0], 10.0f);
        EXPECT_EQ(fake().meshes.back().world.m[3][2], 20.0f);

        // The spin shows in how far the shell turns in a tenth of a second.
        MovingObject reference(3);
        reference.SetAngularVelocity(c.spin, c.spin, c.spin);
        reference.Update(0.1f);
        playerShip->shieldShell1->Update(0.1f);
        D3DXMATRIX got, expected;
        playerShip->shieldShell1->GetRotationMatrix(&got);
        reference.GetRotationMatrix(&expected);
        ExpectMatrixEq(got, expected);
    }
    const D3DMATERIAL8* material = notLitMaterial->GetD3DMaterial();
    // The fade writes its alpha into the material, and a value left there would carry over to
    // whatever is drawn with it next.
    EXPECT_EQ(material->Diffuse.a, 1.0f);
}

TEST_F(RenderTest, AFreshHitLeavesShellOneUntexturedForATenthOfASecond) {
    playerShip->shieldOn = true;
    // Well past the fade-in of the shells.
    RunAt(*playerShip->shieldTimer, 1000);
    int shield = -1, shield2 = -1;
    textureLoader->Load(0, "shield.png", shield);
    textureLoader->Load(0, "shield2.png", shield2);
    // A null here would look just like the untextured shell expected below and hide a failed load.
    ASSERT_NE(TextureOf(shield), nullptr);
    ASSERT_NE(TextureOf(shield2), nullptr);

    // The case without a hit has to come first, since nothing stops the flash timer once a later
    // case has started it. The bare look ends at exactly 100 ms.
    struct Case {
        bool hit;
        uint32_t elapsed;
        IDirect3DTexture8* shell1;
    } cases[] = {{false, 0, TextureOf(shield)}, {true, 50, nullptr}, {true, 100, TextureOf(shield)}};
    for (const Case& c : cases) {
        if (c.hit) RunAt(hitFlashTimer, c.elapsed);
        fake().ClearCapture();
        game->OnRender();  // the shells are the frame's only meshes
        ASSERT_GE(fake().meshes.size(), 2u);
        // The first mesh belongs to shell one and the last to shell two, whose texture must not
        // change with the hit.
        EXPECT_EQ(fake().meshes.front().texture, c.shell1) << c.elapsed;
        EXPECT_EQ(fake().meshes.back().texture, TextureOf(shield2)) << c.elapsed;
    }
}

TEST_F(RenderTest, FlamesOnlyWhileThrustingBrighterWhileBoosting) {
    playerShip->thrusting = false;
    DrawThrusterFlames(device(), playerShip);
    // Without thrust not even a render state may be set.
    EXPECT_TRUE(fake().calls.empty());

    playerShip->SetPosition(5, 0, 7);
    // Turned and moved, so that a matrix with the position alone would not pass.
    playerShip->SetRotation(1.0f, 0, 0);
    D3DXMATRIX world;
    playerShip->GetWorldMatrix(&world);
    for (bool boosting : {false, true}) {
        playerShip->thrusting = true;
        playerShip->boosting = boosting;
        fake().ClearCapture();
        DrawThrusterFlames(device(), playerShip);
        ASSERT_FALSE(fake().meshes.empty());
        EXPECT_EQ(fake().meshes.front().texture, TextureOf(boosting ? textureFlare1 : textureFlare2));
        ExpectMatrixEq(fake().meshes.front().world, world);
        // One and one adds the flame's full colour to the picture, without regard to alpha.
        EXPECT_EQ(fake().states[D3DRS_SRCBLEND], DWORD(D3DBLEND_ONE));
        EXPECT_EQ(fake().states[D3DRS_DESTBLEND], DWORD(D3DBLEND_ONE));
    }
}

TEST_F(RenderTest, BulletsAreDrawnLaserFirstThenSpreadAtTheirWorldMatrices) {
    int ids[3];
    D3DXMATRIX worlds[3];
    // The spread shot enters the scene first, so drawing in scene order would fail. The expected
    // order of indexes is 1, 2, 0.
    const int types[3] = {kGameTypeSpread, kGameTypeLaser, kGameTypeLaser};
    for (int i = 0; i < 3; ++i) {
        Bullet* bullet = new Bullet();
        bullet->SetGameType(types[i]);
        // Different places make the three matrices distinct, so that each draw can be matched to
        // its bullet.
        bullet->SetPosition(10.0f * i, 0, 0);
        bullet->SetScale(6, 6, 20);
        bullet->GetWorldMatrix(&worlds[i]);
        scene->Add(ids[i], bullet);
    }
    int spread = -1;
    textureLoader->Load(0, "spread.png", spread);
    // One square may take several draws, so the number is measured and used as the step between
    // bullets below.
    const size_t perSquare = [&] {
        fake().ClearCapture();
        meshManager->Render(meshSquare);
        return fake().meshes.size();
    }();
    ASSERT_GT(perSquare, 0u);

    // Drops the square that was drawn for measuring.
    fake().ClearCapture();
    DrawBullets();
    ASSERT_EQ(fake().meshes.size(), 3 * perSquare);
    const DrawnMesh& first = fake().meshes[0];
    const DrawnMesh& second = fake().meshes[perSquare];
    const DrawnMesh& third = fake().meshes[2 * perSquare];
    EXPECT_EQ(first.texture, TextureOf(textureLaser));
    ExpectMatrixEq(first.world, worlds[1]);
    EXPECT_EQ(second.texture, TextureOf(textureLaser));
    ExpectMatrixEq(second.world, worlds[2]);
    EXPECT_EQ(third.texture, TextureOf(spread));
    ExpectMatrixEq(third.world, worlds[0]);
}

// One frame with every pass in it, each draw checked against the states,
// texture and material of the pass it belongs to, in the frame's order.
TEST_F(RenderTest, EachPassDrawsUnderItsOwnStatesInFrameOrder) {
    // The draws one mesh makes (one per subset).
    auto drawsOf = [this](int mesh) {
        fake().ClearCapture();
        meshManager->Render(mesh);
        return static_cast<int>(fake().meshes.size());
    };
    const int shieldDraws = drawsOf(meshShield), flameDraws = drawsOf(meshFlames), squareDraws = drawsOf(meshSquare);
    // If one of the three meshes drew nothing the product would be zero, and its pass would be
    // checked against no draws at all.
    ASSERT_GT(shieldDraws * flameDraws * squareDraws, 0);

    playerShip->shieldOn = true;
    // Past the fade-in, because the alpha of the shells is expected to be 1 below.
    RunAt(*playerShip->shieldTimer, 1000);
    playerShip->thrusting = true;
    for (int gameType : {kGameTypeLaser, kGameTypeSpread}) {
        Bullet* bullet = new Bullet();
        bullet->SetGameType(gameType);
        int id = -1;
        scene->Add(id, bullet);
    }
    device()->LoadTexture(textureParticleGlow, "textures\\particleGlow.png", true);
    engineSystems.particles = new ParticleManager(512);
    engineSystems.particles->SetDevice(device());
    auto* sparks = new ParticleEmitter(engineSystems.particles, 8, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), 0,
                                       3, textureParticleGlow);
    sparks->SetParams(2048, 8, 5.0f, 1.0f, 0.1f, 1);
    engineSystems.particles->Add(sparks);
    // One step before the frame, so that the emitter has particles to draw.
    engineSystems.particles->Update(0.01f);
    // Late enough for shell one to have its texture back after 100 ms, early enough for the flash
    // to show until 500 ms.
    RunAt(hitFlashTimer, 300);
    int shield = -1, shield2 = -1, spread = -1;
    textureLoader->Load(0, "shield.png", shield);
    textureLoader->Load(0, "shield2.png", shield2);
    textureLoader->Load(0, "spread.png", spread);

    fake().ClearCapture();
    game->OnRender();
    // The checks below read recorded values and need no particles. Cleaning up here also means
    // that a failing ASSERT, which leaves the test at once, cannot leave the pointer set.
    delete engineSystems.particles;
    engineSystems.particles = nullptr;

    using States = std::vector<std::pair<DWORD, DWORD>>;
    using StageStates = std::vector<std::tuple<DWORD, DWORD, DWORD>>;
    // Stage 0 multiplies texture and colour; the disabled stage 1 ends the chain, so that nothing
    // left by another pass blends in.
    const StageStates singleStage = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},
                                     {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                                     {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
                                     {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
    StageStates unlitStage = singleStage;
    unlitStage.push_back({0, D3DTSS_TEXCOORDINDEX, 0});
    // The shells test depth but do not write it, and they show both faces, so neither shell hides
    // the other or the far side of itself. Alpha weighs what they add, which is what lets them
    // fade.
    const States shieldStates = {{D3DRS_CULLMODE, D3DCULL_NONE},  {D3DRS_ALPHABLENDENABLE, TRUE},
                                 {D3DRS_ZENABLE, D3DZB_TRUE},     {D3DRS_ZWRITEENABLE, FALSE},
                                 {D3DRS_LIGHTING, TRUE},          {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                 {D3DRS_DESTBLEND, D3DBLEND_ONE}};
    const States flameStates = {{D3DRS_CULLMODE, D3DCULL_CCW},  {D3DRS_ALPHABLENDENABLE, TRUE},
                                {D3DRS_ZENABLE, D3DZB_TRUE},    {D3DRS_ZWRITEENABLE, FALSE},
                                {D3DRS_LIGHTING, FALSE},        {D3DRS_SRCBLEND, D3DBLEND_ONE},
                                {D3DRS_DESTBLEND, D3DBLEND_ONE}};
    States bulletStates = flameStates;
    // Replaces the cull mode by position, so it must remain the first entry of flameStates.
    // Bullets are flat squares and show from both sides.
    bulletStates[0] = {D3DRS_CULLMODE, D3DCULL_NONE};
    // A mark that is compared and never followed. It cannot be null, because null is the real
    // expectation for the untextured flash.
    IDirect3DTexture8* const anyTexture = reinterpret_cast<IDirect3DTexture8*>(1);

    struct Pass {
        const char* name;
        int draws;  // -1: what the other passes leave (the HUD)
        bool mesh, notLit;
        IDirect3DTexture8* texture;
        States states;
        StageStates stageStates;
    } passes[] = {
        {"background", 1, false, false, TextureOf(backgroundTexture),
         {{D3DRS_ALPHABLENDENABLE, FALSE}}, {}},
        {"shield shell 1", shieldDraws, true, true, TextureOf(shield), shieldStates, singleStage},
        {"shield shell 2", shieldDraws, true, true, TextureOf(shield2), shieldStates, singleStage},
        {"thruster flames", flameDraws, true, true, TextureOf(textureFlare2), flameStates, unlitStage},
        {"laser bullets", squareDraws, true, true, TextureOf(textureLaser), bulletStates, unlitStage},
        {"spread bullets", squareDraws, true, true, TextureOf(spread), bulletStates, unlitStage},
        {"particles", 1, false, false, TextureOf(textureParticleGlow),
         {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_ONE}},
         singleStage},
        // Each HUD quad brings its own blend code and texture.
        {"heads-up display", -1, false, false, anyTexture, {{D3DRS_ALPHABLENDENABLE, TRUE}},
         {{1, D3DTSS_COLOROP, D3DTOP_DISABLE}}},
        {"hit flash", 1, false, false, nullptr,
         {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}},
         {{0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR}, {0, D3DTSS_MINFILTER, D3DTEXF_LINEAR},
          {0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR}}},
    };
    const std::vector<DrawSnapshot>& draws = fake().draws;
    int counted = 0;
    for (const Pass& pass : passes) counted += pass.draws > 0 ? pass.draws : 0;
    // The display takes what the other passes leave. If each mesh took one draw they would need 8
    // in all, and a frame of 20 draws would leave 12.
    const int hudDraws = static_cast<int>(draws.size()) - counted;
    ASSERT_GT(hudDraws, 0) << draws.size();

    // Runs on across the passes, so one draw too many or too few shifts those after it and shows
    // up as wrong states.
    size_t next = 0;
    for (const Pass& pass : passes) {
        const int n = pass.draws < 0 ? hudDraws : pass.draws;
        for (int i = 0; i < n; ++i, ++next) {
            // Stops before the index runs past the recorded draws.
            ASSERT_LT(next, draws.size()) << pass.name;
            const DrawSnapshot& d = draws[next];
            EXPECT_EQ(d.mesh, pass.mesh) << pass.name << " " << i;
            if (pass.texture != anyTexture) {
                EXPECT_EQ(d.texture, pass.texture) << pass.name << " " << i;
            }
            for (const auto& [state, value] : pass.states)
                EXPECT_EQ(d.State(state), value) << pass.name << " " << i << " state " << state;
            for (const auto& [stage, state, value] : pass.stageStates)
                EXPECT_EQ(d.StageState(stage, state), value)
                    << pass.name << " " << i << " stage " << stage << " state " << state;
            if (pass.notLit) {
                // Full emissive makes the mesh show at full brightness whatever the lights do,
                // which matters for the shells, drawn with lighting on.
                EXPECT_EQ(d.material.Emissive.r, 1.0f) << pass.name;
                EXPECT_EQ(d.material.Diffuse.a, 1.0f) << pass.name;
            }
        }
    }
    // Every draw lies between BeginScene and EndScene.
    const auto& calls = fake().calls;
    // The size of the list stands for not found. If BeginScene is missing it stays there, and the
    // comparison below fails as it should.
    size_t begin = calls.size(), end = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "BeginScene" && begin == calls.size()) begin = i;
        if (calls[i].name == "EndScene") end = i;
    }
    ASSERT_LT(begin, end);
    // Here afterCalls is a number of calls and begin and end are indexes. With BeginScene at index
    // 1 the first draw must have at least 2 calls before it; with EndScene at index 40 the last
    // may have at most 40.
    EXPECT_GT(draws.front().afterCalls, begin);
    EXPECT_LE(draws.back().afterCalls, end);
}

}  // namespace
