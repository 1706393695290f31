// InfoScreen.cpp - one frame of a full-screen picture that fades in from
// white, stands, and fades out to white at its end or on a skip.

#include "game/InfoScreen.h"

#include "AudioManager/source/AudioManager2.h"
#include "InputManager/Keyboard.h"
#include "foundation/String.h"
#include "game/DeviceCodes.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Resources.h"
#include "graphics/ColorARGB.h"
#include "graphics/DrawTexture.h"
#include "graphics/device3d.h"

// Shows a timed picture one frame per call, keeping its progress between calls in infoScreenTimer,
// fadeTimer and the two variables here. The first call loads the picture and starts the timer;
// later calls draw it with a white layer over it while it fades. A running fadeTimer means the
// screen is on its way out, whether by time or by key. The caller repeats the call until it
// returns false, then moves on.
int32_t infoScreenTexture = 0;
float infoScreenDuration = 0.0f;

namespace {

constexpr int kKeySpace = 0x39;
constexpr int kKeyEscape = 0x01;
// After the fade-out starts, the screen ends this much later, whatever
// the fade time.
constexpr uint32_t kFadeOutEnd = 1000;
// Keys skip a screen only after this much of it has been seen.
constexpr uint32_t kSkipAfter = 500;

void DrawWhite(Device3D* device, float alpha) {
    DrawTexture(engineSystems.graphics2D, device, ColorARGB{alpha, 1.0f, 1.0f, 1.0f}, kBlendAlpha, -1);
}

}  // namespace

bool ShowInfoScreen(const char* file, float duration, float fade) {
    return ShowInfoScreenFrame(file, duration, fade, game->GetFrameTime());
}

bool ShowInfoScreenFrame(const char* file, float duration, float fade, float frameTime) {
    Device3D* device = engineSystems.device;
    if (!device) return true;
    // A lost device ends this frame before the timers advance, so the screen resumes where it
    // stood.
    if (!device->IsDeviceOk()) {
        game->Deactivate();
        return true;
    }

    infoScreenTimer.Advance(frameTime);
    fadeTimer.Advance(frameTime);

    // A stopped timer marks a new screen. File and duration are taken only here; later calls'
    // values are ignored until this screen ends.
    if (!infoScreenTimer.IsRunning()) {
        if (engineSystems.audio) engineSystems.audio->PlayLooped(musicIntro);
        infoScreenDuration = duration;
        String picture("textures\\");
        if (file) picture += file;
        device->LoadTexture(infoScreenTexture, picture.CStr(), false);
        infoScreenTimer.Start();
        fadeTimer.Stop();
    }

    const uint32_t t = infoScreenTimer.GetElapsed();
    bool done = false;

    device->Clear(0xFF000000u);
    device->BeginScene();
    DrawTexture(engineSystems.graphics2D, device, ColorARGB{1.0f, 1.0f, 1.0f, 1.0f}, kBlendAlpha,
                infoScreenTexture);

    if (static_cast<float>(t) < fade) {
        // Runs from -1 to 0 and is negated below: at t = 125 with a fade of 500 it is -0.75, so
        // the white is 0.75 opaque.
        float alpha = static_cast<float>(t) / fade - 1.0f;
        DrawWhite(device, alpha < 0.0f ? -alpha : alpha);
    }

    // With a duration of 10000 and a fade of 500, the fade-out starts once t passes 9500. That
    // frame only starts the timer; white is drawn from the next.
    if (static_cast<float>(t) > infoScreenDuration - fade || fadeTimer.IsRunning()) {
        if (!fadeTimer.IsRunning()) {
            fadeTimer.Start();
        } else {
            const uint32_t tf = fadeTimer.GetElapsed();
            const float alpha = static_cast<float>(tf) < fade ? static_cast<float>(tf) / fade : 1.0f;
            DrawWhite(device, alpha);
            if (tf > kFadeOutEnd) done = true;
        }
    }

    device->EndScene();
    device->Present();

    Keyboard* keyboard = engineSystems.keyboard;
    if (keyboard && keyboard->Update() && t > kSkipAfter) {
        // The test keeps a second press from restarting a fade already under way.
        if (keyboard->KeyPressed(kKeySpace) && !fadeTimer.IsRunning()) fadeTimer.Start();
        if (keyboard->KeyPressed(kKeyEscape) && !fadeTimer.IsRunning()) fadeTimer.Start();
    }

    if (done) {
        device->ReleaseTexture(infoScreenTexture);
        // Without this stop the next screen would skip its loading step.
        infoScreenTimer.Stop();
        fadeTimer.Stop();
        if (engineSystems.audio) engineSystems.audio->Stop(musicIntro);
        return false;
    }
    return true;
}
