/*
 * Builds a block letter as a mesh: each row of a 5 x 7 pattern is cut into runs of blocks, and
 * each run becomes one box. The grid is centred on the origin, and texture coordinates are
 * projected along z, so one picture spans the whole letter.
 */
#include <stdexcept>

#include "assets/Meshes.h"

namespace {

constexpr float kBlock = 1.4f;  // one cell of the 5 x 7 letter grid
constexpr float kDepth = 0.8f;  // half the letter's thickness

// Rows from the top; '#' marks a block.
const char* const* Pattern(char letter) {
    static const char* const x[7] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
    static const char* const b[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
    static const char* const s[7] = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    static const char* const f[7] = {"#####", "#....", "#....", "####.", "#....", "#....", "#...."};
    static const char* const l[7] = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    switch (letter) {
        case 'x': return x;
        case 'b': return b;
        case 's': return s;
        case 'f': return f;
        case 'l': return l;
        // The lookup is case-sensitive: 'x' has a pattern, 'X' throws.
        default: throw std::runtime_error(std::string("no letter pattern for ") + letter);
    }
}

// x -3.5 gives u 0 and x 3.5 gives u 1; v runs downward from 0 at y 4.9.
float LetterU(Vec3 p) { return (p.x + 2.5f * kBlock) / (5 * kBlock); }
float LetterV(Vec3 p) { return (3.5f * kBlock - p.y) / (7 * kBlock); }

void AddBox(MeshData& mesh, Vec3 lo, Vec3 hi) {
    const Vec3 inside = (lo + hi) * 0.5f;
    Vec3 c[8];
    // Bits 0, 1 and 2 of i pick the high x, y and z, so corner 5 is high x, low y, high z.
    for (int i = 0; i < 8; ++i) c[i] = Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    // Corners follow each face's outline, so the first-to-third diagonal splits it. Winding is
    // free here, as AddFlatTriangle turns triangles away from the centre.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        mesh.AddFlatTriangle(c[q[0]], c[q[1]], c[q[2]], inside, LetterU, LetterV);
        mesh.AddFlatTriangle(c[q[0]], c[q[2]], c[q[3]], inside, LetterU, LetterV);
    }
}

}  // namespace

MeshData MakeLetterMesh(char letter) {
    MeshData mesh;
    mesh.name = std::string("Letter_") + letter;
    const char* const* rows = Pattern(letter);
    for (int row = 0; row < 7; ++row) {
        // One box per run of blocks in the row.
        for (int col = 0; col < 5;) {
            if (rows[row][col] != '#') {
                ++col;
                continue;
            }
            int end = col;
            while (end < 5 && rows[row][end] == '#') ++end;
            // Row 0 of 'b', "####.", has col 0 and end 4: x -3.5 to 2.1, y 3.5 to 4.9.
            float x0 = (col - 2.5f) * kBlock, x1 = (end - 2.5f) * kBlock;
            float y1 = (3.5f - row) * kBlock, y0 = y1 - kBlock;
            AddBox(mesh, {x0, y0, -kDepth}, {x1, y1, kDepth});
            col = end;
        }
    }
    return mesh;
}
