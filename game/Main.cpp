// Main.cpp - the game program's entry.

#include "foundation/Exception.h"
#include "game/Game.h"
#include "game/GameGlobals.h"

// The window always has this outer size; the configured resolution sizes
// only the graphics device. The result is the program's exit status: 1 when
// no window could be made (no display, say) or the game quit because
// something failed, 0 otherwise.
int Main() {
    game = new Game();
    try {
        game->Create("Quorv", "Quorvane - Another one of those pointless games in which you shoot asteroids",
                     100, 100, 800, 620);
    } catch (const Exception& e) {
        Alert(e.GetMessage());
        delete game;
        game = nullptr;
        return 1;
    }
    game->Show();
    game->Run();
    return exitStatus;
}
