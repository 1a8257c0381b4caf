#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/UiShader.h"

namespace sw {

namespace {

enum Program { kShapes, kGlyphs, kPictures, kEffects, kPrograms };
// The picture atlas starts this wide and doubles, up to the largest, when one frame's pictograms do
// not fit. 512 x 512 holds every scene's pictograms up to 3200x1440, in a quarter of the memory of
// the next size up.
constexpr int kFirstAtlas = 512;
constexpr int kLargestAtlas = 4096;

const float kCornerX[6] = {-1, 1, 1, -1, 1, -1};
const float kCornerY[6] = {-1, -1, 1, -1, 1, 1};

std::uint32_t rgb8(Color c) {
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

Color fromRgb8(std::uint32_t v, float alpha) {
    return Color::rgb8(static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255), static_cast<int>(v & 255))
        .withAlpha(alpha);
}

// Turns points about the quad's pivot by its rotation. Screen y grows downwards, so this turns
// clockwise on screen for a positive angle.
struct Turn {
    explicit Turn(const UiQuad& q) : pivot(q.pivot) {
        float rad = q.rotation * kDegToRad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Vec2 operator()(Vec2 p) const {
        Vec2 d = p - pivot;
        return {pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
    }
    Vec2 pivot;
    float cs = 1, sn = 0;
};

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
    // By UiPrimitive: Shape, Pictogram, SoftShadow, Glyph, GlyphShadow, Effect.
    static const UiGroups kGroups = {kShapes, kPictures, kShapes, kGlyphs, kGlyphs, kEffects};
    return kGroups;
}

UiRenderer::~UiRenderer() {
    for (GLuint p : programs_) {
        glDeleteProgram(p);
    }
    glDeleteProgram(bake_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &pictures_);
    glDeleteFramebuffers(1, &picturesFbo_);
}

std::size_t UiRenderer::PictureKeyHash::operator()(const PictureKey& k) const {
    std::uint64_t a = static_cast<std::uint64_t>(k.colour) << 32 | k.accent << 1 | (k.accented ? 1 : 0);
    std::uint64_t b = static_cast<std::uint64_t>(k.sprite) << 32 | static_cast<std::uint64_t>(k.halfWidth) << 16 |
                      k.halfHeight;
    return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
}

UiRenderer::PictureKey UiRenderer::keyOf(const UiQuad& q) {
    auto quarters = [](float v) {
        return static_cast<std::uint16_t>(std::clamp(std::lround(v * 4), 0l, 65535l));
    };
    PictureKey k;
    k.sprite = static_cast<std::uint8_t>(q.sprite);
    k.colour = rgb8(q.color);
    k.accented = q.accent.a > 0;
    k.accent = k.accented ? rgb8(q.accent) : 0;
    k.halfWidth = quarters(q.rect.w * 0.5f);
    k.halfHeight = quarters(q.rect.h * 0.5f);
    return k;
}

std::string UiRenderer::init(std::shared_ptr<const FontAtlas> font) {
    font_ = std::move(font);
    std::string error;
    const char* fragments[kPrograms] = {uishader::kShapeFragment, uishader::kGlyphFragment,
                                        uishader::kPictureFragment, uishader::kEffectFragment};
    const char* names[kPrograms] = {"ui shapes", "ui glyphs", "ui pictures", "ui effects"};
    for (int i = 0; i < kPrograms; ++i) {
        programs_[i] = gl::buildProgram(uishader::kVertex, fragments[i], names[i], error);
        if (!programs_[i]) {
            return error;
        }
        uScreen_[i] = glGetUniformLocation(programs_[i], "uScreen");
        glUseProgram(programs_[i]);
        if (GLint atlas = glGetUniformLocation(programs_[i], "uAtlas"); atlas >= 0) {
            glUniform1i(atlas, 0);
        }
        if (GLint pictures = glGetUniformLocation(programs_[i], "uPictures"); pictures >= 0) {
            glUniform1i(pictures, 1);
        }
    }
    bake_ = gl::buildProgram(uishader::kVertex, uishader::kPictogramFragment, "ui pictograms", error);
    if (!bake_) {
        return error;
    }
    bakeScreen_ = glGetUniformLocation(bake_, "uScreen");
    bakeKind_ = glGetUniformLocation(bake_, "uKind");
    if (!makeAtlas(kFirstAtlas)) {
        return "the UI's picture atlas cannot be drawn into";
    }

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // 22 floats a vertex: position, local point, half size, colour, accent, outline, shape parameters.
    gl::packedFloatAttributes({2, 2, 2, 4, 4, 4, 4});
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->width, font_->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->pixels.data());
    gl::linearClampedTexture();
    glBindTexture(GL_TEXTURE_2D, 0);

    // One quad through each program into a corner pixel, cleared again: the driver builds their code
    // now rather than in the first frame.
    UiDrawList warm;
    UiQuad q;
    q.rect = {0, 0, 1, 1};
    q.color = Color::white();
    for (UiPrimitive p : {UiPrimitive::Shape, UiPrimitive::Glyph, UiPrimitive::Pictogram, UiPrimitive::Effect}) {
        q.primitive = p;
        q.sprite = p == UiPrimitive::Pictogram ? Sprite::Coin : p == UiPrimitive::Effect ? Sprite::Sweep : Sprite::Rect;
        warm.quads.push_back(q);
    }
    gl::Counters ignored;
    draw(warm, 1, 1, ignored);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    makeAtlas(kFirstAtlas);
    return {};
}

void UiRenderer::push(const UiQuad& q) {
    if (q.primitive == UiPrimitive::Pictogram) {
        // Left out only when the atlas could not take this frame's pictograms.
        if (auto it = cells_.find(keyOf(q)); it != cells_.end()) {
            pushPicture(q, it->second);
        }
        return;
    }
    bool glyph = q.primitive == UiPrimitive::Glyph || q.primitive == UiPrimitive::GlyphShadow;
    float m = glyph ? 0 : kUiEdge;
    float hx = q.rect.w * 0.5f, hy = q.rect.h * 0.5f;
    Vec2 c = q.rect.centre();
    Turn place(q);
    const float kind = kindOf(q);
    for (int i = 0; i < 6; ++i) {
        Vec2 local{kCornerX[i] * (hx + m), kCornerY[i] * (hy + m)};
        Vec2 pos = place(c + local);
        Vec2 uv = local;
        if (glyph) {
            uv = {kCornerX[i] < 0 ? q.u0 : q.u1, kCornerY[i] < 0 ? q.v0 : q.v1};
        }
        vertices_.insert(vertices_.end(),
                         {pos.x, pos.y, uv.x, uv.y, hx, hy, q.color.r, q.color.g, q.color.b, q.color.a, q.accent.r,
                          q.accent.g, q.accent.b, q.accent.a, q.outlineColor.r, q.outlineColor.g,
                          q.outlineColor.b, q.outlineColor.a, kind, q.radius, q.outline, q.clipRight});
    }
    ++quads_;
}

void UiRenderer::pushPicture(const UiQuad& q, const Cell& cell) {
    // The cell's pixels land on whole screen pixels when the picture is not turned: a copy as sharp as
    // drawing it in place.
    Vec2 corner = q.rect.centre() - Vec2{cell.w * 0.5f, cell.h * 0.5f};
    if (q.rotation == 0) {
        corner = {std::round(corner.x), std::round(corner.y)};
    }
    Turn place(q);
    auto size = static_cast<float>(atlasSize_);
    float u0 = static_cast<float>(cell.x) / size, u1 = static_cast<float>(cell.x + cell.w) / size;
    // Atlas rows were drawn top row last (GL's y runs up).
    float v0 = 1 - static_cast<float>(cell.y) / size, v1 = 1 - static_cast<float>(cell.y + cell.h) / size;
    float clipU = (static_cast<float>(cell.x) + static_cast<float>(cell.w) * 0.5f + q.clipRight) / size;
    for (int i = 0; i < 6; ++i) {
        Vec2 pos = place(corner + Vec2{kCornerX[i] < 0 ? 0 : static_cast<float>(cell.w),
                                       kCornerY[i] < 0 ? 0 : static_cast<float>(cell.h)});
        vertices_.insert(vertices_.end(), {pos.x, pos.y, kCornerX[i] < 0 ? u0 : u1, kCornerY[i] < 0 ? v0 : v1, 0, 0,
                                           q.color.r, q.color.g, q.color.b, q.color.a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, clipU});
    }
    ++quads_;
}

bool UiRenderer::makeAtlas(int size) {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    if (!pictures_) {
        glGenTextures(1, &pictures_);
        glGenFramebuffers(1, &picturesFbo_);
        glBindTexture(GL_TEXTURE_2D, pictures_);
        gl::linearClampedTexture();
    }
    glBindTexture(GL_TEXTURE_2D, pictures_);
    if (size != atlasSize_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, picturesFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictures_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Clear, gutters included: a turned picture's filtering reaches one pixel past its cell.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    atlasSize_ = size;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    cells_.clear();
    return complete;
}

bool UiRenderer::place(int w, int h, Cell& cell) {
    // Shelves from the top, each as tall as its tallest cell; one pixel of gutter around every cell.
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (w + 1 > atlasSize_ || shelfY_ + h + 1 > atlasSize_) {
        return false;
    }
    cell = {shelfX_ + 1, shelfY_ + 1, w, h};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return true;
}

void UiRenderer::preparePictures(const UiDrawList& list, gl::Counters& counters) {
    auto placeAll = [&] {
        pending_.clear();
        for (const UiQuad& q : list.quads) {
            if (q.primitive != UiPrimitive::Pictogram) {
                continue;
            }
            PictureKey key = keyOf(q);
            if (cells_.count(key)) {
                continue;
            }
            // The quad as the pictogram program drew it in place: the rectangle and an edge for its
            // antialiasing.
            Cell cell;
            int w = static_cast<int>(std::ceil(2 * (key.halfWidth * 0.25f + kUiEdge)));
            int h = static_cast<int>(std::ceil(2 * (key.halfHeight * 0.25f + kUiEdge)));
            if (!place(w, h, cell)) {
                return false;
            }
            cells_.emplace(key, cell);
            pending_.emplace_back(key, cell);
        }
        return true;
    };
    if (!placeAll()) {
        // Full: start again with only what this frame shows, in a larger atlas if even that does not fit.
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        int size = atlasSize_;
        // What still does not fit is left out of this frame (push() skips it).
        while (makeAtlas(size) && !placeAll() && size * 2 <= std::min<int>(largest, kLargestAtlas)) {
            size *= 2;
        }
    }
    bakePictures(counters);
}

void UiRenderer::bakePictures(gl::Counters& counters) {
    if (pending_.empty()) {
        return;
    }
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const auto& a, const auto& b) { return a.first.sprite < b.first.sprite; });
    vertices_.clear();
    for (const auto& [key, cell] : pending_) {
        float hx = key.halfWidth * 0.25f, hy = key.halfHeight * 0.25f;
        Color colour = fromRgb8(key.colour, 1), accent = fromRgb8(key.accent, key.accented ? 1.0f : 0.0f);
        Vec2 centre{static_cast<float>(cell.x) + static_cast<float>(cell.w) * 0.5f,
                    static_cast<float>(cell.y) + static_cast<float>(cell.h) * 0.5f};
        for (int i = 0; i < 6; ++i) {
            Vec2 pos{static_cast<float>(kCornerX[i] < 0 ? cell.x : cell.x + cell.w),
                     static_cast<float>(kCornerY[i] < 0 ? cell.y : cell.y + cell.h)};
            Vec2 local = pos - centre;
            vertices_.insert(vertices_.end(),
                             {pos.x, pos.y, local.x, local.y, hx, hy, colour.r, colour.g, colour.b, 1, accent.r,
                              accent.g, accent.b, accent.a, 0, 0, 0, 0, static_cast<float>(key.sprite), 0, 0, 1e9f});
        }
    }
    GLint drawn = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, picturesFbo_);
    glViewport(0, 0, atlasSize_, atlasSize_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(bake_);
    glUniform2f(bakeScreen_, static_cast<float>(atlasSize_), static_cast<float>(atlasSize_));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // One draw per kind, so that the kind is the same for every pixel of a draw.
    for (std::size_t first = 0; first < pending_.size();) {
        std::size_t end = first;
        while (end < pending_.size() && pending_[end].first.sprite == pending_[first].first.sprite) {
            ++end;
        }
        glUniform1i(bakeKind_, pending_[first].first.sprite);
        auto count = static_cast<GLsizei>((end - first) * 6);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), count);
        counters.draw(GL_TRIANGLES, count);
        first = end;
    }
    picturesDrawn_ += static_cast<int>(pending_.size());
    pending_.clear();
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void UiRenderer::draw(UiDrawList& list, int width, int height, gl::Counters& counters) {
    batchUiDraws(list, groups());
    picturesDrawn_ = 0;
    preparePictures(list, counters);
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
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictures_);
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
