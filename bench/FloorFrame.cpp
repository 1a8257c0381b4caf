// Built only where there is a window and its GL, as the benchmark that draws it.
#ifdef SALTWIND_WINDOW
#include "FloorFrame.h"

#include <utility>

namespace sw {
namespace {

// Lit as the game lights a mesh, in short: the sun's diffuse light over the sky's ambient, and fog with
// distance. Each corner carries its world position and normal; the quad itself sits in clip space.
const char* kLitVs = SW_GLSL_HEADER R"(
layout(location = 0) in vec2 aClip;
layout(location = 1) in vec3 aWorld;
layout(location = 2) in vec3 aNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vWorld = aWorld;
    vNormal = aNormal;
    gl_Position = vec4(aClip, 0.5, 1.0);
}
)";
const char* kLitFs = SW_GLSL_HEADER R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uSun;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 base = vec3(0.10, 0.55, 0.60);
    float diffuse = max(dot(normalize(vNormal), -uSun), 0.0);
    vec3 lit = base * (vec3(0.45, 0.5, 0.6) + vec3(1.0, 0.95, 0.85) * diffuse);
    float fog = smoothstep(30.0, 120.0, length(vWorld - uEye));
    fragColor = vec4(mix(lit, vec3(0.75, 0.85, 0.9), fog), 1.0);
}
)";

// A stretch of sea seen from a ship's height: far at the top of the window, near at the bottom, its
// normals leaning as the waves' would.
constexpr float kCorners[] = {
    -1, -1, -20, 0, 5,   -0.2f, 1, 0.1f,  //
    1,  -1, 20,  0, 5,   0.2f,  1, 0.1f,  //
    -1, 1,  -90, 0, 140, -0.1f, 1, -0.3f, //
    1,  1,  90,  0, 140, 0.1f,  1, -0.3f,
};

// Forty rounded, outlined, half-transparent panels of 100 x 60 reference pixels in a grid over the
// window, scaled with its height as the canvas is.
UiDrawList hudQuads(int width, int height) {
    UiDrawList list;
    const float scale = static_cast<float>(height) / 720.0f;
    const float w = 100 * scale, h = 60 * scale;
    const float gapX = (static_cast<float>(width) - 8 * w) / 9,
                gapY = (static_cast<float>(height) - 5 * h) / 6;
    for (int i = 0; i < 40; ++i) {
        UiQuad q;
        q.sprite = Sprite::Rounded;
        q.rect = {gapX + static_cast<float>(i % 8) * (w + gapX),
                  gapY + static_cast<float>(i / 8) * (h + gapY), w, h};
        q.color = {0.08f, 0.16f, 0.3f, 0.7f};
        q.outlineColor = {1, 1, 1, 0.9f};
        q.radius = 12 * scale;
        q.outline = 2 * scale;
        list.quads.push_back(q);
    }
    return list;
}

} // namespace

FloorFrame::~FloorFrame() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(lit_);
}

std::string FloorFrame::init(std::shared_ptr<const FontAtlas> font, int width, int height) {
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    device_.configure(Quality{.level = QualityLevel::Medium, .samples = 0, .renderScale = 1});
    std::string error;
    lit_ = gl::buildProgram(kLitVs, kLitFs, "floor", error);
    if (!lit_) {
        return error;
    }
    uSun_ = glGetUniformLocation(lit_, "uSun");
    uEye_ = glGetUniformLocation(lit_, "uEye");
    if (error = ui_.init(std::move(font)); !error.empty()) {
        return error;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    gl::packedFloatAttributes({2, 3, 3});
    glBindVertexArray(0);
    quads_ = hudQuads(width, height);
    return "";
}

void FloorFrame::draw() {
    counters_ = {};
    device_.beginScene(width_, height_);
    onWindow_ = onWindow_ && device_.sceneOnWindow();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glUseProgram(lit_);
    glUniform3f(uSun_, 0.3f, -0.8f, 0.5f);
    glUniform3f(uEye_, 0, 4, -6);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    counters_.draw(GL_TRIANGLE_STRIP, 4);
    device_.endScene();
    ui_.draw(quads_, width_, height_, counters_);
}

} // namespace sw
#endif
