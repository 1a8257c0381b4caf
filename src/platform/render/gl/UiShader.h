/*
 * Holds GLSL sources as string constants that the compiler joins from adjacent literals, so the
 * pieces must stay in order: the header macro, the shared inputs, the distance helpers, then a
 * body that uses them. Seven attributes enter the vertex program and pass through unchanged, apart
 * from the position, which is mapped to clip space. A fragment program turns them into coverage
 * times colour, choosing its branch by vParams.x, or by uKind for pictograms. Its output is
 * premultiplied, so blending must not multiply the source by alpha again. Each one finishes by
 * clearing pixels whose vLocal.x lies past vParams.w.
 */
#pragma once
// The UI's shaders: every element is a quad whose fragment shader draws its shape as a signed distance,
// so panels, buttons and pictograms stay crisp at any scale and need no image files. Five small
// programs share one vertex layout: plain shapes and soft shadows, glows and sweeps, glyphs of the
// font's distance atlas, pictograms drawn into a picture atlas at the size they are shown (one kind at
// a time), and copies out of that atlas.

#include "platform/render/gl/Gl.h"

namespace sw::uishader {

// Quad kinds past the Sprite values.
inline constexpr float kGlyph = 200;
inline constexpr float kGlyphShadow = 201;
// kShapeFragment compares against the literal 202, so the two must change together. The quad has
// to be larger than the shape casting the shadow by the blur on each side, because the shader
// takes the blur off vHalf to get the box back. With vHalf 60 by 30 and a blur of 10, the box is
// 50 by 20: the shadow is full 10 pixels inside its edge, half strength on the edge and gone 10
// pixels outside, just where the quad ends. A smaller quad would cut the fade off in a hard line.
// The blur must be above zero for smoothstep to be defined.
inline constexpr float kSoftShadow = 202;

// What every fragment program reads from the shared vertex program.
#define SW_UI_INPUTS                                                                                         \
    "in highp vec2 vLocal;\n"                                                                               \
    "in highp vec2 vHalf;\n"                                                                                \
    "in vec4 vColor;\n"                                                                                     \
    "in vec4 vAccent;\n"                                                                                    \
    "in vec4 vOutline;\n"                                                                                   \
    "in highp vec4 vParams;\n"                                                                              \
    "out vec4 fragColor;\n"
// Signed distances to a box of half-size b, and to one with rounded corners.
#define SW_UI_BOX                                                                                            \
    "float sdBox(vec2 p, vec2 b) {\n"                                                                       \
    "    vec2 d = abs(p) - b;\n"                                                                            \
    "    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);\n"                                           \
    "}\n"
// The box is shrunk by r and the distance then reduced by r, so rounding leaves the outer size at
// b. For b = (10, 6) and r = 2, the point (10, 0) is 2 away from the inner box of (8, 4), giving
// 0, on the edge; the corner (10, 6) gives about 2.83 - 2 = 0.83, outside. An r above the smaller
// half-size makes the inner box negative and distorts the shape, so kShapeFragment caps it for
// kinds 0 and 1. SW_UI_BOX is already included here: a program naming both macros would define
// sdBox twice and fail to compile.
#define SW_UI_BOXES SW_UI_BOX "float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - vec2(r)) - r; }\n"

// Positions arrive in pixels with y growing downwards, hence the flipped sign for y. On an 800 by
// 600 target (0, 0) becomes (-1, 1), the top left, and (800, 600) becomes (1, -1). uScreen must be
// set before drawing, as a uniform starts at zero and is a divisor here. The outputs are matched
// by name with SW_UI_INPUTS, and the location numbers with the attribute setup, so neither can be
// changed alone. Nothing is declared flat: a quad's corners must carry equal half-sizes, colours
// and parameters, or these would blend across it. Only vLocal is meant to vary.
inline const char* kVertex = SW_GLSL_HEADER R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aAccent;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec4 vAccent;
out vec4 vOutline;
out vec4 vParams;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vAccent = aAccent;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Kinds 0 and 1 differ only when vParams.y gives no radius: 0 stays square, while 1 takes 0.4 of
// the smaller half-size, so a quad of half-size 40 by 10 gets 4. A given radius of 50 is capped at
// 10, making a pill. A ring with s = 50 covers radii 35 to 49. Coverage falls over one pixel
// centred on the edge. The outline grows inwards, and its colour goes under the body, so no gap
// shows where they meet. vLocal is measured from the centre: an unclipped quad needs vParams.w at
// or past its right edge, as zero would erase the right half.
inline const char* kShapeFragment = SW_GLSL_HEADER SW_UI_INPUTS SW_UI_BOXES R"(
void main() {
    int kind = int(vParams.x + 0.5);
    vec4 color = vColor;
    vec4 o = vec4(0.0);
    if (kind == 202) {
        // A soft shadow under a rounded shape: radius in y, blur in z.
        float d = sdRoundBox(vLocal, vHalf - vec2(vParams.z), vParams.y);
        o = vec4(color.rgb, 1.0) * (color.a * (1.0 - smoothstep(-vParams.z, vParams.z, d)));
    } else {
        // Plain shapes in pixels: rectangles (rounded), circles, rings, diamonds, with an outline.
        float s = min(vHalf.x, vHalf.y);
        float d;
        if (kind == 0 || kind == 1) {
            float r = vParams.y > 0.0 ? vParams.y : (kind == 1 ? s * 0.4 : 0.0);
            d = sdRoundBox(vLocal, vHalf, min(r, s));
        } else if (kind == 2) {
            d = length(vLocal) - s;
        } else if (kind == 3) {
            d = abs(length(vLocal) - s * 0.84) - s * 0.14;
        } else {
            d = (abs(vLocal.x) / vHalf.x + abs(vLocal.y) / vHalf.y - 1.0) * s * 0.7071;
        }
        vec3 fill = color.rgb;
        if (kind <= 2) {
            // A touch of light from above.
            fill *= 1.0 + 0.07 * (-vLocal.y / max(vHalf.y, 1.0));
        }
        float outline = vParams.z;
        float a = clamp(0.5 - d, 0.0, 1.0);
        if (outline > 0.0) {
            float inner = clamp(0.5 - (d + outline), 0.0, 1.0);
            vec4 edge = vec4(vOutline.rgb, 1.0) * (vOutline.a * a);
            vec4 body = vec4(fill, 1.0) * (color.a * inner);
            o = body + edge * (1.0 - body.a);
        } else {
            o = vec4(fill, 1.0) * (color.a * a);
        }
    }
    // Slider fills and other clipped quads end at this local x.
    if (vLocal.x > vParams.w) o = vec4(0.0);
    fragColor = o;
}
)";

// Glows and sweeps, apart from the plain shapes so that those do not pay for them.
inline const char* kEffectFragment = SW_GLSL_HEADER SW_UI_INPUTS SW_UI_BOX R"(
void main() {
    int kind = int(vParams.x + 0.5);
    vec4 color = vColor;
    vec4 o = vec4(0.0);
    if (kind == 26) {
        // Vignette: strongest at the edges, gone `outline` pixels in.
        float inside = -sdBox(vLocal, vHalf);
        float k = 1.0 - smoothstep(0.0, max(vParams.z, 1.0), inside);
        o = vec4(color.rgb, 1.0) * (color.a * k * k * clamp(0.5 + inside, 0.0, 1.0));
    } else if (kind == 27) {
        // Sweep: the fraction in z, clockwise from twelve o'clock (y grows down the screen).
        float s = min(vHalf.x, vHalf.y);
        float turn = fract(atan(vLocal.x, -vLocal.y) / 6.2831853 + 1.0);
        float disc = clamp(0.5 - (length(vLocal) - s), 0.0, 1.0);
        float cut = vParams.z >= 1.0 ? 1.0 : step(turn, vParams.z);
        o = vec4(color.rgb, 1.0) * (color.a * disc * cut);
    }
    // Slider fills and other clipped quads end at this local x.
    if (vLocal.x > vParams.w) o = vec4(0.0);
    fragColor = o;
}
)";

inline const char* kGlyphFragment = SW_GLSL_HEADER_MEDIUM SW_UI_INPUTS R"(
uniform sampler2D uAtlas;
void main() {
    vec4 color = vColor;
    vec4 o;
    float v = texture(uAtlas, vLocal).r;
    if (vParams.x < 200.5) {
        float w = max(fwidth(v) * 0.7, 0.004);
        o = vec4(color.rgb, 1.0) * (smoothstep(0.5 - w, 0.5 + w, v) * color.a);
    } else {
        // A glyph's soft shadow: its softness in y.
        float soft = vParams.y;
        o = vec4(color.rgb, 1.0) * (smoothstep(0.5 - soft, 0.5 + soft * 0.4, v) * color.a);
    }
    // Slider fills and other clipped quads end at this local x.
    if (vLocal.x > vParams.w) o = vec4(0.0);
    fragColor = o;
}
)";

// A pictogram copied out of the picture atlas (premultiplied) at the quad's opacity; the clip is in
// the atlas's u.
inline const char* kPictureFragment = SW_GLSL_HEADER_MEDIUM SW_UI_INPUTS R"(
uniform sampler2D uPictures;
void main() {
    vec4 o = texture(uPictures, vLocal) * vColor.a;
    if (vLocal.x > vParams.w) o = vec4(0.0);
    fragColor = o;
}
)";

// main must set gAa before pictogram() runs, since layer() divides by it. It is one pixel in the
// unit square: with s = 32 it is 1/32, and an outline of d - 0.07 comes out about 2.2 pixels wide.
// Layers are painted back to front, so the grown silhouette must come before the fill or it would
// cover it. Dividing by the smaller half-size keeps pictograms undistorted in oblong quads. Accent
// alpha only switches the second colour on; opacity comes from vColor.a. uKind must be set for
// each kind drawn, as vParams.x is not read, and a kind without a branch stays transparent.
inline const char* kPictogramFragment = SW_GLSL_HEADER_MEDIUM SW_UI_INPUTS SW_UI_BOXES R"(
float dot2(vec2 v) { return dot(v, v); }
float sdSeg(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdQuad(vec2 p, vec2 a, vec2 b, vec2 c, vec2 e) {
    vec2 v[4];
    v[0] = a; v[1] = b; v[2] = c; v[3] = e;
    float d = dot2(p - v[0]);
    float s = 1.0;
    for (int i = 0; i < 4; i++) {
        int j = (i + 3) % 4;
        vec2 edge = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 q = w - edge * clamp(dot(w, edge) / dot(edge, edge), 0.0, 1.0);
        d = min(d, dot(q, q));
        bvec3 cond = bvec3(p.y >= v[i].y, p.y < v[j].y, edge.x * w.y > edge.y * w.x);
        if (all(cond) || all(not(cond))) s = -s;
    }
    return s * sqrt(d);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float sdEllipse(vec2 p, vec2 r) {
    float k = length(p / r);
    return (k - 1.0) * min(r.x, r.y);
}
vec2 rot(vec2 p, float degrees) {
    float a = radians(degrees);
    float c = cos(a), s = sin(a);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

float gAa;
// Paints colour `c` over `dst` (premultiplied) where the distance is negative.
vec4 layer(vec4 dst, vec3 c, float d) {
    float a = clamp(0.5 - d / gAa, 0.0, 1.0);
    return vec4(c, 1.0) * a + dst * (1.0 - a);
}
vec4 layerA(vec4 dst, vec3 c, float alpha, float d) {
    float a = clamp(0.5 - d / gAa, 0.0, 1.0) * alpha;
    return vec4(c, 1.0) * a + dst * (1.0 - a);
}

// Pictograms in a unit square (y up, -1..1), main colour `col`, second colour `acc`.
vec4 pictogram(int kind, vec2 q, vec3 col, vec3 acc, bool hasAccent) {
    vec4 o = vec4(0.0);
    vec3 dark = col * 0.42;
    if (kind == 4) { // Arrow
        float d = sdQuad(q, vec2(0.0, 0.94), vec2(0.7, -0.8), vec2(0.0, -0.4), vec2(-0.7, -0.8));
        o = layer(o, hasAccent ? acc : col * 0.45, d - 0.09);
        o = layer(o, col, d);
        o = layer(o, mix(col, vec3(1.0), 0.35), max(d, q.x));
    } else if (kind == 6) { // Cross
        float d = min(sdSeg(q, vec2(-0.56, -0.56), vec2(0.56, 0.56)), sdSeg(q, vec2(-0.56, 0.56), vec2(0.56, -0.56)));
        o = layer(o, col, d - 0.15);
    } else if (kind == 7) { // Crosshair
        vec2 a = abs(q);
        float ring = abs(length(q) - 0.6) - 0.065;
        float ticks = min(sdBox(a - vec2(0.74, 0.0), vec2(0.2, 0.055)), sdBox(a - vec2(0.0, 0.74), vec2(0.055, 0.2)));
        float d = min(min(ring, ticks), length(q) - 0.1);
        o = layer(o, hasAccent ? acc : vec3(0.0), d - 0.07);
        o = layer(o, col, d);
    } else if (kind == 8) { // Chest
        vec3 band = hasAccent ? acc : vec3(0.98, 0.78, 0.28);
        float body = sdRoundBox(q - vec2(0.0, -0.3), vec2(0.9, 0.5), 0.1);
        float lid = sdRoundBox(q - vec2(0.0, 0.34), vec2(0.9, 0.34), 0.3);
        lid = max(lid, -(q.y - 0.1));
        float sil = min(body, lid);
        o = layer(o, dark * 0.8, sil - 0.07);
        o = layer(o, col, body);
        o = layer(o, mix(col, vec3(1.0), 0.18), lid);
        o = layer(o, band, max(abs(abs(q.x) - 0.54) - 0.1, sil));
        o = layer(o, dark, max(abs(q.y - 0.12) - 0.035, sil));
        float lockd = sdRoundBox(q - vec2(0.0, 0.06), vec2(0.15, 0.19), 0.05);
        o = layer(o, dark, lockd - 0.045);
        o = layer(o, band, lockd);
        o = layer(o, dark, min(length(q - vec2(0.0, 0.1)) - 0.05, sdBox(q - vec2(0.0, 0.0), vec2(0.02, 0.08))));
    } else if (kind == 9) { // Plank
        vec2 p = rot(q, 14.0);
        float board = sdRoundBox(p, vec2(0.94, 0.3), 0.07);
        o = layer(o, dark, board - 0.07);
        o = layer(o, col, board);
        o = layer(o, mix(col, vec3(1.0), 0.2), max(board, -(p.y - 0.16)));
        o = layer(o, col * 0.7, max(board + 0.06, abs(p.y + 0.02 - 0.035 * sin(p.x * 7.0)) - 0.022));
        o = layer(o, col * 0.7, max(max(board + 0.06, abs(p.x - 0.15) - 0.45), abs(p.y + 0.16) - 0.018));
        o = layer(o, dark, min(length(p - vec2(-0.76, 0.0)), length(p - vec2(0.76, 0.0))) - 0.06);
    } else if (kind == 10) { // Coin
        vec3 rim = hasAccent ? acc : col * 0.72;
        float r = length(q);
        o = layer(o, rim * 0.8, r - 0.96);
        o = layer(o, rim, r - 0.88);
        o = layer(o, col, r - 0.74);
        o = layer(o, rim, abs(r - 0.62) - 0.03);
        o = layer(o, rim, sdStar5(q + vec2(0.0, 0.03), 0.38, 0.45));
        o = layer(o, mix(col, vec3(1.0), 0.6), max(abs(r - 0.81) - 0.035, dot(q, normalize(vec2(1.0, -1.0))) + 0.15));
    } else if (kind == 11) { // Cannonball
        float r = length(q);
        o = layer(o, col * 0.5, r - 0.9);
        o = layer(o, col, r - 0.82);
        float shine = 1.0 - smoothstep(0.0, 0.42, length(q - vec2(-0.3, 0.32)));
        o.rgb = mix(o.rgb, vec3(o.a), shine * 0.55 * step(r, 0.82));
    } else if (kind == 12) { // Heart
        float d = sdHeart((q - vec2(0.0, -0.86)) / 1.62) * 1.62;
        o = layer(o, hasAccent ? acc : col * 0.5, d - 0.07);
        o = layer(o, col, d);
        o = layer(o, mix(col, vec3(1.0), 0.55), sdEllipse(rot(q - vec2(-0.4, 0.38), -35.0), vec2(0.18, 0.1)));
    } else if (kind == 13) { // Anchor
        vec2 a = vec2(abs(q.x), q.y);
        float ring = abs(length(q - vec2(0.0, 0.68)) - 0.15) - 0.065;
        float shank = sdSeg(q, vec2(0.0, 0.5), vec2(0.0, -0.8)) - 0.085;
        float stock = sdSeg(q, vec2(-0.38, 0.3), vec2(0.38, 0.3)) - 0.075;
        float arc = max(abs(length(q - vec2(0.0, 0.02)) - 0.8) - 0.08, q.y + 0.2);
        float fluke = sdTri(a, vec2(0.9, 0.02), vec2(0.6, -0.3), vec2(0.98, -0.38));
        float d = min(min(ring, shank), min(stock, min(arc, fluke)));
        if (hasAccent) o = layer(o, acc, d - 0.07);
        o = layer(o, col, d);
    } else if (kind == 14) { // Flag
        vec3 pole = hasAccent ? acc : vec3(0.42, 0.3, 0.2);
        o = layer(o, pole, sdSeg(q, vec2(-0.62, -0.92), vec2(-0.62, 0.86)) - 0.065);
        o = layer(o, vec3(0.95, 0.78, 0.3), length(q - vec2(-0.62, 0.88)) - 0.1);
        vec2 c = q;
        c.y -= 0.08 * sin(q.x * 4.5 + 0.8);
        float cloth = sdBox(c - vec2(0.1, 0.46), vec2(0.68, 0.33));
        o = layer(o, col * 0.55, cloth - 0.05);
        o = layer(o, col, cloth);
        o = layer(o, mix(col, vec3(1.0), 0.4), max(cloth, abs(c.y - 0.46) - 0.07));
    } else if (kind == 15) { // Compass
        vec3 rim = hasAccent ? acc : vec3(0.78, 0.6, 0.3);
        float r = length(q);
        o = layer(o, rim * 0.7, r - 0.96);
        o = layer(o, rim, r - 0.9);
        o = layer(o, col, r - 0.76);
        vec2 a = abs(q);
        float ticks = min(length(a - vec2(0.0, 0.64)), length(a - vec2(0.64, 0.0))) - 0.055;
        o = layer(o, rim * 0.8, ticks);
        float needle = (abs(q.x) / 0.2 + abs(q.y) / 0.62 - 1.0) * 0.19;
        o = layer(o, vec3(0.9, 0.24, 0.2), max(needle, -q.y));
        o = layer(o, vec3(0.22, 0.26, 0.32), max(needle, q.y));
        o = layer(o, rim, r - 0.07);
    } else if (kind == 16) { // Palm
        vec3 trunk = hasAccent ? acc : vec3(0.6, 0.42, 0.25);
        float t = min(sdSeg(q, vec2(0.12, -0.95), vec2(0.04, -0.35)), sdSeg(q, vec2(0.04, -0.35), vec2(-0.06, 0.24)));
        o = layer(o, trunk * 0.6, t - 0.12);
        o = layer(o, trunk, t - 0.085);
        vec2 crown = vec2(-0.06, 0.28);
        float leaves = 10.0;
        for (int i = 0; i < 5; i++) {
            float ang = 170.0 - float(i) * 42.0;
            vec2 lp = rot(q - crown, -ang);
            lp.y += 0.32 * lp.x * lp.x;
            leaves = min(leaves, sdEllipse(lp - vec2(0.38, 0.0), vec2(0.42, 0.12)));
        }
        o = layer(o, col * 0.55, leaves - 0.06);
        o = layer(o, col, leaves);
        o = layer(o, trunk * 0.55, min(length(q - crown - vec2(0.08, -0.1)), length(q - crown - vec2(-0.09, -0.08))) - 0.085);
    } else if (kind == 17) { // Skull
        vec3 eye = hasAccent ? acc : vec3(0.1, 0.1, 0.14);
        float cran = length(q - vec2(0.0, 0.2)) - 0.64;
        float jaw = sdRoundBox(q - vec2(0.0, -0.44), vec2(0.38, 0.28), 0.1);
        float sil = min(cran, jaw);
        o = layer(o, eye, sil - 0.08);
        o = layer(o, col, sil);
        o = layer(o, eye, min(length(q - vec2(-0.25, 0.14)), length(q - vec2(0.25, 0.14))) - 0.18);
        o = layer(o, eye, sdTri(q, vec2(0.0, -0.04), vec2(0.09, -0.22), vec2(-0.09, -0.22)));
        float teeth = max(abs(mod(q.x + 0.075, 0.15) - 0.075) - 0.022, abs(q.y + 0.52) - 0.14);
        o = layer(o, eye, max(teeth, abs(q.x) - 0.26));
    } else if (kind == 18) { // Star
        float d = sdStar5(q + vec2(0.0, 0.06), 0.96, 0.46);
        o = layer(o, hasAccent ? acc : col * 0.6, d - 0.07);
        o = layer(o, col, d);
        o = layer(o, mix(col, vec3(1.0), 0.35), max(d + 0.04, q.x));
    } else if (kind == 19) { // Map
        vec3 ink = hasAccent ? acc : vec3(0.82, 0.22, 0.18);
        float sil = 10.0;
        for (int i = 0; i < 3; i++) {
            float cx = -0.58 + float(i) * 0.58;
            float oy = i == 1 ? -0.07 : 0.07;
            float d = sdBox(q - vec2(cx, oy), vec2(0.29, 0.62));
            sil = min(sil, d);
        }
        o = layer(o, col * 0.45, sil - 0.06);
        for (int i = 0; i < 3; i++) {
            float cx = -0.58 + float(i) * 0.58;
            float oy = i == 1 ? -0.07 : 0.07;
            o = layer(o, col * (i == 1 ? 0.82 : 1.0), sdBox(q - vec2(cx, oy), vec2(0.29, 0.62)));
        }
        float dots = min(min(length(q - vec2(-0.6, -0.38)), length(q - vec2(-0.38, -0.1))),
                         min(length(q - vec2(-0.12, 0.12)), length(q - vec2(0.16, 0.02)))) - 0.055;
        o = layer(o, ink, dots);
        vec2 x = q - vec2(0.46, -0.2);
        o = layer(o, ink, min(sdSeg(x, vec2(-0.14, -0.14), vec2(0.14, 0.14)), sdSeg(x, vec2(-0.14, 0.14), vec2(0.14, -0.14))) - 0.05);
    } else if (kind == 20) { // Pause
        vec2 a = vec2(abs(q.x), q.y);
        o = layer(o, col, sdRoundBox(a - vec2(0.32, 0.0), vec2(0.15, 0.66), 0.06));
    } else if (kind == 21) { // Sail
        vec3 wood = hasAccent ? acc : vec3(0.55, 0.37, 0.22);
        o = layer(o, wood, sdSeg(q, vec2(-0.44, -0.72), vec2(-0.44, 0.96)) - 0.055);
        float sail = max(sdEllipse(q - vec2(-0.38, 0.1), vec2(0.98, 0.78)), -(q.x + 0.38));
        o = layer(o, col * 0.62, sail - 0.05);
        o = layer(o, col, sail);
        o = layer(o, col * 0.8, max(sail + 0.03, abs(abs(q.y - 0.1) - 0.3) - 0.022));
        o = layer(o, wood, sdQuad(q, vec2(-0.9, -0.66), vec2(0.9, -0.66), vec2(0.56, -0.96), vec2(-0.56, -0.96)));
    } else if (kind == 22) { // Cannon
        vec3 wood = hasAccent ? acc : vec3(0.55, 0.37, 0.22);
        vec2 b = rot(q - vec2(0.02, 0.12), 20.0);
        float barrel = min(sdRoundBox(b - vec2(0.05, 0.0), vec2(0.72, 0.19), 0.15),
                           min(sdRoundBox(b - vec2(0.72, 0.0), vec2(0.08, 0.25), 0.04), length(b + vec2(0.74, 0.0)) - 0.15));
        float wheel = length(q - vec2(-0.18, -0.46)) - 0.38;
        o = layer(o, col * 0.4, min(barrel, wheel) - 0.07);
        o = layer(o, col, barrel);
        o = layer(o, mix(col, vec3(1.0), 0.3), max(barrel, -(b.y - 0.06)));
        o = layer(o, wood, wheel);
        o = layer(o, wood * 0.55, abs(length(q - vec2(-0.18, -0.46)) - 0.22) - 0.03);
        o = layer(o, col * 0.4, length(q - vec2(-0.18, -0.46)) - 0.08);
    } else if (kind == 23) { // Hull
        vec3 stripe = hasAccent ? acc : col * 0.68;
        float hull = sdQuad(q, vec2(-0.96, 0.12), vec2(0.96, 0.12), vec2(0.62, -0.56), vec2(-0.62, -0.56));
        o = layer(o, vec3(0.3, 0.22, 0.16), sdSeg(q, vec2(0.0, 0.1), vec2(0.0, 0.92)) - 0.045);
        o = layer(o, vec3(0.86, 0.25, 0.2), sdTri(q, vec2(0.03, 0.92), vec2(0.38, 0.8), vec2(0.03, 0.68)));
        o = layer(o, col * 0.45, hull - 0.07);
        o = layer(o, col, hull);
        o = layer(o, stripe, max(hull, abs(q.y + 0.1) - 0.06));
        o = layer(o, col * 0.45, min(min(length(q - vec2(-0.4, -0.3)), length(q - vec2(0.0, -0.3))), length(q - vec2(0.4, -0.3))) - 0.065);
    } else if (kind == 24) { // Check
        float d = min(sdSeg(q, vec2(-0.6, 0.02), vec2(-0.18, -0.42)), sdSeg(q, vec2(-0.18, -0.42), vec2(0.64, 0.5)));
        if (hasAccent) o = layer(o, acc, d - 0.22);
        o = layer(o, col, d - 0.14);
    } else if (kind == 25) { // Lock
        vec3 metal = hasAccent ? acc : vec3(0.74, 0.77, 0.82);
        float shackle = max(abs(length(q - vec2(0.0, 0.22)) - 0.34) - 0.09, -(q.y - 0.22));
        shackle = min(shackle, sdBox(vec2(abs(q.x) - 0.34, q.y - 0.08), vec2(0.09, 0.15)));
        float body = sdRoundBox(q - vec2(0.0, -0.36), vec2(0.6, 0.44), 0.12);
        o = layer(o, metal * 0.5, min(shackle, body) - 0.06);
        o = layer(o, metal, shackle);
        o = layer(o, col, body);
        o = layer(o, col * 0.4, min(length(q - vec2(0.0, -0.28)) - 0.1, sdTri(q, vec2(0.0, -0.3), vec2(0.08, -0.56), vec2(-0.08, -0.56))));
    }
    return o;
}

// The kind being drawn: one per draw, so that each pixel runs only its own pictogram's code.
uniform int uKind;
void main() {
    int kind = uKind;
    float s = min(vHalf.x, vHalf.y);
    gAa = 1.0 / max(s, 1.0);
    vec2 q = vec2(vLocal.x, -vLocal.y) / max(s, 1.0);
    vec4 o = pictogram(kind, q, vColor.rgb, vAccent.rgb, vAccent.a > 0.0) * vColor.a;
    // Slider fills and other clipped quads end at this local x.
    if (vLocal.x > vParams.w) o = vec4(0.0);
    fragColor = o;
}
)";

} // namespace sw::uishader
