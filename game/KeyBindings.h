// KeyBindings.h - the ship's 17 DirectInput key codes. Game::OnInit fills
// them; weapons 5 to 8 are stored but never read.

#pragma once

#include <cstdint>

struct KeyBindings {
    KeyBindings() {}

    int32_t fire = 0;
    int32_t shield = 0;
    int32_t slowMotion = 0;
    int32_t boost = 0;
    int32_t thrust = 0;
    int32_t selfDestruct = 0;
    int32_t fineTurn = 0;      // halves the turn step
    int32_t turnLeft = 0;
    int32_t turnRight = 0;
    int32_t weapons[8] = {};   // weapons 1 to 8
};
