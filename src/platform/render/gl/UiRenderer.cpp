#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/render/gl/UiShader.h"

namespace sw {

namespace {

constexpr int kFloatsPerVertex = 22;
// Pixels added around every quad so that edges can fade out smoothly.
constexpr float kEdge = 1.5f;

Color mul(Color a, Color b) {
    return a * b;
}

struct Line {
    std::string_view text;
    float width;
};

} // namespace

UiRenderer::~UiRenderer() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
}

std::string UiRenderer::init(std::shared_ptr<const FontAtlas> font) {
    font_ = std::move(font);
    std::string error;
    program_ = gl::buildProgram(uishader::kVertex, uishader::kFragment, "ui", error);
    if (!program_) {
        return error;
    }
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uAtlas_ = glGetUniformLocation(program_, "uAtlas");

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
    return {};
}

void UiRenderer::push(const Quad& q) {
    float m = q.glyph ? 0 : kEdge;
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
    for (int i = 0; i < 6; ++i) {
        Vec2 local{sx[i] * (hx + m), sy[i] * (hy + m)};
        Vec2 pos = place(c + local);
        Vec2 uv = local;
        if (q.glyph) {
            uv = {sx[i] < 0 ? q.u0 : q.u1, sy[i] < 0 ? q.v0 : q.v1};
        }
        vertices_.insert(vertices_.end(), {pos.x,
                                           pos.y,
                                           uv.x,
                                           uv.y,
                                           hx,
                                           hy,
                                           q.color.r,
                                           q.color.g,
                                           q.color.b,
                                           q.color.a,
                                           q.accent.r,
                                           q.accent.g,
                                           q.accent.b,
                                           q.accent.a,
                                           q.outlineColor.r,
                                           q.outlineColor.g,
                                           q.outlineColor.b,
                                           q.outlineColor.a,
                                           q.kind,
                                           q.radius,
                                           q.outline,
                                           q.clipRight});
    }
    ++quads_;
}

float UiRenderer::measure(const FontFace& face, std::string_view line, float k) const {
    float w = 0;
    const GlyphBox* prev = nullptr;
    for (std::size_t i = 0; i < line.size();) {
        const GlyphBox& g = face.glyph(nextCodepoint(line, i));
        w += (g.advance + (prev ? face.kern(*prev, g) : 0)) * k;
        prev = &g;
    }
    return w;
}

void UiRenderer::drawText(const Text& text, const Rect& rect, Vec2 pivot, float rotation, float scale,
                          float alpha) {
    if (text.text.empty() || text.fontSize <= 0) {
        return;
    }
    const FontFace& face = text.bold ? font_->bold : font_->regular;
    float k = text.fontSize * scale / face.bakedHeight;
    // Lines: the text's own line breaks, then words wrapped to the rectangle's width.
    std::vector<Line> lines;
    std::string_view all = text.text;
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        std::string_view para = all.substr(start, end - start);
        while (true) {
            float w = measure(face, para, k);
            if (w <= rect.w + 0.5f || para.find(' ') == std::string_view::npos) {
                lines.push_back({para, w});
                break;
            }
            std::size_t cut = para.size();
            while (cut != std::string_view::npos && cut > 0) {
                cut = para.rfind(' ', cut - 1);
                if (cut == std::string_view::npos || cut == 0) {
                    break;
                }
                if (measure(face, para.substr(0, cut), k) <= rect.w + 0.5f) {
                    break;
                }
            }
            if (cut == std::string_view::npos || cut == 0) {
                cut = para.find(' ');
            }
            std::string_view head = para.substr(0, cut);
            lines.push_back({head, measure(face, head, k)});
            para = para.substr(cut + 1);
        }
        start = end + 1;
    }

    float em = (face.ascent - face.descent) * k;
    float lineHeight = em * 1.1f;
    float top =
        rect.y + rect.h * 0.5f - (lineHeight * static_cast<float>(lines.size()) - (lineHeight - em)) * 0.5f;
    Color color = text.color.withAlpha(text.color.a * alpha);
    const float atlasW = static_cast<float>(font_->width), atlasH = static_cast<float>(font_->height);
    for (int pass = text.shadow ? 0 : 1; pass < 2; ++pass) {
        bool shadow = pass == 0;
        Vec2 offset = shadow ? Vec2{0.06f, 0.1f} * (text.fontSize * scale * 0.35f) : Vec2{};
        Color c = shadow ? Color{0.02f, 0.05f, 0.12f, 0.6f * color.a} : color;
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            float x = text.align == Align::Left    ? rect.x
                      : text.align == Align::Right ? rect.x + rect.w - line.width
                                                   : rect.x + (rect.w - line.width) * 0.5f;
            float baseline = top + static_cast<float>(li) * lineHeight + face.ascent * k;
            const GlyphBox* prev = nullptr;
            for (std::size_t i = 0; i < line.text.size();) {
                const GlyphBox& g = face.glyph(nextCodepoint(line.text, i));
                if (prev) {
                    x += face.kern(*prev, g) * k;
                }
                prev = &g;
                if (g.u1 > g.u0) {
                    Quad q;
                    q.glyph = true;
                    q.kind = shadow ? uishader::kGlyphShadow : uishader::kGlyph;
                    q.rect = {x + g.x0 * k + offset.x, baseline + g.y0 * k + offset.y, (g.x1 - g.x0) * k,
                              (g.y1 - g.y0) * k};
                    q.pivot = pivot;
                    q.rotation = rotation;
                    q.color = c;
                    q.radius = 0.16f;
                    q.u0 = g.u0 / atlasW;
                    q.v0 = g.v0 / atlasH;
                    q.u1 = g.u1 / atlasW;
                    q.v1 = g.v1 / atlasH;
                    push(q);
                }
                x += g.advance * k;
            }
        }
    }
}

void UiRenderer::render(Runtime& runtime, int width, int height, gl::Counters& counters) {
    Ui& ui = runtime.ui();
    // Code may have moved or shown elements since the frame's layout.
    ui.layout();
    vertices_.clear();
    quads_ = 0;
    const float scale = ui.scale();
    ui.visit([&](GameObject& o, RectTransform& rt) {
        const Image* image = nullptr;
        const Text* text = nullptr;
        const Button* button = nullptr;
        const Slider* slider = nullptr;
        const Joystick* joystick = nullptr;
        for (const auto& c : o.components()) {
            Component* p = c.get();
            if (auto* i = dynamic_cast<const Image*>(p)) {
                image = i;
            } else if (auto* t = dynamic_cast<const Text*>(p)) {
                text = t;
            } else if (auto* b = dynamic_cast<const Button*>(p)) {
                button = b;
            } else if (auto* s = dynamic_cast<const Slider*>(p)) {
                slider = s;
            } else if (auto* j = dynamic_cast<const Joystick*>(p)) {
                joystick = j;
            }
        }
        if (!image && !text && !slider && !joystick) {
            return;
        }
        const Rect& cr = rt.rect();
        Rect r{cr.x * scale, cr.y * scale, cr.w * scale, cr.h * scale};
        if (r.w <= 0 || r.h <= 0) {
            return;
        }
        Vec2 pivot{r.x + r.w * rt.desc.pivot.x, r.y + r.h * rt.desc.pivot.y};
        float rotation = rt.worldRotation();
        Color tint = Color::white();
        float alpha = 1;
        if (button) {
            tint = button->pressed() ? button->pressedTint : button->normalTint;
            if (!button->interactable) {
                tint = tint * Color{0.7f, 0.7f, 0.72f, 1};
                alpha = 0.55f;
            }
            if (button->pressed()) {
                // Pressed buttons sink a little.
                float shrink = std::min(r.w, r.h) * 0.04f;
                r = {r.x + shrink, r.y + shrink, r.w - 2 * shrink, r.h - 2 * shrink};
            }
        }
        if (image) {
            Color color = mul(image->color, tint);
            color.a *= alpha;
            bool solid = color.a > 0.95f;
            bool rounded = image->sprite == Sprite::Rounded || image->sprite == Sprite::Circle ||
                           (image->sprite == Sprite::Rect && image->cornerRadius > 0);
            if (button && solid && rounded && !button->pressed()) {
                // Buttons float over the scene on a soft shadow.
                float blur = 5 * scale;
                float radius = image->sprite == Sprite::Circle ? std::min(r.w, r.h) * 0.5f
                               : image->cornerRadius > 0       ? image->cornerRadius * scale
                                                               : std::min(r.w, r.h) * 0.4f;
                Quad s;
                s.kind = uishader::kSoftShadow;
                float side = image->sprite == Sprite::Circle ? std::min(r.w, r.h) : 0;
                Rect sr =
                    side > 0 ? Rect{r.centre().x - side * 0.5f, r.centre().y - side * 0.5f, side, side} : r;
                s.rect = {sr.x - blur, sr.y - blur + 3 * scale, sr.w + 2 * blur, sr.h + 2 * blur};
                s.pivot = pivot;
                s.rotation = rotation;
                s.color = Color{0.0f, 0.03f, 0.1f, 0.32f * alpha};
                s.radius = std::min(radius, std::min(sr.w, sr.h) * 0.5f);
                s.outline = blur;
                push(s);
            }
            Quad q;
            q.rect = r;
            q.pivot = pivot;
            q.rotation = rotation;
            q.kind = static_cast<float>(image->sprite);
            q.color = color;
            q.accent = image->accent;
            q.outlineColor = image->outlineColor.withAlpha(image->outlineColor.a * alpha);
            q.radius = image->cornerRadius * scale;
            q.outline = image->outline * scale;
            if (image->sprite == Sprite::Sweep) {
                q.outline = std::clamp(image->fill, 0.0f, 1.0f);
            }
            push(q);
        }
        if (slider) {
            Quad bg;
            bg.rect = r;
            bg.pivot = pivot;
            bg.rotation = rotation;
            bg.kind = static_cast<float>(Sprite::Rect);
            bg.color = slider->background;
            bg.radius = r.h * 0.5f;
            push(bg);
            float inset = std::max(1.0f, r.h * 0.14f);
            Quad fill = bg;
            fill.rect = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
            fill.color = slider->fill;
            fill.radius = fill.rect.h * 0.5f;
            float filled = fill.rect.w * slider->fraction();
            if (filled >= fill.rect.h) {
                // Long enough for a rounded end of its own.
                fill.rect.w = filled;
            } else {
                fill.clipRight = -fill.rect.w * 0.5f + filled;
            }
            if (slider->fraction() > 0 && fill.rect.w > 0 && fill.rect.h > 0) {
                push(fill);
            }
        }
        if (joystick) {
            float radius = std::min(r.w, r.h) * 0.5f;
            Vec2 c = r.centre();
            Quad base;
            base.rect = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
            base.pivot = c;
            base.kind = static_cast<float>(Sprite::Circle);
            base.color = joystick->baseColor;
            base.outline = std::max(1.0f, 3 * scale);
            base.outlineColor = Color{1, 1, 1, std::min(1.0f, joystick->baseColor.a + 0.3f)};
            push(base);
            float knob = radius * 0.44f;
            Vec2 v = joystick->value();
            Vec2 k{c.x + v.x * (radius - knob * 0.6f), c.y - v.y * (radius - knob * 0.6f)};
            Quad shadow;
            shadow.kind = uishader::kSoftShadow;
            float blur = 4 * scale;
            shadow.rect = {k.x - knob - blur, k.y - knob - blur + 3 * scale, 2 * (knob + blur),
                           2 * (knob + blur)};
            shadow.pivot = k;
            shadow.color = Color{0, 0.03f, 0.1f, 0.3f};
            shadow.radius = knob;
            shadow.outline = blur;
            push(shadow);
            Quad knobQuad = base;
            knobQuad.rect = {k.x - knob, k.y - knob, 2 * knob, 2 * knob};
            knobQuad.pivot = k;
            knobQuad.color = joystick->knobColor;
            knobQuad.outline = 0;
            push(knobQuad);
        }
        if (text) {
            drawText(*text, r, pivot, rotation, scale, alpha);
        }
    });
    if (vertices_.empty()) {
        return;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader hands back premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uAtlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    GLsizei count = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
    glDrawArrays(GL_TRIANGLES, 0, count);
    counters.draw(GL_TRIANGLES, count);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace sw
