// SceneObject.h - the base of everything that lives in a Scene: its identity
// there (kind, game type, slot, name, owning scene), the flags by which the
// scene's passes pick it, and the hooks the scene calls.
//
// Lifecycle: each constructor of the family ends with InitDefaults, which
// resets the fields below and calls the Init of the class whose constructor
// is running, so the most derived class's Init has the last word. Each
// destructor calls Destroy, which runs the Release of its own level: a game
// class's Release, then Object3D's, then this empty one.
//
// Code running inside Scene::Update kills objects, it does not remove them:
// the scene deletes the dead after its collision pass.

#pragma once

#include "graphics/Bounded.h"
#include "graphics/Positionable.h"

class Device3D;
class Graphics2D;
class Scene;

class SceneObject : public Positionable, public Bounded {
public:
    SceneObject();
    virtual ~SceneObject();

    // Called by Scene::Add once the object has its scene and id.
    virtual void OnAdd() {}
    virtual void Kill() { dead = true; }
    virtual bool IsDead() { return dead; }
    virtual void DisableUpdate() { updatable = false; }
    virtual void EnableUpdate() { updatable = true; }
    virtual void Hide() { visible = false; }
    virtual void Show() { visible = true; }
    virtual void DisableCollision() { collidable = false; }
    virtual void EnableCollision() { collidable = true; }
    virtual int GetId() { return id; }
    virtual void SetId(int slot) { id = slot; }
    // Sets kind, game type and flags; every class's Init sets all of them.
    virtual void Init() {}
    virtual void Release() {}
    // Called on both objects of an overlapping pair.
    virtual void Collide(SceneObject* other) {}
    virtual void Draw(Device3D* device, Graphics2D* drawer) {}
    virtual void Update(float dt) {}
    virtual void OnEvent(SceneObject* sender, int event, int parameter) {}

    void SetName(const char* text) { name = text; }
    const char* GetName() const { return name; }
    int GetKind() const { return kind; }
    int GetGameType() const { return gameType; }
    void SetGameType(int type) { gameType = type; }
    void SetScene(Scene* owner) { scene = owner; }
    Scene* GetScene() const { return scene; }
    bool IsVisible() const { return visible; }
    bool IsActive() const { return active; }
    bool IsCollidable() const { return collidable; }
    bool IsUpdatable() const { return updatable; }

    // Kinds of scene object.
    static constexpr int kPlain = -1;
    static constexpr int kLightSequence = 0;
    static constexpr int kObject3D = 1;

protected:
    // Resets every field to its default, then the virtual Init.
    void InitDefaults();
    // The virtual Release, as every destructor of the family calls it.
    void Destroy() { Release(); }

    int kind;            // kPlain, kLightSequence or kObject3D; written only by Init
    int gameType;        // the game's classification, -1 none
    int id;              // slot in the owning scene, -1 outside one
    const char* name;    // a label; the text is not owned
    Scene* scene;        // the owning scene, null outside one
    bool updatable;      // Scene::Update calls Update
    bool visible;        // Scene::Render calls Draw
    bool collidable;     // Scene::Collide tests it
    bool active;         // every pass but the removal of the dead skips it without; written only by Init
    bool dead;           // removed and deleted at the end of the next Scene::Update
};
