/*
 * Turns the UI objects that have something to show into a flat list of quads in pixels, then sorts
 * that list into runs a backend can draw together. buildUiDrawList() visits the objects, scales
 * their rectangles and hands them to the helpers, which append to one shared vector; later quads
 * paint over earlier ones, so the order of those calls is the stacking order. Text runs and
 * elements hold only indices into that vector, so inserting or removing quads afterwards would
 * break them. batchUiDraws() runs on the finished list: it asks uiReach() which quads overlap and
 * writes a permutation and its batches, leaving the quads where they are.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/ui/Font.h"

namespace sw {

namespace {

// One laid out line: a view into the Text component's own string, so it must not outlive that
// string, and its width in pixels as measure() found it.
struct Line {
    std::string_view text;
    float width;
};

UiPrimitive primitiveOf(Sprite s) {
    if (s.isPictogram()) {
        return UiPrimitive::Pictogram;
    }
    if (s == Sprite::Ring || s == Sprite::Diamond) {
        return UiPrimitive::Ring;
    }
    return s == Sprite::Vignette || s == Sprite::Sweep ? UiPrimitive::Effect : UiPrimitive::Shape;
}

// Adds up advances and kerning just as addText() does when it places glyphs, so a line's width
// matches what is drawn. `k` turns the font's baked units into pixels. An empty line measures 0.
float measure(const FontFace& face, std::string_view line, float k) {
    float w = 0;
    const GlyphBox* prev = nullptr;
    // nextCodepoint() moves `i` on by itself, so the loop has no step of its own.
    for (std::size_t i = 0; i < line.size();) {
        const GlyphBox& g = face.glyph(nextCodepoint(line, i));
        w += (g.advance + (prev ? face.kern(*prev, g) : 0)) * k;
        prev = &g;
    }
    return w;
}

// The text's own line breaks, then words wrapped to `width`.
std::vector<Line> wrap(const FontFace& face, std::string_view all, float k, float width) {
    std::vector<Line> lines;
    // The `<=` allows one more round when the text ends in a line break: "a\n" gives "a" and then
    // an empty line, which still takes up height.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        std::string_view para = all.substr(start, end - start);
        while (true) {
            float w = measure(face, para, k);
            // Half a pixel of slack keeps rounding from wrapping a line that just fits. A
            // paragraph without a space can't be broken, so it stays whole even when it is too
            // wide.
            if (w <= width + 0.5f || para.find(' ') == std::string_view::npos) {
                lines.push_back({para, w});
                break;
            }
            std::size_t cut = para.size();
            // Tries the spaces from the last one backwards until the text before one fits. With
            // "one two three" and room for "one two", `cut` goes from 13 to 7 and stops there.
            while (cut != std::string_view::npos && cut > 0) {
                cut = para.rfind(' ', cut - 1);
                if (cut == std::string_view::npos || cut == 0) {
                    break;
                }
                if (measure(face, para.substr(0, cut), k) <= width + 0.5f) {
                    break;
                }
            }
            if (cut == std::string_view::npos || cut == 0) {
                // Not even the shortest head fits, so break at the first space and let that word
                // stick out on a line of its own. The test above has made sure there is a space to
                // find.
                cut = para.find(' ');
            }
            std::string_view head = para.substr(0, cut);
            lines.push_back({head, measure(face, head, k)});
            // Skips the space at the cut, which belongs to neither line. The rest is always
            // shorter than before, so the loop ends.
            para = para.substr(cut + 1);
        }
        start = end + 1;
    }
    return lines;
}

void addText(const FontAtlas& font, const Text& text, const Rect& rect, Vec2 pivot, float rotation, float scale,
             float alpha, UiDrawList& out) {
    if (text.text.empty() || text.fontSize <= 0) {
        return;
    }
    const FontFace& face = text.bold ? font.bold : font.regular;
    // Pixels per baked unit: a size of 24 at scale 2 with a baked height of 48 gives 1.
    float k = text.fontSize * scale / face.bakedHeight;
    std::vector<Line> lines = wrap(face, text.text, k, rect.w);
    float em = (face.ascent - face.descent) * k;
    float lineHeight = em * 1.1f;
    // Centres the block in the rectangle's height, leaving out the gap after the last line. With
    // an em of 20 the line height is 22, so two lines take 42 pixels and start 29 below the top of
    // a rectangle 100 high.
    float top =
        rect.y + rect.h * 0.5f - (lineHeight * static_cast<float>(lines.size()) - (lineHeight - em)) * 0.5f;
    Color color = text.color.withAlpha(text.color.a * alpha);
    const float atlasW = static_cast<float>(font.width), atlasH = static_cast<float>(font.height);
    UiTextRun run{out.quads.size(), 0};
    // All the shadows go in before any glyph, so that no letter's shadow falls on its neighbour.
    // Without a shadow the first pass is skipped.
    for (int pass = text.shadow ? 0 : 1; pass < 2; ++pass) {
        bool shadow = pass == 0;
        // The offset grows with the text: 40 pixel text has its shadow 0.84 to the right and 1.4
        // down.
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
                // A glyph without a picture in the atlas adds no quad, but its advance below still
                // moves the pen.
                if (g.u1 > g.u0) {
                    UiQuad q;
                    q.primitive = shadow ? UiPrimitive::GlyphShadow : UiPrimitive::Glyph;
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
                    out.quads.push_back(q);
                }
                x += g.advance * k;
            }
        }
    }
    run.count = out.quads.size() - run.first;
    // Text that made no quads, such as a lone blank, leaves no empty run behind.
    if (run.count > 0) {
        out.texts.push_back(run);
    }
}

// A soft shadow of `blur` pixels under a rounded shape of `rect` and `radius`, dropped a little.
UiQuad softShadow(Rect rect, float radius, float blur, float drop, Vec2 pivot, float rotation, float alpha) {
    UiQuad s;
    s.primitive = UiPrimitive::SoftShadow;
    // Grown by the blur on every side so that the soft edge lies inside the quad; uiMargin() adds
    // nothing for shadows and relies on this.
    s.rect = {rect.x - blur, rect.y - blur + drop, rect.w + 2 * blur, rect.h + 2 * blur};
    s.pivot = pivot;
    s.rotation = rotation;
    s.color = Color{0.0f, 0.03f, 0.1f, alpha};
    // Held to half the shorter side, since a larger corner wouldn't fit the shape.
    s.radius = std::min(radius, std::min(rect.w, rect.h) * 0.5f);
    s.outline = blur;
    return s;
}

void addImage(const Ui& ui, const Image& image, const Button* button, Rect r, Vec2 pivot, float rotation,
              Color tint, float alpha, float scale, UiDrawList& out) {
    Color color = image.color * tint;
    color.a *= alpha;
    // A glow's and a sweep's `outline` is their depth and their fraction, not an edge.
    bool effect = image.sprite == Sprite::Vignette || image.sprite == Sprite::Sweep;
    // The tint works on the fill alone, so an image with a clear fill is still kept for its
    // outline.
    bool edged = !effect && image.outline > 0 && image.outlineColor.a * alpha > 0;
    if (color.a <= 0 && !edged) {
        // Nothing to see (a flash at rest, a sweep with nothing to sweep): no pixels spent on it.
        return;
    }
    PictogramPainter paint = image.sprite.isPictogram() ? ui.pictogram(image.sprite) : nullptr;
    if (image.sprite.isPictogram() && !paint) {
        // A pictogram the game never registered.
        return;
    }
    bool solid = color.a > 0.95f;
    bool rounded = image.sprite == Sprite::Rounded || image.sprite == Sprite::Circle ||
                   (image.sprite == Sprite::Rect && image.cornerRadius > 0);
    // A pressed button loses its shadow, which together with its shrunken rectangle makes it look
    // pushed in. See-through and square-cornered images get none.
    if (button && solid && rounded && !button->pressed()) {
        // Buttons float over the scene on a soft shadow.
        float radius = image.sprite == Sprite::Circle ? std::min(r.w, r.h) * 0.5f
                       : image.cornerRadius > 0       ? image.cornerRadius * scale
                                                      : std::min(r.w, r.h) * 0.4f;
        // A circle's shadow is a centred square as wide as the shorter side, whatever the shape of
        // the rectangle.
        float side = image.sprite == Sprite::Circle ? std::min(r.w, r.h) : 0;
        Rect sr = side > 0 ? Rect{r.centre().x - side * 0.5f, r.centre().y - side * 0.5f, side, side} : r;
        UiQuad shadow = softShadow(sr, radius, 5 * scale, 3 * scale, pivot, rotation, 0.32f * alpha);
        // Stricter than `solid`: a fill with an alpha of 0.97 casts a shadow but would let a hole
        // in it show through, so the shadow then stays whole.
        if (color.a >= 0.995f) {
            // Under the button's opaque middle (inside its rounded corners, its edge and its outline's
            // smoothing) none of the shadow shows.
            float inset = (side > 0 ? radius * (1 - std::sqrt(0.5f)) : radius * 0.3f) + image.outline * scale + 1;
            Rect covered{sr.x + inset, sr.y + inset, sr.w - 2 * inset, sr.h - 2 * inset};
            Vec2 c = shadow.rect.centre();
            // The hole is measured from the shadow's centre, which lies lower than the button's by
            // the drop. A 100 by 40 button at the origin with radius 10, no outline and scale 1
            // has its covered part at 4, 4 and the shadow's centre at 50, 23, so the hole starts
            // at -46, -19.
            shadow.hole = {covered.x - c.x, covered.y - c.y, covered.w, covered.h};
        }
        out.quads.push_back(shadow);
    }
    UiQuad q;
    q.primitive = primitiveOf(image.sprite);
    // A 200 by 100 glow with a depth of 20 gets a hole of 160 by 60 starting at -80, -30.
    q.sprite = image.sprite;
    q.paint = paint;
    q.rect = r;
    q.pivot = pivot;
    q.rotation = rotation;
    q.color = color;
    q.accent = image.accent;
    q.outlineColor = image.outlineColor.withAlpha(image.outlineColor.a * alpha);
    q.radius = image.cornerRadius * scale;
    q.outline = image.outline * scale;
    if (image.sprite == Sprite::Sweep) {
        // The sweep's shader reads the fraction of the turn where an outline's width would be.
        q.outline = std::clamp(image.fill, 0.0f, 1.0f);
    } else if (image.sprite == Sprite::Vignette) {
        // Clear from its depth inwards.
        q.hole = {-r.w * 0.5f + q.outline, -r.h * 0.5f + q.outline, r.w - 2 * q.outline, r.h - 2 * q.outline};
    } else if (color.a <= 0 && (image.sprite == Sprite::Rect || image.sprite == Sprite::Rounded ||
                                image.sprite == Sprite::Circle)) {
        // Only an outline: clear inside it, its rounded corners and its edge's smoothing.
        float s = std::min(r.w, r.h) * 0.5f;
        if (image.sprite == Sprite::Circle) {
            // Half the side of the largest square inside the outline's inner edge: a circle of
            // radius 50 with an outline of 3 gives 46 * 0.707, about 32.5. The floor of 0 covers
            // circles that are nearly all outline.
            float half = std::max(0.0f, s - q.outline - 1) * std::sqrt(0.5f);
            q.hole = {-half, -half, 2 * half, 2 * half};
        } else {
            // A radius too large for the rectangle is cut to half the shorter side, and a Rounded
            // sprite without one of its own counts as 0.4 of that half.
            float corner = q.radius > 0 ? std::min(q.radius, s) : image.sprite == Sprite::Rounded ? s * 0.4f : 0;
            float inset = q.outline + corner * (1 - std::sqrt(0.5f)) + 1;
            q.hole = {-r.w * 0.5f + inset, -r.h * 0.5f + inset, r.w - 2 * inset, r.h - 2 * inset};
        }
    }
    out.quads.push_back(q);
}

// The gamepad's focus: a bright halo, edged dark, just outside the button and under it; it breathes
// a little with real time so that it catches the eye.
void addFocusHalo(const Image& image, Rect r, Vec2 pivot, float rotation, float scale, double realTime,
                  UiDrawList& out) {
    // Swings between 5.5 and 8.5 units, about once every 1.26 seconds.
    float grow = (7 + 1.5f * std::sin(static_cast<float>(realTime) * 5)) * scale;
    UiQuad f;
    f.primitive = UiPrimitive::Shape;
    f.sprite = image.sprite == Sprite::Circle ? Sprite::Circle : Sprite::Rounded;
    f.rect = {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
    f.pivot = pivot;
    f.rotation = rotation;
    f.color = Color{1, 0.97f, 0.8f, 1};
    // Adding the growth to the button's radius keeps both curves around the same centre, so the
    // halo is equally wide at the corners.
    f.radius = image.cornerRadius > 0 ? image.cornerRadius * scale + grow : 0;
    f.outline = 2 * scale;
    f.outlineColor = Color{0.02f, 0.05f, 0.12f, 0.85f};
    out.quads.push_back(f);
}

void addSlider(const Slider& slider, Rect r, Vec2 pivot, float rotation, UiDrawList& out) {
    UiQuad bg;
    bg.rect = r;
    bg.pivot = pivot;
    bg.rotation = rotation;
    bg.color = slider.background;
    bg.radius = r.h * 0.5f;
    out.quads.push_back(bg);
    // The track shows around the fill by 14% of its height, and by at least one pixel on thin
    // sliders.
    float inset = std::max(1.0f, r.h * 0.14f);
    // Copied from the background so that the fill turns about the same pivot as the track.
    UiQuad fill = bg;
    fill.rect = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    fill.color = slider.fill;
    fill.radius = fill.rect.h * 0.5f;
    float filled = fill.rect.w * slider.fraction();
    if (filled >= fill.rect.h) {
        // Long enough for a rounded end of its own.
        fill.rect.w = filled;
    } else {
        // A fill shorter than it is high would lose its round end, so it keeps its full width and
        // is cut instead. On a 200 by 20 slider the fill is 194.4 by 14.4; at 5% that is 9.72
        // long, so it is clipped at -97.2 + 9.72 = -87.48 from its centre.
        fill.clipRight = -fill.rect.w * 0.5f + filled;
    }
    // An empty slider shows only its track, and so does one too thin to leave room inside the
    // inset.
    if (slider.fraction() > 0 && fill.rect.w > 0 && fill.rect.h > 0) {
        out.quads.push_back(fill);
    }
}

void addJoystick(const Joystick& joystick, Rect r, float scale, UiDrawList& out) {
    float radius = std::min(r.w, r.h) * 0.5f;
    Vec2 c = r.centre();
    UiQuad base;
    base.sprite = Sprite::Circle;
    base.rect = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
    base.pivot = c;
    base.color = joystick.baseColor;
    base.outline = std::max(1.0f, 3 * scale);
    base.outlineColor = Color{1, 1, 1, std::min(1.0f, joystick.baseColor.a + 0.3f)};
    out.quads.push_back(base);
    float knob = radius * 0.44f;
    Vec2 v = joystick.value();
    // The knob may overlap the rim: with a radius of 100 it is 44 in radius and travels 73.6 for a
    // value of 1. The y is subtracted because screen y grows downwards.
    Vec2 k{c.x + v.x * (radius - knob * 0.6f), c.y - v.y * (radius - knob * 0.6f)};
    UiQuad shadow = softShadow({k.x - knob, k.y - knob, 2 * knob, 2 * knob}, knob, 4 * scale, 3 * scale, k, 0, 0.3f);
    shadow.color = Color{0, 0.03f, 0.1f, 0.3f};
    out.quads.push_back(shadow);
    UiQuad knobQuad = base;
    knobQuad.rect = {k.x - knob, k.y - knob, 2 * knob, 2 * knob};
    knobQuad.pivot = k;
    knobQuad.color = joystick.knobColor;
    knobQuad.outline = 0;
    out.quads.push_back(knobQuad);
}

} // namespace

float uiMargin(UiPrimitive primitive) {
    switch (primitive) {
    case UiPrimitive::Shape:
    case UiPrimitive::Effect:
    case UiPrimitive::Ring:
        return 0.5f;
    case UiPrimitive::Pictogram:
        return kUiEdge;
    default:
        return 0;
    }
}

Rect uiReach(const UiQuad& q) {
    float m = uiMargin(q.primitive);
    Rect r{q.rect.x - m, q.rect.y - m, q.rect.w + 2 * m, q.rect.h + 2 * m};
    // Unrotated quads, whose box is exact, skip the trigonometry.
    if (q.rotation == 0) {
        return r;
    }
    float rad = q.rotation * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    // Turns the four corners about the pivot and takes the box around them. As y points down,
    // positive angles go clockwise: at 90 degrees a corner 10 to the right of the pivot ends up 10
    // below it. The box can be larger than the turned quad, so an overlap may be reported where
    // none shows, which costs batching but never the order.
    for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        Vec2 d = p - q.pivot;
        Vec2 t{q.pivot.x + d.x * cs - d.y * sn, q.pivot.y + d.x * sn + d.y * cs};
        lo[0] = std::min(lo[0], t.x);
        lo[1] = std::min(lo[1], t.y);
        hi[0] = std::max(hi[0], t.x);
        hi[1] = std::max(hi[1], t.y);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

// The order and batches go too, as they index the old quads. The vectors keep their capacity, so a
// list reused each frame seldom allocates.
void UiDrawList::clear() {
    quads.clear();
    texts.clear();
    elements.clear();
    order.clear();
    batches.clear();
}

void buildUiDrawList(Ui& ui, const FontAtlas* font, UiDrawList& out, double realTime) {
    // Drawn as the frame left it: the runtime lays the canvases out at the end of every frame.
    out.clear();
    const float scale = ui.scale();
    const Button* focus = ui.focused();
    ui.visit([&](GameObject& o, RectTransform& rt) {
        const Image* image = nullptr;
        const Text* text = nullptr;
        const Button* button = nullptr;
        const Slider* slider = nullptr;
        const Joystick* joystick = nullptr;
        // If an object has several components of one kind, the last one wins.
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
        // A button alone draws nothing; it only changes how the image and text beside it look.
        if (!image && !text && !slider && !joystick) {
            return;
        }
        const Rect& cr = rt.rect();
        Rect r{cr.x * scale, cr.y * scale, cr.w * scale, cr.h * scale};
        if (r.w <= 0 || r.h <= 0) {
            return;
        }
        // Taken before a pressed button shrinks, so pressing a rotated one doesn't shift the point
        // it turns about.
        Vec2 pivot{r.x + r.w * rt.desc.pivot.x, r.y + r.h * rt.desc.pivot.y};
        float rotation = rt.worldRotation();
        Color tint = Color::white();
        float alpha = 1;
        if (button) {
            tint = button->pressed() ? button->pressedTint : button->normalTint;
            if (!button->interactable) {
                tint = tint * Color{0.7f, 0.7f, 0.72f, 1};
                // Fades the image and the text; the tint reaches only the image's fill.
                alpha = 0.55f;
            }
            if (button->pressed()) {
                // Pressed buttons sink a little.
                float shrink = std::min(r.w, r.h) * 0.04f;
                // All four edges move in, so the button stays centred: 200 by 50 becomes 196 by
                // 46. Its text is laid out in the smaller rectangle too.
                r = {r.x + shrink, r.y + shrink, r.w - 2 * shrink, r.h - 2 * shrink};
            }
        }
        const std::size_t first = out.quads.size();
        // From here on the calls run from back to front: halo, image, slider, joystick, text.
        if (image && button && button == focus) {
            addFocusHalo(*image, r, pivot, rotation, scale, realTime, out);
        }
        if (image) {
            addImage(ui, *image, button, r, pivot, rotation, tint, alpha, scale, out);
        }
        if (slider) {
            addSlider(*slider, r, pivot, rotation, out);
        }
        if (joystick) {
            addJoystick(*joystick, r, scale, out);
        }
        if (text && font) {
            addText(*font, *text, r, pivot, rotation, scale, alpha, out);
        }
        if (out.quads.size() > first) {
            // The generation is part of the id, so a new object that takes over a freed index
            // counts as a different element.
            std::uint64_t id = static_cast<std::uint64_t>(o.handle().index()) << 32 | o.handle().generation();
            out.elements.push_back({id, first, out.quads.size() - first});
        }
    });
}

// Compares each quad with all those before it, so the cost grows with the square of their number.
// The group numbers are used as indices and must not be negative. For a shape, a glyph over it and
// a second shape apart from both, the layers are 0, 1 and 0, giving two batches instead of three.
void batchUiDraws(UiDrawList& list, const UiGroups& groups) {
    const std::size_t n = list.quads.size();
    // Each quad's layer: past every earlier quad it overlaps, one further when that quad is of
    // another primitive. Quads of one layer and one primitive then draw together, in list order.
    std::vector<int> layer(n, 0), group(n, 0);
    std::vector<Rect> boxes(n);
    for (std::size_t i = 0; i < n; ++i) {
        boxes[i] = uiReach(list.quads[i]);
        group[i] = groups[static_cast<std::size_t>(list.quads[i].primitive)];
        for (std::size_t j = 0; j < i; ++j) {
            // The cheap test comes first: a quad whose layer can't raise this one needs no overlap
            // check.
            if (layer[j] + 1 > layer[i] && boxes[i].overlaps(boxes[j])) {
                bool same = group[j] == group[i];
                layer[i] = std::max(layer[i], layer[j] + (same ? 0 : 1));
            }
        }
    }
    // Within a layer its groups may draw in any order, as their quads never overlap: each layer starts
    // with the group the one before ended with, and the two runs of that group draw as one.
    const int layers = n ? *std::max_element(layer.begin(), layer.end()) + 1 : 0;
    const int groupCount = *std::max_element(groups.begin(), groups.end()) + 1;
    std::vector<int> rank(static_cast<std::size_t>(layers * groupCount), 0);
    std::vector<std::uint8_t> present(rank.size(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        present[static_cast<std::size_t>(layer[i] * groupCount + group[i])] = 1;
    }
    int ended = -1;
    for (int l = 0; l < layers; ++l) {
        auto at = [&](int g) { return static_cast<std::size_t>(l * groupCount + g); };
        int next = 1;
        for (int g = 0; g < groupCount; ++g) {
            if (present[at(g)]) {
                // If layers 0 and 1 both hold groups 0 and 2, layer 0 draws 0 then 2, and layer 1
                // draws 2 then 0: three runs instead of four.
                rank[at(g)] = g == ended ? 0 : next++;
            }
        }
        for (int g = 0; g < groupCount; ++g) {
            // The highest rank is drawn last. Groups that are absent also hold rank 0, so without
            // the `present` test one of them could pass for the last when the layer has a single
            // group.
            if (present[at(g)] && rank[at(g)] == next - 1) {
                ended = g;
            }
        }
    }
    auto key = [&](std::uint32_t i) {
        return std::pair(layer[i], rank[static_cast<std::size_t>(layer[i] * groupCount + group[i])]);
    };
    list.order.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.order[i] = static_cast<std::uint32_t>(i);
    }
    // Has to be stable: overlapping quads of one group can share a layer and so a key, and only
    // their list order keeps the later one on top.
    std::stable_sort(list.order.begin(), list.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    list.batches.clear();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t i = list.order[k];
        // Compares groups and not layers, so a run carries on across a layer boundary.
        if (!list.batches.empty() && list.batches.back().group == group[i]) {
            ++list.batches.back().count;
            continue;
        }
        list.batches.push_back({group[i], k, 1});
    }
}

} // namespace sw
