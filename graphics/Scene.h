// Scene.h - the engine's object manager: a fixed table of scene objects with
// the world's passes (update, all-pairs collision, removal of the dead) and
// the drawing pass, the Camera the view is made from, and the table of
// event subscriptions.
//
// The scene owns the objects in its table. Both tables are allocated once
// at full size; an addition takes the lowest empty slot, a full table
// ignores it, and the passes walk slots below the high-water count.

#pragma once

#include <vector>

class Camera;
class Device3D;
class Graphics2D;
class SceneObject;
struct Subscription;

class Scene {
public:
    static constexpr int kCapacity = 65536;
    static constexpr int kSubscriptionCapacity = 32768;

    Scene();
    ~Scene();

    void GetCamera(Camera** out);
    // The old camera is not deleted.
    void SetCamera(Camera* camera);

    // Stores the object in the lowest empty slot, gives it this scene and the
    // slot as its id, calls its OnAdd, then writes the slot into id. A full
    // table stores nothing and leaves id alone; the object stays the caller's.
    void Add(int& id, SceneObject* object);
    // Drops the subscriptions of the object in the slot, deletes it and
    // empties the slot. The count stays.
    void Remove(int id);
    // The object in the slot, null for an empty slot or an id outside the table.
    void Get(int id, SceneObject*& out);
    // For 0 < id < count only: overwrites the slot and does nothing else;
    // the old object is neither deleted nor told, the new one gets no id.
    void Set(int id, SceneObject* object);
    int GetCount() const { return count; }
    // Deletes every object of the table in slot order; the count stays.
    void DeleteAll();

    void Subscribe(SceneObject* listener, int event, int kind, int gameType, int id);
    // Drops the listener's subscriptions whose event, kind, game type and id
    // each equal the argument or the argument is -1.
    void Unsubscribe(SceneObject* listener, int event, int kind, int gameType, int id);
    // Calls OnEvent of every listener whose subscription matches; a null
    // sender reaches only subscriptions that filter no sender.
    void Dispatch(SceneObject* sender, int event, int parameter);

    // Sets the view from the camera, then draws every active visible object.
    void Render(Device3D* device, Graphics2D* drawer);
    // One world step: updates, the collision pass, removal of the dead.
    void Update(float dt);
    // Tests every pair of the active collidable objects; called by Update.
    void Collide();

private:
    Camera* camera;                    // the view's camera
    SceneObject** objects;             // capacity slots, null = empty; the index is the id
    int count;                         // one more than the highest slot Add ever filled
    int capacity;                      // kCapacity
    Subscription** subscriptions;      // subscription capacity slots, null = empty
    int subscriptionCount;             // one more than the highest slot ever filled
    int subscriptionCapacity;          // kSubscriptionCapacity

    Camera* ownCamera;                 // the one the constructor made; freed with the scene
    std::vector<SceneObject*> colliders;  // the collision pass's list, kept to reuse its memory
};
