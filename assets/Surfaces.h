// Surfaces.h - the skins of the lit meshes: the eight asteroid types, the
// detail map laid over them, the glow of the type-8 asteroid and the ship.

#pragma once

#include "assets/Output.h"

// asteroid0.png (plain rock) to asteroid7.png (dark armour); tileable.
void MakeAsteroidSkins(Output& out);
// Mid-grey on average: the game modulates it in twice, so grey is neutral.
void MakeDetail(Output& out);
// Sampled by camera-space normals with wrap-around: tileable.
void MakeReflection(Output& out);
// The ship seen from above, nose at the top (the ship mesh maps x and z
// straight onto u and v).
void MakeSpaceshipSkin(Output& out);
