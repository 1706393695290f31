#include <cmath>

#include "assets/Meshes.h"
#include "assets/Noise.h"
#include "assets/Random.h"

namespace {

struct Crater {
    Vec3 centre;  // on the unit sphere
    float radius; // angular, radians
    float depth;
};

struct RockShape {
    uint32_t seed;
    std::vector<Crater> craters;
    float roughness;

    // Distance from the centre of the rock in direction d (unit vector).
    float Radius(Vec3 d) const {
        float r = 1.0f + 0.28f * Fbm3(d.x * 1.1f, d.y * 1.1f, d.z * 1.1f, 2, 0.5f, seed);  // lumpy overall
        r += roughness * Fbm3(d.x * 3.5f, d.y * 3.5f, d.z * 3.5f, 4, 0.5f, seed + 7);
        for (const Crater& c : craters) {
            float a = std::acos(std::min(1.0f, std::max(-1.0f, Dot(d, c.centre)))) / c.radius;
            if (a < 1.0f)
                r -= c.depth * (1.0f - a * a);  // bowl
            else if (a < 1.5f)
                r += c.depth * 0.35f * std::sin((a - 1.0f) * 6.2831853f);  // raised rim
        }
        return r;
    }
    Vec3 Surface(Vec3 d) const { return d * Radius(d); }
};

// Normal from the surface around direction d, so that vertices shared by
// the cube faces' seams get the same normal from either side.
Vec3 SurfaceNormal(const RockShape& rock, Vec3 d) {
    Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 t1 = Normalize(Cross(helper, d)), t2 = Cross(d, t1);
    const float e = 0.01f;
    Vec3 p1 = rock.Surface(Normalize(d + t1 * e)) - rock.Surface(Normalize(d - t1 * e));
    Vec3 p2 = rock.Surface(Normalize(d + t2 * e)) - rock.Surface(Normalize(d - t2 * e));
    Vec3 n = Normalize(Cross(p1, p2));
    return Dot(n, d) < 0 ? n * -1.0f : n;
}

}  // namespace

MeshData MakeAsteroidMesh(int detail) {
    static const int kGrid[5] = {2, 3, 5, 8, 12};  // quads per cube-face edge
    const int n = kGrid[detail];
    Random random(1000u + detail);
    RockShape rock;
    rock.seed = 300u + detail * 11u;
    rock.roughness = 0.06f + 0.02f * detail;
    const int craterCount = 2 + 2 * detail;
    for (int i = 0; i < craterCount; ++i) {
        Vec3 c = Normalize(Vec3{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)});
        rock.craters.push_back({c, random.Range(0.25f, 0.55f), random.Range(0.05f, 0.12f)});
    }

    MeshData mesh;
    mesh.name = "Asteroid" + std::to_string(detail);
    // A cube whose faces are n x n grids, pushed out onto the rock's
    // surface; each face maps the whole skin once.
    const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                             {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& face : axes) {
        const unsigned base = static_cast<unsigned>(mesh.vertices.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                float s = 2.0f * i / n - 1.0f, t = 2.0f * j / n - 1.0f;
                Vec3 d = Normalize(face[0] + face[1] * s + face[2] * t);
                mesh.vertices.push_back(Vertex{rock.Surface(d), SurfaceNormal(rock, d), static_cast<float>(i) / n,
                                               1.0f - static_cast<float>(j) / n});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                unsigned a = base + j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
                Vec3 out = mesh.vertices[a].position + mesh.vertices[d].position;
                mesh.AddTriangle(a, b, d, out);
                mesh.AddTriangle(a, d, c, out);
            }
    }
    mesh.ScaleToRadius(54.0f);
    return mesh;
}
