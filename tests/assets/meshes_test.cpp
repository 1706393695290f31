// The X files as the game draws them: every face wound clockwise (front
// faces turned out of the solid), unit normals, texture coordinates, a
// material list, and the sizes the game's radii assume.

#include <cmath>

#include <gtest/gtest.h>

#include "tests/assets/GeneratedAssets.h"

namespace {

XMesh Model(const std::string& name) { return ParseXFile(GeneratedDir() + "/models/" + name + ".x"); }

XVec Sub(XVec a, XVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
XVec Cross(XVec a, XVec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(XVec a, XVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(XVec a) { return std::sqrt(Dot(a, a)); }

float Radius(const XMesh& mesh) {
    float r = 0;
    for (const XVec& p : mesh.positions) r = std::max(r, Length(p));
    return r;
}

}  // namespace

TEST(Meshes, EveryMeshIsCompleteAndWoundClockwiseOutwards) {
    for (const std::string& name : FixedMeshes()) {
        XMesh mesh = Model(name);
        ASSERT_TRUE(mesh.ok) << name;
        ASSERT_FALSE(mesh.faces.empty()) << name;
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
        EXPECT_EQ(mesh.uvs.size(), mesh.positions.size()) << name;
        EXPECT_GE(mesh.materials, 1) << name;
        ASSERT_EQ(mesh.faceMaterials.size(), mesh.faces.size()) << name;
        for (const XVec& n : mesh.normals) EXPECT_NEAR(Length(n), 1.0f, 1e-3f) << name;
        int inward = 0;
        for (const auto& face : mesh.faces) {
            ASSERT_EQ(face.size(), 3u) << name;
            for (unsigned i : face) ASSERT_LT(i, mesh.positions.size()) << name;
            const XVec a = mesh.positions[face[0]], b = mesh.positions[face[1]], c = mesh.positions[face[2]];
            // Direct3D's clockwise front face: (b - a) x (c - a) towards the
            // viewer, so along the surface's outward normals.
            XVec n = Cross(Sub(b, a), Sub(c, a));
            XVec stored = mesh.normals[face[0]];
            if (Dot(n, stored) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << name << ": faces wound against their normals";
    }
}

TEST(Meshes, RadiiMatchWhatTheGameScalesThemBy) {
    EXPECT_NEAR(Radius(Model("shield")), 50.0f, 0.01f);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Radius(Model("asteroid" + std::to_string(i))), 54.0f, 0.01f) << i;
    const float ship = Radius(Model("spaceship"));
    EXPECT_LE(ship, 20.0f);
    EXPECT_GE(ship, 17.0f);
    for (const char* letter : {"x", "b", "s", "f", "l"}) {
        XMesh mesh = Model(letter);
        for (const XVec& p : mesh.positions) {
            EXPECT_LE(std::fabs(p.x), 5.0f) << letter;
            EXPECT_LE(std::fabs(p.y), 5.0f) << letter;
        }
        // Inside its shell: radius 15 at the game's scale of 2.
        EXPECT_LT(Radius(mesh) * 2.0f, 15.0f) << letter;
    }
}

TEST(Meshes, AsteroidsGainDetailFromClassToClass) {
    size_t previous = 0;
    for (int i = 0; i < 5; ++i) {
        XMesh mesh = Model("asteroid" + std::to_string(i));
        EXPECT_GT(mesh.faces.size(), previous) << i;
        previous = mesh.faces.size();
        // Rocky: the surface is not a sphere.
        float lo = 1e9f;
        for (const XVec& p : mesh.positions) lo = std::min(lo, Length(p));
        EXPECT_LT(lo, 54.0f * 0.9f) << i;
    }
}

TEST(Meshes, SquareIsAUnitQuadFacingTheCamera) {
    XMesh square = Model("square");
    ASSERT_EQ(square.positions.size(), 4u);
    for (const XVec& p : square.positions) {
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_FLOAT_EQ(std::fabs(p.x), 0.5f);
        EXPECT_FLOAT_EQ(std::fabs(p.z), 0.5f);
    }
    for (const XVec& n : square.normals) EXPECT_FLOAT_EQ(n.y, 1.0f);
}

TEST(Meshes, FlamesTrailBehindTheShipAndFaceTheCamera) {
    XMesh flames = Model("flames");
    for (const XVec& p : flames.positions) EXPECT_LT(p.z, -10.0f);
    for (const XVec& n : flames.normals) EXPECT_FLOAT_EQ(n.y, 1.0f);
}

TEST(Meshes, ShipWingsReachTheGuns) {
    // The guns fire from (+-12.45, 0, 1.6) and (+-14.532, 0, 0.655): the
    // wings' leading edges must reach out there.
    XMesh ship = Model("spaceship");
    for (float side : {1.0f, -1.0f}) {
        bool reached = false;
        for (const XVec& p : ship.positions)
            if (p.x * side >= 14.532f && p.z >= 0.0f) reached = true;
        EXPECT_TRUE(reached) << side;
    }
    // The nose points forward (+z).
    float front = -100, back = 100;
    for (const XVec& p : ship.positions) {
        front = std::max(front, p.z);
        back = std::min(back, p.z);
    }
    EXPECT_GT(front, -back);
}
