// mesh_test.cpp - Mesh and MeshManager over D3DX's X-file reader, on the
// recording device.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "foundation/Exception.h"
#include "graphics/mesh.h"
#include "platform/d3dx8/d3dx8.h"
#include "tests/graphics/device_fixture.h"
#include "tests/graphics/test_files.h"
#include "tests/support/child_usage.h"

namespace {

// A unit quad in the x-z plane facing +y, two triangles with a material
// each, inside a frame moved by (10, 0, 0).
const char* const kQuad = R"(xof 0302txt 0032
template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }
Material Red { 1.0; 0.0; 0.0; 1.0;; 8.0; 0.5; 0.5; 0.5;; 0.0; 0.0; 0.0;; }
Frame Root {
  FrameTransformMatrix { 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 10.0, 0.0, 0.0, 1.0;; }
  Mesh Quad {
    4;
    -0.5; 0.0; -0.5;, -0.5; 0.0; 0.5;, 0.5; 0.0; 0.5;, 0.5; 0.0; -0.5;;
    2;
    3; 0, 1, 2;, 3; 0, 2, 3;;
    MeshNormals { 1; 0.0; 1.0; 0.0;; 2; 3; 0, 0, 0;, 3; 0, 0, 0;; }
    MeshTextureCoords { 4; 0.0; 1.0;, 0.0; 0.0;, 1.0; 0.0;, 1.0; 1.0;; }
    MeshMaterialList {
      2; 2; 0, 1;;
      { Red }
      Material Green { 0.0; 1.0; 0.0; 0.5;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; TextureFilename { "skin.png"; } }
    }
  }
}
)";

// These tests write small X files to the scratch folder and load them through Mesh, through
// D3DXLoadMeshFromX directly, or through MeshManager. They then check what reached the recording
// device, or the text of the exception thrown. The recorded calls pile up over a test, so most
// tests clear them after loading to count drawing alone. Loads counts created vertex buffers,
// which stands for files loaded because each mesh here makes one. MeshManager tests follow a
// handle through loading, sharing, release and restore.
class MeshTest : public FakeDeviceTest {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = testfiles::ScratchDir() + "/" + name;
        testfiles::WriteText(path, text);
        return path;
    }
    size_t Loads() { return Recorded().Named("CreateVertexBuffer").size(); }
};

// Restore throws with the constructor's name as its origin, so both ways of loading report alike.
// The fixed text returned when nothing is thrown makes a missing exception show up as a plain
// string mismatch in the caller.
std::string restoreMessage(Mesh& mesh, Device3D* device) {
    try {
        mesh.Restore(device);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.GetWhere(), "Mesh::Mesh()");
        EXPECT_STREQ(e.GetSourcePath(), "graphics/mesh");
        return e.GetMessage();
    }
    return "(no exception)";
}

// The mesh lives only inside the try block, so a load that succeeds is undone before the function
// returns and leaves nothing behind for the next file.
std::string constructMessage(const std::string& path, Device3D* device) {
    try {
        Mesh mesh(path.c_str(), device);
    } catch (const Exception& e) {
        return e.GetMessage();
    }
    return "(no exception)";
}

}  // namespace

TEST_F(MeshTest, OneSubsetPerMaterialInTheFramesTransform) {
    auto device = MakeDevice();
    std::string path = Write("quad.x", kQuad);
    Mesh mesh(path.c_str(), device.get());
    EXPECT_STREQ(mesh.GetName(), path.c_str());
    // Loading has already made calls on the device; dropping them leaves only what Render does.
    Recorded().calls.clear();
    mesh.Render();
    auto draws = Recorded().Named("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // The last two numbers are the first index and the triangle count. Each face has its own
    // material, so the second subset starts after the three indices of the first.
    EXPECT_EQ(draws[0], (fakes::DeviceCall{"DrawIndexedPrimitive", D3DPT_TRIANGLELIST, 0, 1}));
    EXPECT_EQ(draws[1], (fakes::DeviceCall{"DrawIndexedPrimitive", D3DPT_TRIANGLELIST, 3, 1}));
    // The format follows from what the file holds: it has normals and one set of texture
    // coordinates next to the positions.
    EXPECT_EQ(Recorded().Named("SetVertexShader")[0].a, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    EXPECT_TRUE(Recorded().Named("SetMaterial").empty()) << "Render sets no material";
    EXPECT_TRUE(Recorded().Named("SetTexture").empty()) << "nor a texture";
}

TEST_F(MeshTest, VerticesCarryPositionNormalAndCoordinates) {
    std::string path = Write("quad-data.x", kQuad);
    // Keep the vertex buffer the loader makes, to read it back.
    struct Keeping : fakes::RecordingDirect3DDevice8 {
        fakes::FakeVertexBuffer* made = nullptr;
        HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) override {
            // The real fake still makes the buffer; this override only notes it. The pointer takes
            // no reference, so the bytes must be read before the mesh is released at the end of
            // the test.
            HRESULT hr = RecordingDirect3DDevice8::CreateVertexBuffer(length, usage, fvf, pool, buffer);
            made = static_cast<fakes::FakeVertexBuffer*>(*buffer);
            return hr;
        }
    } device;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_WRITEONLY, &device, nullptr, &materials, &count, &mesh), D3D_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    // Both triangles use corners 0 and 2 with the same normal and coordinates, so the four
    // vertices of the file are enough and none is doubled.
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    EXPECT_EQ(device.Named("CreateVertexBuffer")[0].b, DWORD(D3DUSAGE_WRITEONLY)) << "0x440 makes write-only buffers";
    // The fields stand in the order Direct3D lays out this vertex format: position, normal, then
    // one pair of coordinates. That is 32 bytes each, so 128 for the quad.
    struct V { float x, y, z, nx, ny, nz, u, v; };
    ASSERT_EQ(device.made->bytes.size(), 4 * sizeof(V));
    V v[4];
    // Copying into a typed array avoids reading floats through a pointer to raw bytes.
    std::memcpy(v, device.made->bytes.data(), sizeof v);
    // The file has x = -0.5 and the frame adds 10, giving 9.5. The frame is applied to the
    // vertices while loading, so drawing needs no transform for it.
    EXPECT_FLOAT_EQ(v[0].x, 9.5f) << "moved by the frame";
    EXPECT_FLOAT_EQ(v[0].z, -0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 9.5f);
    EXPECT_FLOAT_EQ(v[1].z, 0.5f) << "x, y, z in the file's order";
    // The frame only moves things, so the normal stays (0, 1, 0).
    EXPECT_FLOAT_EQ(v[0].ny, 1.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);

    auto* m = static_cast<D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m[0].MatD3D.Power, 8.0f);
    // Red names no texture, and that gives a null pointer rather than an empty string. Code that
    // reads the records has to test for it.
    EXPECT_EQ(m[0].pTextureFilename, nullptr);
    EXPECT_FLOAT_EQ(m[1].MatD3D.Diffuse.a, 0.5f);
    EXPECT_STREQ(m[1].pTextureFilename, "skin.png");
    // The texture names live in this buffer along with the records, so it is released only after
    // the last look at them.
    materials->Release();
    mesh->Release();
}

// A face with n corners becomes n - 2 triangles, so five corners give 3 and the second face adds
// 1. The material list has one entry for two faces; the second face takes that entry too, and both
// end up in a single subset.
TEST_F(MeshTest, PolygonsSplitIntoFansAndShortMaterialListsRepeat) {
    auto device = MakeDevice();
    std::string path = Write("pentagon.x", R"(xof 0302txt 0032
Mesh {
  6; 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;, 5;5;5;;
  2; 5; 0,1,2,3,4;, 3; 0,1,5;;
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
}
)");
    Mesh mesh(path.c_str(), device.get());
    Recorded().calls.clear();
    mesh.Render();
    auto draws = Recorded().Named("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].c, 4u) << "a pentagon is 3 triangles, plus the triangle";
}

// Render goes through the subsets, one per material. With no material list there are none, and not
// even the vertex format is set.
TEST_F(MeshTest, FileWithoutMaterialsDrawsNothing) {
    auto device = MakeDevice();
    std::string path = Write("bare.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }\n");
    Mesh mesh(path.c_str(), device.get());
    Recorded().calls.clear();
    mesh.Render();
    EXPECT_TRUE(Recorded().calls.empty());
}

TEST_F(MeshTest, BadFilesFailWithTheMessage) {
    auto device = MakeDevice();
    // Each row spoils one thing: a count far larger than the data that follows, an index past the
    // last vertex, normals for two faces where there is one, a list promising three materials but
    // holding one, a missing brace, or nesting 5000 levels deep. The binary row passes its length
    // because the text has zero bytes in it, which would otherwise cut the string short.
    struct Row { const char* name; std::string text; } rows[] = {
        {"counts.x", "xof 0302txt 0032\nMesh { 1000000; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }\n"},
        {"faces.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 4294967295; 3; 0,1,2;; }\n"},
        {"corners.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2000000000; 0,1,2;; }\n"},
        {"index.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,7;; }\n"},
        {"normals.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3; 0,0,0;; } }\n"},
        {"materials.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 3; 1; 2;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n"},
        {"unclosed.x", "xof 0302txt 0032\nFrame { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;\n"},
        {"binary.x", std::string("xof 0302bin 0032\x1f\x00\x01\x00\x03\x00\x00\x00", 24)},
        {"notx.x", "just some words"},
        {"empty.x", ""},
        {"deep.x", "xof 0302txt 0032\n" + std::string(5000, '{')},
        {"frames.x", [] { std::string s = "xof 0302txt 0032\n"; for (int i = 0; i < 5000; ++i) s += "Frame {"; return s; }()},
    };
    // One device serves all the rows, so a failed load must also leave it usable for the next.
    // None of these errors adds a code in brackets, unlike a failure of the device itself.
    for (const Row& row : rows) {
        std::string path = Write(row.name, row.text);
        EXPECT_EQ(constructMessage(path, device.get()), "Failed to create mesh \"" + path + "\"") << row.name;
    }
    std::string missing = testfiles::ScratchDir() + "/nowhere.x";
    EXPECT_EQ(constructMessage(missing, device.get()), "Failed to create mesh \"" + missing + "\"");
    // Opened as a file is, a named pipe would wait for a writer.
    std::string pipe = testfiles::ScratchDir() + "/pipe.x";
    // mkfifo fails if the path exists, and a folder named after a process id can be met again by a
    // later run.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(constructMessage(pipe, device.get()), "Failed to create mesh \"" + pipe + "\"");
}

// One triangle whose material list refers to one named material, with a
// texture name of 100,000 characters, this many times.
std::string namedMaterialReferredTo(size_t times) {
    // The long name appears once in the file while each reference costs only 9 characters. With
    // 20,000 references the file stays under 300 KB, but a copy of the name for each one would
    // need about 2 GB.
    std::string text = "xof 0302txt 0032\nMaterial Skin { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" +
                       std::string(100000, 's') + "\"; } }\n";
    // The single face uses material 0, so the other references add subsets without adding any
    // geometry.
    text += "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { " + std::to_string(times) +
            "; 1; 0;;";
    for (size_t i = 0; i < times; ++i) text += " { Skin }";
    return text + " } }\n";
}

TEST_F(MeshTest, ANamedMaterialReferredToOftenIsRefusedQuicklyInLittleMemory) {
    auto device = MakeDevice();
    // The second row is the smallest number that is refused.
    // SubsetsOfOneNamedMaterialShareItsRecord loads exactly one fewer, so the two tests hold the
    // limit from both sides.
    const struct {
        const char* name;
        size_t references;
    } rows[] = {{"often.x", 20000}, {"subsets.x", kD3DXMaxSubsets + 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string path = Write(row.name, namedMaterialReferredTo(row.references));
        // The load runs in a child so that its memory growth and processor time can be measured
        // apart from the other tests. The outcome comes back as the return value, 0 for the
        // expected message.
        ChildUsage usage = RunInChild([&] {
            return constructMessage(path, device.get()) == "Failed to create mesh \"" + path + "\"" ? 0 : 1;
        });
        // The remaining figures mean something only if the child ran to its end, so this check
        // stops the test.
        ASSERT_TRUE(usage.finished);
        EXPECT_EQ(usage.result, 0);
        // The bound starts from 32 MB, far below the 2 GB that copying the name for each of 20,000
        // references would take.
        EXPECT_LT(usage.peakGrowthKb, PeakGrowthBoundKb(32 * 1024));
        EXPECT_LT(usage.cpuSeconds, CpuBoundSeconds(3.0));
    }
}

TEST_F(MeshTest, SubsetsOfOneNamedMaterialShareItsRecord) {
    auto device = MakeDevice();
    std::string path = Write("shared.x", namedMaterialReferredTo(kD3DXMaxSubsets));
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_WRITEONLY, device->GetD3DDevice(), nullptr, &materials,
                                &count, &mesh),
              D3D_OK);
    ASSERT_EQ(count, kD3DXMaxSubsets);
    // The name is held once, not once per subset.
    EXPECT_LT(materials->GetBufferSize(), count * sizeof(D3DXMATERIAL) + 2 * 100001);
    auto* records = static_cast<D3DXMATERIAL*>(materials->GetBufferPointer());
    for (DWORD i = 0; i < count; ++i) {
        ASSERT_NE(records[i].pTextureFilename, nullptr) << i;
        // This compares addresses, not text: equal names held in separate copies would not pass.
        EXPECT_EQ(records[i].pTextureFilename, records[0].pTextureFilename) << i;
    }
    EXPECT_EQ(std::strlen(records[0].pTextureFilename), 100000u);
    materials->Release();
    mesh->Release();
}

TEST_F(MeshTest, OutOfMemoryGetsItsSuffix) {
    auto device = MakeDevice();
    std::string path = Write("oom.x", kQuad);
    // The file is good, so the failure can only come from the device refusing the buffer. The
    // setting stays in force until it is changed, which is why the second case just assigns
    // another code.
    Recorded().failCreateBuffer = E_OUTOFMEMORY;
    EXPECT_EQ(constructMessage(path, device.get()), "Failed to create mesh \"" + path + "\" (E_OUTOFMEMORY)");
    Recorded().failCreateBuffer = D3DERR_INVALIDCALL;
    EXPECT_EQ(constructMessage(path, device.get()), "Failed to create mesh \"" + path + "\" (D3DERR_INVALIDCALL)");
}

TEST_F(MeshTest, ManagerSharesByExactNameAndIgnoresAFullTable) {
    auto device = MakeDevice();
    std::string a = Write("a.x", kQuad), upperA = Write("A.x", kQuad), b = Write("b.x", kQuad);
    MeshManager manager(2, device.get());
    // The third handle starts at 9, outside a table of two, so a write to it could not go
    // unnoticed.
    int h1 = -1, h2 = -1, h3 = 9;
    manager.Load(h1, a.c_str());
    manager.Load(h2, a.c_str());
    EXPECT_EQ(h1, 0);
    EXPECT_EQ(h2, 0);
    EXPECT_EQ(Loads(), 1u) << "the file is loaded once";
    // This handle held 0 from the load before and is simply overwritten; the manager does not look
    // at its old value. The name differs from the first only in case and still takes the second
    // slot.
    manager.Load(h2, upperA.c_str());
    EXPECT_EQ(h2, 1);
    EXPECT_EQ(Loads(), 2u);
    manager.Load(h3, b.c_str());
    EXPECT_EQ(h3, 9) << "a full table leaves the handle as it was";
    EXPECT_EQ(Loads(), 2u);
    EXPECT_STREQ(manager.Get(1)->GetName(), upperA.c_str());
}

// The handle is set to the chosen slot before the file is read, so after a throw it holds 0 though
// nothing is there. Callers must go by the exception or by Get, not by the handle. The next load
// gets the same slot.
TEST_F(MeshTest, ManagerLoadFailureLeavesTheSlotEmpty) {
    auto device = MakeDevice();
    MeshManager manager(3, device.get());
    std::string missing = testfiles::ScratchDir() + "/absent.x";
    int handle = -1;
    EXPECT_THROW(manager.Load(handle, missing.c_str()), Exception);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(manager.Get(0), nullptr);
    int next = -1;
    manager.Load(next, Write("fine.x", kQuad).c_str());
    EXPECT_EQ(next, 0);
}

TEST_F(MeshTest, ReleaseThenRestoreReloadsEveryMeshFromItsFile) {
    auto device = MakeDevice();
    std::string a = Write("ra.x", kQuad), b = Write("rb.x", kQuad);
    MeshManager manager(2, device.get());
    int ha, hb;
    manager.Load(ha, a.c_str());
    manager.Load(hb, b.c_str());
    // Releasing drops the D3DX meshes but keeps the Mesh objects and their names, which is what
    // lets Restore find the files again. It comes before ReleaseDevice because a loaded mesh holds
    // a reference on the device.
    manager.Release();
    Recorded().calls.clear();
    manager.Render(ha);
    EXPECT_TRUE(Recorded().calls.empty()) << "a released mesh draws nothing";

    device->ReleaseDevice();
    ASSERT_TRUE(device->Create());
    Recorded().calls.clear();
    EXPECT_TRUE(manager.Restore(device.get()));
    // The calls were cleared after Create, so these two are the restored meshes, one for each
    // file.
    EXPECT_EQ(Loads(), 2u);
    Recorded().calls.clear();
    manager.Render(hb);
    EXPECT_EQ(Recorded().Named("DrawIndexedPrimitive").size(), 2u);

    // A file that went away makes Restore throw with the mesh's message.
    Mesh* mesh = manager.Get(ha);
    // The mesh is let go first, then its file; Restore reads the file anew and cannot fall back on
    // anything kept in memory.
    mesh->Release();
    std::remove(a.c_str());
    EXPECT_EQ(restoreMessage(*mesh, device.get()), "Failed to create mesh \"" + a + "\"");
}

TEST_F(MeshTest, RestoringALoadedMeshFreesTheOldOne) {
    auto device = MakeDevice();
    Mesh mesh(Write("twice.x", kQuad).c_str(), device.get());
    const ULONG held = Recorded().refs;  // the D3DX mesh holds one on the device
    EXPECT_TRUE(mesh.Restore(device.get()));
    // A second round shows that the count does not creep: a mesh left behind would add one
    // reference each time.
    EXPECT_TRUE(mesh.Restore(device.get()));
    EXPECT_EQ(Recorded().refs, held) << "each Restore let the mesh before it go";
    Recorded().calls.clear();
    mesh.Render();
    EXPECT_EQ(Recorded().Named("DrawIndexedPrimitive").size(), 2u) << "drawn once per subset, not twice";
}
