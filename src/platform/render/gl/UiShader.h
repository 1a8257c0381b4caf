#pragma once
// The UI's shaders: every element is a quad whose fragment shader draws its shape as a signed distance,
// so panels and buttons stay crisp at any scale and need no image files. Five small programs share
// one vertex layout: plain shapes and soft shadows, glows and sweeps, rings and diamonds, glyphs of the
// font's distance atlas, and copies of pictograms out of the picture atlas they were painted into; a
// sixth copies the UI's still layer onto the screen.

#include "platform/render/gl/Gl.h"

namespace sw::uishader {

// Quad kinds past the Sprite values.
inline constexpr float kGlyph = 200;
inline constexpr float kGlyphShadow = 201;
inline constexpr float kSoftShadow = 202;

// What every fragment program reads from the shared vertex program. All but the local point are the same
// at each corner of a quad, so they are flat: a software rasteriser then does not interpolate them for
// every pixel.
#define SW_UI_INPUTS                                                                                         \
    "in highp vec2 vLocal;\n"                                                                                \
    "flat in highp vec2 vHalf;\n"                                                                            \
    "flat in vec4 vColor;\n"                                                                                 \
    "flat in vec4 vAccent;\n"                                                                                \
    "flat in vec4 vOutline;\n"                                                                               \
    "flat in highp vec4 vParams;\n"                                                                          \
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
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec4 vAccent;
flat out vec4 vOutline;
flat out vec4 vParams;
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

// Plain shapes and soft shadows, all as one rounded box worked out once (UiRenderer hands each quad's
// box, radius and factors over in its corners): a software rasteriser runs every branch of a program,
// and works out every step for every pixel, so this one has no branch, and a shadow differs from a
// shape only in its factors. The UI covers more of the screen with this program than with any other.
// vHalf: the box less its corners' radius; vParams.yz: the radius and the outline's width (a shadow's
// blur); vAccent: the light from above per pixel, and the body's ramp from its edge inwards: its
// steepness, its value at the edge and how much of it is smoothed (a shape's ramp is a pixel wide and
// straight, a shadow's spans twice its blur and is smoothed). A clipped shape's corners end at its clip.
inline const char* kShapeFragment = SW_GLSL_HEADER SW_UI_INPUTS R"(
void main() {
    vec2 q = abs(vLocal) - vHalf;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.y;
    float a = clamp(0.5 - d, 0.0, 1.0);
    float x = clamp(vAccent.z - (d + vParams.z) * vAccent.y, 0.0, 1.0);
    // x itself for a shape, smoothstep(0, 1, x) for a shadow.
    float inner = x * ((1.0 - vAccent.w) + 2.0 * vAccent.w * x * (1.5 - x));
    // The face brightens a touch towards its top; the outline (clear where there is none) shows round
    // and through it.
    float body = vColor.a * inner;
    fragColor = vec4(vColor.rgb * (1.0 - vAccent.x * vLocal.y), 1.0) * body +
                vec4(vOutline.rgb, 1.0) * (vOutline.a * a) * (1.0 - body);
}
)";

// Glows and sweeps, apart from the plain shapes so that those do not pay for them.
inline const char* kEffectFragment = SW_GLSL_HEADER SW_UI_INPUTS SW_UI_BOX R"(
void main() {
    int kind = int(vParams.x + 0.5);
    vec4 color = vColor;
    vec4 o = vec4(0.0);
    if (kind == 5) {
        // Vignette: strongest at the edges, gone `outline` pixels in.
        float inside = -sdBox(vLocal, vHalf);
        float k = 1.0 - smoothstep(0.0, max(vParams.z, 1.0), inside);
        o = vec4(color.rgb, 1.0) * (color.a * k * k * clamp(0.5 + inside, 0.0, 1.0));
    } else if (kind == 6) {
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

// Rings and diamonds, outlined as the plain shapes are and lit evenly: a ring is as far from its
// circle's line as its half width (vAccent.z), a diamond straight from its sides (its normal in
// vAccent.zw).
inline const char* kRingFragment = SW_GLSL_HEADER SW_UI_INPUTS R"(
void main() {
    vec2 p = abs(vLocal);
    vec2 q = p - vHalf;
    float d = vParams.x < 3.5 ? abs(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.y) - vAccent.z
                              : dot(p, vAccent.zw) - vParams.y;
    float a = clamp(0.5 - d, 0.0, 1.0);
    float body = vColor.a * clamp(0.5 - (d + vParams.z), 0.0, 1.0);
    vec4 o = vec4(vColor.rgb, 1.0) * body + vec4(vOutline.rgb, 1.0) * (vOutline.a * a) * (1.0 - body);
    // Clipped quads end at this local x.
    if (vLocal.x > vParams.w) o = vec4(0.0);
    fragColor = o;
}
)";

// In high precision: llvmpipe works this program out at more than twice the cost in medium precision
// (measured: its edge's smoothing, not the atlas read), and a GPU's cost for so few steps is nothing.
inline const char* kGlyphFragment = SW_GLSL_HEADER SW_UI_INPUTS R"(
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

// The still layer copied onto the screen, texel for pixel. The plainest of copies, so that a software
// rasteriser can take its fast path for copying pictures.
inline const char* kLayerVertex = SW_GLSL_HEADER R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
inline const char* kLayerFragment = SW_GLSL_HEADER_MEDIUM R"(
uniform sampler2D uLayer;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uLayer, vUv);
}
)";

} // namespace sw::uishader
