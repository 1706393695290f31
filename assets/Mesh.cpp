/*
 * Builds triangle meshes and writes them as X-file text. The two Add methods pick the winding by
 * comparing a cross product with a known outward direction, and ScaleToRadius then fits the
 * finished shape to a size. WriteXFile relies on each vertex holding its own position, normal and
 * texture coordinates, so the three lists have equal length and share one set of indices.
 */
#include "assets/Mesh.h"

#include <cmath>
#include <cstdio>

Vec3 Normalize(Vec3 v) {
    float l = std::sqrt(Dot(v, v));
    // A zero vector, such as the normal of a triangle with no area, stays zero instead of being
    // divided by zero.
    return l > 0 ? v * (1.0f / l) : Vec3{};
}

void MeshData::AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, float (*u)(Vec3), float (*v)(Vec3)) {
    Vec3 n = Cross(b - a, c - a);
    Vec3 centre = (a + b + c) * (1.0f / 3.0f);
    // A negative product means the face looks towards the inside; swapping b and c reverses it,
    // and n is negated to match. For (0,0,0), (1,0,0), (0,1,0) with inside at (0,0,1), n is +z and
    // the product -1, so the normal becomes -z.
    if (Dot(n, centre - inside) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    n = Normalize(n);
    // Three new vertices per triangle keep the normal unshared, which gives hard edges.
    for (Vec3 p : {a, b, c}) {
        indices.push_back(static_cast<unsigned>(vertices.size()));
        vertices.push_back(Vertex{p, n, u(p), v(p)});
    }
}

// Only the index order changes: the vertex normals stay as they were set. All three indices must
// already exist.
void MeshData::AddTriangle(unsigned a, unsigned b, unsigned c, Vec3 outward) {
    Vec3 n = Cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
    if (Dot(n, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

float MeshData::BoundingRadius() const {
    float r = 0;
    for (const Vertex& vertex : vertices) r = std::max(r, std::sqrt(Dot(vertex.position, vertex.position)));
    return r;
}

// Needs at least one vertex away from the origin, because the current radius is the divisor.
// Normals are left alone, since even scaling does not turn them.
void MeshData::ScaleToRadius(float radius) {
    float k = radius / BoundingRadius();
    for (Vertex& vertex : vertices) vertex.position = vertex.position * k;
}

namespace {

void Append(std::string& s, const char* format, double a, double b, double c) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    s += buffer;
}

void AppendFaces(std::string& s, const MeshData& mesh, const char* indent) {
    const size_t faces = mesh.indices.size() / 3;
    s += indent + std::to_string(faces) + ";\n";
    for (size_t f = 0; f < faces; ++f) {
        s += indent;
        s += "3;" + std::to_string(mesh.indices[3 * f]) + "," + std::to_string(mesh.indices[3 * f + 1]) + "," +
             std::to_string(mesh.indices[3 * f + 2]) + ";";
        // Each item ends with its own semicolon; a comma then separates it from the next, and a
        // second semicolon closes the list.
        s += f + 1 < faces ? ",\n" : ";\n";
    }
}

}  // namespace

std::string WriteXFile(const MeshData& mesh) {
    std::string s = "xof 0303txt 0032\n\n";
    s += "Mesh " + mesh.name + " {\n";
    const size_t count = mesh.vertices.size();
    s += " " + std::to_string(count) + ";\n";
    for (size_t i = 0; i < count; ++i) {
        const Vec3& p = mesh.vertices[i].position;
        Append(s, " %.6f;%.6f;%.6f;", p.x, p.y, p.z);
        s += i + 1 < count ? ",\n" : ";\n";
    }
    AppendFaces(s, mesh, " ");

    s += "\n MeshNormals {\n  " + std::to_string(count) + ";\n";
    for (size_t i = 0; i < count; ++i) {
        const Vec3& n = mesh.vertices[i].normal;
        Append(s, "  %.6f;%.6f;%.6f;", n.x, n.y, n.z);
        s += i + 1 < count ? ",\n" : ";\n";
    }
    // The normals' faces repeat the mesh's indices, as normal i belongs to vertex i.
    AppendFaces(s, mesh, "  ");
    s += " }\n";

    s += "\n MeshTextureCoords {\n  " + std::to_string(count) + ";\n";
    for (size_t i = 0; i < count; ++i) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "  %.6f;%.6f;", static_cast<double>(mesh.vertices[i].u),
                      static_cast<double>(mesh.vertices[i].v));
        s += buffer;
        s += i + 1 < count ? ",\n" : ";\n";
    }
    s += " }\n";

    // One material for every face: a mesh without a material list has no
    // subsets and draws nothing. The game sets its own materials.
    const size_t faces = mesh.indices.size() / 3;
    // The 1 counts the materials; the face count follows, then one material index per face, here
    // 0.
    s += "\n MeshMaterialList {\n  1;\n  " + std::to_string(faces) + ";\n";
    for (size_t f = 0; f < faces; ++f) s += f + 1 < faces ? "  0,\n" : "  0;\n";
    s += "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   20.000000;\n"
         "   0.500000;0.500000;0.500000;;\n   0.000000;0.000000;0.000000;;\n  }\n }\n}\n";
    return s;
}
