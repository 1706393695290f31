// Game.h - the game's application class, plugged into the Window base. It
// adds no fields: the game's state lives in the globals of GameGlobals.h.
// The hooks are defined by the files of what they do: the frame step in
// GameStates.cpp, drawing in Render.cpp, set-up, device loss and shutdown in
// GameSetup.cpp.

#pragma once

#include "application3d/application3d.h"

class Game final : public Window {
public:
    Game() {}
    ~Game() {}

    // The game-state machine, one step per frame; always true.
    bool OnFrame() override;
    void OnInit() override;
    // Deletes the engine objects and, last, the Game object itself.
    void OnShutdown() override;
    // Re-creates the graphics device and what depends on it.
    void OnActivate() override;
    // Pauses and releases the device and its resources.
    void OnDeactivate() override;
    // Draws one playing frame; called by OnFrame.
    void OnRender() override;

    // The playing step: input, timers, due events, particles, the scene,
    // the ship's death sequence and the level-end test.
    void UpdateGame();
};
