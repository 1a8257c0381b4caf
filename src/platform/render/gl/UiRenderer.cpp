#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/UiShader.h"

namespace sw {

namespace {

enum Program { kShapes, kGlyphs, kPictures, kEffects, kRings, kPrograms };
// The batches of copies out of the text atlas, drawn by the picture program.
constexpr int kCopies = kPrograms;
// The picture atlas starts this wide and doubles, up to the largest, when one frame's pictograms do
// not fit. 512 x 512 holds every scene's pictograms up to 3200x1440, in a quarter of the memory of
// the next size up.
constexpr int kFirstAtlas = 512;
constexpr int kLargestAtlas = 4096;
// The still layer goes onto the screen in tiles of this many pixels a side.
constexpr int kTile = 16;

// Position, local point, half size, colour, accent, outline, shape parameters.
constexpr std::size_t kFloatsPerVertex = 22;
// Two triangles sharing the diagonal from top left to bottom right. -1 means left or top and 1
// means right or bottom; the code tests the sign to choose between two edges.
const float kCornerX[6] = {-1, 1, 1, -1, 1, -1};
const float kCornerY[6] = {-1, -1, 1, -1, 1, 1};

// Packs as 0xRRGGBB without alpha, clamping each channel first so that none spills into its
// neighbour. (1, 0.5, 0) becomes 255, 128, 0, which is 0xFF8000.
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
    // The rotation is in degrees, and the pivot is in the same screen coordinates as the quad's
    // rectangle, not relative to it.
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

// The shaders, and the still layer, hand back premultiplied colour, laid over what is there.
void blendPremultiplied() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Whether the quad can colour any pixel of `tile` (screen pixels): not when the tile lies wholly in the
// quad's clear middle, or, for a rounded shape or a shadow, past its rounded corners.
bool touches(const UiQuad& q, const Rect& tile) {
    if (q.rotation != 0) {
        return true;
    }
    const Vec2 c = q.rect.centre();
    const Rect& h = q.hole;
    if (h.w > 0 && h.h > 0 && tile.x >= c.x + h.x && tile.y >= c.y + h.y &&
        tile.x + tile.w <= c.x + h.x + h.w && tile.y + tile.h <= c.y + h.y + h.h) {
        return false;
    }
    float hx = q.rect.w * 0.5f, hy = q.rect.h * 0.5f, s = std::min(hx, hy), corner = 0;
    if (q.primitive == UiPrimitive::SoftShadow) {
        corner = std::min(q.radius + q.outline, s);
    } else if (q.primitive == UiPrimitive::Shape && q.sprite == Sprite::Circle) {
        hx = hy = corner = s;
    } else if (q.primitive == UiPrimitive::Shape &&
               (q.sprite == Sprite::Rounded || q.sprite == Sprite::Rect)) {
        corner = q.radius > 0 ? std::min(q.radius, s) : q.sprite == Sprite::Rounded ? s * 0.4f : 0;
    } else {
        return true;
    }
    // From the tile to the box the corners' circles are centred on, less their radius.
    float dx = std::max(0.0f, std::abs(tile.x + tile.w * 0.5f - c.x) - tile.w * 0.5f - (hx - corner));
    float dy = std::max(0.0f, std::abs(tile.y + tile.h * 0.5f - c.y) - tile.h * 0.5f - (hy - corner));
    return std::sqrt(dx * dx + dy * dy) - corner < uiMargin(q.primitive) + 0.5f;
}

// The part of a glyph's quad (or its shadow's) that the glyph program can colour: its ink, as far as its
// smoothing reaches (kGlyphFragment: 0.7 of the distance's change across a pixel, at least 0.004, or
// the shadow's softness), with a texel for the atlas's filtering and a margin for the distances'
// rounding. Past that it draws nothing at all.
Rect glyphInk(const UiQuad& q, const FontAtlas& font) {
    const float texels = (q.u1 - q.u0) * static_cast<float>(font.width);
    if (texels <= 0 || font.spread <= 0) {
        return q.rect;
    }
    // Screen pixels a texel, and the distance's change a texel (a whole `spread` takes it from the
    // edge's 0.5 to 0).
    const float k = q.rect.w / texels, perTexel = 0.5f / font.spread;
    const float smoothing = q.primitive == UiPrimitive::GlyphShadow
                                ? q.radius
                                : std::max(0.7f * 2 * perTexel / std::max(k, 1e-3f), 0.004f);
    const float reach = 1.5f + (smoothing + 0.01f) / perTexel;
    const float inset = std::max(font.spread - reach, 0.0f) * k;
    return {q.rect.x + inset, q.rect.y + inset, std::max(q.rect.w - 2 * inset, 0.0f),
            std::max(q.rect.h - 2 * inset, 0.0f)};
}

// The least area a round shape's cut corners must spare, in pixels, to be worth the four triangles more
// that its octagon takes on the CPU and at its seams.
constexpr float kLeastCut = 2000;

// What the shape program reads from a shape's or a soft shadow's corners in place of its half size,
// radius, accent and outline colour (UiShader's kShapeFragment), and the ring program from a ring's or
// a diamond's: the one rounded box that makes its outline, and the factors that make it a ring, a
// diamond or a shadow.
void shapeInputs(const UiQuad& q, Vec2& box, float& radius, Color& factors, Color& edge) {
    const float hx = q.rect.w * 0.5f, hy = q.rect.h * 0.5f, s = std::min(hx, hy);
    factors = Color::clear();
    if (q.primitive == UiPrimitive::SoftShadow) {
        // Blurred about a box the blur inside the rectangle.
        box = {hx - q.outline - q.radius, hy - q.outline - q.radius};
        // Fading from whole to clear, smoothed, over its blur either side of its edge.
        factors.g = q.outline > 0 ? 1 / (2 * q.outline) : 1e6f;
        factors.b = 1;
        factors.a = 1;
        edge = Color::clear();
        return;
    }
    if (q.sprite == Sprite::Circle || q.sprite == Sprite::Ring) {
        box = {0, 0};
        radius = q.sprite == Sprite::Ring ? s * 0.84f : s;
        factors.b = s * 0.14f;
    } else if (q.sprite == Sprite::Diamond) {
        radius = s * 0.7071f;
        factors.b = radius / hx;
        factors.a = radius / hy;
    } else {
        float r = q.radius > 0 ? q.radius : q.sprite == Sprite::Rounded ? s * 0.4f : 0;
        radius = std::min(r, s);
        box = {hx - radius, hy - radius};
    }
    if (q.sprite == Sprite::Rect || q.sprite == Sprite::Rounded || q.sprite == Sprite::Circle) {
        // A touch of light from above; the body whole from half a pixel inside the outline.
        factors = {0.07f / std::max(hy, 1.0f), 1, 0.5f, 0};
    }
    if (q.outline <= 0) {
        edge = Color::clear();
    }
}

} // namespace

const UiGroups& UiRenderer::groups() {
    // By UiPrimitive: Shape, Pictogram, SoftShadow, Glyph, GlyphShadow, Effect, Copy, Ring.
    static const UiGroups kGroups = {kShapes, kPictures, kShapes, kGlyphs,
                                     kGlyphs, kEffects,  kCopies, kRings};
    return kGroups;
}

UiRenderer::~UiRenderer() {
    for (GLuint p : programs_) {
        glDeleteProgram(p);
    }
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &layerVao_);
    glDeleteBuffers(1, &layerVbo_);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &pictures_);
    glDeleteFramebuffers(1, &picturesFbo_);
    glDeleteProgram(layerProgram_);
    glDeleteTextures(1, &layerTexture_);
    glDeleteFramebuffers(1, &layerFbo_);
    glDeleteTextures(1, &texts_);
    glDeleteFramebuffers(1, &textsFbo_);
    glDeleteSamplers(1, &nearest_);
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
                                        uishader::kPictureFragment, uishader::kEffectFragment,
                                        uishader::kRingFragment};
    const char* names[kPrograms] = {"ui shapes", "ui glyphs", "ui pictures", "ui effects", "ui rings"};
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
    // A software rasteriser keeps no layer (Quality::uiLayer): its program would only take memory.
    if (layered_ && !buildLayerProgram(error)) {
        return error;
    }
    if (!makeAtlas(kFirstAtlas) || !makeTextAtlas(kFirstAtlas)) {
        return "the UI's picture atlas cannot be drawn into";
    }

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // 22 floats a vertex: position, local point, half size, colour, accent, outline, shape parameters.
    gl::packedFloatAttributes({2, 2, 2, 4, 4, 4, 4});
    glBindVertexArray(0);
    glGenVertexArrays(1, &layerVao_);
    glBindVertexArray(layerVao_);
    glGenBuffers(1, &layerVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
    gl::packedFloatAttributes({2, 2});
    glBindVertexArray(0);

    glGenSamplers(1, &nearest_);
    glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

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
    for (UiPrimitive p : {UiPrimitive::Shape, UiPrimitive::Glyph, UiPrimitive::Pictogram, UiPrimitive::Effect,
                          UiPrimitive::Ring}) {
        q.primitive = p;
        q.sprite = p == UiPrimitive::Pictogram ? Sprite::pictogram(0)
                   : p == UiPrimitive::Effect  ? Sprite::Sweep
                   : p == UiPrimitive::Ring    ? Sprite::Ring
                                               : Sprite::Rect;
        q.paint = [](Vec2, const PictogramInk& ink, float) { return ink.main; };
        warm.quads.push_back(q);
    }
    // Twice, so that the glyph is drawn into the text atlas and copied from there as well.
    warm.texts.push_back({1, 1});
    gl::Counters ignored;
    draw(warm, 1, 1, ignored);
    draw(warm, 1, 1, ignored);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    makeAtlas(kFirstAtlas);
    makeTextAtlas(kFirstAtlas);
    textsBefore_.clear();
    return {};
}

bool UiRenderer::buildLayerProgram(std::string& error) {
    layerProgram_ = gl::buildProgram(uishader::kLayerVertex, uishader::kLayerFragment, "ui layer", error);
    if (!layerProgram_) {
        return false;
    }
    layerScreen_ = glGetUniformLocation(layerProgram_, "uScreen");
    glUseProgram(layerProgram_);
    glUniform1i(glGetUniformLocation(layerProgram_, "uLayer"), 1);
    return true;
}

void UiRenderer::push(const UiQuad& q) {
    if (q.primitive == UiPrimitive::Copy) {
        pushCopy(q);
        return;
    }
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
    Vec2 half{hx, hy};
    float radius = q.radius;
    Color accent = q.accent, edge = q.outlineColor;
    const bool shaped = q.primitive == UiPrimitive::Shape || q.primitive == UiPrimitive::SoftShadow;
    if (shaped || q.primitive == UiPrimitive::Ring) {
        shapeInputs(q, half, radius, accent, edge);
    }
    auto corner = [&](Vec2 local, Vec2 uv) {
        Vec2 pos = place(c + local);
        vertices_.insert(vertices_.end(), {pos.x,     pos.y,     uv.x,      uv.y,       half.x,   half.y,
                                           q.color.r, q.color.g, q.color.b, q.color.a,  accent.r, accent.g,
                                           accent.b,  accent.a,  edge.r,    edge.g,     edge.b,   edge.a,
                                           kind,      radius,    q.outline, q.clipRight});
    };
    // One piece of the quad: local x0..x1, y0..y1 from its centre.
    auto piece = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        for (int i = 0; i < 6; ++i) {
            Vec2 local{kCornerX[i] < 0 ? x0 : x1, kCornerY[i] < 0 ? y0 : y1};
            corner(local, glyph ? Vec2{kCornerX[i] < 0 ? q.u0 : q.u1, kCornerY[i] < 0 ? q.v0 : q.v1} : local);
        }
    };
    const float left = -hx - m, top = -hy - m, right = hx + m, bottom = hy + m;
    if (shaped && q.clipRight < right) {
        // The shape program has no clip of its own: a clipped shape (a slider's short fill) ends at it.
        piece(left, top, q.clipRight, bottom);
        ++quads_;
        return;
    }
    const Rect& h = q.hole;
    const bool holed = !glyph && h.w > 0 && h.h > 0;
    const bool rounded =
        q.primitive == UiPrimitive::SoftShadow ||
        (q.primitive == UiPrimitive::Shape &&
         (q.sprite == Sprite::Rect || q.sprite == Sprite::Rounded || q.sprite == Sprite::Circle));
    // A large round corner's clear outside is cut off along the tangent at 45 degrees: the box a
    // circle's or a pill's shading reaches becomes an octagon, in three pieces. What it leaves out the
    // shape program colours with nothing.
    // (A shadow reaches its blur past its rounded box, a shape half a pixel.)
    const float blur = q.primitive == UiPrimitive::SoftShadow ? q.outline : m;
    const float reach = radius + blur, cut = reach * (2 - std::sqrt(2.0f));
    if (rounded && !holed && half.x >= 0 && half.y >= 0 && 2 * cut * cut >= kLeastCut) {
        const float x = half.x + reach, y = half.y + reach;
        const Vec2 band[4] = {{-x, -y + cut}, {x, -y + cut}, {x, y - cut}, {-x, y - cut}};
        const Vec2 upper[4] = {{-x + cut, -y}, {x - cut, -y}, band[1], band[0]};
        const Vec2 lower[4] = {band[3], band[2], {x - cut, y}, {-x + cut, y}};
        for (const Vec2* p : {band, upper, lower}) {
            for (int i : {0, 1, 2, 0, 2, 3}) {
                corner(p[i], p[i]);
            }
        }
    } else if (!holed) {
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
    auto size = static_cast<float>(shelves_.size);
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

bool UiRenderer::resetAtlas(GLuint& texture, GLuint& fbo, Shelves& shelves, int size) {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    if (!texture) {
        glGenTextures(1, &texture);
        glGenFramebuffers(1, &fbo);
    }
    if (size != shelves.size) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::linearClampedTexture();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Clear, gutters included: a turned picture's filtering reaches one pixel past its cell.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    shelves.reset(size);
    return complete;
}

bool UiRenderer::makeAtlas(int size) {
    cells_.clear();
    return resetAtlas(pictures_, picturesFbo_, shelves_, size);
}

void UiRenderer::Shelves::reset(int atlasSize) {
    size = atlasSize;
    x = y = height = 0;
}

bool UiRenderer::Shelves::place(int w, int h, int& cellX, int& cellY) {
    // Shelves from the top, each as tall as its tallest cell.
    if (x + w + 1 > size) {
        y += height;
        x = 0;
        height = 0;
    }
    if (w + 1 > size || y + h + 1 > size) {
        return false;
    }
    cellX = x + 1;
    cellY = y + 1;
    x += w + 1;
    height = std::max(height, h + 1);
    return true;
}

bool UiRenderer::place(int w, int h, Cell& cell) {
    cell.w = w;
    cell.h = h;
    return shelves_.place(w, h, cell.x, cell.y);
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
        int size = shelves_.size;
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

bool UiRenderer::makeTextAtlas(int size) {
    textCells_.clear();
    // Without a target to draw into, every text is drawn as it is.
    const bool complete = resetAtlas(texts_, textsFbo_, textShelves_, size);
    if (!complete) {
        textShelves_.reset(0);
    }
    // Copied texel for pixel, so read without filtering: on a software rasteriser a fifth less work.
    glBindTexture(GL_TEXTURE_2D, texts_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

void UiRenderer::prepareTexts(const UiDrawList& list, gl::Counters& counters) {
    textsDrawn_ = 0;
    copyAt_.assign(list.quads.size(), -1);
    copies_.clear();
    copied_.clear();
    textsNow_.clear();
    struct Wanted {
        const UiTextRun* run;
        std::uint64_t key;
        // Its picture's box on the screen, and the part of it that the copy takes.
        int x, y, w, h;
        Rect shown;
    };
    std::vector<Wanted> wanted;
    for (const UiTextRun& run : list.texts) {
        // Turned text is drawn as it is; the rest as the pixels round its quads.
        bool turned = false;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        Rect ink{1e30f, 1e30f, -2e30f, -2e30f};
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            const UiQuad& q = list.quads[i];
            turned = turned || q.rotation != 0;
            Rect r = uiReach(q);
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w);
            y1 = std::max(y1, r.y + r.h);
            Rect inked = glyphInk(q, *font_);
            ink = {std::min(ink.x, inked.x), std::min(ink.y, inked.y),
                   std::max(ink.x + ink.w, inked.x + inked.w) - std::min(ink.x, inked.x),
                   std::max(ink.y + ink.h, inked.y + inked.h) - std::min(ink.y, inked.y)};
        }
        if (turned || run.count == 0) {
            continue;
        }
        // A pixel to spare all round.
        Wanted w{&run, 0, static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0,
                 0,    {}};
        w.w = static_cast<int>(std::ceil(x1)) + 1 - w.x;
        w.h = static_cast<int>(std::ceil(y1)) + 1 - w.y;
        // The copy leaves out the edges its letters' smoothing never reaches.
        const float sx0 = std::max(std::floor(ink.x), static_cast<float>(w.x));
        const float sy0 = std::max(std::floor(ink.y), static_cast<float>(w.y));
        const float sx1 = std::min(std::ceil(ink.x + ink.w), static_cast<float>(w.x + w.w));
        const float sy1 = std::min(std::ceil(ink.y + ink.h), static_cast<float>(w.y + w.h));
        w.shown = {sx0, sy0, std::max(sx1 - sx0, 0.0f), std::max(sy1 - sy0, 0.0f)};
        const auto dx = static_cast<float>(w.x), dy = static_cast<float>(w.y);
        w.key = static_cast<std::uint64_t>(w.w) << 40 | static_cast<std::uint64_t>(w.h) << 16 |
                static_cast<std::uint64_t>(w.x & 1) << 1 | static_cast<std::uint64_t>(w.y & 1);
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            UiQuad q = list.quads[i];
            q.rect.x -= dx;
            q.rect.y -= dy;
            q.pivot = q.pivot - Vec2{dx, dy};
            w.key = hashUiQuad(q, w.key);
        }
        textsNow_.push_back(w.key);
        // Drawn into the atlas once it shows the same in two draws running: a run that changes from
        // frame to frame (a fade, a slide) is drawn as it is.
        if (textCells_.count(w.key) || std::binary_search(textsBefore_.begin(), textsBefore_.end(), w.key)) {
            wanted.push_back(w);
        }
    }
    std::sort(textsNow_.begin(), textsNow_.end());
    textsBefore_.swap(textsNow_);
    if (wanted.empty()) {
        return;
    }

    // Cells for the new ones, a row and a column to spare so that the cell's rows and columns can
    // be even and odd as the screen's are. When the atlas is full it starts again with this frame's
    // runs, in a larger atlas if even those do not fit; what still does not fit is drawn as it is.
    std::vector<const Wanted*> fresh;
    auto placeAll = [&] {
        fresh.clear();
        for (const Wanted& w : wanted) {
            if (textCells_.count(w.key)) {
                continue;
            }
            int x = 0, y = 0;
            if (!textShelves_.place(w.w + 1, w.h + 1, x, y)) {
                return false;
            }
            x += (x - w.x) & 1;
            y += (y - w.y) & 1;
            textCells_.emplace(w.key, TextCell{x, y, w.w, w.h});
            fresh.push_back(&w);
        }
        return true;
    };
    if (!placeAll()) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        int size = std::max(textShelves_.size, kFirstAtlas);
        while (makeTextAtlas(size) && !placeAll() && size * 2 <= std::min<int>(largest, kLargestAtlas)) {
            size *= 2;
        }
    }

    if (!fresh.empty()) {
        GLint drawn = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        const int size = textShelves_.size;
        glBindFramebuffer(GL_FRAMEBUFFER, textsFbo_);
        glViewport(0, 0, size, size);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        textPart_.clear();
        for (const Wanted* w : fresh) {
            const TextCell& cell = textCells_.at(w->key);
            glScissor(cell.x, cell.y, cell.w, cell.h);
            glClear(GL_COLOR_BUFFER_BIT);
            // Whole pixels from where it shows, and a whole atlas up: drawn with the atlas's rows taken
            // downwards (the screen's way up), so that rows pair up for the smoothing as on the screen.
            const auto dx = static_cast<float>(cell.x - w->x), dy = static_cast<float>(cell.y - w->y - size);
            for (std::size_t i = w->run->first; i < w->run->first + w->run->count; ++i) {
                UiQuad q = list.quads[i];
                q.rect.x += dx;
                q.rect.y += dy;
                q.pivot = q.pivot + Vec2{dx, dy};
                textPart_.quads.push_back(q);
            }
        }
        glDisable(GL_SCISSOR_TEST);
        textsDrawn_ = static_cast<int>(fresh.size());
        const int quads = quads_;
        drawQuads(textPart_, size, -size, counters);
        quads_ = quads;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    }

    const auto size = static_cast<float>(textShelves_.size);
    for (const Wanted& w : wanted) {
        auto it = textCells_.find(w.key);
        if (it == textCells_.end()) {
            continue;
        }
        const TextCell& cell = it->second;
        UiQuad copy;
        copy.primitive = UiPrimitive::Copy;
        copy.rect = w.shown;
        copy.pivot = copy.rect.centre();
        copy.color = Color::white();
        // The cell's texels for the pixels shown.
        const float cx = static_cast<float>(cell.x - w.x), cy = static_cast<float>(cell.y - w.y);
        copy.u0 = (w.shown.x + cx) / size;
        copy.u1 = (w.shown.x + w.shown.w + cx) / size;
        copy.v0 = (w.shown.y + cy) / size;
        copy.v1 = (w.shown.y + w.shown.h + cy) / size;
        copyAt_[w.run->first] = static_cast<int>(copies_.size());
        copies_.push_back(copy);
        copied_.push_back(w.run->count);
    }
}

void UiRenderer::pushCopy(const UiQuad& q) {
    for (int i = 0; i < 6; ++i) {
        const bool left = kCornerX[i] < 0, top = kCornerY[i] < 0;
        const float x = left ? q.rect.x : q.rect.x + q.rect.w, y = top ? q.rect.y : q.rect.y + q.rect.h;
        const float u = left ? q.u0 : q.u1, v = top ? q.v0 : q.v1;
        vertices_.insert(vertices_.end(),
                         {x, y, u, v, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, q.clipRight});
    }
    ++quads_;
}

void UiRenderer::draw(UiDrawList& list, int width, int height, gl::Counters& counters) {
    picturesDrawn_ = 0;
    quads_ = 0;
    layerDrawn_ = false;
    preparePictures(list);
    prepareTexts(list, counters);
    // Without the layer nothing needs to know what has stayed the same.
    const bool changed = layered_ && layer_.split(list, width, height);
    const std::vector<std::uint8_t>& inLayer = layer_.inLayer();
    bool layered = layered_ && std::find(inLayer.begin(), inLayer.end(), 1) != inLayer.end();
    if (layered && (changed || layerWidth_ != width || layerHeight_ != height)) {
        layered = drawLayer(list, width, height, counters);
    }
    glViewport(0, 0, width, height);
    if (layered) {
        compositeLayer(counters);
    }
    part_.clear();
    gather(list, layered ? &inLayer : nullptr, 0);
    drawQuads(part_, width, height, counters);
}

void UiRenderer::gather(const UiDrawList& list, const std::vector<std::uint8_t>* select,
                        std::uint8_t wanted) {
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        if (select && (*select)[i] != wanted) {
            continue;
        }
        if (int copy = copyAt_[i]; copy >= 0) {
            // A run's quads are one element's, so the layer holds all of them or none.
            part_.quads.push_back(copies_[static_cast<std::size_t>(copy)]);
            quads_ += static_cast<int>(copied_[static_cast<std::size_t>(copy)]) - 1;
            i += copied_[static_cast<std::size_t>(copy)] - 1;
            continue;
        }
        part_.quads.push_back(list.quads[i]);
    }
}

bool UiRenderer::drawLayer(const UiDrawList& list, int width, int height, gl::Counters& counters) {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    if (!layerTexture_) {
        glGenTextures(1, &layerTexture_);
        glGenFramebuffers(1, &layerFbo_);
    }
    if (layerWidth_ != width || layerHeight_ != height) {
        // Copied pixel for pixel.
        gl::pixelTarget(layerTexture_, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture_, 0);
        layerWidth_ = width;
        layerHeight_ = height;
        layerComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!layerComplete_ || !layerProgram_) {
        // Everything is drawn straight onto the target instead (also when the renderer started
        // without the layer's program, setLayered()).
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
        layer_.invalidate();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    part_.clear();
    gather(list, &layer_.inLayer(), 1);
    drawQuads(part_, width, height, counters);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    layerDrawn_ = true;

    // The layer goes onto the screen in tiles, only those that any of its quads touches (leaving out
    // the tiles inside a quad's clear middle), a row's neighbours merged into one quad.
    const int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    for (const UiQuad& q : part_.quads) {
        Rect box = uiReach(q);
        int x0 = std::max(0, static_cast<int>(std::floor(box.x / kTile)));
        int y0 = std::max(0, static_cast<int>(std::floor(box.y / kTile)));
        int x1 = std::min(columns, static_cast<int>(std::ceil((box.x + box.w) / kTile)));
        int y1 = std::min(rows, static_cast<int>(std::ceil((box.y + box.h) / kTile)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rect tile{static_cast<float>(x * kTile), static_cast<float>(y * kTile), kTile, kTile};
                if (touches(q, tile)) {
                    tiles_[static_cast<std::size_t>(y * columns + x)] = 1;
                }
            }
        }
    }
    layerVertices_.clear();
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns;) {
            if (!tiles_[static_cast<std::size_t>(y * columns + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && tiles_[static_cast<std::size_t>(y * columns + end)]) {
                ++end;
            }
            float px0 = static_cast<float>(x * kTile), py0 = static_cast<float>(y * kTile);
            float px1 = std::min(w, static_cast<float>(end * kTile)),
                  py1 = std::min(h, static_cast<float>((y + 1) * kTile));
            for (int i = 0; i < 6; ++i) {
                float px = kCornerX[i] < 0 ? px0 : px1, py = kCornerY[i] < 0 ? py0 : py1;
                // The layer's rows were drawn bottom row first (GL's y runs up).
                layerVertices_.insert(layerVertices_.end(), {px, py, px / w, 1 - py / h});
            }
            x = end;
        }
    }
    return true;
}

void UiRenderer::compositeLayer(gl::Counters& counters) {
    if (layerVertices_.empty()) {
        return;
    }
    blendPremultiplied();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layerTexture_);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(layerProgram_);
    glUniform2f(layerScreen_, static_cast<float>(layerWidth_), static_cast<float>(layerHeight_));
    auto count = static_cast<GLsizei>(layerVertices_.size() / 4);
    glBindVertexArray(layerVao_);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layerVertices_.size() * sizeof(float)),
                 layerVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count);
    counters.draw(GL_TRIANGLES, count);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void UiRenderer::drawQuads(UiDrawList& list, int width, int height, gl::Counters& counters) {
    batchUiDraws(list, groups());
    vertices_.clear();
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
    blendPremultiplied();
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
            if ((current == kCopies) != (b.group == kCopies)) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, b.group == kCopies ? texts_ : pictures_);
                glActiveTexture(GL_TEXTURE0);
            }
            current = b.group;
            const int program = current == kCopies ? kPictures : current;
            glUseProgram(programs_[program]);
            glUniform2f(uScreen_[program], static_cast<float>(width), static_cast<float>(height));
        }
        // Entries [from, to) of the batch's order.
        auto drawRun = [&](std::size_t from, std::size_t to) {
            GLint first = starts_[from];
            auto count = static_cast<GLsizei>(starts_[to] - first);
            if (count > 0) {
                glDrawArrays(GL_TRIANGLES, first, count);
                counters.draw(GL_TRIANGLES, count);
            }
        };
        const std::size_t end = b.first + b.count;
        if (b.group != kPictures) {
            drawRun(b.first, end);
            continue;
        }
        // Pictures that are not turned land texel for pixel, so they are read without filtering (on a
        // software rasteriser, a fifth less work); turned ones are filtered, in runs of their own.
        for (std::size_t k = b.first; k < end;) {
            auto turned = [&](std::size_t i) { return list.quads[list.order[i]].rotation != 0; };
            std::size_t to = k + 1;
            while (to < end && turned(to) == turned(k)) {
                ++to;
            }
            glBindSampler(1, turned(k) ? 0 : nearest_);
            drawRun(k, to);
            k = to;
        }
        glBindSampler(1, 0);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace sw
