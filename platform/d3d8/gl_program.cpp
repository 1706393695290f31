// gl_program.cpp - the fixed-function shader pair.
//
// Vertex stage: world-view-projection with Direct3D's depth 0..1 moved to
// GL's -1..1, or pre-transformed vertices in back-buffer pixels; Direct3D's
// per-vertex lighting in camera space (a point light reaches only vertices
// closer than its Range, attenuation 1/(A0 + A1 d + A2 d^2)); texture
// coordinates per stage (a coordinate set or camera-space normals, with an
// optional texture transform). Fragment stage: the texture-stage cascade.
//
// One text serves every program: the general one declares each choice of
// a ProgramKey as a uniform, a program made for a key declares the same
// names as constants of the key's values (and writes only its stages).

#include "platform/d3d8/gl_program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace platform::d3d8 {

namespace {

// Writes GLSL for a ProgramKey, builds the GL program from it and remembers the uniform values
// last sent to that program. Choices produces the declarations, the two source functions join them
// to fixed text and per-stage code, and Program::Build compiles and links the result. SendKey and
// the setters then go through Ints and Floats, which skip values the program already has. This
// table is indexed by Uniform, so its order must follow that enum: Build stores the location of
// kUniformNames[u] in location[u].
const char* const kUniformNames[kUniformCount] = {
    "uWorldView", "uProjection", "uNormalMatrix", "uPretransformed", "uBackBuffer",
    "uHasNormal", "uHasDiffuse", "uHasSpecular", "uLighting", "uNormalize", "uSpecularEnable",
    "uDiffuseSource", "uSpecularSource", "uAmbientSource", "uEmissiveSource",
    "uMatDiffuse", "uMatAmbient", "uMatSpecular", "uMatEmissive", "uMatPower", "uGlobalAmbient",
    "uLightCount", "uLightType", "uLightDiffuse", "uLightSpecular", "uLightAmbient",
    "uLightPosition", "uLightDirection", "uLightRange", "uLightAttenuation", "uLightSpot",
    "uTexSource", "uTexTransform", "uTexMatrix",
    "uHasTexture", "uColorOp", "uAlphaOp", "uColorArg", "uAlphaArg", "uTextureFactor",
    "uAlphaTest", "uAlphaFunc", "uAlphaRef",
};

// The text stops inside main; vertexShaderSource adds the stage coordinates and the closing brace.
// Names used but not declared here, such as uHasDiffuse, come from Choices and must stand before
// this text. eyePosition and eyeNormal are set ahead of the branch because the added lines read
// them for pretransformed vertices too. The literal 8s go with kStages and kActiveLights and have
// to change with them.
const char* const kVertexShader = R"(
attribute vec4 aPosition;
attribute vec3 aNormal;
attribute vec4 aDiffuse;   // bytes B, G, R, A
attribute vec4 aSpecular;
attribute vec2 aTex0, aTex1, aTex2, aTex3, aTex4, aTex5, aTex6, aTex7;

uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;     // inverse transpose of world-view
uniform vec2 uBackBuffer;       // uPretransformed: x, y in back-buffer pixels
uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;
uniform float uMatPower;
uniform vec4 uGlobalAmbient;
uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];
uniform vec3 uLightPosition[8]; // camera space
uniform vec3 uLightDirection[8];// camera space, unit, where the light shines
uniform float uLightRange[8];
uniform vec4 uLightAttenuation[8];  // A0, A1, A2, falloff
uniform vec2 uLightSpot[8];         // cos(theta / 2), cos(phi / 2)
uniform mat4 uTexMatrix[8];

vec2 texSet(int i) {
    if (i == 0) return aTex0;
    if (i == 1) return aTex1;
    if (i == 2) return aTex2;
    if (i == 3) return aTex3;
    if (i == 4) return aTex4;
    if (i == 5) return aTex5;
    if (i == 6) return aTex6;
    return aTex7;
}

vec4 colorSource(int source, vec4 material, vec4 color1, vec4 color2) {
    if (source == 1 && uHasDiffuse) return color1;
    if (source == 2 && uHasSpecular) return color2;
    return material;
}

vec4 stageCoords(int stage, vec3 eyePosition, vec3 eyeNormal) {
    int source = uTexSource[stage];
    vec4 t;
    if (source == -1) t = vec4(eyeNormal, 1.0);
    else if (source == -2) t = vec4(eyePosition, 1.0);
    else t = vec4(texSet(source), 1.0, 0.0);  // 2-D coordinates move by the matrix's third row
    int flags = uTexTransform[stage];
    if (flags != 0) {
        bool projected = flags >= 8;
        int count = projected ? flags - 8 : flags;
        t = uTexMatrix[stage] * t;
        if (projected) {
            float q = count == 2 ? t.y : (count == 3 ? t.z : t.w);
            if (q != 0.0) t /= q;
        }
    }
    return t;
}

void main() {
    vec4 color1 = uHasDiffuse ? aDiffuse.bgra : vec4(1.0);
    vec4 color2 = uHasSpecular ? aSpecular.bgra : vec4(0.0);
    vec3 eyePosition = vec3(0.0);
    vec3 eyeNormal = vec3(0.0, 0.0, 1.0);

    if (uPretransformed) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2(aPosition.x / uBackBuffer.x * 2.0 - 1.0, 1.0 - aPosition.y / uBackBuffer.y * 2.0);
        gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0) * w;
        gl_FrontColor = color1;
        gl_FrontSecondaryColor = color2;
    } else {
        vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);
        eyePosition = eye.xyz;
        vec4 clip = uProjection * eye;
        clip.z = clip.z * 2.0 - clip.w;  // Direct3D's depth 0..w to GL's -w..w
        gl_Position = clip;
        if (uHasNormal) {
            eyeNormal = uNormalMatrix * aNormal;
            if (uNormalize) eyeNormal = normalize(eyeNormal);
        }
        if (!uLighting) {
            gl_FrontColor = color1;
            gl_FrontSecondaryColor = color2;
        } else {
            vec4 mDiffuse = colorSource(uDiffuseSource, uMatDiffuse, color1, color2);
            vec4 mAmbient = colorSource(uAmbientSource, uMatAmbient, color1, color2);
            vec4 mSpecular = colorSource(uSpecularSource, uMatSpecular, color1, color2);
            vec4 mEmissive = colorSource(uEmissiveSource, uMatEmissive, color1, color2);
            vec3 ambient = uGlobalAmbient.rgb;
            vec3 diffuse = vec3(0.0);
            vec3 specular = vec3(0.0);
            vec3 toEye = normalize(-eyePosition);
            for (int i = 0; i < 8; ++i) {
                if (i >= uLightCount) break;
                vec3 L;
                float att = 1.0;
                if (uLightType[i] == 3) {
                    L = -uLightDirection[i];
                } else {
                    vec3 d = uLightPosition[i] - eyePosition;
                    float dist = length(d);
                    if (!(dist < uLightRange[i])) continue;  // no light beyond Range
                    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
                    vec4 a = uLightAttenuation[i];
                    float denominator = a.x + a.y * dist + a.z * dist * dist;
                    att = denominator > 0.0 ? 1.0 / denominator : 1.0;
                    if (uLightType[i] == 2) {
                        float rho = dot(-L, uLightDirection[i]);
                        vec2 cone = uLightSpot[i];
                        if (rho <= cone.y) att = 0.0;
                        else if (rho <= cone.x)
                            att *= pow((rho - cone.y) / max(cone.x - cone.y, 1e-6), a.w);
                    }
                }
                ambient += uLightAmbient[i].rgb * att;
                float nDotL = max(dot(eyeNormal, L), 0.0);
                diffuse += uLightDiffuse[i].rgb * (nDotL * att);
                if (uSpecularEnable && nDotL > 0.0 && uMatPower > 0.0) {
                    vec3 H = normalize(toEye + L);
                    specular += uLightSpecular[i].rgb * (pow(max(dot(eyeNormal, H), 0.0), uMatPower) * att);
                }
            }
            vec3 lit = mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * diffuse;
            gl_FrontColor = clamp(vec4(lit, mDiffuse.a), 0.0, 1.0);
            gl_FrontSecondaryColor = clamp(vec4(mSpecular.rgb * specular, 0.0), 0.0, 1.0);
        }
    }
)";

// The choices of a key as declarations: uniforms of the general program
// (no key), or constants holding the key's values.
class Choices {
public:
    // Keeps only the pointer, so the key must outlive this object. Null selects uniforms, and the
    // values passed in are then ignored.
    explicit Choices(const ProgramKey* key) : key(key) {}
    void Bool(const char* name, int value) { Declare("bool", name, 0, &value, 1); }
    void Int(const char* name, int value) { Declare("int", name, 0, &value, 1); }
    void Bools(const char* name, const int* values, int count) { Declare("bool", name, count, values, 1); }
    void Ints(const char* name, const int* values, int count) { Declare("int", name, count, values, 1); }
    // count is the number of vectors, so values must hold three times as many ints.
    void Ivec3s(const char* name, const int* values, int count) { Declare("ivec3", name, count, values, 3); }
    const std::string& Text() const { return text; }

private:
    // count 0: one scalar; width: components of each element.
    void Declare(const std::string& type, const char* name, int count, const int* values, int width) {
        // A count of 8 gives "[8]"; a count of 0 gives nothing, which makes the declaration a
        // scalar.
        std::string dims = count ? "[" + std::to_string(count) + "]" : "";
        if (!key) {
            text += "uniform " + type + " " + name + dims + ";\n";
            return;
        }
        auto element = [&](const int* v) {
            // GLSL does not convert int to bool implicitly, so a bool constant has to be spelled
            // true or false.
            if (type == "bool") return std::string(*v ? "true" : "false");
            if (width == 1) return std::to_string(*v);
            std::string e = type + "(";
            for (int c = 0; c < width; ++c) e += (c ? ", " : "") + std::to_string(v[c]);
            return e + ")";
        };
        text += "const " + type + " " + name + dims + " = ";
        if (!count) {
            text += element(values) + ";\n";
            return;
        }
        // Arrays use a constructor: two ints 0 and 1 named uX come out as "const int uX[2] =
        // int[2](0, 1);". GLSL has these from version 1.20 on, which the sources request.
        text += type + dims + "(";
        for (int i = 0; i < count; ++i) text += (i ? ", " : "") + element(values + i * width);
        text += ");\n";
    }

    const ProgramKey* key;
    std::string text;
};

// Stages a program computes: all of them in the general program.
int stagesOf(const ProgramKey* key) { return key ? key->stages : kStages; }

// The vertex shader: the key's choices, the shared text, and one line of
// stage coordinates per stage.
std::string vertexShaderSource(const ProgramKey* key) {
    // Stands in for a missing key so that the calls below have something to read; its zeros never
    // reach the shader text.
    const ProgramKey none{};
    const ProgramKey& k = key ? *key : none;
    Choices c(key);
    // aPosition.w then holds the reciprocal of w. With 0.5 the shader gets w = 2 and scales the
    // whole position by it; GL's divide cancels the scale, while texture coordinates still
    // interpolate in perspective. On a 640 wide back buffer, x = 320 maps to 0.
    c.Bool("uPretransformed", k.pretransformed);  // D3DFVF_XYZRHW
    c.Bool("uHasNormal", k.hasNormal);
    c.Bool("uHasDiffuse", k.hasDiffuse);
    c.Bool("uHasSpecular", k.hasSpecular);
    c.Bool("uLighting", k.lighting);
    c.Bool("uNormalize", k.normalize);
    // Declared in both shaders: here it gates the highlight sum, in the fragment shader the final
    // addition. In the general program the shared name makes it one uniform for both.
    c.Bool("uSpecularEnable", k.specularEnable);
    // For all four sources, 1 takes the vertex's diffuse colour and 2 its specular colour, but
    // only if the vertex has it; otherwise the material colour is used.
    c.Int("uDiffuseSource", k.diffuseSource);
    c.Int("uSpecularSource", k.specularSource);
    c.Int("uAmbientSource", k.ambientSource);
    c.Int("uEmissiveSource", k.emissiveSource);
    // The shader stops at this index, so active lights must fill the arrays from 0 without gaps.
    c.Int("uLightCount", k.lightCount);
    // A directional light skips range and attenuation. A spot light adds its cone: with cosines
    // 0.9 inner and 0.7 outer, a rho of 0.8 scales the light by 0.5 raised to the falloff, above
    // 0.9 it is full, and at 0.7 or less it is dark.
    c.Ints("uLightType", k.lightType, kActiveLights);  // 1 point, 2 spot, 3 directional
    // -1 takes the camera-space normal, -2 the camera-space position, and 0 to 7 a vertex
    // coordinate set.
    c.Ints("uTexSource", k.texSource, kStages);
    // 0 skips the matrix. Values from 8 up mean projected, with the count in the remainder: 11 is
    // count 3, so the result is divided by its z, unless z is 0. A plain 2 applies the matrix
    // without dividing.
    c.Ints("uTexTransform", k.texTransform, kStages);
    // The version directive has to precede everything else, even the declarations.
    std::string s = "#version 120\n" + c.Text() + kVertexShader;
    // The fragment shader loops over the same stage count, so each gl_TexCoord it reads has been
    // written here.
    for (int i = 0; i < stagesOf(key); ++i)
        s += "    gl_TexCoord[" + std::to_string(i) + "] = stageCoords(" + std::to_string(i) +
             ", eyePosition, eyeNormal);\n";
    s += "}\n";
    return s;
}

// Like the vertex text this ends inside main, and uses names that Choices declares. In an
// argument, x picks diffuse, current, texture or factor, z spreads alpha over all components, and
// y then inverts. The order matters: (2, 1, 1) with a texture alpha of 0.25 gives 0.75 everywhere.
// combine does not clamp; the stage code does that.
const char* const kFragmentShader = R"(
uniform sampler2D uTex[8];
uniform vec4 uTextureFactor;
uniform float uAlphaRef;

vec4 argument(ivec3 a, vec4 current, vec4 tex, vec4 diffuse) {
    vec4 v;
    if (a.x == 0) v = diffuse;
    else if (a.x == 1) v = current;
    else if (a.x == 2) v = tex;
    else v = uTextureFactor;
    if (a.z != 0) v = vec4(v.a);
    if (a.y != 0) v = vec4(1.0) - v;
    return v;
}

vec4 combine(int op, vec4 a1, vec4 a2, vec4 tex, vec4 diffuse) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - vec4(0.5);
    if (op == 9) return a1 - a2;
    if (op == 10) return mix(a2, a1, diffuse.a);
    if (op == 11) return mix(a2, a1, tex.a);
    if (op == 12) return mix(a2, a1, uTextureFactor.a);
    return a1;
}

bool alphaPasses(float a) {
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return a < uAlphaRef;
    if (uAlphaFunc == 3) return a == uAlphaRef;
    if (uAlphaFunc == 4) return a <= uAlphaRef;
    if (uAlphaFunc == 5) return a > uAlphaRef;
    if (uAlphaFunc == 6) return a != uAlphaRef;
    if (uAlphaFunc == 7) return a >= uAlphaRef;
    return true;
}

void main() {
    vec4 diffuse = gl_Color;
    vec4 current = diffuse;
)";

// The fragment shader: the key's choices, the shared text and one nested
// block per stage (a disabled colour operation ends the cascade).
std::string fragmentShaderSource(const ProgramKey* key) {
    const ProgramKey none{};
    const ProgramKey& k = key ? *key : none;
    Choices c(key);
    c.Bools("uHasTexture", k.hasTexture, kStages);  // a stage without a texture reads opaque white
    c.Ints("uColorOp", k.colorOp, kStages);         // D3DTEXTUREOP values of this layer
    c.Ints("uAlphaOp", k.alphaOp, kStages);
    // Each stage has two arguments of three ints. Stage 1 owns vectors 2 and 3, so its second
    // argument starts at int 9.
    c.Ivec3s("uColorArg", k.colorArg, kStages * 2);
    c.Ivec3s("uAlphaArg", k.alphaArg, kStages * 2);
    c.Bool("uSpecularEnable", k.specularEnable);
    c.Bool("uAlphaTest", k.alphaTest);
    c.Int("uAlphaFunc", k.alphaFunc);
    std::string s = "#version 120\n" + c.Text() + kFragmentShader;
    const int stages = stagesOf(key);
    for (int i = 0; i < stages; ++i) {
        std::string n = std::to_string(i), a1 = std::to_string(i * 2), a2 = std::to_string(i * 2 + 1);
        // The block is left open, so later stages nest inside it. When an operation is 1, that
        // stage and those after it are skipped and current keeps the last result.
        s += "    if (uColorOp[" + n + "] != 1) {\n";
        // White leaves the other argument unchanged when a stage without a texture multiplies by
        // it. The stage number in t, c and al keeps the names of nested blocks apart.
        s += "    vec4 t" + n + " = uHasTexture[" + n + "] ? texture2D(uTex[" + n + "], gl_TexCoord[" + n +
             "].xy) : vec4(1.0);\n";
        // Colour and alpha are both worked out from the old current before it is overwritten, so
        // neither sees the other's new value.
        s += "    vec4 c" + n + " = combine(uColorOp[" + n + "], argument(uColorArg[" + a1 +
             "], current, t" + n + ", diffuse), argument(uColorArg[" + a2 + "], current, t" + n +
             ", diffuse), t" + n + ", diffuse);\n";
        // A disabled alpha operation carries the previous alpha on, while the colour of the stage
        // still applies.
        s += "    float al" + n + " = uAlphaOp[" + n + "] == 1 ? current.a : combine(uAlphaOp[" + n +
             "], argument(uAlphaArg[" + a1 + "], current, t" + n + ", diffuse), argument(uAlphaArg[" +
             a2 + "], current, t" + n + ", diffuse), t" + n + ", diffuse).a;\n";
        // Clamping after each stage affects what follows: adding 0.75 and 0.75 passes on 1.0, not
        // 1.5, and a negative difference passes on 0.
        s += "    current = clamp(vec4(c" + n + ".rgb, al" + n + "), 0.0, 1.0);\n";
    }
    // One closing brace for each block opened above; the two loops must run the same number of
    // times.
    for (int i = 0; i < stages; ++i) s += "    }\n";
    // This sits outside the nested blocks, so it runs even when stage 0 is disabled. The highlight
    // changes only rgb, so the alpha test sees the alpha the stages left.
    s += R"(    if (uSpecularEnable) current.rgb = clamp(current.rgb + gl_SecondaryColor.rgb, 0.0, 1.0);
    if (uAlphaTest && !alphaPasses(current.a)) discard;
    gl_FragColor = current;
}
)";
    return s;
}

// Returns 0 on a compile error, after printing the log and deleting the shader, so the caller has
// nothing to free for it. glShaderSource copies the text, so source need not live on.
GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fprintf(stderr, "d3d8: shader does not compile:\n%s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// A null key builds the general program. On failure no shader or program made here is left behind.
// Success and link failure both overwrite id without deleting an earlier program, so a Program
// that already holds one needs Destroy first.
bool Program::Build(const ProgramKey* key) {
    std::string vertexSource = vertexShaderSource(key);
    if (gl::programRefusals > 0) {
        --gl::programRefusals;
        // The bad line makes the real compiler fail, so a forced refusal takes the same path as a
        // true one, log included. Each Build uses up one refusal.
        vertexSource += "refused by the hook\n";  // not GLSL
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex shader failed, so both logs appear; the cleanup must then test
    // each handle on its own.
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShaderSource(key));
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Bindings take effect only at link time, so they must come before glLinkProgram. Fixed slots
    // let the same vertex array setup serve each program built here. Slots for texture coordinates
    // run on from kAttribTex0.
    glBindAttribLocation(id, kAttribPosition, "aPosition");
    glBindAttribLocation(id, kAttribNormal, "aNormal");
    glBindAttribLocation(id, kAttribDiffuse, "aDiffuse");
    glBindAttribLocation(id, kAttribSpecular, "aSpecular");
    for (int i = 0; i < 8; ++i)
        glBindAttribLocation(id, kAttribTex0 + i, ("aTex" + std::to_string(i)).c_str());
    glLinkProgram(id);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        fprintf(stderr, "d3d8: shader program does not link:\n%s\n", log);
        glDeleteProgram(id);
        id = 0;
        return false;
    }
    for (int u = 0; u < kUniformCount; ++u) {
        // A name that is a constant in this program, or that the linker dropped, gets -1, and the
        // setters then skip it.
        location[u] = glGetUniformLocation(id, kUniformNames[u]);
        // A fresh program holds none of the values sent before. A leftover record would make
        // Floats or Ints skip an upload that is needed.
        sentFloats[u].clear();
        sentInts[u].clear();
    }
    // Stage i samples texture unit i, for good. Element by element: a
    // program made for few stages keeps only the samplers it reads.
    GLint was = 0;
    // glUniform1i writes to the current program, so this one is bound for a moment and the
    // caller's binding is put back afterwards.
    glGetIntegerv(GL_CURRENT_PROGRAM, &was);
    glUseProgram(id);
    for (int i = 0; i < kStages; ++i) {
        GLint at = glGetUniformLocation(id, ("uTex[" + std::to_string(i) + "]").c_str());
        if (at >= 0) glUniform1i(at, i);
    }
    glUseProgram(GLuint(was));
    general = key == nullptr;
    return true;
}

// A program made for a key has these values compiled in, so only the general one needs them. It
// must be the current program, since the uniform calls write to whichever is bound. GL accepts
// ints for bool uniforms, so flags travel as ints.
void Program::SendKey(const ProgramKey& key) {
    if (!general) return;
    Set1i(uPretransformed, key.pretransformed);
    Set1i(uHasNormal, key.hasNormal);
    Set1i(uHasDiffuse, key.hasDiffuse);
    Set1i(uHasSpecular, key.hasSpecular);
    Set1i(uLighting, key.lighting);
    Set1i(uNormalize, key.normalize);
    Set1i(uSpecularEnable, key.specularEnable);
    Set1i(uDiffuseSource, key.diffuseSource);
    Set1i(uSpecularSource, key.specularSource);
    Set1i(uAmbientSource, key.ambientSource);
    Set1i(uEmissiveSource, key.emissiveSource);
    Set1i(uLightCount, key.lightCount);
    SetInts(uLightType, 1, key.lightType, kActiveLights);
    SetInts(uTexSource, 1, key.texSource, kStages);
    SetInts(uTexTransform, 1, key.texTransform, kStages);
    SetInts(uHasTexture, 1, key.hasTexture, kStages);
    SetInts(uColorOp, 1, key.colorOp, kStages);
    SetInts(uAlphaOp, 1, key.alphaOp, kStages);
    // Width 3 sends whole ivec3s, so the count is in vectors, matching the declaration in
    // fragmentShaderSource.
    SetInts(uColorArg, 3, key.colorArg, kStages * 2);
    SetInts(uAlphaArg, 3, key.alphaArg, kStages * 2);
    Set1i(uAlphaTest, key.alphaTest);
    Set1i(uAlphaFunc, key.alphaFunc);
}

// With id at 0 a second call deletes nothing, and with the locations forgotten a later setter
// returns without calling GL.
void Program::Destroy() {
    if (id) glDeleteProgram(id);
    id = 0;
    ForgetLocations();
}

void Program::ForgetLocations() { std::fill(std::begin(location), std::end(location), -1); }

// Sends count elements of width ints unless the same values were the last ones sent. GL keeps
// uniforms per program, so the record belongs to the Program too, and the program must be current
// when this runs.
void Program::Ints(Uniform u, int width, const int* values, int count) {
    GLint at = location[u];
    if (at < 0) return;
    std::vector<int>& sent = sentInts[u];
    size_t n = size_t(width) * count;
    // The size is compared first so that memcmp stays inside the record. Width 3 with count 2
    // compares 6 ints; a different length is always sent.
    if (!gl::shadowBypass && sent.size() == n && std::memcmp(sent.data(), values, n * sizeof(int)) == 0)
        return;
    // Recorded even under shadowBypass, so the record is right when the bypass is turned off
    // again.
    sent.assign(values, values + n);
    switch (width) {
    case 1: glUniform1iv(at, count, values); break;
    case 3: glUniform3iv(at, count, values); break;
    default: glUniform4iv(at, count, values); break;
    }
    gl::Note("glUniform*i");
}

void Program::Floats(Uniform u, int width, const float* values, int count) {
    GLint at = location[u];
    if (at < 0) return;
    std::vector<float>& sent = sentFloats[u];
    size_t n = size_t(width) * count;
    // The comparison is by bits: 0.0 and -0.0 count as different and are sent again, while a NaN
    // with the same bits is skipped.
    if (!gl::shadowBypass && sent.size() == n && std::memcmp(sent.data(), values, n * sizeof(float)) == 0)
        return;
    sent.assign(values, values + n);
    // The width also tells matrices from vectors: 9 is a mat3 and 16, the default, a mat4.
    switch (width) {
    case 1: glUniform1fv(at, count, values); break;
    case 2: glUniform2fv(at, count, values); break;
    case 3: glUniform3fv(at, count, values); break;
    case 4: glUniform4fv(at, count, values); break;
    case 9: glUniformMatrix3fv(at, count, GL_FALSE, values); break;
    // Without transposing, GL reads the first four floats as the first column. A matrix stored by
    // rows for row vectors therefore works unchanged with the shader's matrix times vector.
    default: glUniformMatrix4fv(at, count, GL_FALSE, values); break;
    }
    gl::Note("glUniform*f");
}

void Program::SetMatrix4(Uniform u, const float* m) { Floats(u, 16, m, 1); }
// m must hold 16 floats for each matrix, so a count of 8 reads 128.
void Program::SetMatrices4(Uniform u, const float* m, int count) { Floats(u, 16, m, count); }
void Program::SetMatrix3(Uniform u, const float* m) { Floats(u, 9, m, 1); }

}  // namespace platform::d3d8
