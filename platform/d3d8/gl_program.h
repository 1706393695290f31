// gl_program.h - private to platform/d3d8: the GLSL 1.20 programs that run
// Direct3D 8's fixed-function pipeline, and their uniforms behind a cache
// that sends a value only when it changed.

#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8_local.h"

namespace platform::d3d8 {

// Vertex attribute locations.
enum Attribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribDiffuse = 2,
    kAttribSpecular = 3,
    kAttribTex0 = 4,  // coordinate sets 0 to 7 follow
    kAttribCount = kAttribTex0 + 8,
};

// Uniforms the device sets, one location each (arrays: the first element).
enum Uniform {
    uWorldView, uProjection, uNormalMatrix, uPretransformed, uBackBuffer,
    uHasNormal, uHasDiffuse, uHasSpecular, uLighting, uNormalize, uSpecularEnable,
    uDiffuseSource, uSpecularSource, uAmbientSource, uEmissiveSource,
    uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive, uMatPower, uGlobalAmbient,
    uLightCount, uLightType, uLightDiffuse, uLightSpecular, uLightAmbient, uLightPosition,
    uLightDirection, uLightRange, uLightAttenuation, uLightSpot,
    uTexSource, uTexTransform, uTexMatrix,
    uHasTexture, uColorOp, uAlphaOp, uColorArg, uAlphaArg, uTextureFactor,
    uAlphaTest, uAlphaFunc, uAlphaRef,
    kUniformCount
};

// The fixed-function choices of a draw. The general program reads them as
// uniforms; a program made for one key has them as constants, so the
// compiler drops every branch the draw does not take. Fields a draw does
// not read stay 0, so draws that differ only there share a program.
struct ProgramKey {
    int pretransformed, hasNormal, hasDiffuse, hasSpecular;
    int lighting, normalize, specularEnable;
    int diffuseSource, specularSource, ambientSource, emissiveSource;  // 0 material, 1 colour 1, 2 colour 2
    int lightCount;
    int lightType[kActiveLights];  // D3DLIGHTTYPE
    int stages;                    // stages before the first disabled colour operation
    int colorOp[kStages], alphaOp[kStages], hasTexture[kStages];
    int colorArg[kStages * 6], alphaArg[kStages * 6];  // per stage two of selector, complement, alpha replicate
    int texSource[kStages];     // >= 0 coordinate set, -1 camera-space normal, -2 camera-space position
    int texTransform[kStages];  // 0 off, else 1-4 outputs; +8 projected
    int alphaTest, alphaFunc;

    bool operator==(const ProgramKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

class Program {
public:
    Program() { ForgetLocations(); }
    // The general program (no key) or one made for the key. False (with
    // the compiler's log on standard error) when GL refuses it.
    bool Build(const ProgramKey* key = nullptr);
    void Destroy();
    GLuint Id() const { return id; }
    // Sends the key's choices to the general program; a program made for
    // a key has them built in.
    void SendKey(const ProgramKey& key);

    // Each setter sends only when the value differs from the last one sent
    // (always while the bypass hook is set).
    void Set1i(Uniform u, int value) { Ints(u, 1, &value, 1); }
    void Set1f(Uniform u, float value) { Floats(u, 1, &value, 1); }
    void SetInts(Uniform u, int width, const int* values, int count) { Ints(u, width, values, count); }
    void SetFloats(Uniform u, int width, const float* values, int count) {
        Floats(u, width, values, count);
    }
    void SetMatrix4(Uniform u, const float* m);
    void SetMatrices4(Uniform u, const float* m, int count);
    void SetMatrix3(Uniform u, const float* m);

private:
    void Ints(Uniform u, int width, const int* values, int count);
    void Floats(Uniform u, int width, const float* values, int count);
    // Every location -1, which GL ignores: 0 is a location a built program
    // may give, and one never built (or destroyed) must set nothing.
    void ForgetLocations();

    GLuint id = 0;
    bool general = true;
    GLint location[kUniformCount];
    std::vector<float> sentFloats[kUniformCount];
    std::vector<int> sentInts[kUniformCount];
};

}  // namespace platform::d3d8
