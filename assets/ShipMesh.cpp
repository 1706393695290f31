/*
 * Builds the ship from closed, faceted pieces: a fuselage, two wings, two engine nacelles and a
 * canopy. Each piece is a flat outline with a bottom, short side walls and a roof rising to one
 * point, all appended to the same mesh. Pieces overlap instead of being joined, and their texture
 * coordinates come straight from x and z, so one skin seen from above covers them all.
 */
#include <vector>

#include "assets/Meshes.h"
#include "assets/ShipShape.h"

namespace {

struct Point2 {
    float x, z;
};

// x from -20 to 20 gives u from 0 to 1. v runs against z, so the nose at z = 19 gets v = 0.025,
// near the top of the skin.
float ShipU(Vec3 p) { return (p.x + kShipUvHalfExtent) / (2 * kShipUvHalfExtent); }
float ShipV(Vec3 p) { return (kShipUvHalfExtent - p.z) / (2 * kShipUvHalfExtent); }

// A convex outline extruded from bottomY to edgeY with its top raised to a
// ridge point: faceted, so the low sun catches different facets as the
// ship turns.
void AddFacetedPiece(MeshData& mesh, const std::vector<Point2>& outline, float bottomY, float edgeY, Point2 apex,
                     float apexY) {
    // The mean of a convex outline, at half the wall height, lies within the piece and serves as
    // the reference point for all its facets.
    Vec3 inside{0, 0, 0};
    for (const Point2& p : outline) inside = inside + Vec3{p.x, 0, p.z};
    inside = inside * (1.0f / outline.size());
    inside.y = (bottomY + edgeY) * 0.5f;
    const Vec3 top{apex.x, apexY, apex.z};
    const Vec3 bottomCentre{inside.x, bottomY, inside.z};
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point to the first. Each edge yields four triangles: one roof,
        // two wall and one floor.
        const Point2 &a = outline[i], &b = outline[(i + 1) % n];
        Vec3 at{a.x, edgeY, a.z}, bt{b.x, edgeY, b.z}, ab{a.x, bottomY, a.z}, bb{b.x, bottomY, b.z};
        mesh.AddFlatTriangle(top, at, bt, inside, ShipU, ShipV);
        mesh.AddFlatTriangle(at, ab, bb, inside, ShipU, ShipV);
        mesh.AddFlatTriangle(at, bb, bt, inside, ShipU, ShipV);
        mesh.AddFlatTriangle(bottomCentre, bb, ab, inside, ShipU, ShipV);
    }
}

}  // namespace

MeshData MakeShipMesh() {
    MeshData mesh;
    mesh.name = "Spaceship";
    const float tail = kShipTailZ;
    // Fuselage, nose forward.
    AddFacetedPiece(mesh,
                    {{0, 19}, {3, 12}, {4.5f, 2}, {5, -10}, {3.5f, tail}, {-3.5f, tail}, {-5, -10}, {-4.5f, 2}, {-3, 12}},
                    -1.5f, 1.0f, {0, 3}, 4.0f);
    // Wings; their leading edges carry the four guns.
    for (float side : {1.0f, -1.0f}) {
        std::vector<Point2> wing = {{4.5f, 4}, {12.45f, 2.6f}, {15.6f, 0.4f}, {16, -6}, {12, -9.5f}, {4.8f, -9}};
        if (side < 0) {
            // Negating x reverses the direction in which the outline runs; reversing the list
            // restores it, so both wings go round the same way.
            for (Point2& p : wing) p.x = -p.x;
            std::vector<Point2> reversed(wing.rbegin(), wing.rend());
            wing = reversed;
        }
        AddFacetedPiece(mesh, wing, -0.8f, 0.2f, {side * 9.0f, -2.5f}, 1.6f);
        // Engine nacelle at the tail.
        std::vector<Point2> nacelle = {{side * (kShipEngineX + 1.8f), -4}, {side * (kShipEngineX + 2.0f), tail},
                                       {side * (kShipEngineX - 2.0f), tail}, {side * (kShipEngineX - 1.8f), -4}};
        AddFacetedPiece(mesh, nacelle, -1.6f, 1.4f, {side * kShipEngineX, -8.5f}, 2.6f);
    }
    // Cockpit canopy.
    AddFacetedPiece(mesh, {{0, 12.5f}, {2, 9}, {1.9f, 4.5f}, {-1.9f, 4.5f}, {-2, 9}}, 2.0f, 3.0f, {0, 8}, 5.0f);
    return mesh;
}
