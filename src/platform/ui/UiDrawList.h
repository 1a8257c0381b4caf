#pragma once
// What one frame of the UI draws, worked out without any graphics API: every canvas in Ui::visit
// order as quads (shapes, pictograms, soft shadows, glyphs) in painter's order, with the text runs
// they make up. buildUiDrawList() applies the UI's look (pressed buttons, shadows under floating
// buttons, slider fills, joysticks, text layout); a backend only turns quads into pixels.
//
// A new kind of UI primitive is one more UiPrimitive (and its drawing in the backend); batchUiDraws()
// keeps the painter's order wherever quads drawn differently overlap.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Ui.h"

namespace sw {

struct FontAtlas;

enum class UiPrimitive : std::uint8_t {
    // A plain shape in pixels (Sprite::Rect, Rounded, Circle) with an outline.
    Shape,
    // A pictogram the game registered, drawn by its painter in a unit square.
    Pictogram,
    // A soft shadow under a rounded shape.
    SoftShadow,
    // A glyph of the font atlas, and the soft shadow of one.
    Glyph,
    GlyphShadow,
    // A glow along a rectangle's edges or a swept disc (Sprite::Vignette, Sweep): shapes rarely shown
    // whose shading costs more than a plain shape's.
    Effect,
    // A picture a backend keeps of quads it drew before (a text run), copied texel for pixel onto
    // `rect` from `u0`..`v1` of its own atlas; buildUiDrawList() makes none.
    Copy,
    // A ring or a diamond (Sprite::Ring, Diamond) with an outline: rarely shown, and drawn apart so that
    // neither the plain shapes nor the glows pay for their shading.
    Ring,
};
inline constexpr int kUiPrimitives = 8;

struct UiQuad {
    UiPrimitive primitive = UiPrimitive::Shape;
    Sprite sprite = Sprite::Rect;
    // Pictograms: the painter the game gave for the sprite.
    PictogramPainter paint = nullptr;
    // Pixels, origin top-left.
    Rect rect;
    // Pixels, the centre of rotation; degrees clockwise.
    Vec2 pivot;
    float rotation = 0;
    Color color, accent = Color::clear(), outlineColor = Color::clear();
    // Corner radius (or a shadow's radius), outline width (or a shadow's blur), in pixels; a glyph
    // shadow's softness in `radius`.
    float radius = 0, outline = 0;
    // Local x (from the quad's centre) past which nothing is drawn: slider fills.
    float clipRight = 1e9f;
    // A part of the quad, in local pixels from its centre, that is left undrawn because nothing of it
    // shows (a shadow's middle under the opaque button that casts it, a glow's clear middle); none
    // while empty.
    Rect hole;
    // Glyphs and copies: the atlas rectangle in texture coordinates.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The glyph quads (shadows included) of one Text component.
struct UiTextRun {
    std::size_t first = 0, count = 0;
};

// The quads one UI element (an object with a rectangle) added, `count` from `first`; `id` tells the
// element apart from every other, from frame to frame.
struct UiElement {
    std::uint64_t id = 0;
    std::size_t first = 0, count = 0;
};

// A run of quads of one group of primitives (those a backend draws alike), drawn together: `count`
// entries of UiDrawList::order from `first`.
struct UiBatch {
    int group = 0;
    std::size_t first = 0, count = 0;
};
// Which group each primitive falls in, by UiPrimitive value.
using UiGroups = std::array<int, kUiPrimitives>;

struct UiDrawList {
    std::vector<UiQuad> quads;
    std::vector<UiTextRun> texts;
    // In draw order, those that added any quads.
    std::vector<UiElement> elements;
    // Filled by batchUiDraws().
    std::vector<std::uint32_t> order;
    std::vector<UiBatch> batches;
    void clear();
};

// Fills `out` with every canvas of `ui` (laid out first); text needs `font`, and is left out without
// one. `realTime` (seconds) paces the gamepad focus halo's breathing.
void buildUiDrawList(Ui& ui, const FontAtlas* font, UiDrawList& out, double realTime = 0);

// Groups the quads into as few runs of one group as the painter's order allows: a quad moves ahead of
// another only when they do not overlap on screen.
void batchUiDraws(UiDrawList& list, const UiGroups& groups);

// Pixels a pictogram's painting reaches past its rectangle, for its smooth edges.
inline constexpr float kUiEdge = 1.5f;
// Pixels drawn around a quad's rectangle: as far as its edge's smoothing reaches (half a pixel for the
// shapes, none for shadows, whose rectangle holds their blur, and glyphs).
float uiMargin(UiPrimitive primitive);
// The screen box a quad can touch, its rotation and its edge's smoothing included.
Rect uiReach(const UiQuad& q);

} // namespace sw
