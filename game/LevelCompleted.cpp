// LevelCompleted.cpp

#include "game/LevelCompleted.h"

#include "game/GameGlobals.h"
#include "game/GameTypes.h"
#include "game/Message.h"
#include "game/TimedEvent.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"

// Ends a level once the scene holds no asteroids: it starts the fade and posts the end event for
// 3000 ms later. The running fade timer keeps later frames from posting it again.
int32_t CheckLevelCompleted() {
    int32_t count = 0;
    for (int i = 0; i < scene->GetCount(); i++) {
        SceneObject* object = nullptr;
        scene->Get(i, object);
        // A slot may be null, as ResetLevel makes the ship's.
        if (object && object->GetKind() == SceneObject::kObject3D &&
            object->GetGameType() == kGameTypeAsteroid) {
            count++;
        }
    }
    // While the fade runs the end is already on its way.
    if (count == 0 && !fadeTimer.IsRunning()) {
        fadeTimer.Reset();
        fadeTimer.Start();
        PostEvent(kEventLevelEnd, 3000);
        ShowMessage("LEVEL COMPLETED", 3000);
    }
    return count;
}
