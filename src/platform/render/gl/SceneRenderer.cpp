#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sw {

namespace {

// Cells along each side of the sea grid; its vertices move in the vertex shader.
constexpr int kSeaCells = 192;
// How much of the sky shows through the sea (submerged wrecks and hulls stay faintly visible).
constexpr float kSeaAlpha = 0.9f;

// Lighting shared by meshes and the sea: sky ambient from above, sun from its direction.
#define SW_LIGHTING                                                                                          \
    "uniform vec3 uSunDir;\n"                                                                                \
    "uniform vec3 uSunColor;\n"                                                                              \
    "uniform vec3 uAmbient;\n"                                                                               \
    "uniform vec3 uCamPos;\n"                                                                                \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec2 uFog;\n"                                                                                   \
    "uniform int uFogOn;\n"                                                                                  \
    "vec3 fogged(vec3 c, vec3 world) {\n"                                                                    \
    "    if (uFogOn == 0) return c;\n"                                                                       \
    "    float f = smoothstep(uFog.x, uFog.y, distance(world, uCamPos));\n"                                  \
    "    return mix(c, uFogColor, f);\n"                                                                     \
    "}\n"

const char* kMeshVs = SW_GLSL_HEADER SW_LIGHTING R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uMaterial;
uniform int uUnlit;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
    vec4 base = aColor * uMaterial;
    if (uUnlit == 1) {
        vColor = base;
        return;
    }
    // Faces carry their own normals, so lighting per corner is lighting per face: flat shading.
    vec3 n = normalize(uNormalMat * aNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = uAmbient * (0.58 + 0.42 * sky) + uSunColor * sun * 0.62;
    vColor = vec4(base.rgb * light, base.a);
}
)";

const char* kMeshFs = SW_GLSL_HEADER SW_LIGHTING R"(
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(fogged(vColor.rgb, vWorld), vColor.a);
}
)";

const char* kSeaVs = SW_GLSL_HEADER R"(
layout(location = 0) in vec2 aGrid;
uniform vec2 uOrigin;
uniform float uSize;
uniform float uTime;
uniform mat4 uViewProj;
out vec3 vWorld;
out float vHeight;
// A few long swells and shorter chop, all travelling; kept longer than two grid cells and low
// enough that hulls riding at y = 0 keep their sides out of the water.
float wave(vec2 p, float t) {
    float h = 0.075 * sin(dot(p, vec2(0.21, 0.13)) + t * 0.9);
    h += 0.055 * sin(dot(p, vec2(-0.16, 0.27)) + t * 1.25);
    h += 0.035 * sin(dot(p, vec2(0.43, -0.31)) + t * 1.7);
    h += 0.025 * sin(dot(p, vec2(-0.52, -0.38)) + t * 2.3);
    return h;
}
void main() {
    vec2 xz = uOrigin + aGrid * uSize;
    float h = wave(xz, uTime);
    vWorld = vec3(xz.x, h, xz.y);
    vHeight = h;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* kSeaFs = SW_GLSL_HEADER SW_LIGHTING R"(
in vec3 vWorld;
in float vHeight;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uHorizon;
uniform float uAlpha;
uniform int uGlints;
out vec4 fragColor;
void main() {
    // The facet's own normal: a low-poly sea.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (n.y < 0.0) n = -n;
    vec3 toCam = normalize(uCamPos - vWorld);
    float crest = smoothstep(-0.17, 0.2, vHeight);
    vec3 base = mix(uDeep, uShallow, crest * crest * 0.85);
    // The swell is gentle; its facets are lit as if steeper so that they read.
    vec3 facet = normalize(n * vec3(7.0, 1.0, 7.0));
    float sun = max(dot(facet, -uSunDir), 0.0);
    vec3 c = base * (uAmbient * 0.42 + uSunColor * sun * 0.5 + 0.16);
    // Glints and the sky's reflection belong to a view across the water, not to a chart-like top view.
    if (uGlints == 1) {
        vec3 halfway = normalize(toCam - uSunDir);
        c += uSunColor * pow(max(dot(n, halfway), 0.0), 90.0) * 0.45;
        float fresnel = pow(1.0 - max(dot(n, toCam), 0.0), 5.0);
        c = mix(c, uHorizon, fresnel * 0.45);
    }
    c = mix(c, vec3(0.86, 0.96, 1.0), smoothstep(0.12, 0.18, vHeight) * 0.35);
    fragColor = vec4(fogged(c, vWorld), uAlpha);
}
)";

const char* kSkyVs = SW_GLSL_HEADER R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = SW_GLSL_HEADER R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform int uOrtho;
uniform vec3 uSkyTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uDeep;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = uOrtho == 1 ? uForward : normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
    float e = dir.y;
    vec3 c;
    if (e >= 0.0) {
        c = mix(uHorizon, uSkyTop, pow(clamp(e, 0.0, 1.0), 0.5));
        c = mix(uFogColor, c, smoothstep(0.0, 0.08, e));
        float s = max(dot(dir, -uSunDir), 0.0);
        c += uSunColor * (smoothstep(0.9993, 0.9997, s) * 0.6 + pow(s, 24.0) * 0.22);
    } else {
        // Under the horizon the sea covers most of this; what shows through it is deep water.
        c = mix(uFogColor, uDeep * 0.9, smoothstep(0.0, -0.3, e));
    }
    fragColor = vec4(c, 1.0);
}
)";

const char* kParticleVs = SW_GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = aPos + (uRight * aCorner.x + uUp * aCorner.y) * (aSize * 0.5);
    vWorld = world;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kParticleFs = SW_GLSL_HEADER SW_LIGHTING R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform float uFadeNear;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = smoothstep(1.0, 0.35, r);
    if (uFadeNear > 0.0) a *= smoothstep(uFadeNear * 0.4, uFadeNear, distance(vWorld, uCamPos));
    fragColor = vec4(fogged(vColor.rgb, vWorld), vColor.a * a);
}
)";

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

void uniform3(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

// The inverse transpose of the model matrix's upper 3x3 (for normals under any scale), up to a
// positive factor, and whether the matrix mirrors.
void normalMatrix(const Mat4& m, float out[9], bool& mirrors) {
    auto a = [&](int r, int c) { return m.at(r, c); };
    float cof[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    mirrors = det < 0;
    float sign = mirrors ? -1.0f : 1.0f;
    // Column-major, as glUniformMatrix3fv reads it: element (r, c) of inverse-transpose = cof[r][c]/det.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            out[c * 3 + r] = cof[r][c] * sign;
        }
    }
}

} // namespace

PixelRect viewportPixels(float x, float y, float w, float h, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto px = [](float f, int size) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * size));
    };
    int x0 = px(x, width), x1 = px(x + w, width);
    int top = px(y, height), bottom = px(y + h, height);
    PixelRect r;
    r.x = std::min(x0, width - 1);
    r.w = std::max(1, x1 - r.x);
    r.h = std::max(1, bottom - top);
    r.y = std::max(0, height - top - r.h);
    return r;
}

// The six planes of a view-projection, each (normal, distance) with the inside positive.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 == 0 ? 1.0f : -1.0f;
            float len = 0;
            for (int c = 0; c < 4; ++c) {
                planes[i][c] = m.at(3, c) + sign * m.at(axis, c);
            }
            len = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] +
                            planes[i][2] * planes[i][2]);
            for (float& v : planes[i]) {
                v /= std::max(len, 1e-12f);
            }
        }
    }
    bool sees(Vec3 c, float radius) const {
        for (const auto& p : planes) {
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) {
                return false;
            }
        }
        return true;
    }
};

struct SceneRenderer::View {
    PixelRect rect;
    Vec3 position;
    Quat rotation;
    Mat4 viewProj;
    bool ortho = false;
    bool fog = true;
    float tanX = 1, tanY = 1;
    float farPlane = 400;
    float aspect = 1;
    float orthoHalfHeight = 5;
};

GLint SceneRenderer::Program::at(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) {
        return it->second;
    }
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &seaVao_);
    glDeleteBuffers(1, &seaVbo_);
    glDeleteBuffers(1, &seaIbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    for (Program* p : {&mesh_, &sea_, &sky_, &particles_}) {
        glDeleteProgram(p->id);
    }
}

std::string SceneRenderer::init() {
    std::string error;
    struct Source {
        Program* program;
        const char* vs;
        const char* fs;
        const char* name;
    };
    for (const Source& s :
         {Source{&mesh_, kMeshVs, kMeshFs, "mesh"}, Source{&sea_, kSeaVs, kSeaFs, "sea"},
          Source{&sky_, kSkyVs, kSkyFs, "sky"}, Source{&particles_, kParticleVs, kParticleFs, "particle"}}) {
        s.program->id = gl::buildProgram(s.vs, s.fs, s.name, error);
        if (!s.program->id) {
            return error;
        }
    }

    std::vector<float> grid;
    grid.reserve((kSeaCells + 1) * (kSeaCells + 1) * 2);
    for (int z = 0; z <= kSeaCells; ++z) {
        for (int x = 0; x <= kSeaCells; ++x) {
            grid.push_back(static_cast<float>(x) / kSeaCells - 0.5f);
            grid.push_back(static_cast<float>(z) / kSeaCells - 0.5f);
        }
    }
    std::vector<std::uint32_t> indices;
    for (int z = 0; z < kSeaCells; ++z) {
        for (int x = 0; x < kSeaCells; ++x) {
            std::uint32_t i = static_cast<std::uint32_t>(z * (kSeaCells + 1) + x);
            std::uint32_t row = kSeaCells + 1;
            // Alternate the diagonal so the facets do not all lean one way.
            if ((x + z) % 2 == 0) {
                indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
            } else {
                indices.insert(indices.end(), {i, i + row + 1, i + 1, i, i + row, i + row + 1});
            }
        }
    }
    seaCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &seaVao_);
    glBindVertexArray(seaVao_);
    glGenBuffers(1, &seaVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, seaVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &seaIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, seaIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);

    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    constexpr GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);
    return {};
}

const SceneRenderer::GpuMesh& SceneRenderer::upload(const MeshRef& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // The same address may come back for a new mesh once the old one is gone.
        if (!it->second.source.expired() && it->second.source.lock() == mesh) {
            return it->second;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    Vec3 lo = mesh->vertices.front().position, hi = lo;
    for (const Vertex& v : mesh->vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    g.centre = (lo + hi) * 0.5f;
    g.radius = (hi - lo).length() * 0.5f;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    static_assert(sizeof(Vertex) == 10 * sizeof(float), "Vertex is uploaded as packed floats");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    if (!mesh->indices.empty()) {
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        g.indexed = true;
        g.count = static_cast<GLsizei>(mesh->indices.size());
    } else {
        g.count = static_cast<GLsizei>(mesh->vertices.size());
    }
    glBindVertexArray(0);
    return meshes_.emplace(mesh.get(), g).first->second;
}

void SceneRenderer::forgetDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::render(Scene& scene, double seconds, int width, int height, float uiScale,
                           gl::Counters& counters) {
    if (++frames_ % 120 == 0) {
        forgetDeadMeshes();
    }
    static const Environment kDefaultEnvironment;
    const Environment* env = nullptr;
    std::vector<const Camera*> cameras;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && cam->enabled()) {
                cameras.push_back(cam);
            } else if (auto* e = dynamic_cast<const Environment*>(c.get()); e && !env) {
                env = e;
            }
        }
    }
    if (!env) {
        env = &kDefaultEnvironment;
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->desc().depth < b->desc().depth; });

    glEnable(GL_SCISSOR_TEST);
    camerasDrawn_ = 0;
    for (const Camera* cam : cameras) {
        const CameraDesc& d = cam->desc();
        View v;
        v.rect = viewportPixels(d.viewport.x, d.viewport.y, d.viewport.w, d.viewport.h, width, height);
        v.position = cam->transform().position();
        v.rotation = cam->transform().rotation();
        float aspect = static_cast<float>(v.rect.w) / static_cast<float>(v.rect.h);
        float nearPlane = std::max(d.nearPlane, 1e-3f);
        float farPlane = std::max(d.farPlane, nearPlane + 1e-2f);
        v.ortho = d.projection == Projection::Orthographic;
        Mat4 proj =
            v.ortho ? Mat4::orthographic(std::max(d.orthographicSize, 1e-3f), aspect, nearPlane, farPlane)
                    : Mat4::perspective(std::clamp(d.fieldOfView, 1.0f, 170.0f), aspect, nearPlane, farPlane);
        v.viewProj = proj * Mat4::view(v.position, v.rotation);
        v.tanY = std::tan(std::clamp(d.fieldOfView, 1.0f, 170.0f) * kDegToRad * 0.5f);
        v.tanX = v.tanY * aspect;
        v.fog = d.fog;
        v.farPlane = farPlane;
        v.aspect = aspect;
        v.orthoHalfHeight = std::max(d.orthographicSize, 1e-3f);

        if (d.frameColor.a > 0) {
            int border = std::max(1, static_cast<int>(std::lround(3 * uiScale)));
            glScissor(v.rect.x - border, v.rect.y - border, v.rect.w + 2 * border, v.rect.h + 2 * border);
            glClearColor(d.frameColor.r, d.frameColor.g, d.frameColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
        glScissor(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
        glDepthMask(GL_TRUE);
        if (d.clear == Clear::Color) {
            glClearColor(d.clearColor.r, d.clearColor.g, d.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (d.clear == Clear::Sky) {
            drawSky(v, *env, counters);
        }
        drawView(scene, *cam, v, *env, seconds, counters);
        ++camerasDrawn_;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void SceneRenderer::setLighting(Program& p, const View& view, const Environment& env) {
    uniform3(p.at("uSunDir"), env.sunDirection.normalized());
    uniform3(p.at("uSunColor"), rgb(env.sunColor));
    uniform3(p.at("uAmbient"), rgb(env.skyAmbient));
    uniform3(p.at("uCamPos"), view.position);
    uniform3(p.at("uFogColor"), rgb(env.fogColor));
    glUniform2f(p.at("uFog"), env.fogStart, std::max(env.fogEnd, env.fogStart + 0.01f));
    glUniform1i(p.at("uFogOn"), view.fog && !view.ortho ? 1 : 0);
}

void SceneRenderer::drawSky(const View& view, const Environment& env, gl::Counters& counters) {
    glUseProgram(sky_.id);
    Program& p = sky_;
    uniform3(p.at("uRight"), view.rotation * Vec3::right());
    uniform3(p.at("uUp"), view.rotation * Vec3::up());
    uniform3(p.at("uForward"), view.rotation * Vec3::forward());
    glUniform2f(p.at("uTan"), view.tanX, view.tanY);
    glUniform1i(p.at("uOrtho"), view.ortho ? 1 : 0);
    uniform3(p.at("uSkyTop"), rgb(env.skyTop));
    uniform3(p.at("uHorizon"), rgb(env.horizon));
    uniform3(p.at("uFogColor"), rgb(env.fogColor));
    uniform3(p.at("uDeep"), rgb(env.seaDeep));
    uniform3(p.at("uSunDir"), env.sunDirection.normalized());
    uniform3(p.at("uSunColor"), rgb(env.sunColor));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counters.draw(GL_TRIANGLES, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawView(Scene& scene, const Camera& camera, const View& view, const Environment& env,
                             double seconds, gl::Counters& counters) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    glUseProgram(mesh_.id);
    setLighting(mesh_, view, env);
    glUniformMatrix4fv(mesh_.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    const GLint uModel = mesh_.at("uModel"), uNormal = mesh_.at("uNormalMat");
    const GLint uMaterial = mesh_.at("uMaterial"), uUnlit = mesh_.at("uUnlit");
    const unsigned cullMask = camera.desc().cullMask;

    struct Translucent {
        const MeshRenderer* renderer;
        float distance;
    };
    std::vector<Translucent> translucent;
    const Frustum frustum(view.viewProj);
    auto draw = [&](const MeshRenderer& r) {
        const GpuMesh& g = upload(r.mesh());
        Mat4 model = r.transform().localToWorld();
        float scaleMax = 0;
        for (int c = 0; c < 3; ++c) {
            scaleMax = std::max(scaleMax, Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length());
        }
        if (!frustum.sees(model.transformPoint(g.centre), g.radius * scaleMax)) {
            return;
        }
        float nm[9];
        bool mirrors = false;
        normalMatrix(model, nm, mirrors);
        // After Mat4::view's z flip the world's clockwise front faces stay clockwise on screen.
        glFrontFace(mirrors ? GL_CCW : GL_CW);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, model.m);
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, nm);
        const Color& c = r.material().color;
        glUniform4f(uMaterial, c.r, c.g, c.b, c.a);
        glUniform1i(uUnlit, r.material().unlit ? 1 : 0);
        glBindVertexArray(g.vao);
        if (g.indexed) {
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, g.count);
        }
        counters.draw(GL_TRIANGLES, g.count);
    };
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) {
            continue;
        }
        for (const auto& c : o->components()) {
            auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r || !r->enabled() || !r->mesh() || r->mesh()->vertices.empty() ||
                (r->layerMask() & cullMask) == 0) {
                continue;
            }
            if (r->material().color.a < 0.999f) {
                translucent.push_back({r, distance(r->transform().position(), view.position)});
            } else {
                draw(*r);
            }
        }
    }

    if (camera.desc().drawSea) {
        drawSea(view, env, seconds, counters);
    }

    if (!translucent.empty()) {
        std::sort(translucent.begin(), translucent.end(),
                  [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
        glUseProgram(mesh_.id);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Translucent& t : translucent) {
            draw(*t.renderer);
        }
        glDepthMask(GL_TRUE);
    }
    glFrontFace(GL_CW);
    drawParticles(scene, view, env, camera.desc().particleFadeNear, counters);
    glBindVertexArray(0);
}

void SceneRenderer::drawSea(const View& view, const Environment& env, double seconds,
                            gl::Counters& counters) {
    glUseProgram(sea_.id);
    Program& p = sea_;
    setLighting(p, view, env);
    // Waves only as far as anyone can see them: to the far plane or into the fog, or just past the
    // edges of a top view. The closer the grid's edge, the finer its cells.
    float size = std::max(env.seaSize, 1.0f);
    if (view.ortho) {
        size = std::min(size, view.orthoHalfHeight * 2.6f * std::max(view.aspect, 1.0f));
    } else {
        size = std::min(size, view.farPlane * 2.2f);
        if (view.fog) {
            size = std::min(size, std::max(env.fogEnd, 1.0f) * 2.3f);
        }
    }
    // The grid follows the camera in whole cells, so the waves stay put in the world.
    float cell = size / kSeaCells;
    float ox = std::round(view.position.x / cell) * cell;
    float oz = std::round(view.position.z / cell) * cell;
    glUniform2f(p.at("uOrigin"), ox, oz);
    glUniform1f(p.at("uSize"), size);
    // Wrapped so the sines keep their precision in a long session.
    glUniform1f(p.at("uTime"), static_cast<float>(std::fmod(seconds, 6283.1853)));
    glUniformMatrix4fv(p.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    uniform3(p.at("uDeep"), rgb(env.seaDeep));
    uniform3(p.at("uShallow"), rgb(env.seaShallow));
    uniform3(p.at("uHorizon"), rgb(env.horizon));
    glUniform1f(p.at("uAlpha"), kSeaAlpha);
    glUniform1i(p.at("uGlints"), view.ortho ? 0 : 1);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(seaVao_);
    glDrawElements(GL_TRIANGLES, seaCount_, GL_UNSIGNED_INT, nullptr);
    counters.draw(GL_TRIANGLES, seaCount_);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawParticles(Scene& scene, const View& view, const Environment& env, float fadeNear,
                                  gl::Counters& counters) {
    Vec3 right = view.rotation * Vec3::right();
    Vec3 up = view.rotation * Vec3::up();
    bool programSet = false;
    for (bool additive : {false, true}) {
        billboards_.clear();
        for (const auto& o : scene.objects()) {
            if (!o->activeInHierarchy() || o->destroyPending()) {
                continue;
            }
            auto* ps = o->getComponent<ParticleSystem>();
            if (!ps || ps->particles().empty() || ps->desc().additive != additive) {
                continue;
            }
            const ParticleDesc& d = ps->desc();
            for (const Particle& p : ps->particles()) {
                float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                float size = d.startSize + (d.endSize - d.startSize) * t;
                billboards_.push_back({p.position, size, lerp(d.startColor, d.endColor, t),
                                       distance(p.position, view.position)});
            }
        }
        if (billboards_.empty()) {
            continue;
        }
        if (!additive) {
            std::sort(billboards_.begin(), billboards_.end(),
                      [](const Billboard& a, const Billboard& b) { return a.distance > b.distance; });
        }
        particleData_.clear();
        static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const Billboard& b : billboards_) {
            for (const auto& c : kCorners) {
                particleData_.insert(particleData_.end(),
                                     {b.position.x, b.position.y, b.position.z, c[0], c[1], b.color.r,
                                      b.color.g, b.color.b, b.color.a, b.size});
            }
        }
        if (!programSet) {
            glUseProgram(particles_.id);
            setLighting(particles_, view, env);
            glUniformMatrix4fv(particles_.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
            uniform3(particles_.at("uRight"), right);
            uniform3(particles_.at("uUp"), up);
            glUniform1f(particles_.at("uFadeNear"), fadeNear);
            programSet = true;
        }
        glEnable(GL_BLEND);
        if (additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                     particleData_.data(), GL_STREAM_DRAW);
        GLsizei count = static_cast<GLsizei>(billboards_.size() * 6);
        glDrawArrays(GL_TRIANGLES, 0, count);
        counters.draw(GL_TRIANGLES, count);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }
}

} // namespace sw
