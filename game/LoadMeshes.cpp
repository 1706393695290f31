// LoadMeshes.cpp - the meshes, loaded in handle order so that each handle
// keeps its number.

#include "foundation/Exception.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Log.h"
#include "game/QuitOnFailure.h"
#include "game/Resources.h"
#include "graphics/mesh.h"

// Replaces the mesh manager with a fresh one and fills it from the model files, one handle at a
// time. The old manager is freed and its pointer cleared first, so a constructor that throws
// leaves null, which the spawning code tests for. An exception from one load skips the loads after
// it and the closing log line.
void LoadMeshes() {
    if (meshManager) {
        delete meshManager;
        meshManager = nullptr;
    }
    try {
        Log("Loading meshes...");
        meshManager = new MeshManager(meshCount, engineSystems.device);
        meshManager->Load(meshSpaceship, "models\\spaceship.x");
        meshManager->Load(meshSquare, "models\\square.x");
        meshManager->Load(meshAsteroid0, "models\\asteroid0.x");
        meshManager->Load(meshAsteroid1, "models\\asteroid1.x");
        meshManager->Load(meshAsteroid2, "models\\asteroid2.x");
        meshManager->Load(meshAsteroid3, "models\\asteroid3.x");
        meshManager->Load(meshAsteroid4, "models\\asteroid4.x");
        meshManager->Load(meshFlames, "models\\flames.x");
        meshManager->Load(meshShield, "models\\shield.x");
        meshManager->Load(meshLetterX, "models\\x.x");
        meshManager->Load(meshLetterB, "models\\b.x");
        meshManager->Load(meshLetterS, "models\\s.x");
        meshManager->Load(meshLetterF, "models\\f.x");
        meshManager->Load(meshLetterL, "models\\l.x");
        Log("DONE!\n");
    } catch (const Exception& e) {
        LogFailure(e);
        // Other severities let the game go on with the meshes loaded so far.
        if (e.GetSeverity() == 0) QuitOnFailure();
    }
}
