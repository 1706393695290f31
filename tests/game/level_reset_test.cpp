// The reset before each level: the textures are loaded again and the world
// emptied, and the shared render modes serve every level instead of a new
// set piling up level after level.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/AsteroidRules.h"
#include "game/GameTypes.h"
#include "game/Level.h"
#include "game/Resources.h"
#include "tests/game/fake_game_device.h"
#include "tests/game/objects_fixture.h"
#include "tests/game/working_folder.h"

namespace objectstest {
namespace {

class LevelResetTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        folder.CopyFromGame("textures");
        // After World::SetUp, which empties engineSystems.
        device = std::make_unique<FakeGameDevice>();
        Add(new LightSequence());  // the sun in slot 0, as a level has it
        SpawnShip();
    }
    void TearDown() override {
        device.reset();
        World::TearDown();
    }

    static std::vector<RenderMode*> SharedModes() {
        std::vector<RenderMode*> modes = {gradientMode, shieldMode, shield3Mode, reflectionMode};
        modes.insert(modes.end(), asteroidModes, asteroidModes + 8);
        return modes;
    }

    WorkingFolder folder;
    std::unique_ptr<FakeGameDevice> device;
};

TEST_F(LevelResetTest, EveryLevelUsesTheSameTwelveRenderModes) {
    ResetLevel();
    const std::vector<RenderMode*> first = SharedModes();
    for (RenderMode* mode : first) ASSERT_NE(mode, nullptr);
    for (int level = 0; level < 4; ++level) {
        // The level's objects point at the modes until the reset deletes them.
        for (int type = 0; type < 9; ++type)
            AddAsteroid(D3DXVECTOR3(200.0f + 10.0f * type, 0.0f, 0.0f), 20.0f, type, 20.0f)
                ->SetRenderMode(GetAsteroidMaterial(type));
        ResetLevel();
        EXPECT_EQ(SharedModes(), first) << "level " << level;
    }
    EXPECT_EQ(CountGameType(kGameTypeAsteroid), 0);
}

TEST_F(LevelResetTest, KeptModesTakeTheSlotsOfTheLatestLoad) {
    ResetLevel();
    // Slots that no load gives: the next reset must write every one of them.
    for (RenderMode* mode : SharedModes())
        for (int& texture : mode->textures) texture = -7;
    ResetLevel();
    EXPECT_EQ(gradientMode->textures[0], textureGradient);
    EXPECT_EQ(shieldMode->textures[0], textureShield);
    EXPECT_EQ(shield3Mode->textures[0], textureShield3);
    EXPECT_EQ(reflectionMode->textures[0], textureReflection);
    for (int n = 0; n < 8; ++n) {
        // A loaded file gives its own slot again.
        int slot = -1;
        std::string file = "textures\\asteroid" + std::to_string(n) + ".png";
        device->Get()->LoadTexture(slot, file.c_str(), true);
        EXPECT_EQ(asteroidModes[n]->textures[0], slot) << n;
        EXPECT_EQ(asteroidModes[n]->textures[1], textureDetail) << n;
    }
    // The presets' own settings stay as made.
    EXPECT_EQ(shieldMode->blendMode, 3);
    EXPECT_FALSE(shieldMode->zWrite);
    EXPECT_EQ(asteroidModes[0]->stageCount, 2);
}

}  // namespace
}  // namespace objectstest
