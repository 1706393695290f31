// Object3D and Material: defaults, radius, motion, the world matrix and
// Render's choice of lights, on the recording fake device.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/Object3D.h"
#include "graphics/RenderMode.h"
#include "graphics/Scene.h"
#include "graphics/TexturedMode.h"
#include "graphics/TransparentMode.h"
#include "tests/scene/FakeDevice.h"

namespace {

using fakes::DeviceCall;

// Specular and Power are not set here, so their zeros can only come from the constructor clearing
// the whole D3DMATERIAL8.
TEST(Material, StartsZeroAndSetsItsColours) {
    Material m("lit");
    EXPECT_STREQ(m.GetName(), "lit");
    m.SetDiffuse(1, 0.5f, 0.25f, 1);
    m.SetAmbient(0.1f, 0.2f, 0.3f, 0.4f);
    m.SetEmissive(0, 0, 1, 0);
    const D3DMATERIAL8& r = *m.GetD3DMaterial();
    EXPECT_EQ(r.Diffuse.g, 0.5f);
    EXPECT_EQ(r.Ambient.a, 0.4f);
    EXPECT_EQ(r.Emissive.b, 1.0f);
    EXPECT_EQ(r.Specular.r, 0.0f);
    EXPECT_EQ(r.Power, 0.0f);
}

// A new object must be usable without any setter call. The mesh and render mode start as null,
// while the material is always present, under the name "noName".
TEST(Object3D, ConstructedActiveAtRestAtTheOrigin) {
    Object3D o;
    EXPECT_EQ(o.GetKind(), 1);
    EXPECT_EQ(o.GetGameType(), -1);
    EXPECT_EQ(o.GetMesh(), nullptr);
    EXPECT_EQ(o.GetRenderMode(), nullptr);
    EXPECT_STREQ(o.GetMaterial().GetName(), "noName");
    D3DXVECTOR3 v;
    EXPECT_EQ(*o.GetPosition(&v), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(*o.GetVelocity(&v), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(*o.GetAngularVelocity(&v), D3DXVECTOR3(0, 0, 0));
    D3DXMATRIX m;
    // An identity world matrix also covers what is not read above: scale 1 on each axis and no
    // turn, since either would show in the matrix.
    EXPECT_TRUE(D3DXMatrixIsIdentity(o.GetWorldMatrix(&m)));
}

// Reset puts back the placement and motion but leaves what describes the object itself. The radius
// check also proves that the scale was reset: GetRadius multiplies by the largest scale factor, so
// with the scale still at 2 it would give 14 rather than 7.
TEST(Object3D, ResetKeepsRadiusAndMaterial) {
    Object3D o;
    o.SetRadius(7);
    Material m("lit");
    m.SetDiffuse(1, 1, 1, 1);
    o.SetMaterial(m);
    o.SetPosition(1, 2, 3);
    o.SetScale(2, 2, 2);
    o.SetVelocity(1, 1, 1);
    o.Reset();
    EXPECT_FLOAT_EQ(o.GetRadius(), 7);
    EXPECT_STREQ(o.GetMaterial().GetName(), "lit");
    EXPECT_EQ(o.GetMaterial().GetD3DMaterial()->Diffuse.r, 1.0f);
    D3DXVECTOR3 v;
    EXPECT_EQ(*o.GetPosition(&v), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(*o.GetVelocity(&v), D3DXVECTOR3(0, 0, 0));
}

TEST(Object3D, RadiusScalesByTheLargestPositiveFactor) {
    // The factor is the largest of the three scales and 0, not the largest magnitude. For (-5,
    // 0.5, -1) that is 0.5, so 10 becomes 5; for (-1, -2, -3) no scale is above 0 and the radius
    // is 0.
    struct Case {
        float sx, sy, sz, radius;
    } cases[] = {
        {0.5f, 2, 1, 20}, {-1, -2, -3, 0}, {1, 1, 1, 10}, {-5, 0.5f, -1, 5}, {0, 0, 0, 0}, {3, 1, 3, 30},
    };
    for (const Case& c : cases) {
        Object3D o;
        o.SetRadius(10);
        o.SetScale(c.sx, c.sy, c.sz);
        EXPECT_FLOAT_EQ(o.GetRadius(), c.radius) << c.sx << " " << c.sy << " " << c.sz;
        // Code that holds only the Bounded part of an object must get the scaled radius too, not
        // the bare value given to SetRadius.
        Bounded& bounded = o;
        EXPECT_FLOAT_EQ(bounded.GetRadius(), c.radius);
    }
}

TEST(Object3D, IntegrateMovesThroughMoveVectorAndTurns) {
    // Watch records the step that Integrate hands to MoveVector, which shows that Integrate goes
    // through the virtual method and does not write the position itself. A class that overrides
    // MoveVector can therefore see or change each step. The qualified call to the base keeps the
    // real move and avoids endless recursion.
    struct Watch : Object3D {
        void MoveVector(D3DXVECTOR3 d) override {
            moved = d;
            Object3D::MoveVector(d);
        }
        D3DXVECTOR3 moved{0, 0, 0};
    } o;
    o.SetVelocity(2, 0, 0);
    o.Integrate(0.5f);
    // Velocity 2 over 0.5 s is a step of 1 along x. The angular velocity is still zero, so the
    // orientation has to stay the identity.
    EXPECT_EQ(o.moved, D3DXVECTOR3(1, 0, 0));
    D3DXMATRIX m;
    EXPECT_TRUE(D3DXMatrixIsIdentity(o.GetRotationMatrix(&m)));

    // The first component of the angular velocity is the yaw rate: 0.4 over 0.5 s turns by 0.2.
    // The orientation was the identity until now, so the result can be compared exactly with a
    // single yaw matrix.
    o.SetAngularVelocity(0.4f, 0, 0);
    o.Integrate(0.5f);
    D3DXMATRIX yaw;
    D3DXMatrixRotationYawPitchRoll(&yaw, 0.2f, 0, 0);
    EXPECT_EQ(*o.GetRotationMatrix(&m), yaw);
}

TEST(Object3D, WorldMatrixIsScaleThenOrientationThenTranslation) {
    Object3D o;
    o.SetScale(2, 3, 4);
    o.Rotatable::SetRotation(0.5f, 0.2f, -0.3f);
    o.SetPosition(10, 20, 30);
    // GetWorldMatrix has to build its result from scale, orientation and position. If it handed
    // back the matrix stored by SetWorldMatrix, these values would show up in the transformed
    // corner.
    D3DXMATRIX bogus(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    o.SetWorldMatrix(bogus);
    D3DXMATRIX w;
    o.GetWorldMatrix(&w);

    // The corner (1, 1, 1) is taken through the world matrix in one go and, by hand, through each
    // step: scaled to (2, 3, 4), turned, then moved. The scales differ per axis, so turning before
    // scaling would land elsewhere. The two routes round differently, hence the tolerance.
    D3DXVECTOR3 corner(1, 1, 1), viaWorld, expected;
    D3DXVec3TransformCoord(&viaWorld, &corner, &w);
    D3DXMATRIX r;
    o.GetRotationMatrix(&r);
    D3DXVECTOR3 scaled(2, 3, 4);
    D3DXVec3TransformCoord(&expected, &scaled, &r);
    expected += D3DXVECTOR3(10, 20, 30);
    EXPECT_NEAR(viaWorld.x, expected.x, 1e-4);
    EXPECT_NEAR(viaWorld.y, expected.y, 1e-4);
    EXPECT_NEAR(viaWorld.z, expected.z, 1e-4);
}

//------------------------------------------------------------------------------
// Render
//------------------------------------------------------------------------------
// One light sequence of a LitScene: its light's place on the x axis and its
// range.
struct Lamp {
    float x, range;
};

// A scene with light sequences in slot order at the given distances along
// x; each light has the given range.
struct LitScene {
    // Plain numbers in the braces choose this constructor, with one range for all lights; nested
    // pairs choose the one taking Lamps, with a range for each.
    explicit LitScene(std::initializer_list<float> distances, float range = 10) {
        for (float x : distances) add({x, range});
    }
    explicit LitScene(std::initializer_list<Lamp> lamps) {
        for (const Lamp& lamp : lamps) add(lamp);
    }
    void add(const Lamp& lamp) {
        LightSequence* s = new LightSequence;
        Light* light = new Light(1, "");
        light->SetPosition(lamp.x, 0, 0);
        light->SetRange(lamp.range);
        s->SetLight(light, -1, 0);
        // Add writes the slot it chose into id, which is not needed here: the order of the add
        // calls is what gives the lamps their slot order.
        int id;
        scene.Add(id, s);
    }
    Scene scene;
};

// Device light indices that SetLight reached, and enables, in order.
std::vector<DWORD> lightsSet(FakeDevice& fake) {
    std::vector<DWORD> out;
    for (const DeviceCall& c : fake.named("SetLight")) out.push_back(c.a);
    return out;
}

// A lamp reaches when its distance is at most the object's radius 1 plus its range. Slot 0 fails
// (50 > 11), slot 1 passes (40 <= 46) and slot 3 fails (3 > 2). From the rest, the first eight in
// slot order are taken, so the lamp at 1, the nearest of all, is the ninth in reach and is
// dropped.
TEST(Object3D, RenderTakesTheFirstEightLightsInReachInSlotOrder) {
    FakeDevice fake;
    // Slot order, nearness and reach disagree: the nearest lamps come last,
    // slot 0 does not reach, slot 1 is far but reaches far, slot 3 is near but
    // reaches too short. Nine lamps reach the object.
    LitScene lit({{50, 10}, {40, 45}, {9, 10}, {3, 1}, {8, 10}, {7, 10},
                  {6, 10}, {5, 10}, {4, 10}, {2, 10}, {1, 10}});
    Object3D* o = new Object3D;
    o->SetRadius(1);
    TexturedMode mode(-1);
    o->SetRenderMode(&mode);
    int id;
    // Render is given no scene, so the object can find the lights only through the scene it was
    // added to. Add has to come before Render.
    lit.scene.Add(id, o);
    o->Render(fake.device.get(), nullptr);

    // Which lamp each device light came from, by its place.
    const fakes::RecordingDirect3DDevice8& d3d = fake.d3d.device;
    std::vector<float> used;
    for (const auto& [index, light] : d3d.lights) {
        EXPECT_TRUE(d3d.lightEnabled.at(index)) << "device light " << index;
        used.push_back(light.Position.x);
    }
    EXPECT_EQ(used, (std::vector<float>{40, 9, 8, 7, 6, 5, 4, 2}));
    EXPECT_EQ(lightsSet(fake), (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The first eight enables are the disabling of all eight, then one per light.
    std::vector<DeviceCall> enables = fake.named("LightEnable");
    ASSERT_EQ(enables.size(), 16u);
    // Switching all eight off first keeps lights that were enabled for a previously drawn object
    // from shining on this one when it uses fewer.
    for (DWORD i = 0; i < 8; ++i) {
        EXPECT_EQ(enables[i], (DeviceCall{"LightEnable", i, FALSE, 0}));
        EXPECT_EQ(enables[8 + i], (DeviceCall{"LightEnable", i, TRUE, 0}));
    }
}

// The scaled radius is 2.5 * 2 = 5, and with range 10 the limit is 15, which still counts as in
// reach. A NaN distance makes every ordered comparison false, so the light must be taken only when
// the comparison succeeds; a test of the form "skip if farther" would let it in.
TEST(Object3D, ALightReachesWhenTheDistanceIsRadiusPlusRangeExactly) {
    struct Case {
        float distance;
        bool used;
    } cases[] = {{15.0f, true}, {15.001f, false}, {0.0f, true}, {std::nanf(""), false}};
    for (const Case& c : cases) {
        FakeDevice fake;
        LitScene lit({c.distance}, 10);
        Object3D* o = new Object3D;
        o->SetRadius(2.5f);
        o->SetScale(1, 2, 1);  // scaled radius 5
        TexturedMode mode(-1);
        o->SetRenderMode(&mode);
        int id;
        lit.scene.Add(id, o);
        o->Render(fake.device.get(), nullptr);
        EXPECT_EQ(lightsSet(fake).size(), c.used ? 1u : 0u) << "distance " << c.distance;
    }
}

// The light sits on the object and would reach it, so the lack of light calls comes from the mode
// being unlit. Even the disabling of the eight device lights is left out.
TEST(Object3D, AnUnlitObjectSetsNoLightsAtAll) {
    FakeDevice fake;
    LitScene lit({0});
    Object3D* o = new Object3D;
    TransparentMode mode(-1);
    o->SetRenderMode(&mode);
    int id;
    lit.scene.Add(id, o);
    o->Render(fake.device.get(), nullptr);
    EXPECT_TRUE(fake.named("SetLight").empty());
    EXPECT_TRUE(fake.named("LightEnable").empty());
    // Still drawn: world matrix, material and render mode reach the device.
    EXPECT_EQ(fake.named("SetTransform").size(), 1u);
    EXPECT_EQ(fake.named("SetMaterial").size(), 1u);
}

TEST(Object3D, RenderSetsLightsThenWorldMaterialAndMode) {
    FakeDevice fake;
    LitScene lit({0});
    Object3D* o = new Object3D;
    o->SetPosition(1, 2, 3);
    Material m("red");
    m.SetDiffuse(1, 0, 0, 1);
    o->SetMaterial(m);
    TexturedMode mode(-1);
    o->SetRenderMode(&mode);
    int id;
    lit.scene.Add(id, o);
    o->Render(fake.device.get(), nullptr);

    // Runs of the same call are folded into one entry, so the eight disabling calls count as a
    // single "LightEnable" and the order of the steps can be compared whatever the number of
    // lights.
    std::vector<std::string> order;
    for (const DeviceCall& c : fake.calls())
        if (order.empty() || order.back() != c.name) order.push_back(c.name);
    std::vector<std::string> head(order.begin(), order.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"LightEnable", "SetLight", "LightEnable", "SetTransform",
                                              "SetMaterial"}));
    EXPECT_EQ(fake.named("SetTransform")[0].a, DWORD(D3DTS_WORLD));
    EXPECT_EQ(fake.d3d.device.lastMaterial.Diffuse.r, 1.0f);
    // The render mode came last: its coordinate mode for stage 0.
    EXPECT_EQ(fake.calls().back().name, "SetTextureStageState");
}

}  // namespace
