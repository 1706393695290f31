// MovingObject: motion, radius, the sphere test and turning.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/MovingObject.h"

namespace {

TEST(MovingObject, UpdateMovesAndTurns) {
    MovingObject body(3);
    body.SetVelocity(10, 0, 0);
    body.Update(0.1f);
    D3DXVECTOR3 p;
    body.GetPosition(&p);
    EXPECT_NEAR(p.x, 1.0f, 1e-6);
    EXPECT_EQ(p.y, 0.0f);

    body.SetAngularVelocity(0, 0, 2);
    body.Update(0.5f);
    D3DXMATRIX m, roll;
    D3DXMatrixRotationYawPitchRoll(&roll, 0, 0, 1);
    EXPECT_EQ(*body.GetRotationMatrix(&m), roll);
}

TEST(MovingObject, RadiusUsesTheLargestPositiveScale) {
    MovingObject body(3);
    body.SetRadius(10);
    body.SetScale(0.5f, 2, 1);
    EXPECT_FLOAT_EQ(body.GetRadius(), 20);
    body.SetScale(-1, -2, -3);
    EXPECT_FLOAT_EQ(body.GetRadius(), 0);
}

TEST(MovingObject, TouchingBodiesDoNotCollideAndTheSquaredDistanceIsWritten) {
    MovingObject a(3), b(3);
    a.SetRadius(1);
    b.SetRadius(1);
    b.SetPosition(2, 0, 0);
    float d2 = -1;
    EXPECT_FALSE(a.Collides(&b, &d2));
    EXPECT_FLOAT_EQ(d2, 4);
    b.SetPosition(1.5f, 0, 0);
    EXPECT_TRUE(a.Collides(&b, nullptr));
    b.SetScaleUniform(0);  // the other's radius is its scaled one
    EXPECT_FALSE(a.Collides(&b, &d2));
    EXPECT_FLOAT_EQ(d2, 2.25f);
}

TEST(MovingObject, WorldMatrixMatchesScaleOrientationTranslation) {
    MovingObject body(3);
    body.SetScale(2, 2, 2);
    body.SetRotation(3.14159265f / 2, 0, 0);
    body.SetPosition(5, 0, 0);
    D3DXMATRIX w;
    body.GetWorldMatrix(&w);
    D3DXVECTOR3 tip(0, 0, 1), out;
    D3DXVec3TransformCoord(&out, &tip, &w);
    // forward scaled by 2, turned to +x, moved by 5
    EXPECT_NEAR(out.x, 7, 1e-5);
    EXPECT_NEAR(out.z, 0, 1e-5);
}

TEST(MovingObject, TurnTowards) {
    D3DXMATRIX before, after;
    // A target straight ahead: no yaw and no pitch (for roll the three
    // points lie on one line and make no plane).
    for (int axis : {0, 1}) {
        MovingObject body(3);
        body.SetRotation(0.3f, 0.2f, 0.1f);
        body.SetPosition(1, 2, 3);
        D3DXVECTOR3 p, forward;
        body.GetPosition(&p);
        body.GetForward(&forward);
        body.GetRotationMatrix(&before);
        body.TurnTowards(axis, p + forward * 50.0f);
        body.GetRotationMatrix(&after);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(after(r, c), before(r, c), 1e-5) << "axis " << axis;
    }
    // An unknown axis leaves the orientation exactly as it was.
    MovingObject body(3);
    body.SetRotation(0.3f, 0.2f, 0.1f);
    body.GetRotationMatrix(&before);
    body.TurnTowards(3, D3DXVECTOR3(100, 0, 0));
    body.TurnTowards(-1, D3DXVECTOR3(100, 0, 0));
    EXPECT_EQ(*body.GetRotationMatrix(&after), before);

    // A target off to the right turns the yaw by the cosine between the
    // plane's normal and forward: a quarter turn's target gives magnitude 1.
    MovingObject turner(3);
    turner.TurnTowards(0, D3DXVECTOR3(10, 0, 0));
    turner.GetRotationMatrix(&after);
    EXPECT_NEAR(std::fabs(std::asin(after(2, 0))), 1.0f, 1e-5);
}

TEST(MovingObject, SavedPosition) {
    MovingObject body(3);
    body.SetPosition(4, 5, 6);
    body.SavePosition();
    body.Translate(1, 1, 1);
    D3DXVECTOR3 v;
    EXPECT_EQ(*body.GetSavedPosition(&v), D3DXVECTOR3(4, 5, 6));
    EXPECT_EQ(*body.GetPosition(&v), D3DXVECTOR3(5, 6, 7));
    body.SetSavedPosition(0, 1, 0);
    EXPECT_EQ(*body.GetSavedPosition(&v), D3DXVECTOR3(0, 1, 0));
}

TEST(MovingObject, DotProduct) {
    float a[] = {1, 2, 3}, b[] = {-4, 5, 0.5f};
    EXPECT_FLOAT_EQ(DotProduct(a, b), 7.5f);
}

}  // namespace
