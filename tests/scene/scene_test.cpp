// The Scene: slots and count, the update pass, the collision pass, removal
// of the dead, the drawing pass and subscriptions.

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"
#include "tests/scene/FakeDevice.h"

namespace {

// A scene object that writes what happens to it into a shared log and runs
// optional behaviour in its hooks.
class Probe : public SceneObject {
public:
    // The position and radius are set after InitDefaults, so the constructor's arguments win over
    // any default. A null log is allowed and silences the probe; a log that is given must outlive
    // it, because the destructor still writes there.
    Probe(std::vector<std::string>* log, const std::string& tag, float x = 0, float r = 1)
        : log(log), tag(tag) {
        InitDefaults();
        SetPosition(x, 0, 0);
        SetRadius(r);
    }
    // The entry is written before this Destroy call, but after the body of a derived destructor.
    // Whatever a subclass destructor causes is therefore logged ahead of the subclass's own
    // "delete" line.
    ~Probe() override {
        if (log) log->push_back("delete " + tag);
        Destroy();
        if (deleted) *deleted = true;
    }
    void Init() override {
        kind = kObject3D;
        gameType = 3;
        updatable = visible = collidable = active = true;
    }
    void OnAdd() override {
        if (onAdd) onAdd(this);
    }
    void Update(float) override {
        if (log) log->push_back("update " + tag);
        if (onUpdate) onUpdate(this);
    }
    void Collide(SceneObject* other) override {
        // The cast is unchecked: a scene whose collision pass reaches a Probe may hold nothing but
        // Probes among its collidable objects.
        if (log) log->push_back(tag + " with " + static_cast<Probe*>(other)->tag);
        if (onCollide) onCollide(this);
    }
    void Draw(Device3D*, Graphics2D*) override {
        if (log) log->push_back("draw " + tag);
    }
    void OnEvent(SceneObject* sender, int event, int parameter) override {
        if (log) log->push_back("event " + std::to_string(event) + " to " + tag);
    }
    // Writes the flag directly and tells nobody, so the scene learns of it when a pass next looks
    // at the object.
    void SetActive(bool value) { active = value; }

    std::vector<std::string>* log;
    std::string tag;
    bool* deleted = nullptr;
    // Empty functions are skipped, so a test sets just the hook it needs. Each runs after its log
    // entry, which puts anything the hook causes later in the log.
    std::function<void(Probe*)> onAdd, onUpdate, onCollide;
};

// Fills slots 0 .. n-1 with plain probes far apart.
std::vector<Probe*> fill(Scene& scene, std::vector<std::string>* log, int n) {
    // Index and slot agree only if the scene was empty before. The pointers are borrowed: once the
    // scene deletes a probe, its entry here dangles.
    std::vector<Probe*> out;
    for (int i = 0; i < n; ++i) {
        // Neighbours lie 1000 apart while their radii add up to 2, so these probes put no
        // collision entries into the log of an Update.
        Probe* p = new Probe(log, std::to_string(i), 1000.0f * i, 1);
        int id = -1;
        scene.Add(id, p);
        out.push_back(p);
    }
    return out;
}

TEST(Scene, AddTakesTheLowestSlotAndCountIsAHighWaterMark) {
    Scene scene;
    fill(scene, nullptr, 5);
    EXPECT_EQ(scene.GetCount(), 5);
    scene.Remove(3);
    // Removal leaves a hole and does not lower the count, so a loop up to the count must expect
    // null slots.
    EXPECT_EQ(scene.GetCount(), 5);
    // Starts as a non-null value that points at nothing, so the null checked below can only have
    // been written by Get.
    SceneObject* got = reinterpret_cast<SceneObject*>(1);
    scene.Get(3, got);
    EXPECT_EQ(got, nullptr);

    Probe* again = new Probe(nullptr, "again");
    int id = -1;
    // Slots 0 to 2 and 4 are taken, so the hole at 3 is the lowest free one. It lies below the
    // count, which stays at 5.
    scene.Add(id, again);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(again->GetId(), 3);
    EXPECT_EQ(again->GetScene(), &scene);
    EXPECT_EQ(scene.GetCount(), 5);
}

TEST(Scene, OnAddRunsBeforeTheCallerLearnsTheIdAndItsAdditionsTakeTheNextSlots) {
    Scene scene;
    Probe* parent = new Probe(nullptr, "parent");
    int childId = -1, parentId = -1;
    // Runs inside the outer Add: the parent already sits in slot 0 and knows its id, but the
    // caller's variable is still -1. The nested Add therefore finds slot 1 as the lowest free one.
    parent->onAdd = [&](Probe* self) {
        EXPECT_EQ(self->GetId(), 0);
        EXPECT_EQ(parentId, -1);
        scene.Add(childId, new Probe(nullptr, "child"));
    };
    scene.Add(parentId, parent);
    EXPECT_EQ(parentId, 0);
    EXPECT_EQ(childId, 1);
    EXPECT_EQ(scene.GetCount(), 2);
}

TEST(Scene, AFullTableIgnoresTheAddition) {
    Scene scene;
    for (int i = 0; i < Scene::kCapacity; ++i) {
        int id = -1;
        scene.Add(id, new Probe(nullptr, ""));
    }
    EXPECT_EQ(scene.GetCount(), Scene::kCapacity);
    // Can live on the stack because the full table refuses it and so never comes to delete it.
    Probe extra(nullptr, "extra");
    // An arbitrary value no slot could have produced; finding it unchanged shows that a refused
    // Add does not write the id.
    int id = 12345;
    scene.Add(id, &extra);
    EXPECT_EQ(id, 12345);
    EXPECT_EQ(extra.GetScene(), nullptr);
    EXPECT_EQ(extra.GetId(), -1);
}

TEST(Scene, SetOverwritesOnlySlotsBetweenOneAndTheCount) {
    Scene scene;
    std::vector<Probe*> probes = fill(scene, nullptr, 3);
    Probe stranger(nullptr, "stranger");
    SceneObject* got = nullptr;

    scene.Set(0, &stranger);  // slot 0 is never overwritten
    scene.Get(0, got);
    EXPECT_EQ(got, probes[0]);
    // With three objects the count is 3, so the slots Set may write are 1 and 2; index 3 is
    // refused and does not extend the table.
    scene.Set(3, &stranger);  // at the count
    scene.Get(3, got);
    EXPECT_EQ(got, nullptr);

    // Slot 1 taken out without being deleted or told.
    scene.Set(1, nullptr);
    scene.Get(1, got);
    EXPECT_EQ(got, nullptr);
    // The object keeps its old id after being taken out, so an id alone does not prove that the
    // object is still in the table.
    EXPECT_EQ(probes[1]->GetId(), 1);
    // The table no longer refers to this probe, which leaves its deletion to the test.
    delete probes[1];
}

TEST(Scene, CollisionPassCallsOverlappingPairsInListOrder) {
    std::vector<std::string> log;
    Scene scene;
    // Slots 0 .. 9; 2, 5 and 9 overlap, the others are inactive or uncollidable.
    for (int i = 0; i < 10; ++i) {
        // All ten share one place and radius, so geometry would let every pair collide and only
        // the flags keep objects out.
        Probe* p = new Probe(&log, std::to_string(i), 0, 1);
        if (i != 2 && i != 5 && i != 9) {
            // Odd slots lose the collidable flag and even ones the active flag, so each of the two
            // conditions is shown to be enough on its own.
            if (i % 2) p->DisableCollision(); else p->SetActive(false);
        }
        int id;
        scene.Add(id, p);
    }
    scene.Collide();
    // The list is 2, 5, 9, giving the pairs 2-5, 2-9 and 5-9. Each pair is reported to both sides,
    // the lower slot first.
    EXPECT_EQ(log, (std::vector<std::string>{"2 with 5", "5 with 2", "2 with 9", "9 with 2", "5 with 9",
                                             "9 with 5"}));
}

TEST(Scene, TouchingSpheresDoNotCollide) {
    // The rule is strict: the distance must be less than the sum of the radii. 1.999 < 2 collides,
    // 2 < 2 does not, and two points give 0 < 0, which is false too.
    struct Case {
        float distance, r1, r2;
        bool collides;
    } cases[] = {
        {2.0f, 1.0f, 1.0f, false},     // touching
        {1.999f, 1.0f, 1.0f, true},
        {3.0f, 0.5f, 2.5f, false},     // touching, unequal
        {0.0f, 0.0f, 0.0f, false},     // two points at one place
        {5.0f, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Scene scene;
        int id;
        scene.Add(id, new Probe(&log, "a", 0, c.r1));
        scene.Add(id, new Probe(&log, "b", c.distance, c.r2));
        scene.Collide();
        // The log is read while the scene still lives, so an entry can only come from Collide and
        // not from a deletion.
        EXPECT_EQ(!log.empty(), c.collides) << "distance " << c.distance;
    }
}

TEST(Scene, NaNPositionsNeverCollide) {
    std::vector<std::string> log;
    Scene scene;
    int id;
    scene.Add(id, new Probe(&log, "a", 0, 1));
    // Comparisons with NaN are false, so a "less than" test rejects the pair. Rewriting it as "not
    // greater or equal" would let the pair through.
    scene.Add(id, new Probe(&log, "b", std::nanf(""), 1));
    scene.Collide();
    EXPECT_TRUE(log.empty());
}

TEST(Scene, TheCollisionListIsTakenOncePerPass) {
    std::vector<std::string> log;
    Scene scene;
    int id;
    Probe* a = new Probe(&log, "a", 0, 1);
    Probe* b = new Probe(&log, "b", 0, 1);
    Probe* c = new Probe(&log, "c", 0, 1);
    // a's first collision kills it and makes it uncollidable, and adds a
    // newcomer at the same place: a still meets c, the newcomer meets nobody.
    a->onCollide = [&](Probe* self) {
        // The hook runs again when a meets c. By then a is no longer collidable, so this condition
        // keeps a second newcomer from being added.
        if (self->IsCollidable()) {
            self->Kill();
            self->DisableCollision();
            scene.Add(id, new Probe(&log, "new", 0, 1));
        }
    };
    scene.Add(id, a);
    scene.Add(id, b);
    scene.Add(id, c);
    scene.Collide();
    // No "delete a" appears although a was killed: Collide on its own does not remove the dead.
    EXPECT_EQ(log, (std::vector<std::string>{"a with b", "b with a", "a with c", "c with a", "b with c",
                                             "c with b"}));
}

TEST(Scene, ACollideThatMovesTheFirstObjectIsSeenByItsLaterPairs) {
    std::vector<std::string> log;
    Scene scene;
    int id;
    Probe* a = new Probe(&log, "a", 0, 1);
    // The move happens inside the first half of the pair a-b, yet "b with a" still follows:
    // overlap is decided once for both calls.
    a->onCollide = [](Probe* self) { self->SetPosition(100, 0, 0); };
    scene.Add(id, a);
    scene.Add(id, new Probe(&log, "b", 0, 1));
    scene.Add(id, new Probe(&log, "c", 0.5f, 1));
    scene.Add(id, new Probe(&log, "d", 100.5f, 1));
    // At the start a is 100.5 away from d and 0.5 from c. After the move these become 0.5 and
    // 99.5, so positions must be read anew for each pair, not copied into the list.
    scene.Collide();
    // After meeting b, a is at 100: it misses c and meets d.
    EXPECT_EQ(log, (std::vector<std::string>{"a with b", "b with a", "a with d", "d with a", "b with c",
                                             "c with b"}));
}

TEST(Scene, AnObjectThatKillsItselfInUpdateIsCollidedThenRemoved) {
    std::vector<std::string> log;
    Scene scene;
    int id;
    Probe* a = new Probe(&log, "a", 0, 1);
    // Kill only marks the object. It stays in its slot through the collision pass, and deletion
    // comes as the last step of Update.
    a->onUpdate = [](Probe* self) { self->Kill(); };
    scene.Add(id, a);
    scene.Add(id, new Probe(&log, "b", 0, 1));
    scene.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "a with b", "b with a", "delete a"}));
    SceneObject* got;
    scene.Get(0, got);
    EXPECT_EQ(got, nullptr);
}

TEST(Scene, AnObjectKilledOutsideUpdateIsDrawnUntilTheNextUpdate) {
    FakeDevice fake;
    std::vector<std::string> log;
    Scene scene;
    int id;
    Probe* a = new Probe(&log, "a", 0, 1);
    scene.Add(id, a);
    a->Kill();
    // The null Graphics2D does no harm here because Probe::Draw ignores both of its arguments.
    scene.Render(fake.device.get(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"draw a"}));

    // Removal does not look at the flags: an inactive dead object goes too.
    Probe* b = new Probe(&log, "b", 50, 1);
    scene.Add(id, b);
    b->Kill();
    // Being inactive keeps b out of the update pass, so its deletion is the one trace it leaves in
    // the log.
    b->SetActive(false);
    log.clear();
    scene.Update(0.016f);
    scene.Render(fake.device.get(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "delete a", "delete b"}));
}

TEST(Scene, ObjectsAddedDuringUpdateAreUpdatedOnlyAboveTheCurrentSlot) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 3);
    // Opens a hole below slot 1, so that the first addition made from slot 1 lands where the pass
    // has already been.
    scene.Remove(0);
    log.clear();
    // Slot 1 adds two objects: the first fills slot 0 (below), the second
    // slot 3 (above, past the old count).
    p[1]->onUpdate = [&](Probe* self) {
        int id;
        scene.Add(id, new Probe(&log, "low", 5000, 1));
        scene.Add(id, new Probe(&log, "high", 6000, 1));
        self->onUpdate = nullptr;
    };
    // The count grows from 3 to 4 while slot 1 is being updated. "high" is reached in the same
    // pass, so the loop must read the count afresh and not keep the starting value.
    scene.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 2", "update high"}));
}

TEST(Scene, AnObjectRemovedByAnEarlierUpdateIsNotUpdated) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 3);
    // Unlike Kill, Remove deletes at once: "delete 2" comes before "update 1". The pass then finds
    // slot 2 empty and must skip it.
    p[0]->onUpdate = [&](Probe*) { scene.Remove(2); };
    scene.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update 0", "delete 2", "update 1"}));
}

TEST(Scene, ARemovalDuringRemovalPassesOverTheEmptiedSlot) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 3);
    // A game object's Release takes its light along.
    struct Owner : Probe {
        using Probe::Probe;
        void Release() override { scene->Remove(2); }
        // Destroy must be called here as well. Once ~Probe runs, virtual calls no longer reach
        // Owner, and its Release would be passed over.
        ~Owner() override { Destroy(); }
    };
    scene.Remove(0);
    int id;
    Owner* owner = new Owner(&log, "owner", 0, 1);
    scene.Add(id, owner);
    // The owner has to sit below slot 2, so that the removal pass meets it first and finds slot 2
    // emptied on arrival.
    ASSERT_EQ(id, 0);
    owner->Kill();
    // Slot 2 is dead in its own right too, so a removal pass working from pointers gathered
    // beforehand would delete it twice.
    p[2]->Kill();
    log.clear();
    scene.Update(0.016f);
    // The owner's Release runs before its own deletion is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"update owner", "update 1", "update 2", "delete 2",
                                             "delete owner"}));
}

TEST(Scene, RenderSetsTheCameraViewThenDrawsActiveVisibleObjectsInSlotOrder) {
    FakeDevice fake;
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 4);
    p[1]->Hide();
    p[2]->SetActive(false);
    Camera* camera;
    scene.GetCamera(&camera);
    camera->SetPosition(0, 500, 0);
    camera->SetTarget(0, 0, 0);
    // The camera looks straight down the y axis, so the usual y up vector would be parallel to the
    // view and leave the look-at matrix undefined; z is used instead.
    camera->SetUp(0, 0, 1);
    log.clear();
    scene.Render(fake.device.get(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"draw 0", "draw 3"}));

    D3DXMATRIX view, expected;
    fake.device->GetView(&view);
    D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMatrixLookAtLH(&expected, &eye, &at, &up);
    EXPECT_EQ(view, expected);
    // Render sets one transform, the view, and leaves the others to its caller. The check is an
    // assertion because the next line reads element 0.
    ASSERT_EQ(fake.named("SetTransform").size(), 1u);
    EXPECT_EQ(fake.named("SetTransform")[0].a, DWORD(D3DTS_VIEW));
}

TEST(Scene, DeleteAllDeletesEveryObjectAndKeepsTheCount) {
    std::vector<std::string> log;
    Scene scene;
    fill(scene, &log, 3);
    log.clear();
    scene.DeleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"delete 0", "delete 1", "delete 2"}));
    // As with Remove, the count is a high-water mark: three empty slots remain below it and the
    // next Add starts again at slot 0.
    EXPECT_EQ(scene.GetCount(), 3);
    int id;
    scene.Add(id, new Probe(&log, "next"));
    EXPECT_EQ(id, 0);
}

TEST(Scene, CameraStartsAtTheOriginLookingDownZ) {
    Scene scene;
    Camera* camera = nullptr;
    scene.GetCamera(&camera);
    ASSERT_NE(camera, nullptr);
    D3DXVECTOR3 p;
    camera->GetPosition(&p);
    EXPECT_EQ(p, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(camera->GetTarget(), D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(camera->GetUpVector(), D3DXVECTOR3(0, 1, 0));
}

//------------------------------------------------------------------------------
// Subscriptions
//------------------------------------------------------------------------------
TEST(Scene, DispatchMatchesEventAndSenderFilters) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 6);  // all kind 1, game type 3
    // After the listener come the event, then the sender's kind, game type and slot; -1 leaves a
    // field unfiltered.
    scene.Subscribe(p[0], 8, -1, -1, -1);   // event 8 from anyone
    scene.Subscribe(p[1], -1, -1, -1, -1);  // every event from anyone
    scene.Subscribe(p[2], 8, 0, -1, -1);    // only light sequences
    scene.Subscribe(p[3], 8, 1, 3, -1);     // kind 1, game type 3
    scene.Subscribe(p[4], 8, -1, -1, 5);    // only the sender in slot 5
    scene.Subscribe(p[5], 9, -1, -1, -1);   // another event
    log.clear();

    // The sender is kind 1, game type 3, slot 5. Listener 2 fails on the kind and listener 5 on
    // the event.
    scene.Dispatch(p[5], 8, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"event 8 to 0", "event 8 to 1", "event 8 to 3", "event 8 to 4"}));

    log.clear();
    // The same event from slot 4 loses listener 4, whose record asks for slot 5.
    scene.Dispatch(p[4], 8, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"event 8 to 0", "event 8 to 1", "event 8 to 3"}));

    // A null sender reaches only subscriptions that filter no sender.
    log.clear();
    scene.Dispatch(nullptr, 8, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"event 8 to 0", "event 8 to 1"}));
}

TEST(Scene, UnsubscribeWithWildcardsDropsOnlyThatListenersRecords) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 2);
    scene.Subscribe(p[0], 8, -1, -1, -1);
    scene.Subscribe(p[0], 9, 1, -1, -1);
    scene.Subscribe(p[1], 8, -1, -1, -1);
    scene.Subscribe(p[1], 8, -1, -1, -1);  // twice: delivered twice
    log.clear();
    // Here -1 matches any value in a record, so both of this listener's records go, including the
    // one for event 9 and kind 1.
    scene.Unsubscribe(p[0], -1, -1, -1, -1);
    scene.Dispatch(p[1], 8, 0);
    scene.Dispatch(p[1], 9, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"event 8 to 1", "event 8 to 1"}));

    // A specific value must equal the record's.
    log.clear();
    // Neither record of this listener is for event 9, so nothing is dropped and both deliveries
    // remain.
    scene.Unsubscribe(p[1], 9, -1, -1, -1);
    scene.Dispatch(p[1], 8, 0);
    EXPECT_EQ(log.size(), 2u);
    // One call drops every matching record, duplicates included.
    scene.Unsubscribe(p[1], 8, -1, -1, -1);
    log.clear();
    scene.Dispatch(p[1], 8, 0);
    EXPECT_TRUE(log.empty());
}

TEST(Scene, NoEventReachesADeletedListener) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 3);
    scene.Subscribe(p[0], -1, -1, -1, -1);
    scene.Subscribe(p[1], -1, -1, -1, -1);
    // The ship's way between levels: out of the table, scene emptied, back in.
    scene.Set(2, nullptr);
    // This probe is outside the table when DeleteAll runs, so both it and its subscription
    // survive. The other two listeners are deleted, one by Remove and one by DeleteAll.
    scene.Subscribe(p[2], -1, -1, -1, -1);
    scene.Remove(0);
    scene.DeleteAll();
    int id;
    scene.Add(id, p[2]);
    log.clear();
    scene.Dispatch(nullptr, 1, 0);  // would reach freed memory if kept (ASan)
    EXPECT_EQ(log, (std::vector<std::string>{"event 1 to 2"}));
}

TEST(Scene, ASubscriberRemovedDuringDispatchIsNotCalled) {
    std::vector<std::string> log;
    Scene scene;
    std::vector<Probe*> p = fill(scene, &log, 2);
    struct Remover : Probe {
        using Probe::Probe;
        void OnEvent(SceneObject* s, int e, int v) override {
            Probe::OnEvent(s, e, v);
            // Deletes the next subscriber while Dispatch is still delivering, so Dispatch may not
            // go on with a listener that has gone in the meantime.
            scene->Remove(1);
        }
        ~Remover() override { Destroy(); }
    };
    scene.Remove(0);
    int id;
    scene.Add(id, new Remover(&log, "remover"));
    SceneObject* remover;
    scene.Get(0, remover);
    // The remover must subscribe ahead of p[1]; the other way round p[1] would receive the event
    // before it is deleted.
    scene.Subscribe(remover, 5, -1, -1, -1);
    scene.Subscribe(p[1], 5, -1, -1, -1);
    log.clear();
    scene.Dispatch(nullptr, 5, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"event 5 to remover", "delete 1"}));
}

}  // namespace
