#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/UiShader.h"

namespace sw {

namespace {

constexpr int kFloatsPerVertex = 22;
enum Program { kShapes, kGlyphs, kPictograms };

// The shape program knows the vignette and the sweep by these sprite values.
static_assert(static_cast<int>(Sprite::Vignette) == 26 && static_cast<int>(Sprite::Sweep) == 27);

// The kind a quad's shader switches on: the sprite, or one of the kinds past the sprites.
float kindOf(const UiQuad& q) {
    switch (q.primitive) {
    case UiPrimitive::Glyph:
        return uishader::kGlyph;
    case UiPrimitive::GlyphShadow:
        return uishader::kGlyphShadow;
    case UiPrimitive::SoftShadow:
        return uishader::kSoftShadow;
    default:
        return static_cast<float>(q.sprite);
    }
}

} // namespace

const UiGroups& UiRenderer::groups() {
    // By UiPrimitive: Shape, Pictogram, SoftShadow, Glyph, GlyphShadow.
    static const UiGroups kGroups = {kShapes, kPictograms, kShapes, kGlyphs, kGlyphs};
    return kGroups;
}

UiRenderer::~UiRenderer() {
    for (GLuint p : programs_) {
        glDeleteProgram(p);
    }
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
}

std::string UiRenderer::init(std::shared_ptr<const FontAtlas> font) {
    font_ = std::move(font);
    std::string error;
    const char* fragments[3] = {uishader::kShapeFragment, uishader::kGlyphFragment, uishader::kPictogramFragment};
    const char* names[3] = {"ui shapes", "ui glyphs", "ui pictograms"};
    for (int i = 0; i < 3; ++i) {
        programs_[i] = gl::buildProgram(uishader::kVertex, fragments[i], names[i], error);
        if (!programs_[i]) {
            return error;
        }
        uScreen_[i] = glGetUniformLocation(programs_[i], "uScreen");
        glUseProgram(programs_[i]);
        if (GLint atlas = glGetUniformLocation(programs_[i], "uAtlas"); atlas >= 0) {
            glUniform1i(atlas, 0);
        }
    }

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 2, 4, 4, 4, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->width, font_->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    // One quad through each program into a corner pixel, cleared again: the driver builds their code
    // now rather than in the first frame.
    UiDrawList warm;
    UiQuad q;
    q.rect = {0, 0, 1, 1};
    q.color = Color::white();
    for (UiPrimitive p : {UiPrimitive::Shape, UiPrimitive::Glyph, UiPrimitive::Pictogram}) {
        q.primitive = p;
        q.sprite = p == UiPrimitive::Pictogram ? Sprite::Coin : Sprite::Rect;
        warm.quads.push_back(q);
    }
    gl::Counters ignored;
    draw(warm, 1, 1, ignored);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return {};
}

void UiRenderer::push(const UiQuad& q) {
    bool glyph = q.primitive == UiPrimitive::Glyph || q.primitive == UiPrimitive::GlyphShadow;
    float m = glyph ? 0 : kUiEdge;
    float hx = q.rect.w * 0.5f, hy = q.rect.h * 0.5f;
    Vec2 c = q.rect.centre();
    float rad = q.rotation * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Screen y grows downwards, so this turns clockwise on screen for a positive angle.
    auto place = [&](Vec2 p) {
        Vec2 d = p - q.pivot;
        return Vec2{q.pivot.x + d.x * cs - d.y * sn, q.pivot.y + d.x * sn + d.y * cs};
    };
    const float sx[6] = {-1, 1, 1, -1, 1, -1};
    const float sy[6] = {-1, -1, 1, -1, 1, 1};
    const float kind = kindOf(q);
    for (int i = 0; i < 6; ++i) {
        Vec2 local{sx[i] * (hx + m), sy[i] * (hy + m)};
        Vec2 pos = place(c + local);
        Vec2 uv = local;
        if (glyph) {
            uv = {sx[i] < 0 ? q.u0 : q.u1, sy[i] < 0 ? q.v0 : q.v1};
        }
        vertices_.insert(vertices_.end(),
                         {pos.x, pos.y, uv.x, uv.y, hx, hy, q.color.r, q.color.g, q.color.b, q.color.a, q.accent.r,
                          q.accent.g, q.accent.b, q.accent.a, q.outlineColor.r, q.outlineColor.g,
                          q.outlineColor.b, q.outlineColor.a, kind, q.radius, q.outline, q.clipRight});
    }
    ++quads_;
}

void UiRenderer::draw(UiDrawList& list, int width, int height, gl::Counters& counters) {
    batchUiDraws(list, groups());
    vertices_.clear();
    quads_ = 0;
    for (std::uint32_t i : list.order) {
        push(list.quads[i]);
    }
    if (vertices_.empty()) {
        return;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shaders hand back premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    int current = -1;
    for (const UiBatch& b : list.batches) {
        if (b.group != current) {
            current = b.group;
            glUseProgram(programs_[current]);
            glUniform2f(uScreen_[current], static_cast<float>(width), static_cast<float>(height));
        }
        auto first = static_cast<GLint>(b.first * 6);
        auto count = static_cast<GLsizei>(b.count * 6);
        glDrawArrays(GL_TRIANGLES, first, count);
        counters.draw(GL_TRIANGLES, count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace sw
