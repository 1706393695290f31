// SceneObject.cpp - defaults and the construction and destruction rule of
// the scene-object family.

#include "graphics/SceneObject.h"

SceneObject::SceneObject() { InitDefaults(); }

// Runs this level's Release; the derived levels ran theirs already.
SceneObject::~SceneObject() { Destroy(); }

void SceneObject::InitDefaults() {
    id = -1;
    kind = kPlain;
    gameType = -1;
    name = "";
    scene = nullptr;
    updatable = false;
    visible = false;
    collidable = false;
    active = false;
    dead = false;
    Init();
}
