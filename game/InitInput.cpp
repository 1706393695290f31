// InitInput.cpp - the input manager with its keyboard and mouse, made anew
// at start-up and at every activation.

#include "InputManager/InputManager.h"
#include "InputManager/Keyboard.h"
#include "InputManager/Mouse.h"
#include "foundation/Exception.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Log.h"
#include "game/QuitOnFailure.h"
#include "game/Resources.h"

void InitInput() {
    if (engineSystems.input) {
        delete engineSystems.input;
        engineSystems.input = nullptr;
    }
    if (engineSystems.keyboard) {
        delete engineSystems.keyboard;
        engineSystems.keyboard = nullptr;
    }
    if (engineSystems.mouse) {
        delete engineSystems.mouse;
        engineSystems.mouse = nullptr;
    }
    try {
        Log("Initing input...");
        engineSystems.input = new InputManager(game->GetHandle());
        engineSystems.input->CreateKeyboard(&engineSystems.keyboard);
        engineSystems.input->CreateMouse(&engineSystems.mouse);
    } catch (const Exception& e) {
        LogFailure(e);
        if (e.GetSeverity() == 0) {
            QuitOnFailure();
            return;
        }
    }
    // A recoverable failure (a mouse that cannot be acquired) lets play go on.
    Log("DONE!\n");
}
