// GameGlobals.h - the game's global state, read and written across the game.

#pragma once

#include "foundation/String.h"

class Game;

extern Game* game;
extern String logText;
