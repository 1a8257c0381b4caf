/*
 * Draws icons by formula and hands the Ui one painter for each. A painter takes a point q in a
 * square of about -1 to 1 with y up, the inks and a pixel's size in the same units, and returns
 * the colour at that point. It works with signed distances, negative inside a shape: min joins
 * shapes, max keeps their overlap, negation swaps inside and outside, and subtracting a number
 * grows a shape. The results go into Layers from back to front, so the order of the paint calls
 * decides what covers what.
 */
#include "scenes/art/Pictograms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

// The little vector algebra the shapes are written in, after the shading languages'.
using Rgb = Vec3;

Vec2 operator/(Vec2 v, float s) {
    return {v.x / s, v.y / s};
}
Vec2 operator/(Vec2 a, Vec2 b) {
    return {a.x / b.x, a.y / b.y};
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float dot2(Vec2 v) {
    return dot(v, v);
}
float length(Vec2 v) {
    return v.length();
}
Vec2 abs(Vec2 v) {
    return {std::abs(v.x), std::abs(v.y)};
}
Vec2 max(Vec2 v, float m) {
    return {std::max(v.x, m), std::max(v.y, m)};
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float sign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}
// Eases from 0 at e0 to 1 at e1, flat at both ends; halfway gives 0.25 * (3 - 1) = 0.5. The two
// edges must differ, as their difference is the divisor.
float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}
Rgb rgb(Color c) {
    return {c.r, c.g, c.b};
}
constexpr Rgb kWhite{1, 1, 1};

// b holds half sizes. Outside, the first term measures to the nearest side or corner and the
// second is 0; inside, the first is 0 and the second is minus the distance to the nearest side.
// With b = {0.2, 0.055} the centre gives -0.055.
float sdBox(Vec2 p, Vec2 b) {
    Vec2 d = abs(p) - b;
    return length(max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f);
}
// Shrinks the box by r and grows it back by r, so the rounded shape keeps the half sizes b. r must
// not exceed the smaller one.
float sdRoundBox(Vec2 p, Vec2 b, float r) {
    return sdBox(p, b - Vec2{r, r}) - r;
}
// The distance to a line without thickness, so never negative; callers subtract half the stroke's
// width. h is the nearest point's share of the way from a to b, and clamping it gives round ends.
// a and b must differ.
float sdSeg(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float h = clamp01(dot(pa, ba) / dot(ba, ba));
    return length(pa - ba * h);
}
// The nearest edge gives the size and the three side tests give the sign: their minimum is
// positive only for a point inside all the edges. s holds the winding, so the corners may be
// listed in either direction.
float sdTri(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    Vec2 pq0 = v0 - e0 * clamp01(dot(v0, e0) / dot(e0, e0));
    Vec2 pq1 = v1 - e1 * clamp01(dot(v1, e1) / dot(e1, e1));
    Vec2 pq2 = v2 - e2 * clamp01(dot(v2, e2) / dot(e2, e2));
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    float dd = std::min({dot2(pq0), dot2(pq1), dot2(pq2)});
    float ds = std::min(
        {s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x), s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(dd) * sign(ds);
}
// The corners must follow one another round the outline. The sign comes from counting edge
// crossings, so a shape with a notch works as well.
float sdQuad(Vec2 p, Vec2 a, Vec2 b, Vec2 c, Vec2 e) {
    const Vec2 v[4] = {a, b, c, e};
    float d = dot2(p - v[0]);
    float s = 1;
    for (int i = 0; i < 4; i++) {
        int j = (i + 3) % 4;
        Vec2 edge = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 q = w - edge * clamp01(dot(w, edge) / dot(edge, edge));
        d = std::min(d, dot2(q));
        // The sign flips at each edge that a level line from p crosses on one side. With >= at one
        // end and < at the other, a corner shared by two edges isn't counted twice.
        bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = edge.x * w.y> edge.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}
// One tip points to +y at radius r, and the inner corners lie at radius r * rf: 0.96 and 0.46 put
// them at about 0.44.
float sdStar5(Vec2 p, float r, float rf) {
    const Vec2 k1{0.809016994375f, -0.587785252292f};
    const Vec2 k2{-k1.x, k1.y};
    // Mirroring across the star's axes folds all ten edges onto one, so a single edge is measured
    // below. k1 and k2 must have unit length for the reflections to keep distances.
    p.x = std::abs(p.x);
    p = p - k1 * (2 * std::max(dot(k1, p), 0.0f));
    p = p - k2 * (2 * std::max(dot(k2, p), 0.0f));
    p.x = std::abs(p.x);
    p.y -= r;
    Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0, 1};
    float h = std::clamp(dot(p, ba) / dot(ba, ba), 0.0f, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// Has its point at the origin, the dip between the lobes at {0, 1} and its top near y = 1.1;
// callers move and scale it.
float sdHeart(Vec2 p) {
    p.x = std::abs(p.x);
    // Beyond this line the nearest outline is the lobe's circle, centred on {0.25, 0.75}; below
    // it, the dip or the straight side along x = y.
    if (p.y + p.x > 1) {
        return std::sqrt(dot2(p - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4;
    }
    float m = std::max(p.x + p.y, 0.0f) * 0.5f;
    return std::sqrt(std::min(dot2(p - Vec2{0, 1}), dot2(p - Vec2{m, m}))) * sign(p.x - p.y);
}
// The outline is exact, but off it the value is a true distance only for a circle. Along the
// longer axis it comes out too small, so growing an ellipse stretches its ends: radii {0.42, 0.12}
// grown by 0.06 reach 0.21 past the tip.
float sdEllipse(Vec2 p, Vec2 r) {
    return (length(p / r) - 1) * std::min(r.x, r.y);
}
// Turns the point counter-clockwise, so a shape measured at the turned point appears turned
// clockwise by the same angle.
Vec2 rot(Vec2 p, float degrees) {
    float a = degrees * kDegToRad;
    float c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Layers of colour painted over one another (premultiplied), each where its distance is negative,
// smoothed over one pixel.
struct Layers {
    // The width of a pixel in the units of the distances; it must be above 0, as paint divides by
    // it.
    float pixel;
    Rgb rgb{};
    float a = 0;
    void paint(Rgb c, float d, float alpha = 1) {
        // Coverage is 1 from half a pixel inside the edge, 0.5 on the edge and 0 from half a pixel
        // outside. With pixel = 0.02, d = 0.005 gives 0.25.
        float k = clamp01(0.5f - d / pixel) * alpha;
        rgb = c * k + rgb * (1 - k);
        a = k + a * (1 - k);
    }
    // The colour leaves still multiplied by its alpha, so whatever blends it must not multiply
    // again.
    Color done() const { return {rgb.x, rgb.y, rgb.z, a}; }
};

// The inks every pictogram reads: the main colour, the accent or the pictogram's own fallback.
struct Inks {
    Rgb col, acc;
    bool hasAccent;
    explicit Inks(const PictogramInk& ink)
        : col(rgb(ink.main)), acc(rgb(ink.accent)), hasAccent(ink.accented) {}
    Rgb accentOr(Rgb fallback) const { return hasAccent ? acc : fallback; }
};

Color arrow(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    // The third corner lies above the two tail corners and cuts the notch into the arrow's tail.
    float d = sdQuad(q, {0, 0.94f}, {0.7f, -0.8f}, {0, -0.4f}, {-0.7f, -0.8f});
    o.paint(k.accentOr(k.col * 0.45f), d - 0.09f);
    o.paint(k.col, d);
    // Taking the maximum with q.x keeps only the left half, which gives the arrow a lit side.
    o.paint(mix(k.col, kWhite, 0.35f), std::max(d, q.x));
    return o.done();
}

Color cross(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    float d =
        std::min(sdSeg(q, {-0.56f, -0.56f}, {0.56f, 0.56f}), sdSeg(q, {-0.56f, 0.56f}, {0.56f, -0.56f}));
    o.paint(k.col, d - 0.15f);
    return o.done();
}

Color crosshair(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    // Folding the point into one quarter lets two boxes stand for four ticks. They start at 0.54,
    // inside the ring's outer edge at 0.665, so no gap shows.
    Vec2 a = abs(q);
    float ring = std::abs(length(q) - 0.6f) - 0.065f;
    float ticks =
        std::min(sdBox(a - Vec2{0.74f, 0}, {0.2f, 0.055f}), sdBox(a - Vec2{0, 0.74f}, {0.055f, 0.2f}));
    float d = std::min({ring, ticks, length(q) - 0.1f});
    o.paint(k.accentOr({0, 0, 0}), d - 0.07f);
    o.paint(k.col, d);
    return o.done();
}

Color chest(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb dark = k.col * 0.42f;
    Rgb band = k.accentOr({0.98f, 0.78f, 0.28f});
    float body = sdRoundBox(q - Vec2{0, -0.3f}, {0.9f, 0.5f}, 0.1f);
    float lid = sdRoundBox(q - Vec2{0, 0.34f}, {0.9f, 0.34f}, 0.3f);
    // Cuts the lid flat at y = 0.1. The body reaches up to 0.2, so the two overlap and the dark
    // seam painted later at 0.12 covers the join.
    lid = std::max(lid, -(q.y - 0.1f));
    float sil = std::min(body, lid);
    o.paint(dark * 0.8f, sil - 0.07f);
    o.paint(k.col, body);
    o.paint(mix(k.col, kWhite, 0.18f), lid);
    // The inner abs mirrors one strap to both sides and the outer one gives it width; the maximum
    // with sil stops it at the chest's outline.
    o.paint(band, std::max(std::abs(std::abs(q.x) - 0.54f) - 0.1f, sil));
    o.paint(dark, std::max(std::abs(q.y - 0.12f) - 0.035f, sil));
    float lockd = sdRoundBox(q - Vec2{0, 0.06f}, {0.15f, 0.19f}, 0.05f);
    o.paint(dark, lockd - 0.045f);
    o.paint(band, lockd);
    o.paint(dark, std::min(length(q - Vec2{0, 0.1f}) - 0.05f, sdBox(q, {0.02f, 0.08f})));
    return o.done();
}

Color plank(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb dark = k.col * 0.42f;
    Vec2 p = rot(q, 14);
    float board = sdRoundBox(p, {0.94f, 0.3f}, 0.07f);
    o.paint(dark, board - 0.07f);
    o.paint(k.col, board);
    o.paint(mix(k.col, kWhite, 0.2f), std::max(board, -(p.y - 0.16f)));
    // Adding 0.06 to the board's distance shrinks it, so the wavy grain ends short of the edges.
    o.paint(k.col * 0.7f,
            std::max(board + 0.06f, std::abs(p.y + 0.02f - 0.035f * std::sin(p.x * 7)) - 0.022f));
    o.paint(k.col * 0.7f,
            std::max({board + 0.06f, std::abs(p.x - 0.15f) - 0.45f, std::abs(p.y + 0.16f) - 0.018f}));
    o.paint(dark, std::min(length(p - Vec2{-0.76f, 0}), length(p - Vec2{0.76f, 0})) - 0.06f);
    return o.done();
}

Color coin(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb rim = k.accentOr(k.col * 0.72f);
    float r = length(q);
    // Discs of falling radius leave rings of the earlier colours showing: the dark edge from 0.88
    // to 0.96, then the rim from 0.74 to 0.88.
    o.paint(rim * 0.8f, r - 0.96f);
    o.paint(rim, r - 0.88f);
    o.paint(k.col, r - 0.74f);
    o.paint(rim, std::abs(r - 0.62f) - 0.03f);
    o.paint(rim, sdStar5(q + Vec2{0, 0.03f}, 0.38f, 0.45f));
    const float diagonal = std::sqrt(0.5f);
    // An arc of light on the rim, kept to the upper left by the diagonal cut.
    o.paint(mix(k.col, kWhite, 0.6f),
            std::max(std::abs(r - 0.81f) - 0.035f, dot(q, Vec2{diagonal, -diagonal}) + 0.15f));
    return o.done();
}

Color cannonball(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    float r = length(q);
    o.paint(k.col * 0.5f, r - 0.9f);
    o.paint(k.col, r - 0.82f);
    // Strongest, 0.55, at the highlight's centre and 0 from 0.42 away. That circle reaches past
    // the ball's face, so the test on r keeps the light off the dark rim.
    float shine =
        (1 - smoothstep(0, 0.42f, length(q - Vec2{-0.3f, 0.32f}))) * 0.55f * (r <= 0.82f ? 1.0f : 0.0f);
    // White in premultiplied form is the alpha itself, so this brightens the ball without changing
    // its coverage.
    o.rgb = mix(o.rgb, Rgb{o.a, o.a, o.a}, shine);
    return o.done();
}

Color heart(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    // Dividing the point by 1.62 enlarges the heart, and multiplying the result brings the
    // distance back to q's units; without that, the outline and the soft edge would be 1.62 times
    // too wide.
    float d = sdHeart((q - Vec2{0, -0.86f}) / 1.62f) * 1.62f;
    o.paint(k.accentOr(k.col * 0.5f), d - 0.07f);
    o.paint(k.col, d);
    o.paint(mix(k.col, kWhite, 0.55f), sdEllipse(rot(q - Vec2{-0.4f, 0.38f}, -35), {0.18f, 0.1f}));
    return o.done();
}

Color anchor(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Vec2 a{std::abs(q.x), q.y};
    float ring = std::abs(length(q - Vec2{0, 0.68f}) - 0.15f) - 0.065f;
    float shank = sdSeg(q, {0, 0.5f}, {0, -0.8f}) - 0.085f;
    float stock = sdSeg(q, {-0.38f, 0.3f}, {0.38f, 0.3f}) - 0.075f;
    // Only the part of the circle below y = -0.2 is kept, which makes the curved arms. The fluke
    // is measured at the mirrored point a, so one triangle serves both ends.
    float arc = std::max(std::abs(length(q - Vec2{0, 0.02f}) - 0.8f) - 0.08f, q.y + 0.2f);
    float fluke = sdTri(a, {0.9f, 0.02f}, {0.6f, -0.3f}, {0.98f, -0.38f});
    float d = std::min({ring, shank, stock, arc, fluke});
    if (k.hasAccent) {
        o.paint(k.acc, d - 0.07f);
    }
    o.paint(k.col, d);
    return o.done();
}

Color flag(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb pole = k.accentOr({0.42f, 0.3f, 0.2f});
    o.paint(pole, sdSeg(q, {-0.62f, -0.92f}, {-0.62f, 0.86f}) - 0.065f);
    o.paint({0.95f, 0.78f, 0.3f}, length(q - Vec2{-0.62f, 0.88f}) - 0.1f);
    Vec2 c = q;
    // Shifting the point down by the wave moves the cloth up by it. The stripe uses the same
    // shifted point and so bends with the cloth.
    c.y -= 0.08f * std::sin(q.x * 4.5f + 0.8f);
    float cloth = sdBox(c - Vec2{0.1f, 0.46f}, {0.68f, 0.33f});
    o.paint(k.col * 0.55f, cloth - 0.05f);
    o.paint(k.col, cloth);
    o.paint(mix(k.col, kWhite, 0.4f), std::max(cloth, std::abs(c.y - 0.46f) - 0.07f));
    return o.done();
}

Color compass(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb rim = k.accentOr({0.78f, 0.6f, 0.3f});
    float r = length(q);
    o.paint(rim * 0.7f, r - 0.96f);
    o.paint(rim, r - 0.9f);
    o.paint(k.col, r - 0.76f);
    Vec2 a = abs(q);
    float ticks = std::min(length(a - Vec2{0, 0.64f}), length(a - Vec2{0.64f, 0})) - 0.055f;
    o.paint(rim * 0.8f, ticks);
    // A diamond 0.2 wide and 0.62 high to each side. Its formula climbs by about 5.25 per unit
    // across the slanted edges, and 0.19 is the inverse of that, which makes the result a distance
    // that paint can smooth.
    float needle = (std::abs(q.x) / 0.2f + std::abs(q.y) / 0.62f - 1) * 0.19f;
    o.paint({0.9f, 0.24f, 0.2f}, std::max(needle, -q.y));
    o.paint({0.22f, 0.26f, 0.32f}, std::max(needle, q.y));
    o.paint(rim, r - 0.07f);
    return o.done();
}

Color palm(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb trunk = k.accentOr({0.6f, 0.42f, 0.25f});
    float t =
        std::min(sdSeg(q, {0.12f, -0.95f}, {0.04f, -0.35f}), sdSeg(q, {0.04f, -0.35f}, {-0.06f, 0.24f}));
    o.paint(trunk * 0.6f, t - 0.12f);
    o.paint(trunk, t - 0.085f);
    const Vec2 crown{-0.06f, 0.28f};
    // Larger than any leaf distance within the icon, so the first leaf replaces it.
    float leaves = 10;
    for (int i = 0; i < 5; i++) {
        float ang = 170.0f - static_cast<float>(i) * 42.0f;
        // Turns the point back by the leaf's angle, so that each leaf can be measured along +x
        // from the crown. The angles run from 170 down to 2 degrees in steps of 42.
        Vec2 lp = rot(q - crown, -ang);
        // Bends the leaf clockwise, more towards its tip: at 0.8 from the crown the shift is 0.32
        // * 0.64, about 0.2.
        lp.y += 0.32f * lp.x * lp.x;
        leaves = std::min(leaves, sdEllipse(lp - Vec2{0.38f, 0}, {0.42f, 0.12f}));
    }
    o.paint(k.col * 0.55f, leaves - 0.06f);
    o.paint(k.col, leaves);
    o.paint(trunk * 0.55f,
            std::min(length(q - crown - Vec2{0.08f, -0.1f}), length(q - crown - Vec2{-0.09f, -0.08f})) -
                0.085f);
    return o.done();
}

Color skull(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb eye = k.accentOr({0.1f, 0.1f, 0.14f});
    float cran = length(q - Vec2{0, 0.2f}) - 0.64f;
    float jaw = sdRoundBox(q - Vec2{0, -0.44f}, {0.38f, 0.28f}, 0.1f);
    float sil = std::min(cran, jaw);
    o.paint(eye, sil - 0.08f);
    o.paint(k.col, sil);
    o.paint(eye, std::min(length(q - Vec2{-0.25f, 0.14f}), length(q - Vec2{0.25f, 0.14f})) - 0.18f);
    o.paint(eye, sdTri(q, {0, -0.04f}, {0.09f, -0.22f}, {-0.09f, -0.22f}));
    // Repeats one thin line every 0.15, with lines at q.x = -0.15, 0 and 0.15 left after the cut
    // at 0.26 below. floor, unlike truncation, keeps the spacing even for negative x.
    float x = q.x + 0.075f;
    float teeth = std::max(std::abs(x - 0.15f * std::floor(x / 0.15f) - 0.075f) - 0.022f,
                           std::abs(q.y + 0.52f) - 0.14f);
    o.paint(eye, std::max(teeth, std::abs(q.x) - 0.26f));
    return o.done();
}

Color star(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    float d = sdStar5(q + Vec2{0, 0.06f}, 0.96f, 0.46f);
    o.paint(k.accentOr(k.col * 0.6f), d - 0.07f);
    o.paint(k.col, d);
    o.paint(mix(k.col, kWhite, 0.35f), std::max(d + 0.04f, q.x));
    return o.done();
}

Color map(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb marks = k.accentOr({0.82f, 0.22f, 0.18f});
    // The panels are 0.58 wide and 0.58 apart, so they meet exactly; the middle one sits lower and
    // is painted darker to look folded.
    auto panel = [&](int i) {
        float cx = -0.58f + static_cast<float>(i) * 0.58f;
        float oy = i == 1 ? -0.07f : 0.07f;
        return sdBox(q - Vec2{cx, oy}, {0.29f, 0.62f});
    };
    o.paint(k.col * 0.45f, std::min({panel(0), panel(1), panel(2)}) - 0.06f);
    for (int i = 0; i < 3; i++) {
        o.paint(k.col * (i == 1 ? 0.82f : 1.0f), panel(i));
    }
    float dots = std::min({length(q - Vec2{-0.6f, -0.38f}), length(q - Vec2{-0.38f, -0.1f}),
                           length(q - Vec2{-0.12f, 0.12f}), length(q - Vec2{0.16f, 0.02f})}) -
                 0.055f;
    o.paint(marks, dots);
    Vec2 x = q - Vec2{0.46f, -0.2f};
    o.paint(marks,
            std::min(sdSeg(x, {-0.14f, -0.14f}, {0.14f, 0.14f}), sdSeg(x, {-0.14f, 0.14f}, {0.14f, -0.14f})) -
                0.05f);
    return o.done();
}

Color pause(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Vec2 a{std::abs(q.x), q.y};
    o.paint(k.col, sdRoundBox(a - Vec2{0.32f, 0}, {0.15f, 0.66f}, 0.06f));
    return o.done();
}

Color sail(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb wood = k.accentOr({0.55f, 0.37f, 0.22f});
    o.paint(wood, sdSeg(q, {-0.44f, -0.72f}, {-0.44f, 0.96f}) - 0.055f);
    // The right half of an ellipse, cut just beside the mast, whose edge is at -0.385.
    float cloth = std::max(sdEllipse(q - Vec2{-0.38f, 0.1f}, {0.98f, 0.78f}), -(q.x + 0.38f));
    o.paint(k.col * 0.62f, cloth - 0.05f);
    o.paint(k.col, cloth);
    o.paint(k.col * 0.8f, std::max(cloth + 0.03f, std::abs(std::abs(q.y - 0.1f) - 0.3f) - 0.022f));
    // Painted last, so the hull covers the foot of the mast.
    o.paint(wood, sdQuad(q, {-0.9f, -0.66f}, {0.9f, -0.66f}, {0.56f, -0.96f}, {-0.56f, -0.96f}));
    return o.done();
}

Color cannon(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb wood = k.accentOr({0.55f, 0.37f, 0.22f});
    Vec2 b = rot(q - Vec2{0.02f, 0.12f}, 20);
    float barrel =
        std::min({sdRoundBox(b - Vec2{0.05f, 0}, {0.72f, 0.19f}, 0.15f),
                  sdRoundBox(b - Vec2{0.72f, 0}, {0.08f, 0.25f}, 0.04f), length(b + Vec2{0.74f, 0}) - 0.15f});
    // The wheel shares one outline with the barrel and is painted after it, so it hides the part
    // of the barrel behind it.
    const Vec2 hub{-0.18f, -0.46f};
    float wheel = length(q - hub) - 0.38f;
    o.paint(k.col * 0.4f, std::min(barrel, wheel) - 0.07f);
    o.paint(k.col, barrel);
    o.paint(mix(k.col, kWhite, 0.3f), std::max(barrel, -(b.y - 0.06f)));
    o.paint(wood, wheel);
    o.paint(wood * 0.55f, std::abs(length(q - hub) - 0.22f) - 0.03f);
    o.paint(k.col * 0.4f, length(q - hub) - 0.08f);
    return o.done();
}

Color hull(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb stripe = k.accentOr(k.col * 0.68f);
    float body = sdQuad(q, {-0.96f, 0.12f}, {0.96f, 0.12f}, {0.62f, -0.56f}, {-0.62f, -0.56f});
    // The mast and its pennant come before the hull, which then covers the mast's foot at y = 0.1.
    o.paint({0.3f, 0.22f, 0.16f}, sdSeg(q, {0, 0.1f}, {0, 0.92f}) - 0.045f);
    o.paint({0.86f, 0.25f, 0.2f}, sdTri(q, {0.03f, 0.92f}, {0.38f, 0.8f}, {0.03f, 0.68f}));
    o.paint(k.col * 0.45f, body - 0.07f);
    o.paint(k.col, body);
    o.paint(stripe, std::max(body, std::abs(q.y + 0.1f) - 0.06f));
    o.paint(k.col * 0.45f, std::min({length(q - Vec2{-0.4f, -0.3f}), length(q - Vec2{0, -0.3f}),
                                     length(q - Vec2{0.4f, -0.3f})}) -
                               0.065f);
    return o.done();
}

Color check(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    float d = std::min(sdSeg(q, {-0.6f, 0.02f}, {-0.18f, -0.42f}), sdSeg(q, {-0.18f, -0.42f}, {0.64f, 0.5f}));
    // A border of 0.08 appears only when an accent is given; there is no fallback colour.
    if (k.hasAccent) {
        o.paint(k.acc, d - 0.22f);
    }
    o.paint(k.col, d - 0.14f);
    return o.done();
}

Color lock(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    Rgb metal = k.accentOr({0.74f, 0.77f, 0.82f});
    float shackle = std::max(std::abs(length(q - Vec2{0, 0.22f}) - 0.34f) - 0.09f, -(q.y - 0.22f));
    // The legs rise to 0.23, just past the arch's cut at 0.22, and go down to -0.07, below the
    // body's top at 0.08. The body is painted later and hides their ends.
    shackle = std::min(shackle, sdBox({std::abs(q.x) - 0.34f, q.y - 0.08f}, {0.09f, 0.15f}));
    float body = sdRoundBox(q - Vec2{0, -0.36f}, {0.6f, 0.44f}, 0.12f);
    o.paint(metal * 0.5f, std::min(shackle, body) - 0.06f);
    o.paint(metal, shackle);
    o.paint(k.col, body);
    o.paint(k.col * 0.4f, std::min(length(q - Vec2{0, -0.28f}) - 0.1f,
                                   sdTri(q, {0, -0.3f}, {0.08f, -0.56f}, {-0.08f, -0.56f})));
    return o.done();
}

// A recorded voyage to watch: a play mark in a ring.
Color watch(Vec2 q, const PictogramInk& ink, float pixel) {
    Inks k(ink);
    Layers o{pixel};
    float ring = std::abs(length(q) - 0.78f) - 0.09f;
    float play = sdTri(q, {-0.24f, 0.4f}, {0.44f, 0}, {-0.24f, -0.4f});
    // Both outlines go down before either shape, so neither border can cover the ring or the play
    // mark.
    o.paint(k.accentOr(k.col * 0.45f), std::min(ring, play) - 0.06f);
    o.paint(k.col, ring);
    o.paint(k.col, play);
    return o.done();
}

// In the order of the Sprite values in Pictograms.h.
constexpr std::array<PictogramPainter, pictogram::kCount> kPainters = {
    arrow, cross, crosshair, chest, plank, coin, cannonball, heart, anchor, flag, compass,
    palm,  skull, star,      map,   pause, sail, cannon,     hull,  check,  lock, watch,
};

} // namespace

// The index is both the sprite's number and the place in kPainters, so a new pictogram needs its
// painter at the matching place. A table shorter than pictogram::kCount would still compile and
// leave its last entries without a painter.
void registerPictograms(Ui& ui) {
    for (int i = 0; i < pictogram::kCount; ++i) {
        ui.addPictogram(Sprite::pictogram(i), kPainters[static_cast<std::size_t>(i)]);
    }
}

} // namespace sw
