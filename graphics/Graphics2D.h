// Graphics2D.h - flat quads drawn directly in window pixels: the heads-up
// display, text, full-window pictures and fades, sprites over projected 3D
// points. Each quad is four pre-transformed vertices appended to one small
// dynamic buffer and drawn at once as a two-triangle strip.
//
// A frame's 2D drawing is Begin(true), any number of DrawQuad, then End.
// As a Resource it gives its buffer up on device loss and makes a new one on
// Restore.

#pragma once

#include "graphics/ColorARGB.h"
#include "graphics/Rect2D.h"
#include "graphics/Resource.h"

class Device3D;
class Material;
class VertexBuffer;

class Graphics2D : public Resource {
public:
    static constexpr unsigned kCapacity = 128;  // vertices: 32 quads between discards

    explicit Graphics2D(Device3D* device);
    ~Graphics2D() override;

    // Called only while no buffer is held (construction, after Release).
    bool Restore(Device3D* device) override;
    bool Release() override;

    // With setStates, puts stage 0 to modulate, disables stage 1, turns
    // culling, lighting and depth writes off, blending on, and sets the
    // white material; always binds the buffer and the screen vertex format.
    void Begin(bool setStates);
    // The blend mode is a Device3D blend code, the texture a slot of its
    // table or -1 for none; degrees turn the quad about its centre
    // (clockwise on screen). Draws nothing when no vertices can be locked.
    void DrawQuad(Rect2D screen, ColorARGB color, Rect2D texture, int blendMode,
                  int textureHandle, float degrees);
    // Turns depth writes back on; nothing else is restored.
    void End();

private:
    Graphics2D(const Graphics2D&) = delete;
    Graphics2D& operator=(const Graphics2D&) = delete;

    VertexBuffer* vertexBuffer;  // owned; null while released
    Device3D* device;            // not owned
    Material* material;          // owned: "Graphics2D Material", white
};
