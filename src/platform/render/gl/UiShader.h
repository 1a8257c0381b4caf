#pragma once
// The UI's shaders: every element is a quad whose fragment shader draws its shape as a signed distance,
// so panels and buttons stay crisp at any scale and need no image files. Four small programs share
// one vertex layout: plain shapes and soft shadows, glows and sweeps, glyphs of the font's distance
// atlas, and copies of pictograms out of the picture atlas they were painted into; a fifth copies the
// UI's still layer onto the screen.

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
