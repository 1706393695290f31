// The four spatial interfaces: store operations, rotation composition and
// axes, scale growth and matrices.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Object3D.h"
#include "graphics/Positionable.h"

namespace {

// Checks position, rotation and scale through Object3D, mostly by comparing its matrices and axes
// with ones built by D3DX or written out by hand. Small subclasses override the virtual store and
// read operations, to show that the public setters and matrix getters go through them. Results
// that pass through sines or matrix products are compared within this tolerance rather than
// exactly.
constexpr float kEps = 1e-5f;

void expectVector(const D3DXVECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, kEps);
    EXPECT_NEAR(v.y, y, kEps);
    EXPECT_NEAR(v.z, z, kEps);
}

void expectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), kEps) << "row " << r << " column " << c;
}

// Keeps what reaches the store operations.
class StoreWatcher : public Object3D {
public:
    // Records the values and then passes them on. Without the base call the position would stay
    // unchanged, and the next Move would add to a stale one.
    void StorePosition(float x, float y, float z) override {
        stored = D3DXVECTOR3(x, y, z);
        ++stores;
        Object3D::StorePosition(x, y, z);
    }
    void StoreScale(float x, float y, float z) override {
        ++scaleStores;
        Object3D::StoreScale(x, y, z);
    }
    D3DXVECTOR3 stored{0, 0, 0};
    int stores = 0;
    int scaleStores = 0;
};

TEST(Positionable, EverySetterEndsInTheStoreWithTheSum) {
    StoreWatcher o;
    o.SetPosition(10, 10, 10);
    // Forgets the store made by SetPosition, so the 3 expected at the end stands for Move,
    // MoveVector and SetPositionVector alone.
    o.stores = 0;
    // A relative move hands the store the finished sum, 10 + 1 = 11 for x, and not the step.
    o.Move(1, 2, 3);
    expectVector(o.stored, 11, 12, 13);
    o.MoveVector(D3DXVECTOR3(-1, -2, -3));
    expectVector(o.stored, 10, 10, 10);
    o.SetPositionVector(D3DXVECTOR3(4, 5, 6));
    expectVector(o.stored, 4, 5, 6);
    EXPECT_EQ(o.stores, 3);
}

// A position kept elsewhere: GetTranslationMatrix follows the override.
class ElsewherePosition : public Object3D {
public:
    // Fills the caller's vector and returns the same pointer, as the axis getters do, so a call
    // can be used directly in an expression.
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* out) override {
        *out = D3DXVECTOR3(7, 8, 9);
        return out;
    }
};

TEST(Positionable, TranslationMatrixReadsTheVirtualPosition) {
    ElsewherePosition o;
    D3DXMATRIX m;
    o.GetTranslationMatrix(&m);
    D3DXMATRIX expected;
    D3DXMatrixTranslation(&expected, 7, 8, 9);
    expectMatrixNear(m, expected);
}

TEST(Rotatable, TwoYawsAddUp) {
    Object3D o;
    o.Rotatable::SetRotation(0, 0, 0);
    // Yaws about the same axis simply add: 0.3 + 0.5 gives the single yaw of 0.8 expected below.
    o.Rotate(0.3f, 0, 0);
    o.Rotate(0.5f, 0, 0);
    D3DXMATRIX turned, expected;
    o.GetRotationMatrix(&turned);
    D3DXMatrixRotationYawPitchRoll(&expected, 0.8f, 0, 0);
    expectMatrixNear(turned, expected);
}

TEST(Rotatable, YawAfterPitchTurnsAboutThePitchedUpAxis) {
    const float half = 3.14159265f / 2;
    Object3D o;
    o.Rotate(0, half, 0);  // nose down: forward becomes -y, up becomes +z
    D3DXVECTOR3 up;
    expectVector(*o.GetUp(&up), 0, 0, 1);

    o.Rotate(half, 0, 0);  // a yaw about the object's up (world +z) ...
    D3DXVECTOR3 forward, right;
    o.GetForward(&forward);
    o.GetRight(&right);
    // ... turns the nose from -y to world +x, not about the world's y axis
    // (which would leave the nose at -y).
    expectVector(forward, 1, 0, 0);
    expectVector(right, 0, 1, 0);
    // The up axis is the one the yaw turned about, so it has to come out unchanged.
    expectVector(*o.GetUp(&up), 0, 0, 1);
}

TEST(Rotatable, TransformActsFirst) {
    Object3D o;
    o.Rotatable::SetRotation(0.4f, 0, 0);
    D3DXMATRIX t, before, after, expected;
    D3DXMatrixRotationX(&t, 0.7f);
    // Must be read before Transform, which replaces the orientation that the expected product is
    // built from.
    o.GetRotationMatrix(&before);
    o.Transform(t);
    o.GetRotationMatrix(&after);
    // D3DX multiplies row vectors from the left, so the left factor acts first. The turns are
    // about x and y and do not commute; swapped factors would give another matrix.
    D3DXMatrixMultiply(&expected, &t, &before);
    expectMatrixNear(after, expected);
}

TEST(Rotatable, AxesOfTheIdentityAndOfAYaw) {
    Object3D o;
    o.Rotatable::SetRotation(0, 0, 0);
    D3DXVECTOR3 v;
    expectVector(*o.GetForward(&v), 0, 0, 1);
    expectVector(*o.GetBackward(&v), 0, 0, -1);
    expectVector(*o.GetUp(&v), 0, 1, 0);
    expectVector(*o.GetDown(&v), 0, -1, 0);
    expectVector(*o.GetLeft(&v), -1, 0, 0);
    expectVector(*o.GetRight(&v), 1, 0, 0);

    // The axes are the rows of the orientation: forward the third, up the
    // second, right the first.
    o.Rotatable::SetRotation(0.3f, -0.6f, 1.1f);
    D3DXMATRIX m;
    o.GetRotationMatrix(&m);
    expectVector(*o.GetForward(&v), m(2, 0), m(2, 1), m(2, 2));
    expectVector(*o.GetUp(&v), m(1, 0), m(1, 1), m(1, 2));
    expectVector(*o.GetRight(&v), m(0, 0), m(0, 1), m(0, 2));
    expectVector(*o.GetLeft(&v), -m(0, 0), -m(0, 1), -m(0, 2));
}

TEST(Rotatable, AbsoluteSettersGoThroughTheStoreAndReplace) {
    struct Watch : Object3D {
        void StoreRotation(float y, float p, float r) override {
            ++stores;
            Object3D::StoreRotation(y, p, r);
        }
        int stores = 0;
    } o;
    // Starts from a turned object: had the setters composed with zero angles instead of replacing,
    // this turn would remain and the identity check would fail.
    o.Rotate(1, 1, 1);
    o.stores = 0;
    o.SetRotationVector(D3DXVECTOR3(0, 0, 0));
    o.SetRotationAngles(0, 0, 0);
    EXPECT_EQ(o.stores, 2);
    D3DXMATRIX m;
    EXPECT_TRUE(D3DXMatrixIsIdentity(o.GetOrientation(&m)));
}

TEST(Scalable, GrowthAddsAndMayPassThroughZero) {
    StoreWatcher o;
    o.SetScale(1, 2, 3);
    o.GrowUniform(0.5f);
    float x, y, z;
    o.GetScale(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 2.5f);
    EXPECT_FLOAT_EQ(z, 3.5f);
    // Growth is added, not multiplied, and is not clamped: 1.5 - 2 gives -0.5, a mirrored axis.
    o.Grow(-2, -2, -4);
    o.GetScale(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, -0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(z, -0.5f);
    o.SetScaleUniform(2);
    // Counts SetScale, GrowUniform, Grow and SetScaleUniform. A store made while the base class is
    // being constructed could not reach this override.
    EXPECT_EQ(o.scaleStores, 4);
}

TEST(Scalable, ScaleMatrixIsDiagonal) {
    Object3D o;
    // Three different factors, so that exchanged axes would be noticed.
    o.SetScale(2, 3, 4);
    D3DXMATRIX m;
    o.GetScaleMatrix(&m);
    expectMatrixNear(m, D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
}

}  // namespace
