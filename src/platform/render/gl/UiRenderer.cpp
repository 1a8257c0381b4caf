#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/UiShader.h"

namespace sw {

namespace {

enum Program { kShapes, kGlyphs, kPictures, kEffects, kPrograms };
// The picture atlas starts this wide and doubles, up to the largest, when one frame's pictograms do
// not fit.
constexpr int kFirstAtlas = 1024;
constexpr int kLargestAtlas = 4096;

// Position, local point, half size, colour, accent, outline, shape parameters.
constexpr std::size_t kFloatsPerVertex = 22;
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

// The shape programs know the shapes by these sprite values.
static_assert(Sprite::Rect.value == 0 && Sprite::Rounded.value == 1 && Sprite::Circle.value == 2 &&
              Sprite::Ring.value == 3 && Sprite::Diamond.value == 4 && Sprite::Vignette.value == 5 &&
              Sprite::Sweep.value == 6);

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
        return static_cast<float>(q.sprite.value);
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
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &pictures_);
    glDeleteFramebuffers(1, &picturesFbo_);
}

std::size_t UiRenderer::PictureKeyHash::operator()(const PictureKey& k) const {
    std::uint64_t a = static_cast<std::uint64_t>(k.colour) << 32 | k.accent << 1 | (k.accented ? 1 : 0);
    std::uint64_t b = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.paint)) ^
                      (static_cast<std::uint64_t>(k.halfWidth) << 16 | k.halfHeight);
    return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
}

UiRenderer::PictureKey UiRenderer::keyOf(const UiQuad& q) {
    auto quarters = [](float v) {
        return static_cast<std::uint16_t>(std::clamp(std::lround(v * 4), 0l, 65535l));
    };
    PictureKey k;
    k.paint = q.paint;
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
        q.sprite = p == UiPrimitive::Pictogram ? Sprite::pictogram(0)
                   : p == UiPrimitive::Effect  ? Sprite::Sweep
                                               : Sprite::Rect;
        q.paint = [](Vec2, const PictogramInk& ink, float) { return ink.main; };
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
    const float m = uiMargin(q.primitive);
    const float hx = q.rect.w * 0.5f, hy = q.rect.h * 0.5f;
    const Vec2 c = q.rect.centre();
    Turn place(q);
    const float kind = kindOf(q);
    // One piece of the quad: local x0..x1, y0..y1 from its centre.
    auto piece = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        for (int i = 0; i < 6; ++i) {
            Vec2 local{kCornerX[i] < 0 ? x0 : x1, kCornerY[i] < 0 ? y0 : y1};
            Vec2 pos = place(c + local);
            Vec2 uv = local;
            if (glyph) {
                uv = {kCornerX[i] < 0 ? q.u0 : q.u1, kCornerY[i] < 0 ? q.v0 : q.v1};
            }
            vertices_.insert(vertices_.end(), {pos.x, pos.y, uv.x, uv.y, hx, hy, q.color.r, q.color.g, q.color.b,
                                               q.color.a, q.accent.r, q.accent.g, q.accent.b, q.accent.a,
                                               q.outlineColor.r, q.outlineColor.g, q.outlineColor.b,
                                               q.outlineColor.a, kind, q.radius, q.outline, q.clipRight});
        }
    };
    const float left = -hx - m, top = -hy - m, right = hx + m, bottom = hy + m;
    const Rect& h = q.hole;
    if (glyph || h.w <= 0 || h.h <= 0) {
        piece(left, top, right, bottom);
    } else {
        // The frame around the hole: above it, below it, and either side of it.
        float hx0 = std::max(h.x, left), hy0 = std::max(h.y, top);
        float hx1 = std::min(h.x + h.w, right), hy1 = std::min(h.y + h.h, bottom);
        piece(left, top, right, hy0);
        piece(left, hy1, right, bottom);
        piece(left, hy0, hx0, hy1);
        piece(hx1, hy0, right, hy1);
    }
    ++quads_;
}

void UiRenderer::pushPicture(const UiQuad& q, const Cell& cell) {
    if (cell.x1 <= cell.x0) {
        return;
    }
    // The cell's pixels land on whole screen pixels when the picture is not turned: a copy as sharp as
    // painting it in place. A turned one takes a pixel more around what it covers, for its filtering.
    Vec2 corner =
        q.rect.centre() - Vec2{static_cast<float>(cell.w) * 0.5f, static_cast<float>(cell.h) * 0.5f};
    int grow = 0;
    if (q.rotation == 0) {
        corner = {std::round(corner.x), std::round(corner.y)};
    } else {
        grow = 1;
    }
    const int x0 = std::max(cell.x0 - grow, -1), y0 = std::max(cell.y0 - grow, -1);
    const int x1 = std::min(cell.x1 + grow, cell.w + 1), y1 = std::min(cell.y1 + grow, cell.h + 1);
    Turn place(q);
    auto size = static_cast<float>(atlasSize_);
    float u0 = static_cast<float>(cell.x + x0) / size, u1 = static_cast<float>(cell.x + x1) / size;
    float v0 = static_cast<float>(cell.y + y0) / size, v1 = static_cast<float>(cell.y + y1) / size;
    float clipU = (static_cast<float>(cell.x) + static_cast<float>(cell.w) * 0.5f + q.clipRight) / size;
    for (int i = 0; i < 6; ++i) {
        Vec2 pos = place(corner + Vec2{static_cast<float>(kCornerX[i] < 0 ? x0 : x1),
                                       static_cast<float>(kCornerY[i] < 0 ? y0 : y1)});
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

void UiRenderer::preparePictures(const UiDrawList& list) {
    auto placeAll = [&] {
        pending_.clear();
        for (const UiQuad& q : list.quads) {
            if (q.primitive != UiPrimitive::Pictogram || !q.paint) {
                continue;
            }
            PictureKey key = keyOf(q);
            if (cells_.count(key)) {
                continue;
            }
            // The rectangle and a margin for its smooth edges.
            Cell cell;
            int w = static_cast<int>(std::ceil(2 * (key.halfWidth * 0.25f + kUiEdge)));
            int h = static_cast<int>(std::ceil(2 * (key.halfHeight * 0.25f + kUiEdge)));
            if (!place(w, h, cell)) {
                return false;
            }
            cells_.emplace(key, cell);
            pending_.push_back(key);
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
    paintPictures();
}

void UiRenderer::paintPictures() {
    if (pending_.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, pictures_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const PictureKey& key : pending_) {
        Cell& cell = cells_.at(key);
        PictogramInk ink{.main = fromRgb8(key.colour, 1),
                         .accent = fromRgb8(key.accent, key.accented ? 1.0f : 0.0f),
                         .accented = key.accented};
        paintPictogram(key.paint, ink, key.halfWidth * 0.25f, key.halfHeight * 0.25f, cell.w, cell.h, image_);
        cell.x0 = image_.x0;
        cell.y0 = image_.y0;
        cell.x1 = image_.x1;
        cell.y1 = image_.y1;
        glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, cell.w, cell.h, GL_RGBA, GL_UNSIGNED_BYTE,
                        image_.rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    picturesDrawn_ += static_cast<int>(pending_.size());
    pending_.clear();
}

void UiRenderer::draw(UiDrawList& list, int width, int height, gl::Counters& counters) {
    batchUiDraws(list, groups());
    picturesDrawn_ = 0;
    preparePictures(list);
    vertices_.clear();
    quads_ = 0;
    // Where each quad's vertices start: a quad may be several pieces, or none.
    starts_.clear();
    for (std::uint32_t i : list.order) {
        starts_.push_back(static_cast<GLint>(vertices_.size() / kFloatsPerVertex));
        push(list.quads[i]);
    }
    starts_.push_back(static_cast<GLint>(vertices_.size() / kFloatsPerVertex));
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
        GLint first = starts_[b.first];
        auto count = static_cast<GLsizei>(starts_[b.first + b.count] - first);
        if (count == 0) {
            continue;
        }
        glDrawArrays(GL_TRIANGLES, first, count);
        counters.draw(GL_TRIANGLES, count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace sw
