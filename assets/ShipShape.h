// ShipShape.h - measures of the player's ship shared by its mesh, its skin
// and its thruster flames (ship space: x across, y up, z forward).

#pragma once

// The skin maps x and z in [-20, 20] straight onto u and v.
constexpr float kShipUvHalfExtent = 20.0f;
// The two engines sit at x = +-kShipEngineX at the tail.
constexpr float kShipEngineX = 3.2f;
constexpr float kShipTailZ = -13.0f;
