// Controls.h - the keyboard turned into the player's commands, once per
// playing frame.

#pragma once

// Keys that always work (F1 device reset, Escape quit, F12 level skip, P
// pause, I statistics), then, unless paused or while the ship is dying, the
// ship's own bindings: weapons, shield, slow motion, self-destruct, thrust
// and boost, turning and fire. dt is the frame time in seconds (0 after a
// long frame). Takes no input at all without a keyboard or when its update
// fails.
void HandleInput(float dt);
