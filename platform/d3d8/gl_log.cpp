// gl_log.cpp - the GL call log and counter, error checks by name, and the
// switches of d3d8_hooks.h that live here.

#include <cstdio>
#include <set>
#include <string>

#include "platform/d3d8/d3d8_local.h"

namespace platform::d3d8 {

namespace gl {

// Holds the switches and counters of the GL layer as plain globals and writes GL errors and
// one-time messages to stderr. The functions at the end set or read these globals from outside
// namespace gl; the code that acts on them sits elsewhere, as in Program::Build, which counts
// programRefusals down.
bool logEnabled = false;
uint64_t stateCalls = 0;
bool shadowBypass = false;
bool generalProgram = false;
bool programCacheFull = false;
int programRefusals = 0;
bool offScreenBackBuffer = false;

namespace {
const char* errorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "unknown GL error";
    }
}
}  // namespace

// GL can hold several error flags at once, so the loop drains them and prints one line for each.
// An error raised by an earlier, unchecked call is also reported under this where.
bool CheckErrors(const char* where) {
    bool clean = true;
    // A lost context can report errors for ever; a bounded loop cannot hang.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        clean = false;
        fprintf(stderr, "GL: %s in %s\n", errorName(error), where);
    }
    return clean;
}

void LogOnce(const char* text) {
    // Holding strings rather than pointers compares the text itself, so equal messages from
    // different places print once per process.
    static std::set<std::string> said;
    if (said.insert(text).second) fprintf(stderr, "d3d8: %s\n", text);
}

}  // namespace gl

void SetShadowBypass(bool bypass) { gl::shadowBypass = bypass; }
void SetGeneralProgram(bool general) { gl::generalProgram = general; }
void ForceProgramCacheFull(bool full) { gl::programCacheFull = full; }
void ForceProgramRefusals(int count) { gl::programRefusals = count; }
void SetOffScreenBackBuffer(bool offScreen) { gl::offScreenBackBuffer = offScreen; }
void SetGlCallLog(bool enabled) { gl::logEnabled = enabled; }
uint64_t GlStateCallCount() { return gl::stateCalls; }
void ResetGlStateCallCount() { gl::stateCalls = 0; }

}  // namespace platform::d3d8
