// Construction and destruction of the scene-object family: InitDefaults
// runs the Init of the most derived class, each destructor level runs its
// Release once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Object3D.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"

namespace {

std::vector<std::string> calls;

// A class whose Init sets nothing: everything stays at its default.
class Bare : public SceneObject {
public:
    Bare() { InitDefaults(); }
    ~Bare() override { Destroy(); }
    void Update(float) override { calls.push_back("update"); }
    void Draw(Device3D*, Graphics2D*) override { calls.push_back("draw"); }
    void Collide(SceneObject*) override { calls.push_back("collide"); }
};

TEST(SceneObject, AClassWhoseInitSetsNothingKeepsEveryDefault) {
    Bare o;
    EXPECT_EQ(o.GetKind(), -1);
    EXPECT_EQ(o.GetGameType(), -1);
    EXPECT_EQ(o.GetId(), -1);
    EXPECT_STREQ(o.GetName(), "");
    EXPECT_EQ(o.GetScene(), nullptr);
    EXPECT_FALSE(o.IsActive() || o.IsUpdatable() || o.IsVisible() || o.IsCollidable() || o.IsDead());
}

TEST(SceneObject, AnInactiveObjectInASceneIsNeverUpdatedDrawnOrCollided) {
    calls.clear();
    Scene scene;
    int a = -1, b = -1;
    Bare* first = new Bare;
    Bare* second = new Bare;
    first->EnableUpdate(), first->Show(), first->EnableCollision();
    second->EnableUpdate(), second->Show(), second->EnableCollision();
    scene.Add(a, first);
    scene.Add(b, second);
    scene.Update(0.016f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(first->GetId(), 0);
    EXPECT_EQ(second->GetScene(), &scene);
}

// A game class: its Init decides, whatever Object3D's Init did before.
class GameThing : public Object3D {
public:
    GameThing() { InitDefaults(); }
    ~GameThing() override {
        calls.push_back("~GameThing");
        Destroy();
    }
    void Init() override {
        calls.push_back("GameThing::Init");
        kind = kObject3D;
        gameType = 4;
        updatable = true;
        visible = false;
        collidable = true;
        active = true;
        Reset();
    }
    void Release() override { calls.push_back("GameThing::Release"); }
    void FreeResources() override { calls.push_back("GameThing::FreeResources"); }
};

// Object3D's Release reaches FreeResources: watch it in a class that keeps
// Object3D's Release.
class Plain3D : public Object3D {
public:
    Plain3D() { InitDefaults(); }
    ~Plain3D() override { Destroy(); }
    void FreeResources() override { calls.push_back("Plain3D::FreeResources"); }
};

TEST(SceneObject, InitDefaultsRunsTheInitOfTheClassUnderConstruction) {
    calls.clear();
    GameThing* o = new GameThing;
    // Object3D's constructor ran Object3D::Init (not recorded), then this
    // class's constructor its own Init, once.
    EXPECT_EQ(calls, (std::vector<std::string>{"GameThing::Init"}));
    EXPECT_EQ(o->GetGameType(), 4);
    EXPECT_FALSE(o->IsVisible());
    EXPECT_EQ(o->GetId(), -1);
    delete o;
}

TEST(SceneObject, EachDestructorLevelRunsItsOwnRelease) {
    calls.clear();
    delete static_cast<SceneObject*>(new GameThing);
    // The game class's Release; Object3D's level then runs Object3D::Release,
    // whose FreeResources is Object3D's own by then (empty).
    EXPECT_EQ(calls, (std::vector<std::string>{"GameThing::Init", "~GameThing", "GameThing::Release"}));

    calls.clear();
    delete static_cast<SceneObject*>(new Plain3D);
    // Inherited Release at the Plain3D level reaches the override once.
    EXPECT_EQ(calls, (std::vector<std::string>{"Plain3D::FreeResources"}));
}

TEST(SceneObject, FlagOperations) {
    Object3D o;
    EXPECT_EQ(o.GetKind(), 1);
    EXPECT_TRUE(o.IsActive() && o.IsUpdatable() && o.IsVisible() && o.IsCollidable());
    o.DisableUpdate(), o.Hide(), o.DisableCollision();
    EXPECT_FALSE(o.IsUpdatable() || o.IsVisible() || o.IsCollidable());
    o.EnableUpdate(), o.Show(), o.EnableCollision();
    EXPECT_TRUE(o.IsUpdatable() && o.IsVisible() && o.IsCollidable());
    EXPECT_FALSE(o.IsDead());
    o.Kill();
    EXPECT_TRUE(o.IsDead());
    o.SetName("rock");
    EXPECT_STREQ(o.GetName(), "rock");
}

}  // namespace
