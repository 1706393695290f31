// GameStates.cpp - the game-state machine run once per frame, and the
// playing step.

#include "foundation/Exception.h"
#include "game/Campaign.h"
#include "game/Controls.h"
#include "game/EventQueue.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/InfoScreen.h"
#include "game/LevelCompleted.h"
#include "game/QuitOnFailure.h"
#include "game/PlayerDeath.h"
#include "game/PlayerShip.h"
#include "game/PlayingStep.h"
#include "game/TimedEvent.h"
#include "graphics/ParticleManager.h"
#include "graphics/Scene.h"

namespace {

constexpr int32_t kStartScreen = 0;
constexpr int32_t kPlaying = 1;
constexpr int32_t kDeathScreen = 2;
constexpr int32_t kLevelFinished = 3;
constexpr int32_t kPictureScreen = 4;

constexpr float kScreenFade = 500.0f;  // ms
// A longer frame (one that loaded a level, say) moves nothing.
constexpr float kLongFrame = 0.1f;
constexpr float kSlowMotionFactor = 8.0f;

void HandleDueEvents() {
    TimedEvent** events = nullptr;
    int32_t count = 0;
    eventQueue->TakeDue(gameClock.GetElapsed(), events, count);
    for (int32_t i = 0; i < count; i++) {
        switch (events[i]->GetKind()) {
        case kEventShakeOff:
            shakeActive = false;
            break;
        case kEventLevelEnd:
            if (playerShip->hull < 0.0f) {
                // Self-destructed in this very frame: the dying starts now.
                // With the fade stopped, this frame's level-end test posts a
                // fresh countdown, so the level still ends three seconds on
                // (the dying carries over into the next level) instead of
                // staying white until F12.
                UpdatePlayerDeath();
                fadeTimer.Stop();
            } else {
                gameState = kLevelFinished;
            }
            break;
        case kEventClearMessage:
            messageText = "";
            break;
        default:
            break;
        }
        delete events[i];
    }
    delete[] events;
}

}  // namespace

void RunPlayingStep(float frameTime) {
    float dt = frameTime > kLongFrame ? 0.0f : frameTime;

    playerShip->turnInput = 0.0f;
    if (!paused) playerShip->thrusting = false;
    HandleInput(dt);
    if (paused) return;

    hitFlashTimer.Advance(dt);
    gameClock.Advance(dt);
    deathTimer.Advance(dt);
    fadeTimer.Advance(dt);
    HandleDueEvents();

    // Timers and events above ran at full speed.
    if (playerShip->slowMotion) dt /= kSlowMotionFactor;
    engineSystems.particles->Update(dt);
    scene->Update(dt);
    UpdatePlayerDeath();
    CheckLevelCompleted();
}

void Game::UpdateGame() { RunPlayingStep(GetFrameTime()); }

bool Game::OnFrame() {
    try {
        switch (gameState) {
        case kStartScreen:
            playerShip->lives = 3;
            playerShip->score = 0;
            if (!ShowInfoScreen("startscreen.png", 50000.0f, kScreenFade)) StartCampaign();
            break;
        case kPlaying:
            UpdateGame();
            OnRender();
            break;
        case kDeathScreen:
            if (!ShowInfoScreen("deathscreen.png", 10000.0f, kScreenFade)) {
                gameState = kPlaying;
                playerShip->lives = 3;
                StartCampaign();
            }
            break;
        case kLevelFinished:
            fadeTimer.Stop();
            NextCampaignItem();
            break;
        case kPictureScreen: {
            const char* file = currentCampaignItem >= 0 && currentCampaignItem < kCampaignCapacity
                                   ? campaignItems[currentCampaignItem].file
                                   : nullptr;
            if (!ShowInfoScreen(file, 10000.0f, kScreenFade)) NextCampaignItem();
            break;
        }
        default:
            break;
        }
    } catch (const Exception& e) {
        // A picture of a screen or a level that cannot be loaded: nothing
        // sensible can be shown, so the game stops with the reason.
        StopOnFailure(e);
    }
    return true;
}
