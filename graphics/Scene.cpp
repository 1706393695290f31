// Scene.cpp - the object table, its passes and the subscriptions.

#include "graphics/Scene.h"

#include "graphics/Camera.h"
#include "graphics/SceneObject.h"
#include "graphics/Subscription.h"
#include "graphics/device3d.h"

//==============================================================================
// Construction
//==============================================================================
Scene::Scene()
    : camera(nullptr),
      objects(nullptr),
      count(0),
      capacity(kCapacity),
      subscriptions(nullptr),
      subscriptionCount(0),
      subscriptionCapacity(kSubscriptionCapacity),
      ownCamera(nullptr) {
    camera = ownCamera = new Camera(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f),
                                    D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    objects = new SceneObject*[capacity]();
    subscriptions = new Subscription*[subscriptionCapacity]();
}

Scene::~Scene() {
    DeleteAll();
    for (int i = 0; i < subscriptionCount; ++i) delete subscriptions[i];
    delete[] subscriptions;
    delete[] objects;
    delete ownCamera;
}

void Scene::GetCamera(Camera** out) { *out = camera; }

void Scene::SetCamera(Camera* newCamera) { camera = newCamera; }

//==============================================================================
// The object table
//==============================================================================
void Scene::Add(int& id, SceneObject* object) {
    int slot = 0;
    while (slot < capacity && objects[slot]) ++slot;
    if (slot == capacity) return;

    objects[slot] = object;
    object->SetScene(this);
    object->SetId(slot);
    // OnAdd may add objects of its own: they take the next empty slots.
    object->OnAdd();
    id = slot;
    if (slot >= count) count = slot + 1;
}

void Scene::Remove(int id) {
    if (id < 0 || id >= capacity) return;
    SceneObject* object = objects[id];
    Unsubscribe(object, -1, -1, -1, -1);
    if (!object) return;
    // Empty the slot first: the object's Release may remove further objects
    // and must not find itself in the table.
    objects[id] = nullptr;
    delete object;
}

void Scene::Get(int id, SceneObject*& out) {
    out = (id >= 0 && id < capacity) ? objects[id] : nullptr;
}

void Scene::Set(int id, SceneObject* object) {
    if (id > 0 && id < count) objects[id] = object;
}

void Scene::DeleteAll() {
    for (int i = 0; i < capacity; ++i) {
        SceneObject* object = objects[i];
        if (!object) continue;
        // Its subscriptions go with it, so that no event reaches a deleted
        // listener.
        Unsubscribe(object, -1, -1, -1, -1);
        objects[i] = nullptr;
        delete object;
    }
}

//==============================================================================
// Subscriptions
//==============================================================================
void Scene::Subscribe(SceneObject* listener, int event, int kind, int gameType, int id) {
    int slot = 0;
    while (slot < subscriptionCapacity && subscriptions[slot]) ++slot;
    if (slot == subscriptionCapacity) return;
    subscriptions[slot] = new Subscription{event, listener, kind, gameType, id};
    if (slot >= subscriptionCount) subscriptionCount = slot + 1;
}

namespace {

bool matches(int recorded, int wanted) { return wanted == -1 || recorded == wanted; }

// DistanceSquared's sum, inlined for the all-pairs loop: a sum of squares
// needs no absolute value, so the result is the same bit for bit.
inline float distanceSquared(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void Scene::Unsubscribe(SceneObject* listener, int event, int kind, int gameType, int id) {
    for (int i = 0; i < subscriptionCount; ++i) {
        Subscription* s = subscriptions[i];
        if (!s || s->listener != listener) continue;
        if (matches(s->event, event) && matches(s->kind, kind) && matches(s->gameType, gameType) &&
            matches(s->id, id)) {
            delete s;
            subscriptions[i] = nullptr;
        }
    }
}

void Scene::Dispatch(SceneObject* sender, int event, int parameter) {
    for (int i = 0; i < subscriptionCount; ++i) {
        // Read afresh: a listener's OnEvent may have dropped later records.
        Subscription* s = subscriptions[i];
        if (!s) continue;
        if (s->event != event && s->event != -1) continue;
        if (!sender) {
            if (s->kind != -1 || s->gameType != -1 || s->id != -1) continue;
        } else {
            if (s->kind != -1 && s->kind != sender->GetKind()) continue;
            if (s->gameType != -1 && s->gameType != sender->GetGameType()) continue;
            if (s->id != -1 && s->id != sender->GetId()) continue;
        }
        s->listener->OnEvent(sender, event, parameter);
    }
}

//==============================================================================
// Passes
//==============================================================================
void Scene::Render(Device3D* device, Graphics2D* drawer) {
    D3DXMATRIX view;
    D3DXVECTOR3 eye = camera->GetPositionField();
    D3DXVECTOR3 at = camera->GetTarget();
    D3DXVECTOR3 up = camera->GetUpVector();
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device->SetView(&view);

    for (int i = 0; i < count; ++i) {
        SceneObject* object = objects[i];
        if (object && object->IsActive() && object->IsVisible()) object->Draw(device, drawer);
    }
}

void Scene::Update(float dt) {
    // count and the slots are read again at every step: an object added
    // above i is updated in this pass, one that was removed is passed over.
    for (int i = 0; i < count; ++i) {
        SceneObject* object = objects[i];
        if (object && object->IsActive() && object->IsUpdatable()) object->Update(dt);
    }

    Collide();

    for (int i = 0; i < count; ++i) {
        SceneObject* object = objects[i];
        if (object && object->IsDead()) Remove(i);
    }
}

void Scene::Collide() {
    // The list is taken once: what an earlier Collide kills, hides or adds
    // changes nothing until the next pass.
    colliders.clear();
    for (int i = 0; i < count; ++i) {
        SceneObject* object = objects[i];
        if (object && object->IsActive() && object->IsCollidable()) colliders.push_back(object);
    }

    const size_t n = colliders.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        SceneObject* first = colliders[i];
        // The first object's sphere is read once per row and again after
        // every Collide call, the only code that may have changed it.
        D3DXVECTOR3 p;
        first->GetPosition(&p);
        float firstRadius = first->GetRadius();
        for (size_t j = i + 1; j < n; ++j) {
            SceneObject* second = colliders[j];
            D3DXVECTOR3 q;
            second->GetPosition(&q);
            float d2 = distanceSquared(p, q);
            float r = firstRadius + second->GetRadius();
            // Strictly: touching spheres do not collide; a NaN never does.
            if (d2 < r * r) {
                first->Collide(second);
                second->Collide(first);
                first->GetPosition(&p);
                firstRadius = first->GetRadius();
            }
        }
    }
}
