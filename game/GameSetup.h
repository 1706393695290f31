// GameSetup.h - making the engine objects at start-up.

#pragma once

// Makes the device with its base states, 2D drawing, the texture loader,
// the projection, sounds, input, meshes and, last, the particle manager.
void CreateSystems();
