// Play-field borders: out of bounds and wrap-around, counting the scaled
// radius, with strict comparisons.

#include <gtest/gtest.h>

#include "game/PlayField.h"
#include "graphics/Object3D.h"

namespace {

struct Placed {
    D3DXVECTOR3 position;
    float radius;  // bounding radius; scale 1
};

Object3D* make(const Placed& p) {
    Object3D* object = new Object3D();
    object->SetPositionVector(p.position);
    object->SetRadius(p.radius);
    return object;
}

TEST(PlayFieldTest, OutOfBoundsCountsTheRadiusAndTheHeight) {
    struct Case {
        Placed placed;
        bool out;
    } cases[] = {
        {{{-304.9f, 0, 0}, 5}, false}, {{{-305.5f, 0, 0}, 5}, true},
        {{{305.0f, 0, 0}, 5}, false},  {{{305.5f, 0, 0}, 5}, true},
        {{{0, 0, -225.0f}, 5}, false}, {{{0, 0, -225.5f}, 5}, true},
        {{{0, 0, 224.0f}, 5}, false},  {{{0, 0, 225.5f}, 5}, true},
        {{{0, 1000.0f, 0}, 5}, false}, {{{0, 1000.5f, 0}, 5}, true},
        // Depth below the field is never out.
        {{{0, -5000.0f, 0}, 0}, false},
    };
    for (const Case& c : cases) {
        Object3D* object = make(c.placed);
        EXPECT_EQ(IsOutOfBounds(object), c.out)
            << c.placed.position.x << ", " << c.placed.position.y << ", " << c.placed.position.z;
        delete object;
    }
}

TEST(PlayFieldTest, OutOfBoundsUsesTheScaledRadius) {
    Object3D* object = make({{-320.0f, 0, 0}, 10});
    EXPECT_TRUE(IsOutOfBounds(object));
    object->SetScale(1.0f, 3.0f, 1.0f);  // radius 30 reaches back in
    EXPECT_FALSE(IsOutOfBounds(object));
    delete object;
}

TEST(PlayFieldTest, WrapAroundLandsJustBeyondTheOppositeLine) {
    struct Case {
        Placed placed;
        D3DXVECTOR3 after;
    } cases[] = {
        {{{-290.0f, 0, 0}, 5}, {284.0f, 0, 0}},
        {{{281.0f, 0, 0}, 5}, {281.0f, 0, 0}},   // 281 - 5 is not above 280
        {{{290.0f, 0, 0}, 5}, {-284.0f, 0, 0}},
        {{{0, 7, -210.0f}, 5}, {0, 7, 204.0f}},  // y is kept
        {{{0, 0, 206.0f}, 5}, {0, 0, -204.0f}},
        {{{-300.0f, 0, 300.0f}, 5}, {284.0f, 0, -204.0f}},  // both axes
        {{{-285.0f, 0, 0}, 5}, {-285.0f, 0, 0}},            // touching the line stays
    };
    for (const Case& c : cases) {
        Object3D* object = make(c.placed);
        WrapAround(object);
        D3DXVECTOR3 p;
        object->GetPosition(&p);
        EXPECT_FLOAT_EQ(p.x, c.after.x) << c.placed.position.x << ", " << c.placed.position.z;
        EXPECT_FLOAT_EQ(p.y, c.after.y);
        EXPECT_FLOAT_EQ(p.z, c.after.z) << c.placed.position.x << ", " << c.placed.position.z;
        // Once across, the opposite test does not send it back.
        WrapAround(object);
        D3DXVECTOR3 again;
        object->GetPosition(&again);
        EXPECT_EQ(again, p);
        delete object;
    }
}

}  // namespace
