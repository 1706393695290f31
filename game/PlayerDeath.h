// PlayerDeath.h - the ship going out of the world and coming back.

#pragma once

// Every playing frame: a hull below 1 starts the five-second dying sequence;
// at its end a life goes and the ship is back at the centre, or, with no
// life left, the death screen follows.
void UpdatePlayerDeath();
// Puts the ship at the centre with full hull and energy, adds it and its
// light to the scene.
void SpawnPlayerShip();
