// ShotLight.cpp - a projectile's own light.

#include "game/ShotLight.h"

#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"

// Ties a point light to a projectile by scene id instead of by pointer: adding hands the id back
// to the shot, moving looks the object up again on each call, and removing clears the id. An id of
// -1 means no light.
void AddShotLight(SceneObject* shot, float r, float g, float b, float a, float range,
                  int32_t& lightId) {
    lightId = -1;
    Scene* owner = shot->GetScene();
    if (!owner) return;

    D3DXVECTOR3 position;
    shot->GetPosition(&position);
    Light* light = new Light(Light::kPoint, "no name");
    light->SetPositionVector(position);
    light->SetDiffuse(r, g, b, a);
    light->SetRange(range);
    light->SetAttenuation0(1.0f);
    LightSequence* sequence = new LightSequence();
    // MoveShotLight finds the light again under this same key, -1.
    sequence->SetLight(light, -1, 0.0f);

    int id = -1;
    owner->Add(id, sequence);
    // A full scene: the shot flies without a light, and has none to move
    // or remove later.
    if (id < 0) {
        delete sequence;
        return;
    }
    lightId = id;
}

void MoveShotLight(SceneObject* shot, int32_t lightId) {
    Scene* owner = shot->GetScene();
    if (!owner || lightId < 0) return;
    SceneObject* object = nullptr;
    owner->Get(lightId, object);
    // The cast below is valid only for a LightSequence, so an empty slot or another kind of object
    // ends the call.
    if (!object || object->GetKind() != SceneObject::kLightSequence) return;
    Light* light = static_cast<LightSequence*>(object)->GetLight(-1);
    if (!light) return;
    D3DXVECTOR3 position;
    shot->GetPosition(&position);
    light->SetPositionVector(position);
}

void RemoveShotLight(SceneObject* shot, int32_t& lightId) {
    Scene* owner = shot->GetScene();
    if (owner && lightId >= 0) owner->Remove(lightId);
    lightId = -1;
}
