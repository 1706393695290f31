// Materials.cpp - the colours of the shared materials.

#include "game/Materials.h"

#include "game/GameGlobals.h"
#include "graphics/Material.h"

// Gives notLit full white emission, so it shows without any light, while lit has zero ambient and
// emission and leaves only its white diffuse to answer the lights.
void MakeMaterials() {
    notLitMaterial = new Material("notLit");
    notLitMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    notLitMaterial->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    notLitMaterial->SetEmissive(1.0f, 1.0f, 1.0f, 1.0f);
    litMaterial = new Material("lit");
    litMaterial->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    litMaterial->SetAmbient(0.0f, 0.0f, 0.0f, 0.0f);
    litMaterial->SetEmissive(0.0f, 0.0f, 0.0f, 0.0f);
}
