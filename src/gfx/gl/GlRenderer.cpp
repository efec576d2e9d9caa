/*
 * Draws a whole frame with OpenGL ES 3: the key light's shadow map, sky, instanced meshes,
 * outlines, contact shadows, transparent meshes, particles and the UI. Create builds the programs,
 * streams and textures; Draw copies new meshes and all instances to the GPU and then runs the
 * passes in a fixed order. The passes share GL state, so several rely on what an earlier one left
 * set, such as the culling, the depth mask or the mesh program's uniforms. The GL context must be
 * current for creation, drawing and destruction alike.
 */
#include "gfx/gl/GlRenderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "gfx/GlyphAtlas.hpp"
#include "gfx/MeshLibrary.hpp"
#include "gfx/RenderFrame.hpp"

namespace rb {
namespace {

// The per-copy (instance) inputs at locations 3-11, the start of the mesh, outline and depth
// programs' vertex shaders: the world matrix, the normal matrix, the colour and, in one vec3,
// the outline width, the surface pattern and whether the copy receives the key light's shadow.
const char* kCopyInputs = R"(#version 300 es
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iParams;
mat4 CopyModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }
mat3 CopyNormalMatrix() { return mat3(iNormal0, iNormal1, iNormal2); }
)";

// Has no version line of its own because it is compiled after kCopyInputs, which begins with one.
// The world position's w packs two values: pattern 1 on a shadow receiver gives 1 + 2 = 3, and the
// fragment shader gets the pattern back as mod(3, 2) = 1 and the receiver from w being at least
// 1.5. This works for patterns 0 and 1; a pattern of 2 would read as a receiver.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform float uShadowOn;
out vec3 vNormal;
out vec4 vWorld;
flat out vec4 vColor;
void main() {
    mat4 model = CopyModel();
    mat3 normalMatrix = CopyNormalMatrix();
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vNormal = normalMatrix * aNormal;
    // w: the pattern, plus 2 on a shadow receiver. A software rasteriser sets up every output
    // of every triangle, so the per-copy values ride in the world position's spare component
    // and the colour, the same on all three corners, is not interpolated.
    vWorld = vec4(world.xyz, iParams.y + 2.0 * iParams.z * uShadowOn);
    vColor = iColor;
}
)";

// KeyLight does not divide by w, so the light's matrix has to be orthographic. It lowers the
// compared depth by 0.002 to keep surfaces from shadowing themselves, and reads with an explicit
// level because the reads follow early returns, where automatic derivatives are undefined. With
// two of four comparisons lit and a strength of 0.5 the result is mix(1, 0.5, 0.5) = 0.75. That
// factor dims the diffuse and specular parts, while ambient and rim light stay, so shadowed areas
// do not turn black.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vWorld;
flat in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowSpread;
uniform float uShadowStrength;
out vec4 fragColor;
// The share of the key light that reaches a receiving point: up to four filtered comparisons
// with the shadow map round the point (each already a 2x2 blend), so shadow edges come out soft.
float KeyLight() {
    if (vWorld.w < 1.5) return 1.0;
    // Where the point lies in the shadow map (texture coordinates and depth, 0..1).
    vec3 p = (uLightViewProj * vec4(vWorld.xyz, 1.0)).xyz * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = uShadowSpread;
    float z = p.z - 0.002;
    float lit = textureLod(uShadowMap, vec3(p.x - d, p.y - 0.4 * d, z), 0.0) +
                textureLod(uShadowMap, vec3(p.x + d, p.y + 0.4 * d, z), 0.0);
    // Most of the ground is in the open: two lit comparisons settle it.
    if (lit > 1.999) return 1.0;
    lit += textureLod(uShadowMap, vec3(p.x - 0.4 * d, p.y + d, z), 0.0) +
           textureLod(uShadowMap, vec3(p.x + 0.4 * d, p.y - d, z), 0.0);
    return mix(1.0, lit * 0.25, uShadowStrength);
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    vec3 v = normalize(uCameraPos - vWorld.xyz);
    vec3 h = normalize(l + v);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 40.0) * 0.16 : 0.0;
    vec3 ambient = mix(vec3(0.30, 0.29, 0.33), vec3(0.52, 0.57, 0.66), n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.10;
    vec3 base = vColor.rgb;
    if (mod(vWorld.w, 2.0) > 0.5) {
        // The ground's tiles: a soft two-tone checker of 2-unit squares with thin seams.
        vec2 cell = vWorld.xz * 0.5;
        vec2 f = fract(cell);
        float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
        vec2 edge = min(f, 1.0 - f);
        float seam = 1.0 - smoothstep(0.0, 0.035, min(edge.x, edge.y));
        base *= mix(0.93, 1.06, checker) * (1.0 - 0.16 * seam);
    }
    float key = KeyLight();
    vec3 c = base * (ambient + vec3(1.0, 0.96, 0.9) * diffuse * 0.62 * key) +
             vec3(specular * key + rim);
    fragColor = vec4(min(c, vec3(1.0)), vColor.a);
}
)";

// Outline hulls: the mesh pushed out along its smooth normals by the outline's width in
// pixels, on screen, drawn in the outline's colour.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aSmoothNormal;
uniform mat4 uViewProj;
uniform vec2 uViewport;
flat out vec3 vColor;
void main() {
    mat4 model = CopyModel();
    mat3 normalMatrix = CopyNormalMatrix();
    vec4 clip = uViewProj * (model * vec4(aPosition, 1.0));
    vec3 n = normalize(normalMatrix * aSmoothNormal);
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * iParams.x * 2.0 / uViewport * clip.w;
    gl_Position = clip;
    vColor = iColor.rgb;
}
)";

// Writes alpha 1 whatever the copy's colour holds; hulls are drawn unblended.
const char* kOutlineFragment = R"(#version 300 es
precision highp float;
flat in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Also compiled after kCopyInputs. It uses the same instance layout as the mesh program, so
// casters can be drawn from the shared instance buffer.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (CopyModel() * vec4(aPosition, 1.0)); }
)";

// Has no outputs: the shadow framebuffer has no colour attachment, and the depth is written
// without the shader's help.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The positions are already in world space, so there is no model matrix. The disc coordinates run
// across the blob and give the fragment shader its distance from the centre.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aDisc;
layout(location = 2) in float aStrength;
uniform mat4 uViewProj;
out vec2 vDisc;
out float vStrength;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vDisc = aDisc;
    vStrength = aStrength;
}
)";

// Darkness falls off as a bell curve and is forced to zero by radius 1, so the blob's geometry
// never shows an edge. Halfway out, exp(-3 * 0.25) leaves about 0.47 of the strength; the
// smoothstep starts to bite at 0.7.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vDisc;
in float vStrength;
out vec4 fragColor;
void main() {
    float r2 = dot(vDisc, vDisc);
    float a = vStrength * exp(-3.0 * r2) * (1.0 - smoothstep(0.7, 1.0, sqrt(r2)));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Particles arrive as world-space triangles, already placed and coloured, and need the camera
// matrix alone.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixels to clip space and turns y over, because pixels count down from the top: on a screen
// 400 wide x = 100 becomes -0.5, and y = 0 becomes +1. The pixel position is also passed on
// unchanged, since the fragment shader measures its distance to the shape in pixels.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec2 aShape;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out vec2 vShape;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, uDepth, 1.0);
    vPixel = aPosition;
    vUv = aUv;
    vColor = aColor;
    vRect = aRect;
    vShape = aShape;
}
)";

// For solid shapes d is the signed distance to the rounded rectangle's edge, negative inside. With
// half size 50 x 20 and radius 10, a point 50 right of the centre has q = (10, -10) and d = 10 + 0
// - 10 = 0, hence coverage 0.5; half a pixel further in it reaches 1, half a pixel out 0. The mode
// arrives as a float, so it is tested against 0.5.
const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
in vec4 vRect;
in vec2 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a;
    if (vShape.y > 0.5) {
        a = texture(uAtlas, vUv).r;
    } else {
        float r = vShape.x;
        vec2 q = abs(vPixel - vRect.xy) - (vRect.zw - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        a = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Compiles a shader from its source, put after `prefix` (the version line, or the per-copy
// inputs for the instanced programs).
GLuint Compile(GLenum type, const char* prefix, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    // GL joins the two strings into one source, and the version line must come first in it. So
    // either the prefix holds that line or the prefix is empty and the source does.
    const char* parts[] = {prefix, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed so that the text is terminated even if GL writes nothing; longer logs are cut to
        // fit.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// Links a program; `vsPrefix` goes before the vertex shader's own source.
GLuint Link(const char* vsPrefix, const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vsPrefix, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, "", fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so no one has
    // to remember the shader names. The same two calls cover the failing link below.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        *error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// With a buffer bound, GL takes the pointer argument of attribute calls as a byte offset into that
// buffer, hence the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The GL names of one mesh. It has no destructor, so the vector may copy and move it freely; Impl
// deletes the names.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
};

/// One vertex attribute of a stream: components, their type, and the byte offset in a vertex.
struct Attribute {
    GLint size;
    GLenum type;
    std::size_t offset;
};

/// A vertex buffer refilled every frame, with its vertex array.
struct Stream {
    // Not released here: Impl's destructor deletes both for its streams.
    GLuint vao = 0, vbo = 0;
    /// Creates the buffers; attribute i reads attributes[i] from vertices of `stride` bytes
    /// (unsigned bytes are normalised to 0..1).
    void Create(GLsizei stride, std::initializer_list<Attribute> attributes) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        // The vertex array records the buffer bound at the time of each pointer call, so this
        // binding has to come before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Attributes are numbered in list order, which must match the layout locations in the
        // program that draws the stream.
        GLuint index = 0;
        for (const Attribute& a : attributes) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, a.size, a.type,
                                  a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                                  Offset(a.offset));
            ++index;
        }
    }
    void Upload(const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Giving the buffer new storage lets the driver keep the old contents for draws still
        // under way. That matters within a frame too, as the sky and the UI both go through the
        // `ui` stream.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }
};

}  // namespace

// Holds the GL objects and the passes that use them. Uniform locations start at -1, which GL
// ignores when a value is set. The passes are not independent: Draw gives the order in which their
// state fits together.
struct GlRenderer::Impl {
    GLuint meshProgram = 0, shadowProgram = 0, particleProgram = 0, uiProgram = 0;
    GLint meshViewProj = -1, meshLight = -1, meshCamera = -1;
    GLuint outlineProgram = 0;
    GLint outlineViewProj = -1, outlineViewport = -1;
    GLint meshLightViewProj = -1, meshShadowOn = -1, meshShadowMap = -1, meshShadowSpread = -1,
          meshShadowStrength = -1;
    /// The key light's shadow map: a depth texture and its framebuffer, made at the first frame
    /// that asks for one (again when the size changes).
    GLuint depthProgram = 0, depthTexture = 0, depthFramebuffer = 0;
    GLint depthLightViewProj = -1;
    // Size of the current shadow map in texels, or 0 while there is no complete one.
    int depthSize = 0;
    GLint shadowViewProj = -1, particleViewProj = -1, uiScreen = -1, uiAtlas = -1, uiDepth = -1;
    // Indexed by the library's mesh id: entry i is the GPU copy of the library's mesh i.
    std::vector<GpuMesh> meshes;
    // One buffer shared by all meshes and passes, refilled each frame that has a camera.
    GLuint instanceBuffer = 0;
    Stream shadows, particles, ui;
    GLuint atlasTexture = 0;
    // Version of the atlas pixels last copied to the texture; a differing version triggers a new
    // copy.
    std::uint64_t atlasVersion = 0;
    // A member rather than a local so that its memory is reused from frame to frame.
    std::vector<MeshInstance> instanceScratch;
    /// Where each batch's instances start in the instance buffer this frame.
    struct BatchRanges {
        // Counted in instances, not bytes.
        std::size_t outlines, opaque, transparent, casters;
    };
    // Runs parallel to the frame's batches: ranges[i] belongs to batches[i].
    std::vector<BatchRanges> ranges;

    // GL skips names that are 0, so this also cleans up a renderer whose creation stopped halfway.
    ~Impl() {
        for (GpuMesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (Stream* s : {&shadows, &particles, &ui}) {
            glDeleteVertexArrays(1, &s->vao);
            glDeleteBuffers(1, &s->vbo);
        }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteTextures(1, &atlasTexture);
        glDeleteTextures(1, &depthTexture);
        glDeleteFramebuffers(1, &depthFramebuffer);
        for (GLuint p :
             {meshProgram, outlineProgram, shadowProgram, particleProgram, uiProgram, depthProgram})
            if (p) glDeleteProgram(p);
    }

    void UploadMesh(const MeshData& data) {
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        // Locations 0 to 2 are per vertex and fixed for the mesh's life; 3 to 11 are per instance
        // and are pointed at their data before each draw.
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, smoothNormal)));
        // This binding is stored in the vertex array, so it must be made while m.vao is bound;
        // drawing then needs no separate index buffer binding.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // 16-bit indices where they reach every vertex: half the index reads per draw.
        if (data.vertices.size() <= 0xffff) {
            // With at most 65535 vertices the highest index is 65534, which fits in 16 bits.
            // Indices must stay below the vertex count, or the narrowing would wrap them to other
            // vertices.
            std::vector<std::uint16_t> shortIndices(data.indices.begin(), data.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(shortIndices.size() * sizeof(std::uint16_t)),
                         shortIndices.data(), GL_STATIC_DRAW);
            m.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
        }
        for (GLuint a = 3; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            // Advances the attribute once per copy instead of once per vertex. The pointers
            // themselves are set by BindInstances.
            glVertexAttribDivisor(a, 1);
        }
        // Unbound so that later buffer calls cannot alter this mesh's recorded state.
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // The position in the vector becomes the mesh id, so meshes must be uploaded in library
        // order.
        meshes.push_back(m);
    }

    static_assert(offsetof(MeshInstance, pattern) == offsetof(MeshInstance, outlineWidth) + 4 &&
                      offsetof(MeshInstance, receiveShadow) == offsetof(MeshInstance, pattern) + 4,
                  "the outline width, pattern and shadow flag are read as one vec3");
    /// Points the instance attributes of the bound mesh at `first` instances in.
    void BindInstances(std::size_t first) {
        // OpenGL ES 3.0 has no instanced draw that starts at a given instance, so the start goes
        // into the attribute offsets instead. The pointers are stored in the bound vertex array,
        // so the mesh's array must be bound first. Matrices go in column by column: column 2 of
        // the model matrix lies 2 * 16 = 32 bytes into it, column 2 of the normal matrix 2 * 12 =
        // 24.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(MeshInstance);
        std::size_t base = first * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(MeshInstance, model) + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(MeshInstance, normal) + c * 12));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, outlineWidth)));
    }

    /// Viewport, clear colour and depth, and the blend rule every blended pass uses.
    static void ClearTarget(const RenderFrame& frame, int width, int height) {
        glViewport(0, 0, width, height);
        // Clearing obeys the scissor and the write masks, so they are reset first; with the depth
        // mask left off, the old depth would survive the clear.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Without a camera the frame's clear colour is not used and a dark grey stands in behind
        // the UI.
        Color clear = frame.hasCamera ? frame.clearColor : Color{0.1f, 0.1f, 0.12f, 1};
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    /// Copies the library's meshes the GPU does not have yet.
    void UploadNewMeshes(const MeshLibrary& library) {
        // Each upload lengthens `meshes` by one, which both ends the loop and names the next id. A
        // mesh already uploaded is not looked at again, so later changes to it in the library do
        // not reach the GPU.
        while (meshes.size() < library.Count())
            UploadMesh(library.Get(static_cast<int>(meshes.size())));
    }

    /// Every instance of the frame in one buffer: per batch its outlines, opaque, transparent.
    void UploadInstances(const RenderFrame& frame) {
        instanceScratch.clear();
        ranges.clear();
        ranges.reserve(frame.batches.size());
        auto append = [this](const std::vector<MeshInstance>& list) {
            // Taken before the insertion, so it is the index of the list's first instance.
            std::size_t first = instanceScratch.size();
            instanceScratch.insert(instanceScratch.end(), list.begin(), list.end());
            return first;
        };
        for (const MeshBatch& b : frame.batches) {
            // A first batch with 2 outlines, 3 opaque, no transparent and 1 caster gets the starts
            // 0, 2, 5 and 5, and the next batch begins at 6. An empty list still gets a start, but
            // DrawBatches skips it by its count.
            BatchRanges r{};
            r.outlines = append(b.outlines);
            r.opaque = append(b.opaque);
            r.transparent = append(b.transparent);
            r.casters = append(b.casters);
            ranges.push_back(r);
        }
        // Runs after all lists are gathered, so one upload serves the shadow pass and the later
        // mesh passes.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceScratch.size() * sizeof(MeshInstance)),
                     instanceScratch.data(), GL_STREAM_DRAW);
    }

    /// The mesh program with the frame's camera and light, depth tested, culled, unblended.
    void UseMeshProgram(const RenderFrame& frame) const {
        glUseProgram(meshProgram);
        glUniformMatrix4fv(meshViewProj, 1, GL_FALSE, frame.viewProjection.m);
        glUniform3f(meshLight, frame.lightDirection.x, frame.lightDirection.y,
                    frame.lightDirection.z);
        glUniform3f(meshCamera, frame.cameraPosition.x, frame.cameraPosition.y,
                    frame.cameraPosition.z);
        const ShadowMap& map = frame.shadowMap;
        // MakeShadowTarget leaves no texture when it fails; the shader is then told that no copy
        // receives shadows and KeyLight returns 1.
        const bool shadowed = map.enabled && depthTexture;
        glUniform1f(meshShadowOn, shadowed ? 1.0f : 0.0f);
        glUniformMatrix4fv(meshLightViewProj, 1, GL_FALSE, map.lightViewProjection.m);
        glUniform1f(meshShadowSpread, map.spread);
        glUniform1f(meshShadowStrength, map.strength);
        // The shadow map has texture unit 1 to itself, so binding the atlas on unit 0 does not
        // displace it. Unit 0 is made active again because the other texture code works on it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glUniform1i(meshShadowMap, 1);
        glActiveTexture(GL_TEXTURE0);
        // Set here for the opaque, outline, contact shadow, transparent and particle passes that
        // follow. The sky pass switches these off, so this has to run after it.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }

    /// Makes the depth texture (filtered comparisons, for soft edges) and its framebuffer for
    /// a map of `size` texels; false when the context cannot draw into it.
    bool MakeShadowTarget(int size) {
        // The usual case: the target is rebuilt only when the size changes or there is no texture.
        if (depthTexture && depthSize == size) return true;
        // Existing names are kept on a size change; only the storage behind them is replaced.
        if (!depthTexture) glGenTextures(1, &depthTexture);
        if (!depthFramebuffer) glGenFramebuffers(1, &depthFramebuffer);
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Comparison mode is what a sampler2DShadow reads. Together with the linear filter, one
        // read can blend the results of neighbouring comparisons instead of blending depths.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // This framebuffer stays bound on return, whether it is complete or not, so callers have
        // to bind their own target again.
        glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // The target holds depth alone, so drawing to and reading from colour are both turned off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        depthSize = complete ? size : 0;
        // Dropping the texture tells UseMeshProgram to draw without shadows and makes the next
        // call try again.
        if (!complete) {
            glDeleteTextures(1, &depthTexture);
            depthTexture = 0;
        }
        return complete;
    }

    /// The casters' depth seen along the key light, into the shadow map; leaves `target` (the
    /// frame's own framebuffer) bound again. Back faces are drawn, pushed a little away, so a
    /// caster does not shadow its own lit side.
    void DrawShadowMap(const RenderFrame& frame, GLint target, Stats& stats) {
        const ShadowMap& map = frame.shadowMap;
        if (!map.enabled || !depthProgram) return;
        if (!MakeShadowTarget(map.size)) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            return;
        }
        // Needed even after MakeShadowTarget, which returns early without binding anything when
        // the map already exists.
        glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer);
        // The viewport is left at the map's size; ClearTarget sets the frame's own afterwards.
        glViewport(0, 0, map.size, map.size);
        // The clear below would do nothing with depth writes off.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, map.lightViewProjection.m);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // Culling the front faces leaves the back faces to be drawn, and the positive offset
        // pushes their depth further from the light.
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        // Casters count in the frame's statistics like any other draw.
        DrawBatches(frame, &MeshBatch::casters, &BatchRanges::casters, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The offset and the culled side are put back because the mesh passes expect them so.
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }

    /// One instanced draw per batch of the instances `list` names (outlines, opaque, transparent
    /// or casters), with the mesh program bound; the batches marked drawLast after the others.
    void DrawBatches(const RenderFrame& frame, std::vector<MeshInstance> MeshBatch::*list,
                     std::size_t BatchRanges::*first, Stats& stats) {
        // Two sweeps over the batches instead of a sort: the frame's order is kept within each
        // sweep.
        DrawBatches(frame, list, first, false, stats);
        DrawBatches(frame, list, first, true, stats);
    }
    /// The batches of one side of `drawLast`.
    void DrawBatches(const RenderFrame& frame, std::vector<MeshInstance> MeshBatch::*list,
                     std::size_t BatchRanges::*first, bool last, Stats& stats) {
        for (std::size_t i = 0; i < frame.batches.size(); ++i) {
            const MeshBatch& b = frame.batches[i];
            if (b.drawLast != last) continue;
            // The same index i picks the list's length here and its start in `ranges`, so `ranges`
            // must come from this very frame.
            std::size_t count = (b.*list).size();
            if (count == 0) continue;
            // An id outside the uploaded meshes is skipped rather than used as an index.
            if (b.meshId < 0 || static_cast<std::size_t>(b.meshId) >= meshes.size()) continue;
            const GpuMesh& g = meshes[static_cast<std::size_t>(b.meshId)];
            // The world is left-handed (+z into the screen): outward faces wind clockwise on
            // screen, and the other way round for mirrored copies.
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
            // Must come before BindInstances, which writes its pointers into the bound vertex
            // array.
            glBindVertexArray(g.vao);
            BindInstances(ranges[i].*first);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.indexType, nullptr,
                                    static_cast<GLsizei>(count));
            ++stats.drawCalls;
            // For example 36 indices drawn for 5 copies count as 12 * 5 = 60 triangles in one
            // call.
            stats.triangles += static_cast<long>(g.indexCount / 3) * static_cast<long>(count);
        }
    }

    /// Outline hulls: their back faces only, after the meshes, so the depth test throws away
    /// every hull pixel a mesh covers and only the rim beyond the silhouettes is shaded.
    void DrawOutlines(const RenderFrame& frame, int width, int height, Stats& stats) {
        glUseProgram(outlineProgram);
        glUniformMatrix4fv(outlineViewProj, 1, GL_FALSE, frame.viewProjection.m);
        // The shader turns a width in pixels into clip units with this size: 3 pixels on a target
        // 600 wide are 3 * 2 / 600 = 0.01, multiplied by w so that the later division cancels out
        // and the outline keeps its width at any distance.
        glUniform2f(outlineViewport, static_cast<float>(width), static_cast<float>(height));
        glCullFace(GL_FRONT);
        DrawBatches(frame, &MeshBatch::outlines, &BatchRanges::outlines, stats);
        // Back faces are the culled side between passes, so the change is undone here.
        glCullFace(GL_BACK);
    }

    // Relies on UseMeshProgram having run just before: the program, its uniforms and the depth
    // test come from there.
    void DrawOpaque(const RenderFrame& frame, Stats& stats) {
        glCullFace(GL_BACK);
        DrawBatches(frame, &MeshBatch::opaque, &BatchRanges::opaque, stats);
    }

    /// The sky, first, over the clear colour, without depth test or depth writes; the meshes
    /// cover it. Drawn after them on the far plane instead (depth-tested against a screen full
    /// of ground) it cost llvmpipe's calling thread about 1 ms more per frame in the tower
    /// level's view, for the same picture.
    void DrawSky(const RenderFrame& frame, Stats& stats) {
        if (frame.background.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Sky and UI share a program and a stream, so background shapes use the same vertices and
        // screen pixels as the UI.
        UseUiProgram(frame, 1.0f);
        DrawTriangles(ui, frame.background, stats);
        // UseMeshProgram restores the depth test and culling but not the depth mask. Without this
        // line the meshes would leave no depth and cover each other in drawing order.
        glDepthMask(GL_TRUE);
    }

    /// Contact shadows, pulled towards the camera so they win over the ground they lie on.
    void DrawShadows(const RenderFrame& frame, Stats& stats) {
        if (frame.shadows.empty()) return;
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // A negative offset brings the blobs nearer in depth, so that they do not flicker against
        // the ground in the same plane.
        glPolygonOffset(-1.0f, -2.0f);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, frame.viewProjection.m);
        DrawTriangles(shadows, frame.shadows, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // DrawTransparent chooses which side to cull but does not turn culling on, so it has to be
        // on again here.
        glEnable(GL_CULL_FACE);
    }

    void DrawTransparent(const RenderFrame& frame, Stats& stats) {
        // Uniforms belong to the program, so the camera, light and shadow values set by
        // UseMeshProgram still hold after the other programs have run. Nothing is sorted here:
        // copies blend in the order in which the frame lists them.
        glUseProgram(meshProgram);
        glCullFace(GL_BACK);
        DrawBatches(frame, &MeshBatch::transparent, &BatchRanges::transparent, stats);
    }

    void DrawParticles(const RenderFrame& frame, Stats& stats) {
        if (frame.particles.empty()) return;
        // Particles are drawn from both sides. Culling stays off afterwards, which suits the UI
        // pass, and the mesh passes switch it on again themselves.
        glDisable(GL_CULL_FACE);
        glUseProgram(particleProgram);
        glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, frame.viewProjection.m);
        DrawTriangles(particles, frame.particles, stats);
    }

    /// The whole UI in one draw over everything, with the glyph atlas refreshed if it changed.
    void DrawUi(const RenderFrame& frame, const GlyphAtlas* atlas, Stats& stats) {
        // With no UI the atlas is not refreshed either; its version still differs, so the next
        // frame with UI catches up.
        if (frame.ui.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Comes before the atlas upload because it binds the atlas texture that glTexImage2D
        // writes to.
        UseUiProgram(frame, 0.0f);
        if (atlas && atlas->Version() != atlasVersion) {
            // The atlas has one byte per pixel, and by default GL expects rows to start at
            // multiples of 4 bytes, which would skew an atlas whose size is not such a multiple.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->Size(), atlas->Size(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, atlas->Pixels().data());
            atlasVersion = atlas->Version();
        }
        DrawTriangles(ui, frame.ui, stats);
    }

    /// The UI program over the frame's screen, the atlas bound, drawing at `depth` (0 near,
    /// 1 on the far plane).
    void UseUiProgram(const RenderFrame& frame, float depth) const {
        glUseProgram(uiProgram);
        // The vertex shader divides by the screen size, so a zero or negative size is replaced by
        // 1.
        glUniform2f(uiScreen, frame.screen.x > 0 ? frame.screen.x : 1.0f,
                    frame.screen.y > 0 ? frame.screen.y : 1.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glUniform1i(uiAtlas, 0);
        glUniform1f(uiDepth, depth);
    }

    /// Refills a stream with the vertices and draws them as triangles.
    template <class Vertex>
    static void DrawTriangles(Stream& stream, const std::vector<Vertex>& vertices, Stats& stats) {
        // The vertex type must be the one the stream's attributes were laid out for in Create,
        // since nothing here checks it. The count should be a multiple of three: GL ignores
        // vertices left over, and so does the statistic.
        glBindVertexArray(stream.vao);
        stream.Upload(vertices.data(), vertices.size() * sizeof(Vertex));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<long>(vertices.size() / 3);
    }
};

// Makes no GL calls; the objects are filled in by Create.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr needs the whole type to delete it.
GlRenderer::~GlRenderer() = default;

std::string GlRenderer::Describe() {
    auto str = [](GLenum name) {
        // Null when GL cannot answer, for instance with no current context; building a string from
        // it would be undefined.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::string scratch;
    // Lets the code below write a message without asking whether the caller wants one.
    if (!error) error = &scratch;
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& m = *r->impl_;
    // Each link is tried only if the one before succeeded. So a non-zero uiProgram proves that all
    // five programs exist, and the error text is that of the first failure.
    m.meshProgram = Link(kCopyInputs, kMeshVertex, kMeshFragment, error);
    m.outlineProgram =
        m.meshProgram ? Link(kCopyInputs, kOutlineVertex, kOutlineFragment, error) : 0;
    m.shadowProgram = m.outlineProgram ? Link("", kShadowVertex, kShadowFragment, error) : 0;
    m.particleProgram = m.shadowProgram ? Link("", kParticleVertex, kParticleFragment, error) : 0;
    m.uiProgram = m.particleProgram ? Link("", kUiVertex, kUiFragment, error) : 0;
    if (!m.uiProgram) return nullptr;
    // Without the depth program the scene is drawn without the light's shadows.
    std::string depthError;
    m.depthProgram = Link(kCopyInputs, kDepthVertex, kDepthFragment, &depthError);
    m.depthLightViewProj = glGetUniformLocation(m.depthProgram, "uLightViewProj");
    m.meshLightViewProj = glGetUniformLocation(m.meshProgram, "uLightViewProj");
    m.meshShadowOn = glGetUniformLocation(m.meshProgram, "uShadowOn");
    m.meshShadowMap = glGetUniformLocation(m.meshProgram, "uShadowMap");
    m.meshShadowSpread = glGetUniformLocation(m.meshProgram, "uShadowSpread");
    m.meshShadowStrength = glGetUniformLocation(m.meshProgram, "uShadowStrength");
    // The map exists from the start, so the mesh program's shadow sampler always has a depth
    // texture to read (WebGL refuses draws whose shadow sampler has none).
    if (m.depthProgram) {
        // The caller's framebuffer need not be number 0, so it is read here and bound again after
        // MakeShadowTarget has bound its own.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        // Only a starting size: DrawShadowMap makes the map again when a frame asks for another
        // one.
        m.MakeShadowTarget(512);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    m.meshViewProj = glGetUniformLocation(m.meshProgram, "uViewProj");
    m.outlineViewProj = glGetUniformLocation(m.outlineProgram, "uViewProj");
    m.outlineViewport = glGetUniformLocation(m.outlineProgram, "uViewport");
    m.meshLight = glGetUniformLocation(m.meshProgram, "uLightDir");
    m.meshCamera = glGetUniformLocation(m.meshProgram, "uCameraPos");
    m.shadowViewProj = glGetUniformLocation(m.shadowProgram, "uViewProj");
    m.particleViewProj = glGetUniformLocation(m.particleProgram, "uViewProj");
    m.uiScreen = glGetUniformLocation(m.uiProgram, "uScreen");
    m.uiAtlas = glGetUniformLocation(m.uiProgram, "uAtlas");
    m.uiDepth = glGetUniformLocation(m.uiProgram, "uDepth");

    glGenBuffers(1, &m.instanceBuffer);
    // The entries follow the shader's locations: position, disc coordinates, strength. An entry
    // with several components starts at the named field and reads on through its neighbours, so
    // the order of fields in the vertex structs is part of the contract.
    m.shadows.Create(sizeof(ShadowVertex), {{3, GL_FLOAT, offsetof(ShadowVertex, x)},
                                            {2, GL_FLOAT, offsetof(ShadowVertex, u)},
                                            {1, GL_FLOAT, offsetof(ShadowVertex, strength)}});
    m.particles.Create(sizeof(ParticleVertex),
                       {{3, GL_FLOAT, offsetof(ParticleVertex, x)},
                        {4, GL_UNSIGNED_BYTE, offsetof(ParticleVertex, r)}});
    // The fourth entry reads centerX, centerY, halfWidth and halfHeight as one vec4, the fifth
    // radius and mode as one vec2. Colours are bytes scaled to 0..1, so 255 arrives as 1.0.
    m.ui.Create(sizeof(UiVertex), {{2, GL_FLOAT, offsetof(UiVertex, x)},
                                   {2, GL_FLOAT, offsetof(UiVertex, u)},
                                   {4, GL_UNSIGNED_BYTE, offsetof(UiVertex, r)},
                                   {4, GL_FLOAT, offsetof(UiVertex, centerX)},
                                   {2, GL_FLOAT, offsetof(UiVertex, radius)}});
    glBindVertexArray(0);

    glGenTextures(1, &m.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, m.atlasTexture);
    // A filter without mipmaps is required, as only level 0 is ever filled; the default one would
    // leave the texture incomplete. The pixels come later, from DrawUi.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL holds on to an error until it is asked, so one check at the end covers the set-up calls
    // above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        *error = "OpenGL ES set-up failed (error " + std::to_string(e) + ")";
        return nullptr;
    }
    return r;
}

GlRenderer::Stats GlRenderer::Draw(const RenderFrame& frame, const MeshLibrary& meshes,
                                   const GlyphAtlas* atlas, int width, int height) {
    Impl& m = *impl_;
    Stats stats;
    // Without a camera the frame is just the clear colour and the UI.
    if (frame.hasCamera) {
        m.UploadNewMeshes(meshes);
        m.UploadInstances(frame);
        if (frame.shadowMap.enabled) {
            GLint target = 0;
            // The shadow pass draws into its own framebuffer, so the caller's is noted for it to
            // bind again. It runs before ClearTarget, which then sets the viewport and masks for
            // the visible frame.
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
            m.DrawShadowMap(frame, target, stats);
        }
    }
    m.ClearTarget(frame, width, height);
    if (frame.hasCamera) {
        m.DrawSky(frame, stats);
        // Follows the sky, which leaves the UI program in use and the depth test and culling off.
        m.UseMeshProgram(frame);
        m.DrawOpaque(frame, stats);
        m.DrawOutlines(frame, width, height, stats);
        // From here on things are blended: they are still tested against the depth of the meshes,
        // but do not write their own, so one transparent surface does not cut out another behind
        // it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        m.DrawShadows(frame, stats);
        m.DrawTransparent(frame, stats);
        m.DrawParticles(frame, stats);
        // Put back so that the next frame's passes start with depth writes on.
        glDepthMask(GL_TRUE);
    }
    m.DrawUi(frame, atlas, stats);
    // Keeps GL calls made elsewhere from changing the last vertex array used.
    glBindVertexArray(0);
    return stats;
}

// Reads from the framebuffer bound at the time, so the one drawn to must still be bound. The
// result is RGBA, four bytes a pixel, top row first; an empty size gives an empty result.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    std::vector<std::uint8_t> out(flipped.size());
    // GL returns the bottom row first, so the rows are turned over: with a height of 3, output row
    // 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(flipped.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                    out.data() + row * static_cast<std::size_t>(y));
    // Makes the picture opaque whatever alpha the framebuffer holds or lacks.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace rb
