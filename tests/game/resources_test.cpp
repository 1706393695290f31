// Handles: numbered at start-up so that their count sizes the engine
// tables, then overwritten by the slots that loading gives; failures are
// logged and stop the routine where they happen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Resources.h"
#include "graphics/MultiTextureMode.h"
#include "graphics/TransparentMode.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "tests/game/fake_game_device.h"
#include "tests/game/working_folder.h"

TEST(ResourceNumberingTest, HandlesAreNumberedInTableOrderBeforeMain) {
    // Checked before any loading test can overwrite them: gtest runs this
    // file's tests in order and no other test loads sounds.
    EXPECT_EQ(soundCount, 13);
    EXPECT_EQ(meshCount, 14);
    EXPECT_EQ(soundLaser, 0);
    EXPECT_EQ(musicIntro, 3);
    EXPECT_EQ(soundExtraLife, 12);
}

namespace {

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game();
        logText = "";
        folder.CopyFromGame("models");
        folder.CopyFromGame("textures");
    }
    void TearDown() override {
        delete meshManager;
        meshManager = nullptr;
        delete game;
        game = nullptr;
        logText = "";
    }

    WorkingFolder folder;
    FakeGameDevice fake;
    Device3D* device = fake.Get();
};

}  // namespace

TEST_F(LoadingTest, MeshHandlesEqualTheirNumbers) {
    LoadMeshes();
    EXPECT_STREQ(logText.CStr(), "Loading meshes...DONE!\n");
    const int32_t handles[] = {meshSpaceship, meshSquare,  meshAsteroid0, meshAsteroid1, meshAsteroid2,
                               meshAsteroid3, meshAsteroid4, meshFlames,   meshShield,    meshLetterX,
                               meshLetterB,   meshLetterS,   meshLetterF,  meshLetterL};
    for (int i = 0; i < 14; i++) {
        EXPECT_EQ(handles[i], i);
        ASSERT_NE(meshManager->Get(i), nullptr) << i;
    }
    EXPECT_STREQ(meshManager->Get(meshFlames)->GetName(), "models\\flames.x");
}

TEST_F(LoadingTest, MissingMeshStopsTheLoadWithoutDone) {
    folder.Remove("models/flames.x");
    LoadMeshes();
    std::string log = logText.CStr();
    EXPECT_EQ(log.rfind("Loading meshes...", 0), 0u) << log;
    EXPECT_EQ(log.find("DONE!"), std::string::npos) << log;
    EXPECT_EQ(log.back(), '\n');
    EXPECT_GT(log.size(), std::string("Loading meshes...\n").size());  // the mesh's message
    EXPECT_NE(meshManager->Get(meshShield - 2), nullptr);  // asteroid4, before the failure
    EXPECT_EQ(meshManager->Get(8), nullptr);               // shield.x, after it
}

TEST_F(LoadingTest, TexturesAndTheirRenderModes) {
    LoadTextures(device);
    EXPECT_STREQ(logText.CStr(), "");
    // Loaded twice: the later file's slot wins, the earlier stays loaded.
    int spread = -1, shield = -1;
    device->LoadTexture(spread, "textures\\spread.png", false);
    device->LoadTexture(shield, "textures\\shield.png", false);
    EXPECT_NE(textureGradient, spread);
    EXPECT_NE(textureShield, shield);
    int gradient = -1;
    device->LoadTexture(gradient, "textures\\gradient.png", false);
    EXPECT_EQ(gradient, textureGradient);

    ASSERT_NE(shieldMode, nullptr);
    EXPECT_EQ(shieldMode->blendMode, 3);
    EXPECT_FALSE(shieldMode->zWrite);
    EXPECT_EQ(shieldMode->textures[0], textureShield);
    // Each asteroid mode keeps the slot its own picture was given.
    int seventh = -1;
    device->LoadTexture(seventh, "textures\\asteroid7.png", true);
    EXPECT_EQ(textureAsteroid, seventh);
    for (int n = 0; n < 8; n++) {
        int slot = -1;
        std::string file = "textures\\asteroid" + std::to_string(n) + ".png";
        device->LoadTexture(slot, file.c_str(), true);
        ASSERT_NE(asteroidModes[n], nullptr);
        EXPECT_EQ(asteroidModes[n]->textures[0], slot) << n;
        EXPECT_EQ(asteroidModes[n]->textures[1], textureDetail) << n;
    }
    ASSERT_NE(reflectionMode, nullptr);
    EXPECT_EQ(reflectionMode->textures[0], textureReflection);
}

TEST_F(LoadingTest, MissingTextureLogsAndLeavesLaterHandles) {
    LoadTextures(device);
    RenderMode* gradientModeBefore = gradientMode;
    device->ReleaseAllTextures();
    folder.Remove("textures/stats.png");
    LoadTextures(device);
    std::string log = logText.CStr();
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    EXPECT_NE(log.find("stats.png"), std::string::npos) << log;
    // gradient.png, loaded after stats.png, was never reached: the handle
    // holds the slot spread.png was given in this call.
    int spread = -1;
    device->LoadTexture(spread, "textures\\spread.png", false);
    EXPECT_EQ(textureGradient, spread);
    EXPECT_EQ(gradientMode, gradientModeBefore);
}
