// Sprites.h - the glowing, additively drawn pictures: thruster flames,
// bolts, particles, the explosion flip-book, the shockwave ring and the
// three shield skins.

#pragma once

#include "assets/Output.h"

void MakeFlares(Output& out);
void MakeBolts(Output& out);
void MakeParticles(Output& out);
// 5 x 5 cells, row by row from the top left; the first cell is the start
// of the explosion.
void MakeExplosion(Output& out);
void MakeShockwave(Output& out);
// Skins for the sphere shell (u around it, so they tile across).
void MakeShields(Output& out);
