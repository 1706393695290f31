// The playing step's timing (long frames, slow motion, pause), the level
// end it notices, and the timing of a picture screen.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "game/EventQueue.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/InfoScreen.h"
#include "game/PlayerShip.h"
#include "game/PlayingStep.h"
#include "graphics/Object3D.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"
#include "graphics/device3d.h"
#include "tests/game/fake_game_device.h"
#include "tests/game/fake_game_keyboard.h"
#include "tests/game/working_folder.h"

namespace {

// Remembers the time step the scene gave it.
class StepRecorder : public SceneObject {
public:
    StepRecorder() {
        updatable = true;
        active = true;
    }
    void Update(float dt) override {
        lastDt = dt;
        updates++;
    }
    float lastDt = -1.0f;
    int updates = 0;
};

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game();
        scene = new Scene();
        eventQueue = new EventQueue(1000);
        engineSystems.particles = new ParticleManager(512);
        playerShip = new PlayerShip();
        playerShip->hull = 100.0f;
        playerShip->maxHull = 100.0f;
        recorder = new StepRecorder();
        int id = -1;
        scene->Add(id, recorder);
        paused = false;
        gameState = 1;
        messageText = "";
        for (Timer* timer : {&hitFlashTimer, &gameClock, &deathTimer, &fadeTimer, &infoScreenTimer}) {
            timer->Stop();
            timer->Reset();
        }
        gameClock.Start();
    }
    void TearDown() override {
        delete scene;  // the recorder with it
        scene = nullptr;
        delete eventQueue;
        eventQueue = nullptr;
        delete engineSystems.particles;
        engineSystems.particles = nullptr;
        delete playerShip;
        playerShip = nullptr;
        delete game;
        game = nullptr;
        gameState = 0;
        paused = false;
        messageText = "";
        dying = 0;
        controlsEnabled = true;
        deathTimer.Stop();
        deathTimer.Reset();
        gameClock.Stop();
        fadeTimer.Stop();
        infoScreenTimer.Stop();
    }

    // Keeps the level going: a 3D object of game type 0 counts as an asteroid.
    void AddAsteroidStandIn() {
        SceneObject* rock = new Object3D();
        rock->SetGameType(0);
        rock->DisableUpdate();
        rock->DisableCollision();
        int id = -1;
        scene->Add(id, rock);
    }

    FakeGameDevice fake;
    Device3D* device = fake.Get();
    StepRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(FrameStepTest, LongFrameMovesNothing) {
    AddAsteroidStandIn();
    RunPlayingStep(0.25f);
    EXPECT_EQ(gameClock.GetElapsed(), 0u);
    EXPECT_EQ(recorder->updates, 1);
    EXPECT_EQ(recorder->lastDt, 0.0f);
    RunPlayingStep(0.1f);  // the limit itself still counts
    EXPECT_EQ(gameClock.GetElapsed(), 100u);
}

TEST_F(FrameStepTest, SlowMotionSlowsTheWorldButNotTheClock) {
    AddAsteroidStandIn();
    playerShip->slowMotion = true;
    RunPlayingStep(0.08f);
    EXPECT_EQ(gameClock.GetElapsed(), 80u);
    EXPECT_FLOAT_EQ(recorder->lastDt, 0.01f);
}

TEST_F(FrameStepTest, PauseStopsEverythingButInput) {
    AddAsteroidStandIn();
    paused = true;
    playerShip->thrusting = true;
    playerShip->turnInput = 2.0f;
    RunPlayingStep(0.05f);
    EXPECT_EQ(gameClock.GetElapsed(), 0u);
    EXPECT_EQ(recorder->updates, 0);
    EXPECT_EQ(playerShip->turnInput, 0.0f);
    EXPECT_TRUE(playerShip->thrusting);  // cleared only in unpaused frames
}

TEST_F(FrameStepTest, EmptyLevelEndsOnceTheClockHasPassedThreeSecondsMore) {
    RunPlayingStep(0.05f);  // clock 50: the end is due at 3050
    EXPECT_STREQ(messageText.CStr(), "LEVEL COMPLETED");
    EXPECT_TRUE(fadeTimer.IsRunning());
    int frames = 1;
    while (gameState == 1 && frames < 200) {
        uint32_t before = gameClock.GetElapsed();
        RunPlayingStep(0.05f);
        frames++;
        if (gameState != 1) {
            EXPECT_LE(before, 3050u);
            EXPECT_GT(gameClock.GetElapsed(), 3050u);
        }
    }
    EXPECT_EQ(gameState, 3);
    // The message's own clearing event fell due at 3050 as well.
    EXPECT_STREQ(messageText.CStr(), "");
}

// The self-destruct key in the frame the level-end event falls due: the
// dying starts, the level goes on and a new countdown starts in the same
// frame, so the level ends three seconds later with the ship still dying.
TEST_F(FrameStepTest, ALevelEndThatFindsTheHullBelowZeroStartsTheDyingAndAFreshCountdown) {
    RunPlayingStep(0.05f);  // the end is due at 3050
    gameClock.Advance(3.0f);
    fadeTimer.Advance(3.0f);
    playerShip->hull = -1.0f;
    messageText = "";
    RunPlayingStep(0.05f);  // clock 3100: the event falls due
    EXPECT_EQ(gameState, 1);
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(playerShip->hull, 0.0f);
    EXPECT_TRUE(deathTimer.IsRunning());
    EXPECT_TRUE(fadeTimer.IsRunning());
    EXPECT_EQ(fadeTimer.GetElapsed(), 0u);  // restarted by this frame's test
    EXPECT_STREQ(messageText.CStr(), "LEVEL COMPLETED");

    int frames = 0;
    while (gameState == 1 && frames < 200) {
        const uint32_t before = gameClock.GetElapsed();
        RunPlayingStep(0.05f);
        frames++;
        if (gameState != 1) {
            EXPECT_LE(before, 6100u);
            EXPECT_GT(gameClock.GetElapsed(), 6100u);
        }
    }
    EXPECT_EQ(gameState, 3);
    EXPECT_EQ(dying, 1);  // carried over into the next level
    EXPECT_LT(deathTimer.GetElapsed(), 5000u);
}

TEST_F(FrameStepTest, PictureScreenWithoutKeysEndsAboutHalfASecondAfterItsDuration) {
    WorkingFolder folder;
    folder.CopyFromGame("textures");
    int frames = 0;
    uint32_t shownFor = 0;
    while (frames < 1000) {
        frames++;
        shownFor = infoScreenTimer.GetElapsed();
        if (!ShowInfoScreenFrame("intro.png", 10000.0f, 500.0f, 0.05f)) break;
    }
    EXPECT_GE(shownFor, 10500u);
    EXPECT_LE(shownFor, 10600u);
    EXPECT_FALSE(infoScreenTimer.IsRunning());
    EXPECT_FALSE(fadeTimer.IsRunning());
    EXPECT_EQ(device->GetTexture(infoScreenTexture), nullptr);  // released
    // The next screen starts fresh.
    EXPECT_TRUE(ShowInfoScreenFrame("intro.png", 10000.0f, 500.0f, 0.05f));
    EXPECT_EQ(infoScreenTimer.GetElapsed(), 0u);
}

namespace {

// A picture screen with a fake keyboard whose keys the test holds.
class PictureScreenKeysTest : public FrameStepTest {
protected:
    void SetUp() override {
        FrameStepTest::SetUp();
        folder.CopyFromGame("textures");
        keys = std::make_unique<FakeGameKeyboard>();
        ASSERT_NE(engineSystems.keyboard, nullptr);
    }
    void TearDown() override {
        keys.reset();
        FrameStepTest::TearDown();
    }
    // One 100 ms frame of a 10 s screen with these keys down.
    bool Frame(std::initializer_list<int> down) {
        keys->Hold(down);
        keys->now += 100;
        return ShowInfoScreenFrame("intro.png", 10000.0f, 500.0f, 0.1f);
    }

    WorkingFolder folder;
    std::unique_ptr<FakeGameKeyboard> keys;
};

}  // namespace

TEST_F(PictureScreenKeysTest, SpaceSkipsOnlyAfterTheFirstHalfSecond) {
    struct Case {
        uint32_t pressedAt;  // ms of the screen
        bool skips;
    } cases[] = {{400, false}, {500, false}, {600, true}};
    for (const Case& c : cases) {
        ASSERT_FALSE(infoScreenTimer.IsRunning());
        bool going = Frame({});  // the screen's first frame: t = 0
        while (going && infoScreenTimer.GetElapsed() + 100 < c.pressedAt) going = Frame({});
        ASSERT_TRUE(going);
        Frame({0x39});
        ASSERT_EQ(infoScreenTimer.GetElapsed(), c.pressedAt);
        EXPECT_EQ(fadeTimer.IsRunning(), c.skips) << c.pressedAt;
        // A skip ends the screen a second later; otherwise it stands.
        int frames = 0;
        while (Frame({}) && frames < 200) frames++;
        const int expected = c.skips ? 10 : 100;
        EXPECT_NEAR(frames, expected, 2) << c.pressedAt;
    }
}

TEST_F(PictureScreenKeysTest, TheStartScreenSetsLivesThreeAndScoreZeroInEveryFrame) {
    gameState = 0;
    for (int frame = 0; frame < 3; ++frame) {
        playerShip->lives = frame;
        playerShip->score = 1000 + frame;
        ASSERT_TRUE(game->OnFrame());
        EXPECT_EQ(playerShip->lives, 3) << frame;
        EXPECT_EQ(playerShip->score, 0) << frame;
    }
    EXPECT_EQ(gameState, 0);
}
