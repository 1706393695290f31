// gl_program.h - private to platform/d3d8: the GLSL 1.20 program that runs
// Direct3D 8's fixed-function pipeline, and its uniforms behind a cache that
// sends a value only when it changed.

#pragma once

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
    uTex, uHasTexture, uColorOp, uAlphaOp, uColorArg, uAlphaArg, uTextureFactor,
    uAlphaTest, uAlphaFunc, uAlphaRef,
    kUniformCount
};

class Program {
public:
    // False (with the compiler's log on standard error) when GL refuses it.
    bool Build();
    void Destroy();
    GLuint Id() const { return id; }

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

    GLuint id = 0;
    GLint location[kUniformCount] = {};
    std::vector<float> sentFloats[kUniformCount];
    std::vector<int> sentInts[kUniformCount];
};

}  // namespace platform::d3d8
