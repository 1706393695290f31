/*
 * Builds the model meshes, turns each into X-file text and hands it to the output under models/,
 * with asteroids numbered 0 to 4 and letters named after themselves.
 */
#include "assets/Meshes.h"

void WriteMeshes(Output& out) {
    out.Text("models/spaceship.x", WriteXFile(MakeShipMesh()));
    out.Text("models/square.x", WriteXFile(MakeSquareMesh()));
    for (int i = 0; i < 5; ++i)
        out.Text("models/asteroid" + std::to_string(i) + ".x", WriteXFile(MakeAsteroidMesh(i)));
    out.Text("models/flames.x", WriteXFile(MakeFlamesMesh()));
    out.Text("models/shield.x", WriteXFile(MakeShieldMesh()));
    for (char letter : {'x', 'b', 's', 'f', 'l'})
        out.Text(std::string("models/") + letter + ".x", WriteXFile(MakeLetterMesh(letter)));
}
