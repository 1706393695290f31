// Mesh.h - a triangle mesh as the X-file writer takes it, and the builder
// helpers the mesh makers share.
//
// Winding: Direct3D draws clockwise faces as front faces (its default cull
// mode removes counter-clockwise ones), and in its left-handed frame a
// clockwise triangle a, b, c has (b - a) x (c - a) pointing at the viewer.
// The builders therefore order every triangle so that this cross product
// points out of the solid.

#pragma once

#include <string>
#include <vector>

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalize(Vec3 v);

struct Vertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
};

struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;  // three per triangle

    // A flat-shaded triangle with its own three vertices, wound so that its
    // front faces away from `inside` (a point inside the solid).
    void AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, float (*u)(Vec3), float (*v)(Vec3));
    // A triangle of existing vertices, wound so that its front faces along
    // `outward`.
    void AddTriangle(unsigned a, unsigned b, unsigned c, Vec3 outward);
    // The largest distance of a vertex from the origin.
    float BoundingRadius() const;
    // Scales every position so that the bounding radius becomes `radius`.
    void ScaleToRadius(float radius);
};

// Text X file ("xof 0303txt 0032") with normals, one set of texture
// coordinates and a material list of one white material.
std::string WriteXFile(const MeshData& mesh);
