// Materials.h - the two materials the game shares: "lit", which takes the
// scene's lights, and "notLit", which shines by itself.

#pragma once

// Makes litMaterial and notLitMaterial (GameGlobals.h) anew.
void MakeMaterials();
