// ParticleManagerTest.cpp - the table of particle systems: update and
// deletion in one pass, additions, removal, device loss and rendering.

#include "graphics/Particle.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "tests/graphics2d/FakeDeviceTest.h"

namespace {

using fakes::DeviceCall;

// A system that reports finished after a set number of steps and notes what
// happened to it.
struct Journal {
    std::vector<int> updates;  // ids in update order
    std::vector<int> deleted;  // ids in deletion order
    std::vector<int> released, restored;
};

// Stands in for a particle system whose life the test decides: steps counts how many Update calls
// it gets, and each call the manager makes on it is noted in the shared journal before the base
// class does its work.
class ScriptedSystem : public ParticleSystem {
public:
    ScriptedSystem(ParticleManager* manager, Journal& journal, int id, int steps)
        : journal(journal), id(id), steps(steps) {
        Init(manager, 2, D3DXVECTOR3(0, 0, 0), 0, 1, -1);
    }
    // Runs for stack objects too, so a system the table never took over also adds its id here,
    // when its scope ends.
    ~ScriptedSystem() override { journal.deleted.push_back(id); }
    // The count is lowered before the comparison: with steps 1 the first call returns false, with
    // steps 5 the first four return true and the fifth false.
    bool Update(float) override {
        journal.updates.push_back(id);
        return --steps > 0;
    }
    // The id is noted first and the base class's own result is passed on, so the manager still
    // sees what a real system would answer.
    bool Release() override {
        journal.released.push_back(id);
        return ParticleSystem::Release();
    }
    bool Restore(Device3D* d) override {
        journal.restored.push_back(id);
        return ParticleSystem::Restore(d);
    }

private:
    // A reference, so the systems of one test write into one record and their relative order can
    // be compared.
    Journal& journal;
    int id;
    int steps;
};

class ManagerTest : public g2dtest::ManagerFixture {
protected:
    Journal journal;
};

TEST_F(ManagerTest, FinishedSystemIsDeletedInTheSamePassAndTheRestStillUpdate) {
    manager->Add(new ScriptedSystem(manager.get(), journal, 1, 5));
    // After Update this object is gone. The pointer then serves only as an address to ask Contains
    // about and must not be dereferenced.
    auto* finishing = new ScriptedSystem(manager.get(), journal, 2, 1);
    manager->Add(finishing);
    manager->Add(new ScriptedSystem(manager.get(), journal, 3, 5));
    manager->Update(0.1f);
    EXPECT_EQ(journal.updates, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(journal.deleted, std::vector<int>{2});
    EXPECT_FALSE(manager->Contains(finishing));
    EXPECT_EQ(manager->GetSystemCount(), 2);

    // The freed slot is the first empty one: the next addition goes there
    // and is updated in slot order.
    manager->Add(new ScriptedSystem(manager.get(), journal, 4, 5));
    // Emptied so that the next comparison sees the second pass alone. None of the three systems
    // left runs out in it: 1 and 3 go from 4 to 3 steps, 4 goes from 5 to 4.
    journal.updates.clear();
    manager->Update(0.1f);
    // Appending would have given 1, 3, 4; id 4 in the middle shows that it took the slot system 2
    // left.
    EXPECT_EQ(journal.updates, (std::vector<int>{1, 4, 3}));
}

TEST_F(ManagerTest, AddIgnoresDuplicatesAndAFullTable) {
    // Three slots make the table quick to fill. Update is never called here, so no system finishes
    // and the counts change through Add alone.
    ParticleManager small(3);
    small.SetDevice(device.get());
    auto* a = new ScriptedSystem(&small, journal, 1, 9);
    small.Add(a);
    small.Add(a);
    EXPECT_EQ(small.GetSystemCount(), 1);
    small.Add(new ScriptedSystem(&small, journal, 2, 9));
    small.Add(new ScriptedSystem(&small, journal, 3, 9));
    // Lives on the stack because the table is expected to refuse it. A refused system stays with
    // its caller.
    ScriptedSystem extra(&small, journal, 4, 9);
    small.Add(&extra);
    EXPECT_EQ(small.GetSystemCount(), 3);
    EXPECT_FALSE(small.Contains(&extra));
    // Has to be checked while extra is in scope, since its destructor adds id 4 to the same list.
    EXPECT_TRUE(journal.deleted.empty()) << "an ignored system is not deleted";
    small.Add(nullptr);
    EXPECT_EQ(small.GetSystemCount(), 3);
}

TEST_F(ManagerTest, The513thAddLeavesTheGameSizedTableUnchanged) {
    std::vector<ParticleEmitter*> stored;
    for (int i = 0; i < 512; ++i) {
        stored.push_back(new ParticleEmitter(manager.get(), 1, D3DXVECTOR3(0, 0, 0),
                                             D3DXVECTOR3(0, 0, 0), 0, 1, -1));
        manager->Add(stored.back());
    }
    // A plain local object, since the full table does not take ownership of it.
    ParticleEmitter extra(manager.get(), 1, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), 0, 1, -1);
    manager->Add(&extra);
    EXPECT_EQ(manager->GetSystemCount(), 512);
    EXPECT_FALSE(manager->Contains(&extra));
    // ASSERT stops at the first lost pointer instead of reporting hundreds of failures.
    for (ParticleEmitter* e : stored) ASSERT_TRUE(manager->Contains(e));
}

TEST_F(ManagerTest, RemoveAndClear) {
    manager->Clear();  // empty: nothing happens
    auto* a = new ScriptedSystem(manager.get(), journal, 1, 9);
    manager->Add(a);
    manager->Add(new ScriptedSystem(manager.get(), journal, 2, 9));
    // Built with this manager but never added, so Remove must neither lower the count nor delete
    // it.
    ScriptedSystem outsider(manager.get(), journal, 3, 9);
    manager->Remove(&outsider);
    EXPECT_EQ(manager->GetSystemCount(), 2);
    EXPECT_TRUE(journal.deleted.empty());
    manager->Remove(a);
    // Remove deletes the system as well as emptying its slot, so below this line a is used only as
    // an address.
    EXPECT_EQ(journal.deleted, std::vector<int>{1});
    EXPECT_FALSE(manager->Contains(a));
    manager->Clear();
    // The list still holds the 1 from Remove; Clear adds just the 2. Id 3 is missing because
    // outsider was never in the table.
    EXPECT_EQ(journal.deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager->GetSystemCount(), 0);
}

TEST_F(ManagerTest, DeviceLossPassesToEverySystemInSlotOrder) {
    manager->Add(new ScriptedSystem(manager.get(), journal, 1, 9));
    manager->Add(new ScriptedSystem(manager.get(), journal, 2, 9));
    EXPECT_TRUE(manager->Release());
    EXPECT_EQ(journal.released, (std::vector<int>{1, 2}));
    // Dropping the earlier calls makes the buffer count below cover Restore alone: two systems,
    // one vertex buffer each.
    fake().calls.clear();
    EXPECT_TRUE(manager->Restore(device.get()));
    EXPECT_EQ(journal.restored, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager->GetDevice(), device.get());
    EXPECT_EQ(fake().Named("CreateVertexBuffer").size(), 2u);
}

TEST_F(ManagerTest, RenderSetsTheStageOperationsEvenWithNoSystems) {
    device->BeginScene();  // forget the cache
    fake().calls.clear();
    manager->Render();
    auto stages = fake().Named("SetTextureStageState");
    // Looks for one exact call anywhere in the recorded list, so the order of the stage calls is
    // left open. The list was copied before the second Render and describes the first.
    auto has = [&](DWORD stage, DWORD state, DWORD value) {
        for (const DeviceCall& c : stages)
            if (c == DeviceCall{"SetTextureStageState", stage, state, value}) return true;
        return false;
    };
    EXPECT_TRUE(has(0, D3DTSS_COLOROP, D3DTOP_MODULATE));
    EXPECT_TRUE(has(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE));
    EXPECT_TRUE(has(1, D3DTSS_COLOROP, D3DTOP_DISABLE));
    EXPECT_TRUE(has(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE));
    // With an empty table the states are set but nothing is drawn.
    EXPECT_TRUE(fake().Named("DrawPrimitive").empty());

    // Neither system has been through Update, yet each one gets its draw call in Render.
    manager->Add(new ScriptedSystem(manager.get(), journal, 1, 9));
    manager->Add(new ScriptedSystem(manager.get(), journal, 2, 9));
    fake().calls.clear();
    manager->Render();
    EXPECT_EQ(fake().Named("DrawPrimitive").size(), 2u) << "one draw call per system";
}

TEST_F(ManagerTest, TranslateMovesEverySystem) {
    auto* a = new ParticleEmitter(manager.get(), 2, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, 0), 0, 1, -1);
    auto* b = new ParticleEmitter(manager.get(), 2, D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(0, 0, 0), 0, 1, -1);
    manager->Add(a);
    manager->Add(b);
    // The offset is added to each position: (1, 0, 0) becomes (3, 3, 4) and (0, 0, 5) becomes (2,
    // 3, 9).
    manager->Translate(2, 3, 4);
    D3DXVECTOR3 p;
    EXPECT_EQ(*a->GetPosition(&p), D3DXVECTOR3(3, 3, 4));
    EXPECT_EQ(*b->GetPosition(&p), D3DXVECTOR3(2, 3, 9));
    // Index 1 is the last of the two particles. Its matching position shows that the emitter's
    // particles move along with the emitter itself.
    EXPECT_EQ(a->GetParticle(1).Position(), D3DXVECTOR3(3, 3, 4));
}

}  // namespace
