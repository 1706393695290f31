// Graphics2D.cpp - the 2D drawer: its buffer's lifetime, the frame's states
// and one quad.

#include "graphics/Graphics2D.h"

#include <cmath>

#include "foundation/MathHelpers.h"
#include "graphics/Material.h"
#include "graphics/ScreenVertex.h"
#include "graphics/VertexBuffer.h"
#include "graphics/device3d.h"

namespace {

// Turns pixel rectangles into four-vertex strips and draws each at once. Begin binds the shared
// vertex buffer and, on request, the 2D states; each DrawQuad then appends its vertices, sets its
// own blend mode and texture, and issues one draw from the index the lock returned. End only turns
// depth writes back on. Restore and Release replace or drop the buffer alone, so the material
// lasts as long as the object.
constexpr int kStageModulate = 3;
constexpr int kStageDisable = 6;

// The constants are depth 0 and reciprocal w 1, which suit vertices already given in window
// pixels.
ScreenVertex screenVertex(float x, float y, D3DCOLOR color, float u, float v) {
    return ScreenVertex{x, y, 0.0f, 1.0f, color, u, v};
}

}  // namespace

//==============================================================================
// Lifetime
//==============================================================================
Graphics2D::Graphics2D(Device3D* device) : vertexBuffer(nullptr), device(nullptr), material(nullptr) {
    loaded = false;
    // Restore deletes the buffer it finds, so vertexBuffer must already be null here, as the
    // initializer list makes it.
    Restore(device);
    material = new Material("Graphics2D Material");
    material->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    material->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    material->SetEmissive(1.0f, 1.0f, 1.0f, 1.0f);
}

Graphics2D::~Graphics2D() {
    Release();
    device = nullptr;
    delete material;
    material = nullptr;
}

bool Graphics2D::Restore(Device3D* newDevice) {
    device = newDevice;
    // Restore without a Release first would leak the old buffer.
    delete vertexBuffer;
    unsigned format = kScreenVertexFormat;
    unsigned capacity = kCapacity;
    vertexBuffer = new VertexBuffer(device, format, capacity);
    loaded = true;
    return true;
}

bool Graphics2D::Release() {
    delete vertexBuffer;
    // Cleared so that a second Release, the destructor or a later Restore does not delete it
    // again, and DrawQuad returns early.
    vertexBuffer = nullptr;
    loaded = false;
    return true;
}

//==============================================================================
// Drawing
//==============================================================================
void Graphics2D::Begin(bool setStates) {
    if (!device) return;
    if (setStates) {
        device->SetColorOp(0, kStageModulate);
        device->SetAlphaOp(0, kStageModulate);
        // Disabling stage 1 ends the texture cascade after stage 0, so a texture left on a later
        // stage by 3D drawing has no effect.
        device->SetColorOp(1, kStageDisable);
        device->SetAlphaOp(1, kStageDisable);
        // Without culling, a quad shows whichever way its corners wind, as when left and right are
        // swapped to mirror it.
        device->SetCullNone();
        device->EnableAlphaBlending();
        device->DisableLighting();
        device->DisableZWrite();
        device->SetMaterial(material);
    }
    IDirect3DDevice8* d3d = device->GetD3DDevice();
    if (!d3d) return;
    // Done even without setStates, because other drawing may have bound its own stream and format
    // since the last 2D pass. After Release a null stream is bound.
    d3d->SetStreamSource(0, vertexBuffer ? vertexBuffer->GetBuffer() : nullptr,
                         VertexBuffer::kStride);
    // Direct3D 8 takes a vertex format code here in place of a shader handle, which selects the
    // fixed pipeline.
    d3d->SetVertexShader(kScreenVertexFormat);
}

void Graphics2D::DrawQuad(Rect2D screen, ColorARGB color, Rect2D texture, int blendMode,
                          int textureHandle, float degrees) {
    if (!device || !vertexBuffer) return;
    // A quad wholly outside the window draws nothing, so it costs no draw:
    // a text as long as a data file allows runs a million glyphs off screen.
    if (degrees == 0.0f && (screen.right < 0.0f || screen.bottom < 0.0f ||
                            screen.left > device->GetWidth() || screen.top > device->GetHeight()))
        return;
    const D3DCOLOR packed = PackColorARGB(color);

    unsigned count = 4;
    unsigned start = 0;
    // By the AppendLock rule, a lock at vertex 124 would reach the capacity of 128, so it discards
    // the buffer and start comes back as 0.
    ScreenVertex* v = static_cast<ScreenVertex*>(vertexBuffer->Lock(count, start));
    // Leaves before the blend mode or texture is touched, so a failed lock changes no device
    // state.
    if (!v) return;

    if (degrees == 0.0f) {
        // Strip order is top left, top right, bottom left, bottom right; the two triangles share
        // the edge from top right to bottom left.
        v[0] = screenVertex(screen.left, screen.top, packed, texture.left, texture.top);
        v[1] = screenVertex(screen.right, screen.top, packed, texture.right, texture.top);
        v[2] = screenVertex(screen.left, screen.bottom, packed, texture.left, texture.bottom);
        v[3] = screenVertex(screen.right, screen.bottom, packed, texture.right, texture.bottom);
    } else {
        // The Direct3D rotation about z applied to each corner offset; with y
        // growing downward a positive angle turns clockwise as seen.
        const float w = (screen.right - screen.left) / 2.0f;
        // Half sizes, so that the corner offsets below are measured from the quad's centre and the
        // turn leaves the centre in place.
        const float h = (screen.bottom - screen.top) / 2.0f;
        const float cx = screen.left + w;
        const float cy = screen.top + h;
        const float theta = DegToRad(degrees);
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        const float offsets[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
        const float uvs[4][2] = {{texture.left, texture.top},
                                 {texture.right, texture.top},
                                 {texture.left, texture.bottom},
                                 {texture.right, texture.bottom}};
        for (int i = 0; i < 4; ++i) {
            const float x = offsets[i][0];
            const float y = offsets[i][1];
            // For a 20 x 10 quad turned by 90 degrees, the top-left offset (-10, -5) becomes (5,
            // -10). The texture coordinates stay with their corner, so the picture turns along
            // with the quad.
            v[i] = screenVertex(cx + (x * c - y * s), cy + (x * s + y * c), packed, uvs[i][0],
                                uvs[i][1]);
        }
    }

    // The buffer must be unlocked before the draw below reads from it.
    vertexBuffer->Unlock();
    device->SetBlendMode(blendMode);
    if (textureHandle == -1)
        device->ClearTexture(0);
    else
        device->SetTexture(0, textureHandle);
    // The strip begins at start, not 0, since earlier quads may still occupy the front of the
    // buffer; two triangles use exactly the four vertices written.
    if (IDirect3DDevice8* d3d = device->GetD3DDevice())
        d3d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start, 2);
}

void Graphics2D::End() {
    if (device) device->EnableZWrite();
}
