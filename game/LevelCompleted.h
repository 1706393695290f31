// LevelCompleted.h - noticing that a level's asteroids are gone.

#pragma once

#include <cstdint>

// Announces the end of the level once no asteroid is left; returns how many
// are left.
int32_t CheckLevelCompleted();
