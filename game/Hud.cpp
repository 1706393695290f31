// Hud.cpp - the heads-up display of the playing screen: score and lives,
// the status panel with the energy and hull bars, the weapon panel with
// power pips and ammunition, and the on-screen message.

#include "game/Hud.h"

#include "foundation/String.h"
#include "game/DeviceCodes.h"
#include "game/GameGlobals.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/TextStyle.h"
#include "graphics/Graphics2D.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"

namespace {

constexpr Rect2D kWholeTexture{0.0f, 1.0f, 0.0f, 1.0f};
constexpr ColorARGB kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr ColorARGB kCover{0.5f, 0.0f, 0.0f, 0.0f};
constexpr ColorARGB kPip{1.0f, 0.24f, 0.82f, 0.55f};
constexpr ColorARGB kEnergyColor{1.0f, 0.1f, 0.4f, 1.0f};
constexpr ColorARGB kHullColor{1.0f, 1.0f, 0.2f, 0.1f};

constexpr int kWeaponBoxes = 4;
// Left edge of each 48 x 48 weapon box, from the middle of the screen.
constexpr float kBoxLeft[kWeaponBoxes] = {-120.0f, -56.0f, 8.0f, 72.0f};
// Each box's three pips, from its left edge.
constexpr float kPipSpan[3][2] = {{4.0f, 15.0f}, {18.0f, 30.0f}, {33.0f, 45.0f}};

void Quad(Graphics2D* drawer, Rect2D screen, ColorARGB color, Rect2D texture, int blend,
          int handle) {
    drawer->DrawQuad(screen, color, texture, blend, handle, 0.0f);
}

String Number(int value) {
    String text;
    text += value;
    return text;
}

void DrawNumber(Graphics2D* drawer, float x, float y, int value) {
    DrawStyledText(drawer, x, y, Number(value), kSmallText);
}

// Ammunition centred under its box by half its width in small characters.
void DrawAmmo(Graphics2D* drawer, float x, float y, int value) {
    const String text = Number(value);
    DrawStyledText(drawer, x - 3.0f * static_cast<float>(text.Length()), y, text, kSmallText);
}

}  // namespace

void DrawHud() {
    Device3D* device = engineSystems.device;
    Graphics2D* drawer = engineSystems.graphics2D;
    PlayerShip* ship = playerShip;
    device->SetPointFilter(0);
    if (!hudVisible || !drawer || !ship) return;

    // Already loaded at the level start: this only confirms the handle.
    if (textureLoader) textureLoader->Load(0, "gradient.png", textureGradient);

    const float w = device->GetWidth();
    const float h = device->GetHeight();
    const float mid = w / 2.0f;
    drawer->Begin(true);

    device->SetBilinearFilter(0);
    DrawNumber(drawer, 17.0f, 80.0f, ship->score);
    DrawNumber(drawer, 17.0f, 110.0f, ship->lives);

    // Only the panel's top 72 rows lie inside the window.
    device->SetPointFilter(0);
    Quad(drawer, Rect2D{h - 72.0f, h + 184.0f, mid - 128.0f, mid + 128.0f}, kWhite, kWholeTexture,
         kBlendAdditiveAlpha, textureInterface);

    // Levels above 3 still show three pips.
    for (int k = 0; k < kWeaponBoxes; ++k) {
        const float left = mid + kBoxLeft[k];
        for (int n = 0; n < 3; ++n) {
            if (ship->powerLevel[k] <= n) continue;
            Quad(drawer, Rect2D{h - 18.0f, h - 14.0f, left + kPipSpan[n][0], left + kPipSpan[n][1]},
                 kPip, kWholeTexture, kBlendAlpha, kNoTexture);
        }
    }

    // The laser's ammunition is not shown.
    device->SetBilinearFilter(0);
    DrawAmmo(drawer, mid - 35.0f, h - 46.0f, ship->ammo[1]);
    DrawAmmo(drawer, mid + 28.0f, h - 46.0f, ship->ammo[2]);
    DrawNumber(drawer, mid + 90.0f, h - 46.0f, ship->ammo[3]);

    // Drawn after the pips, so the other weapons' pips darken too.
    device->SetPointFilter(0);
    for (int k = 0; k < kWeaponBoxes; ++k) {
        if (k == ship->weapon) continue;
        const float left = mid + kBoxLeft[k];
        Quad(drawer, Rect2D{h - 59.0f, h - 11.0f, left, left + 48.0f}, kCover, kWholeTexture,
             kBlendAlpha, kNoTexture);
    }

    // The bars crop the gradient to their filled part instead of stretching
    // it. Energy below 0 is not clamped; the hull is measured against 100.
    Quad(drawer, Rect2D{0.0f, 128.0f, 0.0f, 128.0f}, kWhite, kWholeTexture, kBlendAdditiveAlpha,
         textureStats);
    const float e = ship->energy / ship->maxEnergy;
    Quad(drawer, Rect2D{20.0f, 35.0f, 20.0f, 20.0f + 100.0f * e}, kEnergyColor,
         Rect2D{0.0f, 1.0f, 0.0f, e}, kBlendAdditiveAlpha, textureGradient);
    Quad(drawer, Rect2D{52.0f, 67.0f, 20.0f, 20.0f + ship->hull}, kHullColor,
         Rect2D{0.0f, 1.0f, 0.0f, ship->hull / 100.0f}, kBlendAdditiveAlpha, textureGradient);

    const float length = static_cast<float>(messageText.Length());
    DrawStyledText(drawer, mid - 6.0f * length, h / 2.0f - 36.0f, messageText, kLargeText);

    drawer->End();
}
