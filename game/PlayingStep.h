// PlayingStep.h - one playing frame's update, given the frame time in
// seconds (Game::UpdateGame passes the window's).

#pragma once

// Input, game timers, due events, particles, the scene, the ship's death
// sequence and the level-end test. A frame longer than 0.1 s moves nothing.
void RunPlayingStep(float frameTime);
