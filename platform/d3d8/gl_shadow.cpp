// gl_shadow.cpp - applies a wanted GlShadow to OpenGL, one call per field
// that differs from what GL already holds.

#include "platform/d3d8/d3d8_local.h"

namespace platform::d3d8 {

namespace {

// Brings GL from the state recorded in a GlShadow to the wanted one and updates the record, so
// that later calls can skip what is already set. ApplyShadow handles the render states and the
// program, while the Bind functions handle texture and buffer bindings, which ApplyShadow leaves
// as they were recorded. Each comparison goes through differs, so gl::shadowBypass sends the calls
// even when nothing changed. The record holds only while code that changes these states elsewhere
// puts them back or updates it.
bool differs(bool changed) { return changed || gl::shadowBypass; }

void enable(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

void ApplyShadow(GlShadow& have, const GlShadow& want) {
    if (differs(have.depthTest != want.depthTest)) {
        enable(GL_DEPTH_TEST, want.depthTest);
        gl::Note("glEnable/glDisable(GL_DEPTH_TEST)");
    }
    if (differs(have.depthFunc != want.depthFunc)) {
        glDepthFunc(want.depthFunc);
        gl::Note("glDepthFunc");
    }
    if (differs(have.depthWrite != want.depthWrite)) {
        glDepthMask(want.depthWrite ? GL_TRUE : GL_FALSE);
        gl::Note("glDepthMask");
    }
    if (differs(have.blend != want.blend)) {
        enable(GL_BLEND, want.blend);
        gl::Note("glEnable/glDisable(GL_BLEND)");
    }
    // One GL call sets both factors, so a change in either one sends both.
    if (differs(have.blendSource != want.blendSource || have.blendDest != want.blendDest)) {
        glBlendFunc(want.blendSource, want.blendDest);
        gl::Note("glBlendFunc");
    }
    if (differs(have.cull != want.cull)) {
        enable(GL_CULL_FACE, want.cull);
        gl::Note("glEnable/glDisable(GL_CULL_FACE)");
    }
    if (differs(have.frontFace != want.frontFace)) {
        glFrontFace(want.frontFace);
        gl::Note("glFrontFace");
    }
    if (differs(have.polygonMode != want.polygonMode)) {
        glPolygonMode(GL_FRONT_AND_BACK, want.polygonMode);
        gl::Note("glPolygonMode");
    }
    if (differs(have.shadeModel != want.shadeModel)) {
        glShadeModel(want.shadeModel);
        gl::Note("glShadeModel");
    }
    if (differs(have.colorWrite != want.colorWrite)) {
        GLboolean on = want.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(on, on, on, on);
        gl::Note("glColorMask");
    }
    if (differs(have.program != want.program)) {
        glUseProgram(want.program);
        gl::Note("glUseProgram");
    }
    // Buffer, texture and attribute bindings follow the draw's own calls.
    GlShadow kept = have;
    // The wanted state is copied whole and then the binding fields are put back, because no call
    // above sent them to GL. Keeping want's values would make a later Bind function skip a binding
    // GL does not have.
    have = want;
    have.arrayBuffer = kept.arrayBuffer;
    have.elementBuffer = kept.elementBuffer;
    have.activeUnit = kept.activeUnit;
    have.attribArrays = kept.attribArrays;
    for (int i = 0; i < kStages; ++i) have.textures[i] = kept.textures[i];
}

void BindTexture(GlShadow& have, int unit, GLuint texture) {
    // A texture already on its unit returns before the unit is selected, so callers cannot rely on
    // this unit being active afterwards.
    if (!differs(have.textures[unit] != texture)) return;
    GLenum wantUnit = GL_TEXTURE0 + GLenum(unit);
    if (differs(have.activeUnit != wantUnit)) {
        glActiveTexture(wantUnit);
        have.activeUnit = wantUnit;
        gl::Note("glActiveTexture");
    }
    // glBindTexture acts on the active unit, so the unit must be switched first. Unit 2, for
    // example, needs GL_TEXTURE0 + 2 active.
    glBindTexture(GL_TEXTURE_2D, texture);
    have.textures[unit] = texture;
    gl::Note("glBindTexture");
}

void BindArrayBuffer(GlShadow& have, GLuint buffer) {
    if (!differs(have.arrayBuffer != buffer)) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    have.arrayBuffer = buffer;
    gl::Note("glBindBuffer(GL_ARRAY_BUFFER)");
}

void BindElementBuffer(GlShadow& have, GLuint buffer) {
    if (!differs(have.elementBuffer != buffer)) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    have.elementBuffer = buffer;
    gl::Note("glBindBuffer(GL_ELEMENT_ARRAY_BUFFER)");
}

}  // namespace platform::d3d8
