// QuitOnFailure.cpp

#include "game/QuitOnFailure.h"

#include "foundation/Exception.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Log.h"

// Sets the exit status before testing for a game, so Main's result is 1 once the loop ends.
void QuitOnFailure() {
    exitStatus = 1;
    if (game) game->Quit();
}

void StopOnFailure(const Exception& failure) {
    LogFailure(failure);
    Alert(failure.GetMessage());
    QuitOnFailure();
}
