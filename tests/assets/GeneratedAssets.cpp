/*
 * Runs the content generator as a child process and reads its output back into plain structs, so
 * tests can check files without the game's own loaders. GeneratedDir makes one shared folder on
 * first use, and the other tests build their paths on it. The WAV and X file readers both start
 * from ReadBytes, while PNGs go through libpng's simplified API. The three readers report failure
 * through an ok flag that is set last, so a caller must test ok before relying on the other
 * fields. The fixed name lists at the end hold bare names without folder or extension.
 */
#include "tests/assets/GeneratedAssets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include <png.h>

namespace fs = std::filesystem;

// Paths are wrapped in single quotes so that spaces survive the shell. The result is the raw wait
// status from std::system, not the plain exit code: an exit code of 1 arrives as 256 on Linux, so
// compare it with 0 only.
int RunGenerator(const std::string& dir) {
    std::string command = std::string("'") + QUORVANE_ASSETS_EXE + "' '" + dir + "' '" + QUORVANE_FONT_DIR +
                          "' > /dev/null";
    return std::system(command.c_str());
}

namespace {

// Removes the folder when the test program ends.
struct TemporaryFolder {
    std::string path;
    ~TemporaryFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor during
        // program exit.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& GeneratedDir() {
    // The static is initialised on the first call only. If the lambda throws, the static stays
    // uninitialised and the next call runs the generator again.
    static const TemporaryFolder dir = [] {
        std::string d = (fs::temp_directory_path() / ("quorvane_assets_" + std::to_string(getpid()))).string();
        // Clears a folder left behind by an earlier process that had the same id, so stale files
        // can't pass for fresh ones.
        fs::remove_all(d);
        if (RunGenerator(d) != 0) throw std::runtime_error("the generator failed");
        // The returned object is built directly in the static. A separate temporary would delete
        // the folder in its destructor.
        return TemporaryFolder{d};
    }();
    return dir.path;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    // A file that can't be opened gives an empty vector, not an error, which ParseWav and
    // ParseXFile then reject by their header checks.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir).string());
    // Directory iteration has no defined order, so sorting is what makes two listings comparable.
    std::sort(files.begin(), files.end());
    return files;
}

DecodedPng DecodePng(const std::string& path) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // The stored format has to be read here, before the next line replaces it with the RGBA format
    // asked of libpng.
    out.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size follows from the format just set: an 800 by 600 picture needs 800 * 600 * 4 =
    // 1920000 bytes.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.ok = true;
    return out;
}

Wav ParseWav(const std::string& path) {
    Wav wav;
    std::vector<unsigned char> b = ReadBytes(path);
    // The top byte is cast to unsigned before its shift, because a value of 128 or more shifted by
    // 24 would not fit a signed int.
    auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; };
    auto u16 = [&](size_t at) { return static_cast<unsigned>(b[at] | b[at + 1] << 8); };
    // The length test comes first because the reads after it need those bytes. The RIFF size
    // leaves out its own 8-byte header, so a 1044-byte file must state 1036.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE" || u32(4) + 8 != b.size())
        return wav;
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        std::string tag(b.begin() + at, b.begin() + at + 4);
        uint32_t size = u32(at + 4);
        // A chunk that claims more bytes than the file has ends the parse. If a data chunk was
        // already read, ok stays true.
        if (at + 8 + size > b.size()) return wav;
        if (tag == "fmt ") {
            wav.format = static_cast<int>(u16(at + 8));
            wav.channels = static_cast<int>(u16(at + 10));
            wav.rate = static_cast<int>(u32(at + 12));
            wav.bits = static_cast<int>(u16(at + 22));
            haveFormat = true;
        } else if (tag == "data" && haveFormat) {
            // Samples are taken as 16-bit pairs whatever bits says, and an odd last byte is
            // ignored.
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
            wav.ok = true;
        }
        // RIFF chunks are padded to an even length that the size field leaves out: a size of 5
        // advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return wav;
}

namespace {

// The writer's layout: "a;b;c;" fields, "," between elements, ";" after
// the last. Reading every number in order is enough.
class Numbers {
public:
    // Separators become blanks, so "2;0.5;1.0;," reads as 2, 0.5, 1.0. Reading stops at the first
    // token that isn't a number, such as a brace or a template name.
    explicit Numbers(const std::string& block) {
        std::string cleaned = block;
        for (char& c : cleaned)
            if (c == ';' || c == ',') c = ' ';
        std::istringstream in(cleaned);
        double v;
        while (in >> v) values.push_back(v);
    }
    // Past the end this gives 0, so an absent block yields a count of 0 and the loops that depend
    // on it don't run.
    double Next() { return at < values.size() ? values[at++] : 0.0; }
    bool Ok() const { return at <= values.size(); }

private:
    std::vector<double> values;
    size_t at = 0;
};

// Returns the text after the opening brace up to the first "}" or capital M. The M matters in a
// material list, where a nested Material would otherwise be included. A missing block gives an
// empty string.
std::string Block(const std::string& text, const std::string& name) {
    size_t start = text.find(name + " {");
    if (start == std::string::npos) return "";
    start = text.find('{', start) + 1;
    size_t end = text.find_first_of("}M", start);  // up to the next template
    return text.substr(start, end - start);
}

}  // namespace

XMesh ParseXFile(const std::string& path) {
    XMesh mesh;
    std::vector<unsigned char> bytes = ReadBytes(path);
    std::string text(bytes.begin(), bytes.end());
    if (text.rfind("xof 0303txt 0032", 0) != 0) return mesh;
    // The trailing blank keeps this from matching MeshNormals and the other longer template names.
    size_t meshStart = text.find("Mesh ");
    if (meshStart == std::string::npos) return mesh;
    size_t body = text.find('{', meshStart) + 1;
    // Positions and faces share one block without a closing brace between them and the normals, so
    // the cut is made at the word MeshNormals.
    Numbers geometry(text.substr(body, text.find("MeshNormals", body) - body));
    int n = static_cast<int>(geometry.Next());
    for (int i = 0; i < n; ++i) {
        // Each Next moves the cursor, so the reads must happen in file order. Separate declarators
        // and a braced list guarantee left to right, which function arguments would not.
        float x = static_cast<float>(geometry.Next()), y = static_cast<float>(geometry.Next());
        mesh.positions.push_back({x, y, static_cast<float>(geometry.Next())});
    }
    int faces = static_cast<int>(geometry.Next());
    for (int f = 0; f < faces; ++f) {
        int count = static_cast<int>(geometry.Next());
        std::vector<unsigned> face;
        for (int k = 0; k < count; ++k) face.push_back(static_cast<unsigned>(geometry.Next()));
        mesh.faces.push_back(face);
    }
    Numbers normals(Block(text, "MeshNormals"));
    int nn = static_cast<int>(normals.Next());
    for (int i = 0; i < nn; ++i) {
        float x = static_cast<float>(normals.Next()), y = static_cast<float>(normals.Next());
        mesh.normals.push_back({x, y, static_cast<float>(normals.Next())});
    }
    Numbers uv(Block(text, "MeshTextureCoords"));
    int nu = static_cast<int>(uv.Next());
    for (int i = 0; i < nu; ++i) {
        float u = static_cast<float>(uv.Next());
        mesh.uvs.push_back({u, static_cast<float>(uv.Next())});
    }
    Numbers list(Block(text, "MeshMaterialList"));
    // The list opens with two counts, the materials and then the faces, followed by one material
    // index for each face.
    mesh.materials = static_cast<int>(list.Next());
    int listed = static_cast<int>(list.Next());
    for (int i = 0; i < listed; ++i) mesh.faceMaterials.push_back(static_cast<unsigned>(list.Next()));
    // This vouches only for the header, a mesh and a material. Whether the counts agree is left to
    // the tests.
    mesh.ok = text.find("Material {") != std::string::npos;
    return mesh;
}

const std::vector<std::string>& FixedTextures() {
    static const std::vector<std::string> names = {
        "reflection", "spaceship", "flare1", "flare2", "laser", "particleGlow", "particleBlue", "explosion",
        "spread", "detail", "interface", "ascii", "ascii2", "shield", "shield2", "shield3", "stats", "gradient",
        "asteroid0", "asteroid1", "asteroid2", "asteroid3", "asteroid4", "asteroid5", "asteroid6", "asteroid7",
        "shockwave", "startscreen", "deathscreen"};
    return names;
}

// The order matters: the loader test expects each mesh's handle to equal its position here, so
// spaceship is 0 and square is 1.
const std::vector<std::string>& FixedMeshes() {
    static const std::vector<std::string> names = {"spaceship", "square", "asteroid0", "asteroid1", "asteroid2",
                                                   "asteroid3", "asteroid4", "flames", "shield", "x", "b", "s",
                                                   "f", "l"};
    return names;
}

// This order is not the game's load order, which the sound loader test lists for itself.
const std::vector<std::string>& FixedSounds() {
    static const std::vector<std::string> names = {
        "sfx_laser_01", "sfx_explosion_01", "sfx_collision_01", "music_intro", "sfx_shield", "sfx_shield_start",
        "sfx_flamethrower", "sfx_shockwave", "sfx_spread", "sfx_thrust", "sfx_powerup", "sfx_ammoup",
        "sfx_extra_life"};
    return names;
}
