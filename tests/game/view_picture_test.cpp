// view_picture_test.cpp - playing frames drawn by the real OpenGL device in
// the game's own window after the game's own set-up, read back as pixels:
// the ship's flames, shield and bullets, the HUD and the statistics. Needs
// a display (Xvfb in CI).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "game/Bullet.h"
#include "game/Effects.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/GameTypes.h"
#include "game/Level.h"
#include "game/PlayerDeath.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/platform.h"
#include "platform/win32/win32.h"
#include "tests/game/working_folder.h"
#include "tests/support/test_window.h"

namespace {

class ViewPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        UseOffscreenVideoWithoutDisplay();
        for (const char* folder : {"data", "textures", "models", "audio"}) folder_.CopyFromGame(folder);
        platform::d3d8::SetFramePacing(false);
        platform::d3d8::SetOffScreenBackBuffer(true);  // frames are read after Present
        game = new Game();
        game->Create("Quorv", "Quorvane - Another one of those pointless games in which you shoot asteroids",
                     100, 100, 800, 620);
        game->Show();
        game->OnInit();
        ASSERT_NE(engineSystems.device, nullptr);
        ASSERT_NE(engineSystems.device->GetD3DDevice(), nullptr) << "no OpenGL device (is there a display?)";
        LoadTextures(engineSystems.device);
        engineSystems.device->LoadTexture(backgroundTexture, "textures\\bg_belt.png", true);
        SpawnPlayerShip();
        gameState = 1;
        RunAt(gameClock, 5000);  // past the level's fade-in
        messageText = "";
    }
    void TearDown() override {
        if (game) game->OnShutdown();  // deletes the game too
        game = nullptr;
        platform::d3d8::SetFramePacing(true);
        platform::d3d8::SetOffScreenBackBuffer(false);
        platform::d3d8::SetGeneralProgram(false);
        platform::d3d8::ForceProgramCacheFull(false);
        platform::d3d8::ForceProgramRefusals(0);
    }
    static void RunAt(Timer& timer, uint32_t milliseconds) {
        timer.Start();
        timer.Advance(static_cast<float>(milliseconds) / 1000.0f);
    }

    // Draws a frame and keeps what it showed.
    void Render() {
        game->OnRender();
        UINT w = 0, h = 0;
        ASSERT_TRUE(platform::d3d8::ReadBackBuffer(engineSystems.device->GetD3DDevice(), pixels, w, h));
        width = int(w);
        height = int(h);
    }
    uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Pixels of the box whose colour differs from the same box of another frame.
    int Changed(const std::vector<uint32_t>& before, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((pixels[size_t(y) * width + x] & 0xFFFFFF) != (before[size_t(y) * width + x] & 0xFFFFFF)) ++n;
        return n;
    }
    int Reddish(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = Pixel(x, y);
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r > 150 && g < 80 && b < 80) ++n;
            }
        return n;
    }
    // A frame with much to draw: the ship's flames, shield and light, a
    // bullet, an explosion with its light, the HUD and the statistics.
    void SetUpBusyFrame() {
        playerShip->thrusting = true;
        playerShip->shieldOn = true;
        RunAt(*playerShip->shieldTimer, 1000);
        showStats = true;
        CreateExplosion(D3DXVECTOR3(120, 0, 80), 40);
        engineSystems.particles->Update(0.2f);
        int id = 0;
        Bullet* bullet = new Bullet();
        bullet->SetPosition(0, 0, 100);
        bullet->SetScale(6, 6, 20);
        bullet->SetMesh(meshManager->Get(meshSquare));
        scene->Add(id, bullet);
    }
    // The frame drawn with the general program or the ones made for each
    // state, as its pixels.
    std::vector<uint32_t> BusyFrame(bool general) {
        platform::d3d8::SetGeneralProgram(general);
        crt::srand(7);  // flames turn at random as they are drawn
        Render();
        platform::d3d8::SetGeneralProgram(false);
        return pixels;
    }
    size_t MadePrograms() const { return platform::d3d8::MadeProgramCount(engineSystems.device->GetD3DDevice()); }

    void Save(const char* name) {
        if (const char* dir = std::getenv("QUORVANE_SHOTS")) {
            std::string path = std::string(dir) + "/" + name + ".ppm";
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) return;
            std::fprintf(f, "P6 %d %d 255\n", width, height);
            for (uint32_t p : pixels) {
                unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
    }

    WorkingFolder folder_;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// The ship sits in the middle of the 800 x 600 screen, nose up.
constexpr int kCentreX = 400, kCentreY = 300;

TEST_F(ViewPictureTest, FlamesShieldAndBulletsShowAroundTheShip) {
    Render();
    Save("plain");
    const std::vector<uint32_t> plain = pixels;

    playerShip->thrusting = true;
    Render();
    Save("flames");
    // Behind the ship: below its centre on screen.
    EXPECT_GT(Changed(plain, kCentreX - 20, kCentreY, kCentreX + 20, kCentreY + 60), 20);
    playerShip->thrusting = false;

    playerShip->shieldOn = true;
    RunAt(*playerShip->shieldTimer, 1000);
    Render();
    Save("shield");
    // A shell wider than the ship.
    EXPECT_GT(Changed(plain, kCentreX - 30, kCentreY - 30, kCentreX + 30, kCentreY + 30), 200);
    playerShip->shieldOn = false;

    int id = 0;
    Bullet* bullet = new Bullet();
    bullet->SetPosition(0, 0, 100);  // 100 units up the field
    bullet->SetScale(6, 6, 20);
    bullet->SetMesh(meshManager->Get(meshSquare));
    scene->Add(id, bullet);
    Render();
    Save("bullet");
    EXPECT_GT(Changed(plain, kCentreX - 20, kCentreY - 160, kCentreX + 20, kCentreY - 60), 10);
}

// The general program against the programs made for each state, on the
// busy frame.
TEST_F(ViewPictureTest, ProgramsMadeForEachStateDrawTheGeneralProgramsFrame) {
    SetUpBusyFrame();
    BusyFrame(false);  // a first frame settles what drawing moves (the camera follows the ship)
    const std::vector<uint32_t> general = BusyFrame(true);
    BusyFrame(false);
    EXPECT_GE(MadePrograms(), 4u);
    EXPECT_EQ(Changed(general, 0, 0, width, height), 0);
    showStats = false;
}

// States left without a program of their own, by a full cache or by a
// driver that refuses a program, draw with the general program: the busy
// frame is the one the programs made for each state drew, on a device made
// again (the game's way back from losing the focus) that starts with none.
struct Fallback {
    const char* name;
    int refusedAtCreation;  // CreateDevice's program of the default state
    bool cacheFull;         // from then on no program is made for any state
    int refusedInFrame;     // the programs of the frame's first states
};
const Fallback kFallbacks[] = {
    {"DefaultStateProgramRefusedAtCreation", 1, false, 0},
    {"FullCache", 0, true, 0},
    {"ProgramRefusedInTheFrame", 0, false, 1},
};

void PrintTo(const Fallback& fallback, std::ostream* out) { *out << fallback.name; }

class ViewFallbackTest : public ViewPictureTest, public ::testing::WithParamInterface<Fallback> {};

TEST_P(ViewFallbackTest, TheGeneralProgramDrawsTheSpecialisedFrame) {
    const Fallback& fallback = GetParam();
    SetUpBusyFrame();
    BusyFrame(false);  // settles the camera
    const std::vector<uint32_t> specialised = BusyFrame(false);
    const size_t made = MadePrograms();
    platform::d3d8::ForceProgramRefusals(fallback.refusedAtCreation);
    game->Deactivate();
    game->Activate();
    ASSERT_NE(engineSystems.device->GetD3DDevice(), nullptr) << "no device made again";
    const size_t created = MadePrograms();
    platform::d3d8::ForceProgramCacheFull(fallback.cacheFull);
    platform::d3d8::ForceProgramRefusals(fallback.refusedInFrame);
    BusyFrame(false);
    const size_t refused = size_t(fallback.refusedAtCreation + fallback.refusedInFrame);
    EXPECT_EQ(MadePrograms(), fallback.cacheFull ? created : made - refused);
    EXPECT_EQ(Changed(specialised, 0, 0, width, height), 0);
    showStats = false;
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, ViewFallbackTest, ::testing::ValuesIn(kFallbacks),
                         [](const ::testing::TestParamInfo<Fallback>& info) { return std::string(info.param.name); });

TEST_F(ViewPictureTest, StatisticsShowInRedBelowTheHud) {
    Render();
    EXPECT_LT(Reddish(10, 400, 200, 490), 5);
    showStats = true;
    Render();
    Save("stats");
    EXPECT_GT(Reddish(10, 400, 200, 490), 50);
    showStats = false;
}

TEST_F(ViewPictureTest, ALostDeviceTurnsTheFrameIntoADeactivation) {
    platform::d3d8::ForceDeviceLost(true);
    game->OnRender();
    platform::d3d8::ForceDeviceLost(false);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(engineSystems.device->GetD3DDevice(), nullptr);  // released, nothing drawn

    // Back on activation, and the next frame draws again.
    game->Activate();
    ASSERT_NE(engineSystems.device->GetD3DDevice(), nullptr);
    EXPECT_FALSE(paused);
    showStats = true;
    Render();
    EXPECT_GT(Reddish(10, 400, 200, 490), 50);
    showStats = false;
}

// Focus regained (the window procedure, where no frame can catch): a
// picture gone since the device was lost ends the game as a frame's failure
// does, with the reason in the log and on screen, and exit status 1.
TEST_F(ViewPictureTest, AFailedReactivationThroughTheWindowProcedureEndsTheGame) {
    std::vector<std::string> alerts;
    platform::SetMessageBoxHook([&](const char* text, const char*) { alerts.push_back(text); });
    exitStatus = 0;
    game->Deactivate();
    ASSERT_TRUE(std::filesystem::remove("textures/laser.png"));
    EXPECT_NO_THROW(Window::WndProc(game->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0));
    platform::SetMessageBoxHook(nullptr);
    const std::string message = "Failed to create texture \"textures\\laser.png\" (D3DXERR_INVALIDDATA)";
    std::string log = logText.CStr();
    ASSERT_GE(log.size(), message.size() + 1);
    EXPECT_EQ(log.substr(log.size() - message.size() - 1), message + "\n");
    EXPECT_EQ(alerts, std::vector<std::string>{message});
    EXPECT_EQ(exitStatus, 1);
    EXPECT_TRUE(paused) << "nothing plays on until the loop ends";
    exitStatus = 0;
}

}  // namespace
