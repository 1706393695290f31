// ParticleEmitterTest.cpp - release by rate and limit, ageing, fading,
// flip-book cells, streaked quads and the one draw call, on the recording
// fake.

#include <cmath>
#include <cstring>
#include <string>

#include "graphics/Particle.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "graphics/ParticleVertex.h"
#include "tests/graphics2d/FakeDeviceTest.h"

namespace {

using fakes::DeviceCall;

// Steps particle systems with chosen rates, limits and time steps, then checks the pool directly
// and the triangles that Render wrote to the fake buffer. SetParams takes rate, limit, speed,
// size, streak and the number of flip-book cells, and Update returns false once a system is
// finished, which makes the manager drop it. Update first ages what is alive and then releases, so
// a new particle stays at full life until the next step. Inputs are picked so that the released
// count and the life can be worked out by hand, whatever direction a particle flies in.
const D3DXVECTOR3 kOrigin(0, 0, 0);

class EmitterTest : public g2dtest::ManagerFixture {
protected:
    // The game's impact effect: 32 particles released at once.
    ParticleEmitter* impact() {
        // Returned as a raw pointer because ownership depends on the use: a test that steps the
        // emitter itself must delete it, while one handed to the manager is left to the manager.
        auto* e = new ParticleEmitter(manager.get(), 32, D3DXVECTOR3(10, 0, 20), kOrigin, 0, 1, -1);
        // 2048 a second over a step of 1/60 s is 34 after truncation, more than the 32 allowed, so
        // the whole pool leaves in one step.
        e->SetParams(2048, 32, 5.0f, 0.5f, 0.25f, 1);
        e->lifeScale = 0.2f;
        return e;
    }
    int alive(const ParticleSystem& s) {
        int n = 0;
        for (int i = 0; i < s.GetCount(); ++i) n += s.GetParticle(i).alive;
        return n;
    }
    // The vertices the last draw read.
    std::vector<ParticleVertex> drawnVertices() {
        auto draws = fake().Named("DrawPrimitive");
        if (draws.empty()) return {};
        // The record's c is a triangle count, hence three vertices for each. The bytes come from
        // the newest buffer on the device, so this reads correctly only for the system created
        // last.
        std::vector<ParticleVertex> out(draws.back().c * 3);
        std::memcpy(out.data(),
                    fake().LastBuffer()->bytes.data() + draws.back().b * sizeof(ParticleVertex),
                    out.size() * sizeof(ParticleVertex));
        return out;
    }
};

TEST_F(EmitterTest, ConstructionMakesDeadParticlesAndTheBufferOfSixVerticesEach) {
    ParticleEmitter e(manager.get(), 0, D3DXVECTOR3(1, 2, 3), kOrigin, 0, 1, -1);
    ASSERT_EQ(e.GetCount(), 1) << "a count of 0 gives one particle";
    auto created = fake().Named("CreateVertexBuffer");
    ASSERT_EQ(created.size(), 1u);
    // One particle needs two triangles, six vertices of 24 bytes. 0x142 differs from the 2D format
    // in its position, which is untransformed and so passes through the world and view matrices.
    EXPECT_EQ(created[0], (DeviceCall{"CreateVertexBuffer", 6 * 24, 0x208, 0x142}));
    const Particle& p = e.GetParticle(0);
    EXPECT_FALSE(p.alive);
    EXPECT_EQ(p.Position(), D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(p.life, 0.0f);
    EXPECT_EQ(p.color, 0u);

    ParticleEmitter eight(manager.get(), 8, kOrigin, kOrigin, 0, 1, -1);
    EXPECT_EQ(fake().Named("CreateVertexBuffer").back().a, 8u * 6 * 24);
    eight.SetParams(10, 5, 4.0f, 1.0f, 0.5f, 1);
    // Here (1 + 0.5) / 2 x 4 = 3.
    EXPECT_FLOAT_EQ(eight.GetRadius(), 3.0f) << "(size + streak) / 2 x speed";
}

TEST_F(EmitterTest, ImpactReleasesAll32InItsFirstStepAndIsDeletedWhenTheLastDies) {
    const float dt = 1.0f / 60.0f;
    // Alone: every particle leaves in step 1, all age alike.
    ParticleEmitter* alone = impact();
    EXPECT_TRUE(alone->Update(dt));
    ASSERT_EQ(alive(*alone), 32);
    for (int i = 0; i < 32; ++i) {
        const Particle& p = alone->GetParticle(i);
        EXPECT_EQ(p.Position(), D3DXVECTOR3(10, 0, 20));
        EXPECT_NEAR(D3DXVec3Length(&p.velocity), 5.0f, 1e-4);
        EXPECT_EQ(p.life, 1.0f) << "released particles age from the next step";
    }
    // Starts at 1 for the release step already taken. The loop counts the updates that return
    // true, and the increment after it adds the one that returned false, so finalStep is the
    // number of the step in which the last particle died.
    int finalStep = 1;
    while (alone->Update(dt)) {
        ASSERT_EQ(alive(*alone), 32) << "step " << finalStep;
        // The cap turns an emitter that never finishes into a failure instead of an endless loop.
        ASSERT_LT(++finalStep, 1000);
    }
    ++finalStep;
    EXPECT_EQ(alive(*alone), 0);
    // About 2.9 x 0.2 s of life after the release step.
    EXPECT_GE(finalStep, 34);
    // 0.58 s at 60 steps a second is about 35 steps, 36 with the release step, so the bounds leave
    // two steps either way.
    EXPECT_LE(finalStep, 38);
    delete alone;

    // In the manager it goes in exactly that step.
    ParticleEmitter* managed = impact();
    manager->Add(managed);
    // Stops one step short, so that the single update after the loop has to be the one that
    // removes the emitter.
    for (int step = 1; step < finalStep; ++step) {
        manager->Update(dt);
        ASSERT_TRUE(manager->Contains(managed)) << "step " << step;
    }
    manager->Update(dt);
    EXPECT_FALSE(manager->Contains(managed));
    EXPECT_EQ(manager->GetSystemCount(), 0);
}

TEST_F(EmitterTest, ReleaseFollowsRateTimesStepTruncatedWithNoCarry) {
    // The released count is the whole part of rate x dt, then held to the limit and to the 16
    // particles of the pool. A limit of 0 means no limit: 100 x 0.05 = 5 all leave, but a limit of
    // 3 lets out only 3. 1024 x 1/1024 is exactly 1 in floating point, so truncation cannot lose
    // the particle.
    struct Case {
        int rate, limit;
        float dt;
        int released;
        bool result;
    } cases[] = {
        {30, 10, 1.0f / 60.0f, 0, true},    // 0.5: nothing, ever
        {1024, 1, 1.0f / 1024.0f, 1, true},
        {1024, 1, 0.0f, 0, true},
        {100, 0, 0.05f, 5, true},
        {100, 3, 0.05f, 3, true},           // cut to the limit
        {100000, 0, 1.0f, 16, true},        // never more than the pool
    };
    for (const Case& c : cases) {
        ParticleEmitter e(manager.get(), 16, kOrigin, kOrigin, 0, 1, -1);
        e.SetParams(c.rate, c.limit, 1.0f, 1.0f, 0.0f, 1);
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " limit " << c.limit << " dt " << c.dt);
        EXPECT_EQ(e.Update(c.dt), c.result);
        EXPECT_EQ(alive(e), c.released);
        if (c.released == 0) {
            // Ten more steps of 0.5 would add up to five particles if the remainder were carried
            // over.
            for (int i = 0; i < 10; ++i) e.Update(c.dt);
            EXPECT_EQ(alive(e), 0) << "fractions do not add up";
        }
    }
}

TEST_F(EmitterTest, LimitZeroNeverFinishes) {
    ParticleEmitter e(manager.get(), 4, kOrigin, kOrigin, 0, 1, -1);
    e.SetParams(60, 0, 1.0f, 1.0f, 0.0f, 1);
    e.lifeScale = 0.05f;  // particles live about 0.15 s, and die and come back
    int released = 0;
    for (int step = 0; step < 600; ++step) {
        ASSERT_TRUE(e.Update(1.0f / 60.0f)) << "step " << step;
        // Keeps the highest count seen, so the test cannot pass with an emitter that never
        // released anything.
        released = std::max(released, alive(e));
    }
    EXPECT_GT(released, 0);

    // With a rate of 0 nothing is ever alive, yet a limit of 0 still keeps the emitter running.
    ParticleEmitter idle(manager.get(), 4, kOrigin, kOrigin, 0, 1, -1);
    idle.SetParams(0, 0, 1.0f, 1.0f, 0.0f, 1);
    for (int step = 0; step < 100; ++step) ASSERT_TRUE(idle.Update(0.1f));
}

TEST_F(EmitterTest, AgeingFadesAlphaAndSpeedsParticlesUp) {
    ParticleEmitter e(manager.get(), 1, kOrigin, D3DXVECTOR3(2, 0, 0), 0, 1, -1);
    e.SetParams(1, 1, 10.0f, 1.0f, 0.0f, 1);
    e.lifeScale = 0.6f;
    e.Update(1.0f);  // the point drifts to (2, 0, 0), then releases there
    // A reference into the pool, so the checks below see the values of the latest Update.
    const Particle& p = e.GetParticle(0);
    ASSERT_TRUE(p.alive);
    EXPECT_EQ(p.Position(), D3DXVECTOR3(2, 0, 0));
    EXPECT_EQ(p.color, 0xFFFFFFFFu);
    const D3DXVECTOR3 start = p.Position();
    const D3DXVECTOR3 velocity = p.velocity;

    EXPECT_TRUE(e.Update(1.0f));
    // life = 1 - (0.4 - 0.1) x 1 / 0.6 = 0.5
    EXPECT_NEAR(p.life, 0.5f, 1e-5);
    // 0.5 x 255 = 127.5, truncated to 127.
    EXPECT_EQ(p.color >> 24, 127u);
    EXPECT_EQ(p.color & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(p.previousPosition, start);
    // Moved by velocity x dt x (2 - life) = 1.5 x velocity.
    const D3DXVECTOR3 moved = p.Position() - start;
    // The factor uses the life after ageing: 2 - 0.5 = 1.5. Moving before ageing would use life 1
    // and give a factor of 1.
    EXPECT_NEAR(moved.x, 1.5f * velocity.x, 1e-3);
    EXPECT_NEAR(moved.y, 1.5f * velocity.y, 1e-3);
    EXPECT_NEAR(moved.z, 1.5f * velocity.z, 1e-3);

    e.fadeAlpha = false;
    // Alpha has to return to 255 here, so switching the fade off rewrites the colour and does not
    // just freeze the last value.
    e.Update(0.1f);
    EXPECT_EQ(p.color, 0xFFFFFFFFu) << "opaque white whatever the life";
}

TEST_F(EmitterTest, FlipBookCellsFollowLife) {
    // The 25 cells form a 5 x 5 grid with sides of 0.2. Cell 12 is column 2, row 2, so its corner
    // is at (0.4, 0.4). A scale of 0.30303 leaves a life of 1 - 0.3 / 0.30303, about 0.01, which
    // shows the last cell, 24, at (0.8, 0.8); at life 0 the particle would be dead and not drawn.
    struct Case {
        float lifeScale;  // one step of dt 1 from life 1 gives the life wanted
        int cell;
    } cases[] = {
        {0.6f, 12},        // life 0.5: k = 25 - 12 = 13
        {0.30303f, 24},    // life just above 0
    };
    for (const Case& c : cases) {
        ParticleEmitter e(manager.get(), 1, kOrigin, kOrigin, 0, 1, -1);
        e.SetParams(1, 1, 0.0f, 2.0f, 0.0f, 25);
        e.Update(1.0f);
        // Set after the release step, which does not age the new particle, so the scale acts on
        // the second Update alone.
        e.lifeScale = c.lifeScale;
        // At life 1 the first cell shows.
        fake().calls.clear();
        e.Render();
        auto v = drawnVertices();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(v[0].u, 0.0f);
        EXPECT_EQ(v[0].v, 0.0f);
        EXPECT_FLOAT_EQ(v[1].u, 0.2f);
        EXPECT_FLOAT_EQ(v[2].v, 0.2f);

        ASSERT_TRUE(e.Update(1.0f));
        ASSERT_TRUE(e.GetParticle(0).alive);
        e.Render();
        v = drawnVertices();
        ASSERT_EQ(v.size(), 6u);
        SCOPED_TRACE(testing::Message() << "life " << e.GetParticle(0).life);
        EXPECT_FLOAT_EQ(v[0].u, 0.2f * (c.cell % 5));
        EXPECT_FLOAT_EQ(v[0].v, 0.2f * (c.cell / 5));
        // Vertex 4 is the bottom-right corner, one cell further along both axes than vertex 0.
        EXPECT_FLOAT_EQ(v[4].u, 0.2f * (c.cell % 5) + 0.2f);
        EXPECT_FLOAT_EQ(v[4].v, 0.2f * (c.cell / 5) + 0.2f);
    }
}

TEST_F(EmitterTest, RenderDrawsStreakedQuadsInOneCallWithItsStates) {
    ParticleEmitter e(manager.get(), 8, D3DXVECTOR3(3, 4, 5), kOrigin, 0, 3, -1);
    e.SetParams(3 * 60, 3, 2.0f, 1.0f, 0.5f, 1);
    e.Update(1.0f / 60.0f);
    ASSERT_EQ(alive(e), 3);
    fake().calls.clear();
    e.Render();

    auto draws = fake().Named("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].a, DWORD(D3DPT_TRIANGLELIST));
    EXPECT_EQ(draws[0].c, 6u);
    EXPECT_EQ(e.GetLiveCount(), 3);
    // Only the three live particles are locked, 432 bytes, and not the whole pool of eight.
    EXPECT_EQ(fake().LastBuffer()->locks.back().size, 3u * 6 * 24);
    for (const DeviceCall& call :
         {DeviceCall{"SetRenderState", D3DRS_CULLMODE, D3DCULL_NONE},
          DeviceCall{"SetRenderState", D3DRS_ZWRITEENABLE, 0},
          DeviceCall{"SetRenderState", D3DRS_ZENABLE, D3DZB_TRUE},
          DeviceCall{"SetRenderState", D3DRS_LIGHTING, 0},
          DeviceCall{"SetRenderState", D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
          DeviceCall{"SetTransform", D3DTS_WORLD},
          DeviceCall{"SetStreamSource", 0, 1, 24},
          DeviceCall{"SetVertexShader", 0x142}}) {
        // Looks for the call anywhere in the list; the order of these states is not checked.
        bool found = false;
        for (const DeviceCall& c : fake().calls) found |= c == call;
        EXPECT_TRUE(found) << call.name << " " << call.a << " " << call.b;
    }

    // Identity view: the quads are in world space, head at the particle,
    // tail streak seconds of velocity further; TL TR BL, TR BR BL.
    auto v = drawnVertices();
    ASSERT_EQ(v.size(), 18u);
    // Quads follow pool order with dead slots skipped, so the search moves on to the next live
    // slot and assumes nothing about which slots the release filled.
    int slot = 0;
    for (int q = 0; q < 3; ++q, ++slot) {
        while (!e.GetParticle(slot).alive) ++slot;
        const Particle& p = e.GetParticle(slot);
        const D3DXVECTOR3 a = p.Position();
        // 0.5 is the streak in seconds. The upper corners hang on the head and the lower ones on
        // this tail point, each half the size, 0.5, away.
        const D3DXVECTOR3 b = p.Position() + p.velocity * 0.5f;
        const ParticleVertex* t = &v[q * 6];
        const float corners[6][3] = {{a.x - 0.5f, a.y + 0.5f, a.z}, {a.x + 0.5f, a.y + 0.5f, a.z},
                                     {b.x - 0.5f, b.y - 0.5f, b.z}, {a.x + 0.5f, a.y + 0.5f, a.z},
                                     {b.x + 0.5f, b.y - 0.5f, b.z}, {b.x - 0.5f, b.y - 0.5f, b.z}};
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(t[k].x, corners[k][0], 1e-4) << q << "/" << k;
            EXPECT_NEAR(t[k].y, corners[k][1], 1e-4) << q << "/" << k;
            EXPECT_NEAR(t[k].z, corners[k][2], 1e-4) << q << "/" << k;
            EXPECT_EQ(t[k].diffuse, 0xFFFFFFFFu);
        }
    }
}

TEST_F(EmitterTest, NoLiveParticleLocksAndDrawsNothing) {
    ParticleEmitter e(manager.get(), 4, kOrigin, kOrigin, 0, 1, -1);
    e.SetParams(0, 0, 1.0f, 1.0f, 0.0f, 1);
    fake().calls.clear();
    e.Render();
    auto draws = fake().Named("DrawPrimitive");
    // An empty pool still goes the whole way through Render: one lock of size 0 and one draw of
    // zero triangles, so the draw count is 1 and not 0.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].c, 0u);
    EXPECT_EQ(fake().LastBuffer()->locks.back().size, 0u);
}

TEST_F(EmitterTest, TranslateMovesLiveAndDeadParticlesAndKeepsVelocities) {
    ParticleEmitter e(manager.get(), 4, D3DXVECTOR3(1, 1, 1), kOrigin, 0, 1, -1);
    // 120 x 1/60 releases two of the four, which leaves both live and dead slots to move.
    e.SetParams(120, 2, 3.0f, 1.0f, 0.0f, 1);
    e.Update(1.0f / 60.0f);
    ASSERT_EQ(alive(e), 2);
    std::vector<D3DXVECTOR3> before, velocities, previous;
    for (int i = 0; i < 4; ++i) {
        before.push_back(e.GetParticle(i).Position());
        previous.push_back(e.GetParticle(i).previousPosition);
        velocities.push_back(e.GetParticle(i).velocity);
    }
    e.Translate(D3DXVECTOR3(10, -2, 0.5f));
    D3DXVECTOR3 point;
    e.GetPosition(&point);
    EXPECT_EQ(point, D3DXVECTOR3(11, -1, 1.5f));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.GetParticle(i).Position(), before[i] + D3DXVECTOR3(10, -2, 0.5f)) << i;
        // The previous position shifts by the same offset, so the jump does not look like a
        // particle's own motion.
        EXPECT_EQ(e.GetParticle(i).previousPosition, previous[i] + D3DXVECTOR3(10, -2, 0.5f)) << i;
        EXPECT_EQ(e.GetParticle(i).velocity, velocities[i]) << i;
    }
}

TEST_F(EmitterTest, ReleaseAndRestoreKeepTheParticles) {
    ParticleEmitter e(manager.get(), 4, kOrigin, kOrigin, 0, 1, -1);
    e.SetParams(240, 4, 3.0f, 1.0f, 0.0f, 1);
    e.Update(1.0f / 60.0f);
    EXPECT_TRUE(e.Release());
    EXPECT_FALSE(e.IsLoaded());
    fake().calls.clear();
    e.Render();  // no buffer: nothing drawn, nothing broken
    EXPECT_TRUE(fake().Named("DrawPrimitive").empty());
    // Updating without a buffer is allowed: the particles live outside it, so they keep ageing and
    // all four are drawn after Restore as eight triangles.
    e.Update(1.0f / 60.0f);

    EXPECT_TRUE(e.Restore(device.get()));
    EXPECT_TRUE(e.IsLoaded());
    EXPECT_EQ(alive(e), 4);
    e.Render();
    auto draws = fake().Named("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].c, 8u);
}

// A bare system whose particles the test brings to life by hand.
struct HandLitSystem : ParticleSystem {
    // Reaches the inherited pool directly. Life and velocity are left alone, as the bare Render
    // needs just the alive flag, position, size and colour. The index must be below the count
    // given to Init.
    void Light(int i, D3DXVECTOR3 at, float size, D3DCOLOR color) {
        particles[i]->alive = true;
        particles[i]->Position() = at;
        particles[i]->size = size;
        particles[i]->color = color;
    }
};

TEST_F(EmitterTest, BareSystemIsFinishedAtOnceAndBuildsSquareBillboards) {
    HandLitSystem* bare = new HandLitSystem();
    bare->Init(manager.get(), 3, D3DXVECTOR3(0, 0, 0), 0, 1, -1);
    EXPECT_FALSE(bare->Update(0.1f));

    // A view turned a quarter round y, then moved by (3, -1, 7): (x, y, z)
    // is seen at (z + 3, y - 1, 7 - x).
    D3DXMATRIX view(0, 0, -1, 0,
                    0, 1, 0, 0,
                    1, 0, 0, 0,
                    3, -1, 7, 1);
    device->SetView(&view);
    bare->Light(0, D3DXVECTOR3(1, 2, 3), 4, 0xFF112233u);
    // Slot 1 stays dead between two live ones, so the second quad must follow the first without a
    // gap.
    bare->Light(2, D3DXVECTOR3(-5, 0, 10), 1, 0x80FFFFFFu);
    fake().calls.clear();
    bare->Render();

    struct Corner {
        float x, y, u, v;
    };
    // Worked out with the view above: (1, 2, 3) is seen at (3 + 3, 2 - 1, 7 - 1) = (6, 1, 6), and
    // (-5, 0, 10) at (13, -1, 12). The corners are offset after this step, by half the size, so a
    // quad faces the viewer and has one z throughout.
    struct Quad {
        float x, y, z;  // the particle in view space
        float half;
        D3DCOLOR color;
    } quads[] = {{6, 1, 6, 2, 0xFF112233u}, {13, -1, 12, 0.5f, 0x80FFFFFFu}};
    std::vector<ParticleVertex> drawn = drawnVertices();
    ASSERT_EQ(drawn.size(), 12u) << "two live particles; the dead one is not drawn";
    for (int q = 0; q < 2; ++q) {
        const Quad& e = quads[q];
        // Top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
        const Corner corners[6] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1},
                                   {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE("quad " + std::to_string(q) + " vertex " + std::to_string(k));
            const ParticleVertex& v = drawn[q * 6 + k];
            EXPECT_NEAR(v.x, e.x + corners[k].x * e.half, 1e-4);
            EXPECT_NEAR(v.y, e.y + corners[k].y * e.half, 1e-4);
            EXPECT_NEAR(v.z, e.z, 1e-4);
            EXPECT_EQ(v.u, corners[k].u);
            EXPECT_EQ(v.v, corners[k].v);
            EXPECT_EQ(v.diffuse, e.color);
        }
    }

    // Two particles are still alive here, yet one update removes the system: what counts is that
    // its Update returns false, not how many particles are left.
    manager->Add(bare);
    manager->Update(0.1f);
    EXPECT_FALSE(manager->Contains(bare));
}

}  // namespace
