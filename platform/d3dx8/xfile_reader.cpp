// xfile_reader.cpp - the text X file reader: header, templates (skipped),
// frames with their transforms, meshes with normals, texture coordinates and
// material lists, named materials referenced by name. Polygons become
// triangle fans; all meshes are merged.
//
// Separators (',' and ';') are read as white space: the counts say how many
// values follow, and every count is checked against the tokens that remain
// before memory is taken for it.

#include "platform/d3dx8/xfile_reader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/d3dx8math.h"

namespace {

using platform::d3dx8::XMaterial;
using platform::d3dx8::XMeshData;
using platform::d3dx8::XVertex;

// Frames nest at most this deep; deeper files are refused.
constexpr int kMaxDepth = 64;
// A polygon has at most this many corners.
constexpr uint32_t kMaxPolygonCorners = 1024;

// The tokenizer sorts by first character: a digit, sign or dot starts a Number, even when letters
// follow, and a Name starts with a letter or one of the other name characters. End stands once, as
// the last token of the list.
enum class Tok { Name, Number, String, Open, Close, End };

// A token's text points into the file's bytes, which outlive the reader.
struct Token {
    // The text is empty for braces and for End; a String's text leaves out its quotes.
    Tok kind;
    std::string_view text;
};

struct BadData {};  // thrown inside the reader, turned into D3DXERR_INVALIDDATA

// A cursor over the token list. The list must end with a Tok::End token, as tokenize leaves it:
// Peek and Remaining do no bounds check of their own and rely on that marker.
class Tokens {
public:
    explicit Tokens(std::vector<Token> t) : tokens(std::move(t)) {}

    const Token& Peek() const { return tokens[pos]; }
    Token Next() {
        const Token& t = tokens[pos];
        // The cursor stops on End instead of passing it, so reading beyond the data yields End
        // again and again. The typed readers below then throw, because End is never the kind they
        // want.
        if (t.kind != Tok::End) ++pos;
        return t;
    }
    // The End marker is not counted: with 5 tokens in the list and pos at 2, 2 remain. As pos
    // never passes End, the subtraction cannot wrap.
    size_t Remaining() const { return tokens.size() - 1 - pos; }

    void Expect(Tok kind) {
        if (Next().kind != kind) throw BadData{};
    }
    float Float() {
        Token t = Next();
        if (t.kind != Tok::Number) throw BadData{};
        // The view has no terminating zero, which strtof needs, so the text is copied first.
        std::string text(t.text);
        char* end = nullptr;
        float value = std::strtof(text.c_str(), &end);
        // strtof answers infinity for a value too large for a float, and it also accepts words
        // such as "-inf"; both are refused here so that no such value reaches a vertex or matrix.
        if (!std::isfinite(value)) throw BadData{};
        return value;
    }
    // x, then y, then z: the order of a call's arguments is not fixed.
    D3DXVECTOR3 Vector() {
        float x = Float();
        float y = Float();
        float z = Float();
        return D3DXVECTOR3(x, y, z);
    }
    uint32_t Count() {
        Token t = Next();
        // strtoull would accept "-1" and wrap it to a huge number, so a minus sign is refused
        // before the conversion.
        if (t.kind != Tok::Number || t.text.empty() || t.text[0] == '-') throw BadData{};
        std::string text(t.text);
        char* end = nullptr;
        unsigned long long value = std::strtoull(text.c_str(), &end, 10);
        // The whole token must be decimal digits after an optional plus: "3.0" stops at the dot
        // and is refused. A number too long for strtoull comes back as its maximum, which the
        // range check catches.
        if (*end != '\0' || value > 0xFFFFFFFFull) throw BadData{};
        return static_cast<uint32_t>(value);
    }
    // A count of items of perItem tokens each must fit in what is left.
    uint32_t CountOf(size_t perItem) {
        uint32_t n = Count();
        // Dividing what is left avoids the overflow that n * perItem could have. With 10 tokens
        // left and 3 per item, 10 / 3 = 3, so a count of 4 is refused.
        if (perItem > 0 && n > Remaining() / perItem) throw BadData{};
        return n;
    }
    // After an object's type: its optional name, then its '{'.
    void OpenObject() {
        if (Peek().kind == Tok::Name) Next();
        Expect(Tok::Open);
    }
    // Skips the rest of an object whose '{' was read.
    void SkipBody() {
        // Depth starts at 1 for the brace the caller has read, and the loop ends just after its
        // partner. Braces inside quoted text do not count, since a string is a single token.
        int depth = 1;
        while (depth > 0) {
            Token t = Next();
            if (t.kind == Tok::End) throw BadData{};
            if (t.kind == Tok::Open) ++depth;
            if (t.kind == Tok::Close) --depth;
        }
    }

private:
    std::vector<Token> tokens;
    size_t pos = 0;
};

bool isNameChar(unsigned char c) {
    // The angle brackets and the hyphen let a GUID in a template, written <...>, come out as one
    // Name.
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '<' || c == '>' || c == '+';
}

std::string_view sv(const unsigned char* begin, const unsigned char* end) {
    return std::string_view(reinterpret_cast<const char*>(begin), size_t(end - begin));
}

// Splits the bytes between p and end into tokens that view them without copying. The order of the
// tests matters: numbers are tried before names, so a name such as "3box" becomes a Number token,
// and Object has to allow for that.
std::vector<Token> tokenize(const unsigned char* p, const unsigned char* end) {
    std::vector<Token> out;
    while (p < end) {
        unsigned char c = *p;
        if (std::isspace(c) || c == ',' || c == ';') {
            ++p;
        } else if (c == '#' || (c == '/' && p + 1 < end && p[1] == '/')) {
            while (p < end && *p != '\n') ++p;
        } else if (c == '{') {
            out.push_back({Tok::Open, std::string_view()});
            ++p;
        } else if (c == '}') {
            out.push_back({Tok::Close, std::string_view()});
            ++p;
        } else if (c == '"') {
            const unsigned char* start = ++p;
            while (p < end && *p != '"') ++p;
            // A string still open at the end of the file is refused. Backslashes have no special
            // meaning; the next quote ends the string.
            if (p >= end) throw BadData{};
            out.push_back({Tok::String, sv(start, p)});
            ++p;
        } else if (std::isdigit(c) || c == '-' || c == '+' || c == '.') {
            const unsigned char* start = p;
            while (p < end && (std::isalnum(*p) || *p == '-' || *p == '+' || *p == '.')) ++p;
            // Letters and signs stay in the token so that "1.5e-3" is kept whole. Whether it is a
            // valid number is decided later, by Float or Count.
            out.push_back({Tok::Number, sv(start, p)});
        } else if (isNameChar(c)) {
            const unsigned char* start = p;
            while (p < end && isNameChar(*p)) ++p;
            out.push_back({Tok::Name, sv(start, p)});
        } else if (c == '[' || c == ']') {
            ++p;  // template restrictions: skipped with the template body
        } else {
            throw BadData{};  // a byte no text X file holds (a binary file)
        }
    }
    out.push_back({Tok::End, std::string_view()});
    return out;
}

//------------------------------------------------------------------------------
// The reader
//------------------------------------------------------------------------------
class Reader {
public:
    // The reader keeps references to both arguments, so they must outlive it, and it appends to
    // out while parsing.
    Reader(Tokens& t, XMeshData& out) : tok(t), data(out) {}

    void File() {
        while (tok.Peek().kind != Tok::End) Object(identity(), 0);
    }

private:
    static D3DXMATRIX identity() {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        return m;
    }

    // An object: "Type [name] { ... }", or a reference "{ name }".
    void Object(const D3DXMATRIX& world, int depth) {
        // Object and Frame call each other, and only Frame raises the depth. The limit keeps a
        // deeply nested file from exhausting the call stack.
        if (depth > kMaxDepth) throw BadData{};
        Token type = tok.Next();
        if (type.kind == Tok::Open) {  // a reference outside any list: ignored
            tok.SkipBody();
            return;
        }
        if (type.kind != Tok::Name) throw BadData{};
        std::string_view name;
        // A Number is accepted too, because the tokenizer gives that kind to names that begin with
        // a digit.
        if (tok.Peek().kind == Tok::Name || tok.Peek().kind == Tok::Number) name = tok.Next().text;
        tok.Expect(Tok::Open);

        // Each branch has to consume everything up to and including the object's closing brace, or
        // the caller would go on reading in the middle of the body.
        if (type.text == "Frame") {
            Frame(world, depth);
        } else if (type.text == "Mesh") {
            MeshBody(world);
        } else if (type.text == "Material") {
            // A material is known only from here on, so it must come before the lists that refer
            // to it. A second one of the same name replaces the entry, while meshes that already
            // took the first keep it through their shared pointer.
            namedMaterials[std::string(name)] = std::make_shared<const XMaterial>(MaterialBody());
        } else {
            tok.SkipBody();  // template, Header, animation, ...
        }
    }

    // Reads a frame's body, whose opening brace Object has consumed. Child objects get the
    // transform in force when they are met, so those that stand before the frame's matrix are
    // placed with the parent's transform alone.
    void Frame(const D3DXMATRIX& parent, int depth) {
        D3DXMATRIX local = identity();
        D3DXMATRIX world = parent;
        while (tok.Peek().kind != Tok::Close) {
            if (tok.Peek().kind == Tok::End) throw BadData{};
            if (tok.Peek().kind == Tok::Name && tok.Peek().text == "FrameTransformMatrix") {
                tok.Next();
                tok.OpenObject();
                // The sixteen values fill the matrix row by row.
                for (int i = 0; i < 16; ++i) (&local.m[0][0])[i] = tok.Float();
                tok.Expect(Tok::Close);
                // D3DX multiplies row vectors from the left, so local times parent applies the
                // frame's own transform first. The product starts from parent, not from world: a
                // second matrix in the same frame replaces the first.
                D3DXMatrixMultiply(&world, &local, &parent);
            } else {
                Object(world, depth + 1);
            }
        }
        tok.Next();
    }

    XMaterial MaterialBody() {
        XMaterial m{};
        D3DMATERIAL8& d = m.material;
        // Values inside braces are evaluated from left to right, so the components are read in
        // file order; arguments in parentheses would not promise that.
        d.Diffuse = {tok.Float(), tok.Float(), tok.Float(), tok.Float()};
        d.Power = tok.Float();
        // The file gives three components for specular and emissive colour, so alpha is set to 1.
        // Ambient is not read and stays zero.
        d.Specular = {tok.Float(), tok.Float(), tok.Float(), 1.0f};
        d.Emissive = {tok.Float(), tok.Float(), tok.Float(), 1.0f};
        // What follows the colours is optional and may come in any order; if several texture names
        // are given, the last one holds.
        while (tok.Peek().kind != Tok::Close) {
            Token t = tok.Next();
            if (t.kind == Tok::End) throw BadData{};
            if (t.kind == Tok::Name && t.text == "TextureFilename") {
                tok.OpenObject();
                Token file = tok.Next();
                if (file.kind != Tok::String) throw BadData{};
                m.textureFile = std::string(file.text);
                tok.Expect(Tok::Close);
            } else if (t.kind == Tok::Open) {
                tok.SkipBody();
            } else if (t.kind == Tok::Name) {
                tok.OpenObject();
                tok.SkipBody();
            } else {
                throw BadData{};
            }
        }
        tok.Next();
        return m;
    }

    // Faces as lists of indices below limit; each corner count 3 or more.
    std::vector<std::vector<uint32_t>> Faces(uint32_t limit) {
        // A face takes at least four tokens, its corner count and three indices, so 40 tokens left
        // allow at most 10 faces.
        uint32_t count = tok.CountOf(4);
        std::vector<std::vector<uint32_t>> faces(count);
        for (auto& face : faces) {
            uint32_t corners = tok.Count();
            if (corners < 3 || corners > kMaxPolygonCorners || corners > tok.Remaining())
                throw BadData{};
            face.resize(corners);
            for (uint32_t& index : face) {
                index = tok.Count();
                // Append indexes positions and normals without a check of its own and depends on
                // this one.
                if (index >= limit) throw BadData{};
            }
        }
        return faces;
    }

    // Reads vertices and faces, which come first in that order, then the optional child objects in
    // any order. Everything is collected in locals and handed to Append at the closing brace,
    // since normals or materials may come after the data they belong to.
    void MeshBody(const D3DXMATRIX& world) {
        uint32_t vertexCount = tok.CountOf(3);
        std::vector<D3DXVECTOR3> positions(vertexCount);
        for (auto& p : positions) p = tok.Vector();
        std::vector<std::vector<uint32_t>> faces = Faces(vertexCount);

        std::vector<D3DXVECTOR3> normals;
        std::vector<std::vector<uint32_t>> normalFaces;
        std::vector<float> uvs;
        std::vector<int> faceMaterial;
        std::vector<std::shared_ptr<const XMaterial>> materials;
        bool hasMaterialList = false;

        while (tok.Peek().kind != Tok::Close) {
            Token t = tok.Next();
            if (t.kind == Tok::End) throw BadData{};
            if (t.kind == Tok::Open) {  // a reference
                tok.SkipBody();
                continue;
            }
            if (t.kind != Tok::Name) throw BadData{};
            tok.OpenObject();
            if (t.text == "MeshNormals") {
                uint32_t n = tok.CountOf(3);
                normals.resize(n);
                for (auto& v : normals) v = tok.Vector();
                normalFaces = Faces(n);
                // Append looks up a corner's normal by the same face and corner number as its
                // position, so both face lists must have the same shape. The indices themselves
                // may differ.
                if (normalFaces.size() != faces.size()) throw BadData{};
                for (size_t f = 0; f < faces.size(); ++f)
                    if (normalFaces[f].size() != faces[f].size()) throw BadData{};
                tok.Expect(Tok::Close);
            } else if (t.text == "MeshTextureCoords") {
                uint32_t n = tok.CountOf(2);
                // Texture coordinates belong to positions, not to corners, so there must be one
                // pair for each vertex.
                if (n != vertexCount) throw BadData{};
                uvs.resize(size_t(n) * 2);
                for (float& f : uvs) f = tok.Float();
                tok.Expect(Tok::Close);
            } else if (t.text == "MeshMaterialList") {
                hasMaterialList = true;
                MaterialList(uint32_t(faces.size()), faceMaterial, materials);
            } else {
                tok.SkipBody();
            }
        }
        tok.Next();
        // The null pointer tells Append that the mesh had no material list, which gives its
        // triangles material -1.
        Append(world, positions, faces, normals, normalFaces, uvs,
               hasMaterialList ? &faceMaterial : nullptr, materials);
    }

    void MaterialList(uint32_t faceCount, std::vector<int>& faceMaterial,
                      std::vector<std::shared_ptr<const XMaterial>>& materials) {
        uint32_t materialCount = tok.CountOf(1);
        // The limit covers the materials of all meshes together. Each list is held to it before
        // its materials are added, so the subtraction cannot go below zero.
        if (materialCount > kD3DXMaxSubsets - data.materials.size()) throw BadData{};
        uint32_t indexCount = tok.CountOf(1);
        // Material 0 is the default and stays in place when the list gives no face indices.
        faceMaterial.assign(faceCount, 0);
        std::vector<uint32_t> given(indexCount);
        for (uint32_t& i : given) i = tok.Count();
        // Fewer indices than faces: the last one holds for the rest.
        for (uint32_t f = 0; f < faceCount; ++f) {
            if (given.empty()) break;
            // With 5 faces and the indices 2, 0 the faces get 2, 0, 0, 0, 0. Indices beyond the
            // face count are read but not used.
            uint32_t index = f < given.size() ? given[f] : given.back();
            if (index >= materialCount) throw BadData{};
            faceMaterial[f] = int(index);
        }
        while (tok.Peek().kind != Tok::Close) {
            Token t = tok.Next();
            if (t.kind == Tok::Open) {
                // A reference must name a material defined earlier in the file. The list then
                // shares that record instead of copying it.
                Token ref = tok.Next();
                if (ref.kind != Tok::Name) throw BadData{};
                tok.Expect(Tok::Close);
                auto it = namedMaterials.find(std::string(ref.text));
                if (it == namedMaterials.end()) throw BadData{};
                if (materials.size() == materialCount) throw BadData{};
                materials.push_back(it->second);
            } else if (t.kind == Tok::Name && t.text == "Material") {
                tok.OpenObject();
                if (materials.size() == materialCount) throw BadData{};
                materials.push_back(std::make_shared<const XMaterial>(MaterialBody()));
            } else if (t.kind == Tok::Name) {
                tok.OpenObject();
                tok.SkipBody();
            } else {
                throw BadData{};
            }
        }
        tok.Next();
        // Too many materials are refused before each push above; too few are caught here. Face
        // indices were checked against the declared count, so the real number has to match it.
        if (materials.size() != materialCount) throw BadData{};
    }

    void Append(const D3DXMATRIX& world, const std::vector<D3DXVECTOR3>& positions,
                const std::vector<std::vector<uint32_t>>& faces,
                const std::vector<D3DXVECTOR3>& normals,
                const std::vector<std::vector<uint32_t>>& normalFaces,
                const std::vector<float>& uvs, const std::vector<int>* faceMaterial,
                const std::vector<std::shared_ptr<const XMaterial>>& materials) {
        // Normals go through the inverse transpose of the frame transform.
        D3DXMATRIX normalMatrix;
        // With the inverse transpose, normals stay perpendicular to surfaces under uneven scaling:
        // stretching x by 2 scales a normal's x by 1/2. A matrix that cannot be inverted, such as
        // one with a zero scale, yields null, and the plain transform is used.
        if (D3DXMatrixInverse(&normalMatrix, nullptr, &world))
            D3DXMatrixTranspose(&normalMatrix, &normalMatrix);
        else
            normalMatrix = world;

        // The size is taken before the insertion, because face indices count from 0 within their
        // mesh: with 3 materials already present, the mesh's index 1 becomes 4.
        const int materialBase = int(data.materials.size());
        data.materials.insert(data.materials.end(), materials.begin(), materials.end());

        // One output vertex per (position, normal) pair the faces use.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> made;
        // Answers the output index for a pair, adding the vertex at its first use. A position used
        // with two normals, as on a hard edge, becomes two vertices. The map lives for one call,
        // so meshes never share vertices.
        auto vertexOf = [&](uint32_t p, uint32_t n) {
            auto key = std::make_pair(p, n);
            auto it = made.find(key);
            if (it != made.end()) return it->second;
            XVertex v{};
            D3DXVECTOR3 pos;
            // Positions are transformed with translation, normals below without it.
            D3DXVec3TransformCoord(&pos, &positions[p], &world);
            v.x = pos.x, v.y = pos.y, v.z = pos.z;
            if (!normals.empty()) {
                D3DXVECTOR3 normal;
                D3DXVec3TransformNormal(&normal, &normals[n], &normalMatrix);
                // Scaling in the transform changes a normal's length, so it is brought back to 1.
                D3DXVec3Normalize(&normal, &normal);
                v.nx = normal.x, v.ny = normal.y, v.nz = normal.z;
            }
            if (!uvs.empty()) v.u = uvs[size_t(p) * 2], v.v = uvs[size_t(p) * 2 + 1];
            uint32_t index = uint32_t(data.vertices.size());
            data.vertices.push_back(v);
            made.emplace(key, index);
            return index;
        };

        for (size_t f = 0; f < faces.size(); ++f) {
            const auto& face = faces[f];
            int material = faceMaterial ? materialBase + (*faceMaterial)[f] : -1;
            // A list that declares no materials leaves nothing to point at, so its faces are
            // treated as having no list.
            if (faceMaterial && materials.empty()) material = -1;
            // Corner 0 is shared by all triangles of the fan: a face with 5 corners gives (0,1,2),
            // (0,2,3) and (0,3,4), in the same winding as the polygon.
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                size_t corners[3] = {0, i, i + 1};
                for (size_t c : corners) {
                    uint32_t n = normals.empty() ? 0 : normalFaces[f][c];
                    data.indices.push_back(vertexOf(face[c], n));
                }
                // One entry per triangle, not per polygon, keeps this list at a third of the
                // length of indices.
                data.faceMaterials.push_back(material);
            }
        }
    }

    Tokens& tok;
    XMeshData& data;
    // Kept for the whole file, so meshes in different frames can refer to the same material.
    std::map<std::string, std::shared_ptr<const XMaterial>> namedMaterials;
};

}  // namespace

namespace platform::d3dx8 {

HRESULT ReadXFile(const std::vector<unsigned char>& bytes, XMeshData& out) {
    // Clearing first means that the early returns below also leave an empty mesh.
    out = XMeshData{};
    // "xof 0302txt 0032": magic, version, format, float size.
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof ", 4) != 0) return D3DXERR_INVALIDDATA;
    if (std::memcmp(bytes.data() + 8, "txt ", 4) != 0) return D3DXERR_INVALIDDATA;
    try {
        // Tokenizing can throw as well, so it belongs inside the try block. The tokens view bytes,
        // which the caller keeps alive during the call.
        Tokens tokens(tokenize(bytes.data() + 16, bytes.data() + bytes.size()));
        Reader reader(tokens, out);
        reader.File();
    } catch (const BadData&) {
        // The reader writes straight into out, so meshes finished before the error are discarded
        // here.
        out = XMeshData{};
        return D3DXERR_INVALIDDATA;
    } catch (const std::bad_alloc&) {
        out = XMeshData{};
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

}  // namespace platform::d3dx8
