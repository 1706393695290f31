// Game.h - the game's application class, plugged into the Window base.

#pragma once

#include "application3d/application3d.h"

class Game : public Window {
public:
    Game() {}
    ~Game() {}
};
