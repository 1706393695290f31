#include <cmath>

#include "assets/Meshes.h"
#include "assets/ShipShape.h"

namespace {

constexpr float kPi = 3.14159265f;

// A flat quad at height y facing +y, u across x, v from z0 to z1.
void AddFlatQuad(MeshData& mesh, float x0, float x1, float z0, float z1, float y) {
    const unsigned base = static_cast<unsigned>(mesh.vertices.size());
    const Vec3 up{0, 1, 0};
    mesh.vertices.push_back(Vertex{{x0, y, z0}, up, 0, 0});
    mesh.vertices.push_back(Vertex{{x1, y, z0}, up, 1, 0});
    mesh.vertices.push_back(Vertex{{x0, y, z1}, up, 0, 1});
    mesh.vertices.push_back(Vertex{{x1, y, z1}, up, 1, 1});
    mesh.AddTriangle(base, base + 1, base + 3, up);
    mesh.AddTriangle(base, base + 3, base + 2, up);
}

}  // namespace

MeshData MakeSquareMesh() {
    MeshData mesh;
    mesh.name = "Square";
    AddFlatQuad(mesh, -0.5f, 0.5f, 0.5f, -0.5f, 0.0f);
    return mesh;
}

MeshData MakeFlamesMesh() {
    MeshData mesh;
    mesh.name = "Flames";
    // Per engine a long narrow core over a short wide plume; v runs from the
    // nozzle (0) to the tail (1), as the flare pictures do.
    const float nozzle = kShipTailZ + 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kShipEngineX;
        AddFlatQuad(mesh, x - 4.0f, x + 4.0f, nozzle, nozzle - 16.0f, 0.2f);
        AddFlatQuad(mesh, x - 2.2f, x + 2.2f, nozzle, nozzle - 24.0f, 0.6f);
    }
    return mesh;
}

MeshData MakeShieldMesh() {
    MeshData mesh;
    mesh.name = "Shield";
    const int slices = 24, stacks = 16;
    const float radius = 50.0f;
    for (int j = 0; j <= stacks; ++j) {
        float lat = kPi * j / stacks;  // 0 at +y
        for (int i = 0; i <= slices; ++i) {
            float lon = 2.0f * kPi * i / slices;
            Vec3 n{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
            mesh.vertices.push_back(Vertex{n * radius, n, static_cast<float>(i) / slices,
                                           static_cast<float>(j) / stacks});
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            unsigned a = j * (slices + 1) + i, b = a + 1, c = a + (slices + 1), d = c + 1;
            Vec3 out = mesh.vertices[a].position + mesh.vertices[d].position;
            if (j > 0) mesh.AddTriangle(a, b, d, out);
            if (j < stacks - 1) mesh.AddTriangle(a, d, c, out);
        }
    return mesh;
}
