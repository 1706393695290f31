// Main.cpp - the game program's entry.

#include "game/Game.h"
#include "game/GameGlobals.h"

// The window always has this outer size; the configured resolution sizes
// only the graphics device.
int Main() {
    game = new Game();
    game->Create("Quorv", "Quorvane - Another one of those pointless games in which you shoot asteroids",
                 100, 100, 800, 620);
    game->Show();
    game->Run();
    return 0;
}
