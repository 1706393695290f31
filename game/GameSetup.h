// GameSetup.h - making the engine objects at start-up.

#pragma once

// Makes the device, 2D drawing, texture loader, particles, sounds, input
// and meshes in that order.
void CreateSystems();
