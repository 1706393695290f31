// StartingShip.h - the player's ship as a run starts it: its speeds, hull,
// energy budget, weapons, shield shells and keys.

#pragma once

class PlayerShip;

// A new ship with the start values; the caller owns it.
PlayerShip* MakeStartingShip();
