// Meshes.h - every mesh the game loads, as text X files under models/.
// The world is seen from above (0, 500, 0): an object's own y points at the
// camera and its z is its forward.

#pragma once

#include "assets/Mesh.h"
#include "assets/Output.h"

// Bounding radius 20; guns at x +-12.45 (z 1.6) and +-14.532 (z 0.655).
MeshData MakeShipMesh();
// Unit square in the x-z plane facing +y; bullets stretch it along z.
MeshData MakeSquareMesh();
// Rocks of bounding radius 54 (the game scales them by mass / 54);
// detail 0 is the coarsest, 4 the finest.
MeshData MakeAsteroidMesh(int detail);
// The exhaust behind the ship (negative z), in ship space.
MeshData MakeFlamesMesh();
// A closed sphere of radius 50.
MeshData MakeShieldMesh();
// Block letters X, B, S, F or L within about +-5 units.
MeshData MakeLetterMesh(char letter);

void WriteMeshes(Output& out);
