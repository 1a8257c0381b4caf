#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace sw {

namespace {

// How much of the sky shows through the sea (submerged wrecks and hulls stay faintly visible).
constexpr float kSeaAlpha = 0.9f;
// A kept view's picture outlives its camera's absence by this many seconds (a view switched off and
// on again keeps it; a scene's cameras that are gone let theirs go).
constexpr double kKeepUnseen = 1.0;
// Floats per mesh instance: the model matrix, the normal matrix, the material's colour.
constexpr int kInstanceFloats = 16 + 9 + 4;

// Lighting shared by meshes and the sea: sky ambient from above, sun from its direction.
#define SW_LIGHTING                                                                                          \
    "uniform highp vec3 uSunDir;\n"                                                                                \
    "uniform highp vec3 uSunColor;\n"                                                                              \
    "uniform highp vec3 uAmbient;\n"                                                                               \
    "uniform highp vec3 uCamPos;\n"                                                                              \
    "uniform highp vec3 uFogColor;\n"                                                                              \
    "uniform highp vec2 uFog;\n"                                                                                   \
    "uniform highp int uFogOn;\n"                                                                                  \
    "float fogAt(highp vec3 world) {\n"                                                                         \
    "    return uFogOn == 0 ? 0.0 : smoothstep(uFog.x, uFog.y, distance(world, uCamPos));\n"                   \
    "}\n"                                                                                                     \
    "vec3 fogged(vec3 c, highp vec3 world) { return mix(c, uFogColor, fogAt(world)); }\n"

// The sun's shadow map, for a point `s` in the map's own coordinates (0..1 across, its depth from the
// sun): 1 in the sun, 0 in the shadow of a caster. Four filtered taps soften the edge over about two
// texels; towards the map's border the shadows fade out rather than end on a line.
#define SW_SHADOW_LOOKUP                                                                                     \
    "uniform highp sampler2DShadow uShadowMap;\n"                                                            \
    "uniform highp float uShadowTexel;\n"                                                                    \
    "float sunShadow(highp vec3 s) {\n"                                                                      \
    "    highp float o = uShadowTexel;\n"                                                                    \
    "    float lit = texture(uShadowMap, vec3(s.xy + vec2(-o, -o), s.z));\n"                                 \
    "    lit += texture(uShadowMap, vec3(s.xy + vec2(o, -o), s.z));\n"                                       \
    "    lit += texture(uShadowMap, vec3(s.xy + vec2(-o, o), s.z));\n"                                       \
    "    lit += texture(uShadowMap, vec3(s.xy + vec2(o, o), s.z));\n"                                        \
    "    highp vec2 edge = abs(s.xy - 0.5) * 2.0;\n"                                                         \
    "    return mix(lit * 0.25, 1.0, smoothstep(0.85, 1.0, max(edge.x, edge.y)));\n"                         \
    "}\n"

// The mesh vertex shader after its header, with the fragment shader's variant defines: each variant hands
// on only what its fragment shader reads, since a software rasteriser interpolates every output for
// every pixel. The fog goes per corner: mesh faces are small beside the distances fog works over.
const char* kMeshVsBody = SW_LIGHTING R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per instance: the placement, its normal matrix and the material's colour.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMat;
layout(location = 10) in vec4 aMaterial;
uniform mat4 uViewProj;
uniform int uUnlit;
// What comes of a corner's normal or colour is flat, the face's own from its last corner: faces share
// their other corners (withSharedCorners), whose normals and colours are other faces'.
flat out vec4 vColor;
out float vFog;
#ifdef SW_NEAR_CUT
out vec3 vWorld;
#endif
#ifdef SW_SHADOW_MAP
// World to the shadow map's coordinates, and how far along its normal a point looks itself up there
// (so that a lit face does not shadow itself): the point's place in the map, and the face's step from
// it, which the map's affine transform lets go apart.
uniform mat4 uShadowMat;
uniform float uShadowNormal;
out vec3 vShadow;
flat out vec3 vShadowStep;
flat out vec3 vSunShare;
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
#ifdef SW_NEAR_CUT
    vWorld = world.xyz;
#endif
    vFog = fogAt(world.xyz);
    gl_Position = uViewProj * world;
    vec4 base = aColor * aMaterial;
#ifdef SW_SHADOW_MAP
    vShadow = vec3(0.5);
    vShadowStep = vec3(0.0);
    vSunShare = vec3(0.0);
#endif
    if (uUnlit == 1) {
        vColor = base;
        return;
    }
    // Faces carry their own normals, so lighting per corner is lighting per face: flat shading.
    vec3 n = normalize(aNormalMat * aNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 sunlight = uSunColor * sun * 0.62;
    vec3 light = uAmbient * (0.58 + 0.42 * sky) + sunlight;
    vColor = vec4(base.rgb * light, base.a);
#ifdef SW_SHADOW_MAP
    // What a shadow takes away: the sun's share of the light.
    vSunShare = sunlight / max(light, vec3(1e-3));
    // Faces that turn away from the sun look further out: their texels stretch along them.
    vShadow = (uShadowMat * world).xyz;
    vShadowStep = mat3(uShadowMat) * (n * (uShadowNormal * (3.0 - 2.0 * sun)));
#endif
}
)";

// The mesh fragment shader after its header. With SW_NEAR_CUT defined (a view with a near clearance) it
// draws nothing within uClearance of the camera and, over a band a third as deep beyond, a fine screen
// pattern thins what it draws, so the cut's edge reads as a fade. Only such views pay for the discard.
// With SW_SHADOW_MAP defined it looks itself up in the sun's shadow map. Such choices are made by
// building variants, not by branching on a uniform: a software rasteriser runs both sides of a branch.
const char* kMeshFsBody = SW_LIGHTING SW_SHADOW_LOOKUP R"(
flat in vec4 vColor;
in float vFog;
out vec4 fragColor;
#ifdef SW_NEAR_CUT
in highp vec3 vWorld;
uniform highp float uClearance;
#endif
#ifdef SW_SHADOW_MAP
in highp vec3 vShadow;
flat in highp vec3 vShadowStep;
flat in vec3 vSunShare;
#endif
void main() {
#ifdef SW_NEAR_CUT
    highp float near = distance(vWorld, uCamPos) / uClearance;
    highp float pattern = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    if (near < 1.0 + pattern / 3.0) {
        discard;
    }
#endif
    vec3 c = vColor.rgb;
#ifdef SW_SHADOW_MAP
    if (vSunShare.r + vSunShare.g + vSunShare.b > 0.0) {
        c *= 1.0 - vSunShare * (1.0 - sunShadow(vShadow + vShadowStep));
    }
#endif
    fragColor = vec4(mix(c, uFogColor, vFog), vColor.a);
}
)";

// The sea's vertex shader after its header; with SW_SEA_FOAM defined (the blocks near a beach or a
// wake) it also finds each corner's nearest beach and wake for the fragment shader's foam.
//
// The sea is flat-shaded: every triangle's light, glint and sheen are worked out once, by the corner
// that gives the triangle its flat values (the last, in OpenGL ES). Each grid point comes twice so that
// every triangle has a corner of its own, which carries the other two corners and so knows its facet.
const char* kSeaVsBody = SW_LIGHTING R"(
layout(location = 0) in vec2 aGrid;
// The other two corners of the triangle whose flat values this corner gives.
layout(location = 1) in vec4 aOthers;
uniform vec2 uOrigin;
uniform float uSize;
uniform highp float uTime;
uniform mat4 uViewProj;
uniform vec3 uHorizon;
uniform int uGlints;
#ifdef SW_SHADOW_MAP
// World to the sun's shadow map.
uniform mat4 uShadowMat;
out vec3 vShadow;
#endif
#ifdef SW_SEA_FOAM
// Wakes: the bow and heading (xy, zw), then speed, beam and hull length.
uniform vec4 uWakeA[6];
uniform vec3 uWakeB[6];
uniform int uWakes;
// Beaches: the centre and the first row of the map into the beach's frame, then its second row.
uniform vec4 uShoreA[8];
uniform vec2 uShoreB[8];
uniform int uShores;
out vec3 vWorld;
// This point in the frame of its nearest beach (the waterline is the unit circle) and of its nearest
// wake (behind the bow, beside the keel), with that wake's speed, beam and hull. Both are linear in
// the point, so they interpolate exactly wherever a triangle's corners share their beach and wake.
// Which beach and wake those are: a fragment whose corners disagree (a fraction) shades neither.
out vec2 vShore;
out vec2 vWake;
out vec3 vWakeShape;
out vec2 vWhich;
#endif
uniform vec3 uDeep;
uniform vec3 uShallow;
// The water's colour by its height: deep in the troughs, shallower towards the crests. It changes little
// across a facet, so it is worked out at the corners.
out vec3 vBase;
// The height (for the crests' foam-white tops) and the fog.
out vec2 vHeightFog;
// Towards the camera: the glints and the sun's path follow the eye across each facet.
out vec3 vToCam;
// The facet's light, which multiplies the water's colour, and what the sky's reflection adds to it;
// the sun's colour for its glints, less what the reflection takes; the facet's normal and a calmer one.
flat out vec3 fLight;
flat out vec3 fAdd;
flat out vec3 fSun;
flat out vec3 fNormal;
flat out vec3 fCalm;
float square(float x) { return x * x; }
// A few long swells and shorter chop, all travelling; kept longer than two grid cells and low
// enough that hulls riding at y = 0 keep their sides out of the water.
float wave(vec2 p, float t) {
    float h = 0.075 * sin(dot(p, vec2(0.21, 0.13)) + t * 0.9);
    h += 0.055 * sin(dot(p, vec2(-0.16, 0.27)) + t * 1.25);
    h += 0.035 * sin(dot(p, vec2(0.43, -0.31)) + t * 1.7);
    h += 0.025 * sin(dot(p, vec2(-0.52, -0.38)) + t * 2.3);
    return h;
}
vec3 surface(vec2 grid) {
    vec2 xz = uOrigin + grid * uSize;
    return vec3(xz.x, wave(xz, uTime), xz.y);
}
void main() {
    vec3 p = surface(aGrid), b = surface(aOthers.xy), c = surface(aOthers.zw);
    vHeightFog = vec2(p.y, fogAt(p));
    float crest = smoothstep(-0.17, 0.2, p.y);
    vBase = mix(uDeep, uShallow, crest * crest * 0.85);
    // The facet's own normal: a low-poly sea.
    vec3 n = normalize(cross(b - p, c - p));
    if (n.y < 0.0) n = -n;
    // The swell is gentle; its facets are lit as if steeper so that they read.
    vec3 facet = normalize(n * vec3(7.0, 1.0, 7.0));
    float sun = max(dot(facet, -uSunDir), 0.0);
    vec3 light = uAmbient * 0.42 + uSunColor * sun * 0.5 + 0.16;
    vToCam = normalize(uCamPos - p);
    fNormal = n;
    // The sun's path on the water: a broad sheen on a calmer normal, so it follows the sun and the
    // eye across the sea rather than sparkling on single facets only.
    fCalm = normalize(vec3(n.x * 0.4, 1.0, n.z * 0.4));
    // Glints and the sky's reflection belong to a view across the water, not to a chart-like top view.
    float glints = float(uGlints);
    float rim = 1.0 - max(dot(n, normalize(uCamPos - (p + b + c) / 3.0)), 0.0);
    float fresnel = square(square(rim)) * rim * 0.45 * glints;
    fLight = light * (1.0 - fresnel);
    fAdd = uHorizon * fresnel;
    fSun = uSunColor * ((1.0 - fresnel) * glints);
#ifdef SW_SEA_FOAM
    vec2 xz = p.xz;
    vWorld = p;
    vShore = vec2(100.0);
    vWhich = vec2(0.0);
    float nearest = 1e9;
    for (int i = 0; i < uShores; ++i) {
        vec2 d = xz - uShoreA[i].xy;
        vec2 q = vec2(dot(uShoreA[i].zw, d), dot(uShoreB[i], d));
        float r = dot(q, q);
        if (r < nearest) {
            nearest = r;
            vShore = q;
            vWhich.x = float(i);
        }
    }
    vWake = vec2(-1e3, 0.0);
    vWakeShape = vec3(0.0, 1.0, 1.0);
    nearest = 1e9;
    for (int i = 0; i < uWakes; ++i) {
        vec2 d = xz - uWakeA[i].xy;
        vec2 f = uWakeA[i].zw;
        // Measured from the middle of the hull.
        float r = length(d + f * (uWakeB[i].z * 0.5));
        if (r < nearest) {
            nearest = r;
            vWake = vec2(-dot(d, f), d.x * f.y - d.y * f.x);
            vWakeShape = uWakeB[i];
            vWhich.y = float(i);
        }
    }
#endif
#ifdef SW_SHADOW_MAP
    vShadow = (uShadowMat * vec4(p, 1.0)).xyz;
#endif
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The sea's fragment shader after its header (SW_SEA_FOAM as for the vertex shader, SW_SHADOW_MAP as for
// the meshes): the water's colour by its height, lit by its facet, and foam where it is asked for.
const char* kSeaFsBody = SW_LIGHTING SW_SHADOW_LOOKUP R"(
#ifdef SW_SHADOW_MAP
in highp vec3 vShadow;
#endif
in vec3 vBase;
in vec2 vHeightFog;
in vec3 vToCam;
flat in vec3 fLight;
flat in vec3 fAdd;
flat in vec3 fSun;
flat in vec3 fNormal;
flat in vec3 fCalm;
// Shared with the vertex shader, which works in high precision.
uniform highp vec3 uShallow;
uniform float uAlpha;
out vec4 fragColor;
float square(float x) { return x * x; }
#ifdef SW_SEA_FOAM
in highp vec3 vWorld;
in vec2 vShore;
in vec2 vWake;
in vec3 vWakeShape;
in vec2 vWhich;
uniform highp float uTime;
// Foam behind a hull: a churned strip astern, the two arms of the V spreading from the bow, a
// collar of spray at the bow itself; all fading with the distance behind the ship and its speed.
float wakeFoam() {
    float speed = vWakeShape.x, beam = vWakeShape.y, hull = vWakeShape.z;
    float reach = hull + 3.0 + speed * 2.0;
    float back = vWake.x;
    if (back < -beam || back > reach || fract(vWhich.y + 0.001) > 0.002) return 0.0;
    float side = abs(vWake.y);
    float fade = 1.0 - max(back, 0.0) / reach;
    float k = clamp(speed / 4.0, 0.2, 0.75);
    float arm = abs(side - beam * 0.45 - max(back, 0.0) * 0.3);
    float v = (1.0 - smoothstep(0.0, 0.12 + back * 0.025, arm)) * fade * fade;
    float astern = back - hull;
    float strip = (1.0 - smoothstep(beam * 0.15, beam * 0.4 + astern * 0.05, side)) *
                  step(0.0, astern) * fade * fade * 0.8;
    float bow = 1.0 - smoothstep(beam * 0.35, beam * 0.75, length(vWake));
    return k * max(max(v, strip), bow);
}
// Surf on the beach: a bright line at the waterline and a lapping band just outside it.
float shoreFoam(out float shallow) {
    float r = length(vShore);
    shallow = 1.0 - smoothstep(1.0, 1.45, r);
    if (r > 1.5 || fract(vWhich.x + 0.001) > 0.002) {
        shallow = 0.0;
        return 0.0;
    }
    float line = 1.0 - smoothstep(0.0, 0.07, abs(r - 1.0 - 0.02 * sin(uTime * 1.3)));
    float lap = (1.0 - smoothstep(1.0, 1.28, r)) * smoothstep(0.35, 0.9, sin(r * 38.0 - uTime * 1.6));
    return max(line, lap * 0.55);
}
#endif
void main() {
    float height = vHeightFog.x, fog = vHeightFog.y;
    vec3 base = vBase;
    float alpha = uAlpha;
#ifdef SW_SEA_FOAM
    float shallow;
    float foam = max(shoreFoam(shallow), wakeFoam());
    base = mix(base, uShallow, shallow * 0.45);
    // Foam breaks up into patches that drift with the water.
    vec2 q = vWorld.xz * 2.3;
    float grain = sin(q.x + sin(q.y * 1.3 + uTime)) * sin(q.y * 1.1 - sin(q.x * 0.7 - uTime * 0.8));
    foam = clamp(foam * smoothstep(-0.55, 0.35, grain + foam * 0.6 - 0.3), 0.0, 1.0);
#endif
    vec3 halfway = normalize(vToCam - uSunDir);
    // Whole powers by squaring: a software rasteriser pays a logarithm and an exponential for pow().
    float h2 = square(max(dot(fNormal, halfway), 0.0)), h8 = square(square(h2)), h16 = square(h8);
    float b2 = square(max(dot(fCalm, halfway), 0.0)), b8 = square(square(b2)), b32 = square(square(b8));
    float sunlit = square(square(h16)) * h16 * h8 * h2 * 0.45 + b32 * b32 * 0.35 + b8 * 0.05;
    vec3 c = base * fLight + fAdd + fSun * sunlit;
    c = mix(c, vec3(0.86, 0.96, 1.0), smoothstep(0.12, 0.18, height) * 0.35);
#ifdef SW_SEA_FOAM
    c = mix(c, vec3(0.95, 0.98, 1.0), foam * 0.85);
    // Foam hides what lies under the water.
    alpha = mix(alpha, 1.0, foam);
#endif
    // In a caster's shadow the water keeps the sky's bluish light only.
#ifdef SW_SHADOW_MAP
    c *= mix(vec3(0.5, 0.57, 0.66), vec3(1.0), sunShadow(vShadow));
#endif
    // Haze hides what lies under the water.
    fragColor = vec4(mix(c, uFogColor, fog), mix(alpha, 1.0, fog));
}
)";

// Vertex ids 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), whose triangle contains
// the whole -1..1 square, so no vertex buffer is needed. Depth comes out as exactly 1.0, the value
// the depth buffer is cleared to, which is why drawSky has to test with GL_LEQUAL. In an
// orthographic view the rays are parallel, so one direction serves every pixel.
const char* kSkyVs = SW_GLSL_HEADER R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform int uOrtho;
out vec3 vDir;
void main() {
    // One triangle that covers the viewport, behind everything drawn before it.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDir = uOrtho == 1 ? uForward : uForward + uRight * p.x * uTan.x + uUp * p.y * uTan.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Colours a pixel by the height e of its view direction. Dividing dir.xz by e projects the
// direction onto a flat cloud layer, and the added 0.08 keeps that finite at the horizon. s8 is
// the cosine of the angle to the sun raised to the 8th power, and its cube, the 24th, makes the
// tighter glow. The disc's edge runs between cosines 0.9985 and 0.9992, about 3.1 to 2.3 degrees
// from the sun's centre. At e = 0 the upper half ends in the pure fog colour, the one distant sea
// and meshes fade to.
const char* kSkyFs = SW_GLSL_HEADER R"(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uDeep;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uTime;
out vec4 fragColor;
float hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = p - i;
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + 1.0), f.x), f.y);
}
void main() {
    vec3 dir = normalize(vDir);
    float e = dir.y;
    vec3 c;
    if (e >= 0.0) {
        c = mix(uHorizon, uSkyTop, sqrt(clamp(e, 0.0, 1.0)));
        float s = max(dot(dir, -uSunDir), 0.0);
        float s8 = s * s;
        s8 = s8 * s8;
        s8 = s8 * s8;
        // Clouds on a flat layer overhead, drifting with the wind: thinner towards the horizon, where
        // the haze takes them.
        vec2 at = dir.xz / (e + 0.08) * 1.6 + vec2(uTime * 0.012, uTime * 0.005);
        float cover = noise(at) * 0.62 + noise(at * 2.7 + 5.2) * 0.38;
        float cloud = smoothstep(0.52, 0.78, cover) * smoothstep(0.02, 0.25, e);
        vec3 white = mix(vec3(1.0), uHorizon, 0.25) + uSunColor * s8 * 0.15;
        c = mix(c, white * (0.92 + 0.08 * cover), cloud * 0.85);
        // The sun: a bright disc with a glow, dimmed where a cloud passes over it.
        c += uSunColor * (smoothstep(0.9985, 0.9992, s) * 0.9 * (1.0 - cloud * 0.7) + s8 * s8 * s8 * 0.25);
        c = mix(uFogColor, c, smoothstep(0.0, 0.08, e));
    } else {
        // Under the horizon the sea covers most of this; what shows through it is deep water.
        c = mix(uFogColor, uDeep * 0.9, smoothstep(0.0, -0.3, e));
    }
    fragColor = vec4(c, 1.0);
}
)";

// The fog thins a blob at its corners: a blob is small beside the distances fog works over.
const char* kShadowVs = SW_GLSL_HEADER SW_LIGHTING R"(
layout(location = 0) in vec3 aPos;
// The corner in the blob's frame (xy), its darkness and how boxy it is.
layout(location = 1) in vec4 aShape;
uniform mat4 uViewProj;
out vec4 vShape;
void main() {
    vShape = vec4(aShape.xy, aShape.z * (1.0 - fogAt(aPos)), aShape.w);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kShadowFs = SW_GLSL_HEADER_MEDIUM R"(
in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 c = abs(vShape.xy);
    float r = mix(length(c), max(c.x, c.y), vShape.w);
    float a = vShape.z * (1.0 - smoothstep(0.4, 1.0, r));
    fragColor = vec4(0.02, 0.06, 0.1, a);
}
)";

// The shadow map's depth pass: only where each caster lies, seen from the sun.
const char* kDepthVs = SW_GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
}
)";

// Depth is written without any help from the fragment stage and the target has no colour buffer,
// yet an OpenGL ES program needs a fragment shader to link.
const char* kDepthFs = SW_GLSL_HEADER_MEDIUM R"(
void main() {}
)";

const char* kParticleVs = SW_GLSL_HEADER SW_LIGHTING R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
// The colour, fogged at the corners: a particle is small beside the distances fog works over.
out vec4 vColor;
void main() {
    vec3 world = aPos + (uRight * aCorner.x + uUp * aCorner.y) * (aSize * 0.5);
    vCorner = aCorner;
    vColor = vec4(fogged(aColor.rgb, world), aColor.a);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kParticleFs = SW_GLSL_HEADER_MEDIUM R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = smoothstep(1.0, 0.35, r);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// A kept view's picture copied into its viewport: one triangle over the viewport, each pixel the
// picture's texel `uShift` pixels from it (a fetch of a whole texel, nothing to filter).
const char* kPictureVs = SW_GLSL_HEADER R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPictureFs = SW_GLSL_HEADER_MEDIUM R"(
uniform highp ivec2 uShift;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texelFetch(uPicture, ivec2(gl_FragCoord.xy) + uShift, 0).rgb, 1.0);
}
)";

// A shader's source: its header, a line defining each of the names that is on, its body.
std::string variant(const char* header, std::initializer_list<std::pair<bool, const char*>> defines,
                    const char* body) {
    std::string source = header;
    for (auto [on, name] : defines) {
        if (on) {
            source += std::string("#define ") + name + " 1\n";
        }
    }
    return source + body;
}

// Drops alpha, as the light, fog and sky colours are vec3 uniforms in the shaders.
Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

void uniform3(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

// The inverse transpose of the model matrix's upper 3x3 (for normals under any scale), up to a
// positive factor, column-major as the shader reads it.
void normalMatrix(const Mat4& m, float* out) {
    // Reads by row and column, which hides Mat4's storage order from the formula below.
    auto a = [&](int r, int c) { return m.at(r, c); };
    float cof[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            // Taking the other two rows and columns in cyclic order builds the cofactor's sign in,
            // so no separate checkerboard of signs is needed. A scale of (2, 1, 1) has the
            // cofactors 1, 2, 2 on the diagonal, twice the inverse's 0.5, 1, 1; the vertex
            // shader's normalize removes that factor.
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // Of the determinant only the sign matters. A mirror (-1, 1, 1) has cofactors 1, -1, -1 and
    // determinant -1, and flipping them gives -1, 1, 1; without the flip a mirrored mesh would be
    // lit from the inside. Leaving out the division also keeps a model flattened to determinant 0
    // from producing infinities.
    float sign = det < 0 ? -1.0f : 1.0f;
    // Element (r, c) of the inverse transpose is cof[r][c] / det.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Column c starts at out[c * 3], the order in which pointInstances hands the three
            // columns to the shader.
            out[c * 3 + r] = cof[r][c] * sign;
        }
    }
}

// Writes one instance as 16 + 9 + 4 = 29 floats, 116 bytes. The order here, kInstanceFloats, the
// offsets in pointInstances and the attribute locations in kMeshVs and kDepthVs describe one
// layout and have to change together.
void appendInstance(std::vector<float>& out, const MeshDraw& d) {
    out.insert(out.end(), d.model.m, d.model.m + 16);
    float nm[9];
    normalMatrix(d.model, nm);
    out.insert(out.end(), nm, nm + 9);
    out.insert(out.end(), {d.color.r, d.color.g, d.color.b, d.color.a});
}

// Points the instance attributes of the bound vertex array at the bound buffer.
void pointInstances() {
    // A matrix attribute takes one location per column. The model matrix fills locations 3 to 6 at
    // bytes 0, 16, 32 and 48, the normal matrix 7 to 9 at 64, 76 and 88, and the colour is
    // location 10 at byte 100. glVertexAttribPointer records the buffer bound at the time of the
    // call, so the mesh's vertex array and the instance buffer must both be bound before this
    // runs.
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    auto at = [](std::size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
    }
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
}

} // namespace

// Looks a uniform up by name and remembers the answer, so the driver is asked once per name and
// program. A name the linker dropped is remembered as -1 too, and GL ignores a glUniform call on
// -1; that lets setLighting and setShadowLookup serve programs that use only some of their values.
GLint SceneRenderer::Program::at(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) {
        return it->second;
    }
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// Frees the GPU side only; the caller still has to erase the entry from meshes_, or a later draw
// would find dead names there. A mesh without indices has no index buffer, and GL ignores a delete
// of the name 0.
void SceneRenderer::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        release(m);
    }
    for (SeaGrid& g : seas_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.frameIbo);
    }
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowVbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    for (int x = 0; x < 2; ++x) {
        for (int map = 0; map < 2; ++map) {
            glDeleteProgram(mesh_[x][map].id);
            glDeleteProgram(sea_[x][map].id);
        }
    }
    for (Program* p : {&sky_, &particles_, &shadow_, &depth_, &picture_}) {
        glDeleteProgram(p->id);
    }
    for (KeptPicture& k : pictures_) {
        releasePicture(k);
    }
}

void SceneRenderer::buildSea(SeaDetail detail) {
    SeaGrid& g = seas_[static_cast<int>(detail)];
    buildSeaMesh(detail, g.mesh);
    if (g.mesh.indices.empty()) {
        return;
    }
    std::vector<float>& vertices = g.mesh.vertices;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    static_assert(kSeaVertexFloats == 6, "a sea vertex is uploaded as its point and two more");
    gl::packedFloatAttributes({2, 4});
    // Only the indices are wanted again, to pick each frame's blocks.
    std::vector<float>().swap(vertices);
    // Each frame's blocks in view go into this one, in the order that frame draws them.
    glGenBuffers(1, &g.frameIbo);
    glBindVertexArray(0);
}

std::string SceneRenderer::buildVariants(bool map) {
    std::string error;
    const std::string shadows = map ? " with the shadow map" : "";
    for (int x = 0; x < 2; ++x) {
        const std::string meshVs =
            variant(SW_GLSL_HEADER, {{x, "SW_NEAR_CUT"}, {map, "SW_SHADOW_MAP"}}, kMeshVsBody);
        const std::string meshFs =
            variant(SW_GLSL_HEADER_MEDIUM, {{x, "SW_NEAR_CUT"}, {map, "SW_SHADOW_MAP"}}, kMeshFsBody);
        // The foam's patterns run on world positions far from the origin: they keep high precision.
        const std::string seaVs =
            variant(SW_GLSL_HEADER, {{x, "SW_SEA_FOAM"}, {map, "SW_SHADOW_MAP"}}, kSeaVsBody);
        const std::string seaFs = variant(x ? SW_GLSL_HEADER : SW_GLSL_HEADER_MEDIUM,
                                          {{x, "SW_SEA_FOAM"}, {map, "SW_SHADOW_MAP"}}, kSeaFsBody);
        Program& mesh = mesh_[x][map];
        Program& sea = sea_[x][map];
        mesh.id = gl::buildProgram(meshVs.c_str(), meshFs.c_str(),
                                   ((x ? "mesh cut near" : "mesh") + shadows).c_str(), error);
        sea.id = mesh.id ? gl::buildProgram(seaVs.c_str(), seaFs.c_str(),
                                            ((x ? "sea with foam" : "sea") + shadows).c_str(), error)
                         : 0;
        if (!sea.id) {
            return error;
        }
        if (map) {
            for (Program* p : {&mesh, &sea}) {
                glUseProgram(p->id);
                glUniform1i(p->at("uShadowMap"), 1);
            }
        }
    }
    return {};
}

bool SceneRenderer::shadowPrograms() {
    if (mapVariants_ == Variants::None) {
        // The map's own program, which draws the sun's depths, with them.
        std::string error;
        depth_.id = gl::buildProgram(kDepthVs, kDepthFs, "depth", error);
        mapVariants_ = depth_.id && buildVariants(true).empty() ? Variants::Built : Variants::Failed;
        gl::releaseCompiler();
    }
    return mapVariants_ == Variants::Built;
}

std::string SceneRenderer::init() {
    std::string error;
    if (error = buildVariants(false); !error.empty()) {
        return error;
    }
    struct Source {
        Program* program;
        const char* vs;
        const char* fs;
        const char* name;
    };
    for (const Source& s :
         {Source{&sky_, kSkyVs, kSkyFs, "sky"}, Source{&particles_, kParticleVs, kParticleFs, "particle"},
          Source{&shadow_, kShadowVs, kShadowFs, "shadow"},
          Source{&picture_, kPictureVs, kPictureFs, "kept picture"}}) {
        s.program->id = gl::buildProgram(s.vs, s.fs, s.name, error);
        if (!s.program->id) {
            return error;
        }
    }
    buildSea(SeaDetail::Fine);
    buildSea(SeaDetail::Coarse);
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Position, corner, colour, size.
    gl::packedFloatAttributes({3, 2, 4, 1});

    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glGenBuffers(1, &shadowVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    // Position, shape (corner, darkness, boxiness).
    gl::packedFloatAttributes({3, 4});
    glBindVertexArray(0);

    // The programs with a shadow map look the sun's depths up on unit 1: a depth texture that compares
    // is bound there from the start (a tiny one until a view asks for a map), as a browser's WebGL
    // insists.
    glGenTextures(1, &shadowTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    gl::linearClampedTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    const GLushort far = 0xffff;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 &far);
    glActiveTexture(GL_TEXTURE0);
    warmUp(WarmUp::FirstFrame);
    framesBeforeRest_ = 2;
    return {};
}

namespace {

// The one mesh the warm-up draws.
const MeshRef& warmTriangle() {
    // Built on first use and then kept for the life of the program. The corners run clockwise as
    // seen from the origin looking along +z, the side that GL_CW treats as the front, so the
    // triangle is not culled.
    static const MeshRef triangle = [] {
        Mesh m;
        m.vertices = {{{-1, -1, 5}, {0, 0, -1}, Color::white()},
                      {{0, 1, 5}, {0, 0, -1}, Color::white()},
                      {{1, -1, 5}, {0, 0, -1}, Color::white()}};
        m.computeBounds();
        return std::make_shared<const Mesh>(std::move(m));
    }();
    return triangle;
}

} // namespace

void SceneRenderer::warmUp(WarmUp stage) {
    // One tiny view of every kind of thing, drawn into a single pixel of the bound target: the driver
    // builds each program's code for the states the frames use now rather than when a frame first
    // needs it. What the menu's first frame draws (meshes, the plain sea, the sky) is built before it;
    // what it never shows (the sea's foam, blob shadows, the chart kept as a picture, particles, the
    // view from a ship's bow, the sun's shadow map) just after it, so that none of it holds up the
    // first picture (a browser's software GL on one busy core showed the menu 0.2 s sooner so).
    const MeshRef& triangle = warmTriangle();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat cleared[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, cleared);
    RenderList list;
    list.light = {Vec3{-0.4f, -1.0f, 0.3f}.normalized(), Color::white(), Color::white(), Color::white(),
                  Color::white(), Color::white(), Color::white(), Color::white()};
    auto view = [&](bool ortho) {
        CameraView v;
        v.rect = {viewport[0], viewport[1], 1, 1};
        v.ortho = ortho;
        v.viewProj = Mat4::perspective(60, 1, 0.3f, 100) * Mat4::view({}, Quat::identity());
        for (bool unlit : {false, true}) {
            v.opaque.push_back(
                {triangle, Mat4::trs({}, Quat::identity(), Vec3::one()), Color::white(), unlit});
            v.batches.push_back({v.opaque.size() - 1, 1});
        }
        return v;
    };
    // As a first frame has it; in play also with the sea's foam (wakes and beaches) and blob shadows.
    auto firstFrame = [&](bool ortho, bool play) {
        CameraView v = view(ortho);
        v.translucent.push_back(
            {triangle, Mat4::trs({}, Quat::identity(), Vec3::one()), Color{1, 1, 1, 0.5f}});
        v.sea = {true, ortho ? SeaDetail::Coarse : SeaDetail::Fine, {}, 10, !ortho};
        if (play) {
            v.sea.wakes.push_back({{0, 5}, {0, 1}, 1, 1, 2});
            v.sea.shores.push_back({{0, 5}, {1, 0}, {0, 1}});
            v.shadows.push_back({{0, 0, 5}, {1, 0}, {0, 1}});
        }
        return v;
    };
    for (bool ortho : {false, true}) {
        list.cameras.push_back(firstFrame(ortho, stage == WarmUp::Rest));
    }
    if (stage == WarmUp::Rest) {
        // A chart kept as a picture draws into a target of its own format.
        CameraView kept = list.cameras.back();
        kept.refreshRate = 1;
        kept.keptMargin = 1;
        list.cameras.push_back(std::move(kept));
        for (bool ortho : {false, true}) {
            CameraView v = view(ortho);
            v.clear = Clear::Color;
            if (!ortho && mapVariants_ == Variants::Built) {
                v.shadowMap.active = true;
                v.shadowMap.size = 16;
                v.shadowMap.texel = 1;
                v.shadowMap.viewProj = Mat4::orthographic(8, 1, -20, 20);
                v.shadowMap.casters = v.opaque;
                v.shadowMap.batches = v.batches;
            }
            v.blended.push_back({{0, 0, 5}, 1, Color::white()});
            v.additive.push_back({{0, 0, 5}, 1, Color::white()});
            // The view from a ship's bow cuts away what lies at its lens.
            v.clearance = 1;
            list.cameras.push_back(std::move(v));
        }
        if (mapVariants_ == Variants::Built) {
            // The main view under the sun's shadow map: its meshes and its sea, foam and all.
            CameraView v = list.cameras[list.cameras.size() - 2];
            v.clearance = 0;
            v.sea = {true, SeaDetail::Fine, {}, 10, true};
            v.sea.wakes.push_back({{0, 5}, {0, 1}, 1, 1, 2});
            v.sea.shores.push_back({{0, 5}, {1, 0}, {0, 1}});
            list.cameras.push_back(std::move(v));
        }
    }
    gl::Counters ignored;
    draw(list, ignored);
    // The pixel goes back to what the target was cleared to.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], 1, 1);
    glClearColor(cleared[0], cleared[1], cleared[2], cleared[3]);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (auto it = meshes_.find(shapeOf(*triangle)); it != meshes_.end()) {
        release(it->second);
        meshes_.erase(it);
    }
}

const SceneRenderer::GpuMesh& SceneRenderer::upload(const MeshRef& mesh) {
    const std::uint64_t key = shapeOf(*mesh);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) {
        GpuMesh& known = it->second;
        if (mesh->shapeKey) {
            // Meshes built alike share one copy; it lives as long as any of them is drawn.
            if (known.source.expired()) {
                known.source = mesh;
            }
            return known;
        }
        // The same address may come back for a new mesh once the old one is gone.
        if (!known.source.expired() && known.source.lock() == mesh) {
            return known;
        }
        release(known);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    // Flat faces go up with their corners shared, about half as many: a software rasteriser fetches,
    // shades and clips every corner on the one drawing thread that its workers wait for.
    const std::optional<Mesh> shared = withSharedCorners(*mesh);
    const Mesh& up = shared ? *shared : *mesh;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(up.vertices.size() * sizeof(Vertex)),
                 up.vertices.data(), GL_STATIC_DRAW);
    static_assert(sizeof(Vertex) == 10 * sizeof(float), "Vertex is uploaded as packed floats");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    if (!up.indices.empty()) {
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        g.count = static_cast<GLsizei>(up.indices.size());
        if (up.vertices.size() <= 0x10000) {
            // 16-bit indices where they fit: half the index memory and bandwidth.
            std::vector<std::uint16_t> shortIndices(up.indices.begin(), up.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * 2),
                         shortIndices.data(), GL_STATIC_DRAW);
            g.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(up.indices.size() * 4),
                         up.indices.data(), GL_STATIC_DRAW);
            g.indexType = GL_UNSIGNED_INT;
        }
    } else {
        g.count = static_cast<GLsizei>(up.vertices.size());
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, g).first->second;
}

// Drops GPU copies whose source mesh no longer exists. The entry holds no ownership, so the CPU
// mesh dies with its last user and is noticed here. A shape still in use by another mesh is simply
// uploaded again at its next draw.
void SceneRenderer::forgetDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::draw(const RenderList& list, gl::Counters& counters) {
    if (framesBeforeRest_ > 0 && --framesBeforeRest_ == 0) {
        warmUp(WarmUp::Rest);
    }
    if (++frames_ % 120 == 0) {
        forgetDeadMeshes();
    }
    GLint target[4] = {};
    glGetIntegerv(GL_VIEWPORT, target);
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_SCISSOR_TEST);
    for (const CameraView& v : list.cameras) {
        shadowMap_ = nullptr;
        if (v.shadowMap.active && shadowPrograms()) {
            shadowMap_ = drawShadowMap(v.shadowMap, counters) ? &v.shadowMap : nullptr;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        }
        if (v.frameColor.a > 0) {
            int b = v.frameBorder;
            glScissor(v.rect.x - b, v.rect.y - b, v.rect.w + 2 * b, v.rect.h + 2 * b);
            glClearColor(v.frameColor.r, v.frameColor.g, v.frameColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (v.refreshRate > 0) {
            drawKept(v, list, static_cast<GLuint>(framebuffer), counters);
            continue;
        }
        glViewport(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
        glScissor(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
        clearView(v, list.light);
        drawView(v, list, counters);
    }
    shadowMap_ = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glViewport(target[0], target[1], target[2], target[3]);
    // A picture whose camera has gone (or has been switched off for a while) is let go.
    std::erase_if(pictures_, [&](KeptPicture& k) {
        bool gone = list.seconds - k.seenAt > kKeepUnseen;
        if (gone) {
            releasePicture(k);
        }
        return gone;
    });
}

void SceneRenderer::clearView(const CameraView& v, const Lighting& light) {
    glDepthMask(GL_TRUE);
    // A sky view starts as deep water: the sea is drawn before the sky, which then fills only what
    // neither the sea nor a mesh covers, and the slightly see-through sea shows this beneath it.
    const Color& deep = light.seaDeep;
    Color clear =
        v.clear == Clear::Color ? v.clearColor : Color{deep.r * 0.9f, deep.g * 0.9f, deep.b * 0.9f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::releasePicture(KeptPicture& k) {
    glDeleteFramebuffers(1, &k.fbo);
    glDeleteTextures(1, &k.texture);
    GLuint buffers[] = {k.colour, k.depth};
    glDeleteRenderbuffers(2, buffers);
    k.fbo = k.colour = k.depth = k.texture = 0;
    k.width = k.height = 0;
}

bool SceneRenderer::pictureTarget(KeptPicture& k, int width, int height) {
    if (k.fbo && k.width == width && k.height == height) {
        return true;
    }
    releasePicture(k);
    k.width = width;
    k.height = height;
    // The picture is drawn into renderbuffers and copied into a texture that is never drawn into: a
    // software rasteriser pays a flush, mid-frame, every time it reads a texture it has drawn into, which
    // was most of what a frame that only copies the picture cost.
    glGenRenderbuffers(1, &k.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, k.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &k.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, k.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenTextures(1, &k.texture);
    // Copied on whole texels: the corner shows the very pixels that were drawn.
    gl::pixelTarget(k.texture, width, height);
    glGenFramebuffers(1, &k.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, k.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, k.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, k.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        releasePicture(k);
        return false;
    }
    return true;
}

std::pair<int, int> SceneRenderer::cornerIn(const KeptPicture& k, const CameraView& v) {
    // The camera, at the middle of this frame's view, is found in the picture through the view the
    // picture was drawn with. That holds while the view turns and scales as it did then.
    Vec3 seen = k.viewProj.transformPoint(v.position);
    return {static_cast<int>(std::lround((seen.x + 1) * 0.5f * static_cast<float>(k.width) -
                                         static_cast<float>(v.rect.w) * 0.5f)),
            static_cast<int>(std::lround((seen.y + 1) * 0.5f * static_cast<float>(k.height) -
                                         static_cast<float>(v.rect.h) * 0.5f))};
}

bool SceneRenderer::redrawsPicture(const CameraView& v, double seconds) const {
    auto it = std::find_if(pictures_.begin(), pictures_.end(),
                           [&](const KeptPicture& k) { return k.camera == v.camera; });
    if (it == pictures_.end()) {
        return true;
    }
    const KeptPicture& k = *it;
    // A picture drawn for another size, turn or scale is drawn again.
    if (!k.fbo || k.width != v.rect.w + 2 * v.keptMargin || k.height != v.rect.h + 2 * v.keptMargin) {
        return true;
    }
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(k.viewProj.at(r, c) - v.viewProj.at(r, c)) >
                1e-5f * (std::fabs(v.viewProj.at(r, c)) + 1e-3f)) {
                return true;
            }
        }
    }
    // Slid past its margin, or time for the picture's next redraw (or the clock went back).
    auto [x, y] = cornerIn(k, v);
    return x < 0 || y < 0 || x + v.rect.w > k.width || y + v.rect.h > k.height || seconds < k.drawnAt ||
           seconds - k.drawnAt >= 1.0 / v.refreshRate - 1e-4;
}

void SceneRenderer::drawKept(const CameraView& v, const RenderList& list, GLuint framebuffer,
                             gl::Counters& counters) {
    auto it = std::find_if(pictures_.begin(), pictures_.end(),
                           [&](const KeptPicture& k) { return k.camera == v.camera; });
    if (it == pictures_.end()) {
        pictures_.push_back({.camera = v.camera});
        it = pictures_.end() - 1;
    }
    KeptPicture& k = *it;
    k.seenAt = list.seconds;
    const int width = v.rect.w + 2 * v.keptMargin, height = v.rect.h + 2 * v.keptMargin;
    // A view gathered only to copy its picture was asked the same question this frame.
    const bool due = !v.pictureOnly && redrawsPicture(v, list.seconds);
    if (!due && !k.fbo) {
        return;
    }
    auto [cornerX, cornerY] = due ? std::pair(v.keptMargin, v.keptMargin) : cornerIn(k, v);
    if (due) {
        if (!pictureTarget(k, width, height)) {
            // Without a picture the view is drawn as it is, its margin beyond the viewport cut off.
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(v.rect.x - v.keptMargin, v.rect.y - v.keptMargin, width, height);
            glScissor(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
            clearView(v, list.light);
            drawView(v, list, counters);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, k.fbo);
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
        clearView(v, list.light);
        drawView(v, list, counters);
        glBindTexture(GL_TEXTURE_2D, k.texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        k.drawnAt = list.seconds;
        k.viewProj = v.viewProj;
    }
    glViewport(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
    glScissor(v.rect.x, v.rect.y, v.rect.w, v.rect.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(picture_.id);
    glUniform2i(picture_.at("uShift"), cornerX - v.rect.x, cornerY - v.rect.y);
    glBindTexture(GL_TEXTURE_2D, k.texture);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counters.draw(GL_TRIANGLES, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Sends the uniforms declared by SW_LIGHTING. glUniform acts on the program in use, so p must be
// current already; the locations alone would not direct the values to it.
void SceneRenderer::setLighting(Program& p, const CameraView& view, const Lighting& light) {
    uniform3(p.at("uSunDir"), light.sunDirection);
    uniform3(p.at("uSunColor"), rgb(light.sunColor));
    uniform3(p.at("uAmbient"), rgb(light.skyAmbient));
    uniform3(p.at("uCamPos"), view.position);
    uniform3(p.at("uFogColor"), rgb(light.fogColor));
    glUniform2f(p.at("uFog"), light.fogStart, light.fogEnd);
    glUniform1i(p.at("uFogOn"), view.fog ? 1 : 0);
}

// Builds each pixel's ray from the camera's axes and the tangents tanX and tanY, so the sky turns
// with the camera and takes no account of its position. Face culling is off when this returns, and
// drawView switches it on again.
void SceneRenderer::drawSky(const CameraView& view, const Lighting& light, double seconds, gl::Counters& counters) {
    glUseProgram(sky_.id);
    Program& p = sky_;
    uniform3(p.at("uRight"), view.rotation * Vec3::right());
    uniform3(p.at("uUp"), view.rotation * Vec3::up());
    uniform3(p.at("uForward"), view.rotation * Vec3::forward());
    glUniform2f(p.at("uTan"), view.tanX, view.tanY);
    glUniform1i(p.at("uOrtho"), view.ortho ? 1 : 0);
    uniform3(p.at("uSkyTop"), rgb(light.skyTop));
    uniform3(p.at("uHorizon"), rgb(light.horizon));
    uniform3(p.at("uFogColor"), rgb(light.fogColor));
    uniform3(p.at("uDeep"), rgb(light.seaDeep));
    uniform3(p.at("uSunDir"), light.sunDirection);
    uniform3(p.at("uSunColor"), rgb(light.sunColor));
    glUniform1f(p.at("uTime"), static_cast<float>(std::fmod(seconds, 6283.1853)));
    // Drawn after the opaque meshes and the sea, only where they left the far plane showing.
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1.0, equal to the cleared buffer; GL_LESS would reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counters.draw(GL_TRIANGLES, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawMeshes(const CameraView& view, const std::vector<MeshDraw>& draws,
                               const std::vector<MeshBatch>& batches, gl::Counters& counters) {
    Program& p = meshProgram(view);
    glUniformMatrix4fv(p.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    setShadowLookup(p, shadowMap_);
    drawInstances(draws, batches, p.at("uUnlit"), counters);
}

SceneRenderer::Program& SceneRenderer::meshProgram(const CameraView& view) {
    const bool cut = view.clearance > 0;
    Program& p = mesh_[cut][shadowMap_ != nullptr];
    glUseProgram(p.id);
    if (cut) {
        glUniform1f(p.at("uClearance"), view.clearance);
    }
    return p;
}

// Draws each batch with one instanced call, for both the colour pass and the sun's depth pass. A
// batch is the range from first over count entries of draws, and its head decides mesh, winding
// and unlit for all of them, so entries that differ in these must not share a batch. The depth
// pass hands in -1 for unlit, which GL ignores.
void SceneRenderer::drawInstances(const std::vector<MeshDraw>& draws, const std::vector<MeshBatch>& batches,
                                  GLint unlit, gl::Counters& counters) {
    for (const MeshBatch& b : batches) {
        const MeshDraw& head = draws[b.first];
        // Comes before the vertex array is bound below, because a first upload ends with none
        // bound.
        const GpuMesh& g = upload(head.mesh);
        // After Mat4::view's z flip the world's clockwise front faces stay clockwise on screen.
        glFrontFace(head.mirrors ? GL_CCW : GL_CW);
        glUniform1i(unlit, head.unlit ? 1 : 0);
        // Each batch's instances go at the start of a fresh buffer: the attributes keep one layout (a
        // driver builds its vertex fetch per layout), and no draw waits on one before it.
        instanceData_.clear();
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            appendInstance(instanceData_, draws[i]);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                     instanceData_.data(), GL_STREAM_DRAW);
        pointInstances();
        auto n = static_cast<GLsizei>(b.count);
        if (g.indexType) {
            glDrawElementsInstanced(GL_TRIANGLES, g.count, g.indexType, nullptr, n);
        } else {
            glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, n);
        }
        // A mesh of 36 indices drawn 10 times counts as one draw call and 120 triangles.
        counters.draw(GL_TRIANGLES, g.count * n);
    }
    // The sea, the sky and the next pass expect the usual winding, whatever the last batch used.
    glFrontFace(GL_CW);
}

void SceneRenderer::drawView(const CameraView& view, const RenderList& list, gl::Counters& counters) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    if (!view.opaque.empty()) {
        Program& p = meshProgram(view);
        setLighting(p, view, list.light);
        drawMeshes(view, view.opaque, view.batches, counters);
    }
    if (view.sea.visible) {
        drawSea(view, list, counters);
    }
    if (view.clear == Clear::Sky) {
        drawSky(view, list.light, list.seconds, counters);
        glEnable(GL_CULL_FACE);
    }
    drawShadows(view, list.light, counters);
    if (!view.translucent.empty()) {
        Program& p = meshProgram(view);
        setLighting(p, view, list.light);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Back to front, each on its own.
        singles_.clear();
        for (std::size_t i = 0; i < view.translucent.size(); ++i) {
            singles_.push_back({i, 1});
        }
        drawMeshes(view, view.translucent, singles_, counters);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    drawParticles(view, list.light, counters);
    glBindVertexArray(0);
}

void SceneRenderer::seaUniforms(Program& p, const CameraView& view, const RenderList& list, bool foam) {
    const Lighting& light = list.light;
    glUseProgram(p.id);
    setLighting(p, view, light);
    glUniform2f(p.at("uOrigin"), view.sea.origin.x, view.sea.origin.y);
    glUniform1f(p.at("uSize"), view.sea.size);
    // Wrapped so the sines keep their precision in a long session.
    glUniform1f(p.at("uTime"), static_cast<float>(std::fmod(list.seconds, 6283.1853)));
    glUniformMatrix4fv(p.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    uniform3(p.at("uDeep"), rgb(light.seaDeep));
    uniform3(p.at("uShallow"), rgb(light.seaShallow));
    uniform3(p.at("uHorizon"), rgb(light.horizon));
    glUniform1f(p.at("uAlpha"), kSeaAlpha);
    glUniform1i(p.at("uGlints"), view.sea.glints ? 1 : 0);
    setShadowLookup(p, shadowMap_);
    if (!foam) {
        return;
    }
    float wakeA[kMaxWakes * 4] = {}, wakeB[kMaxWakes * 3] = {};
    auto wakes = static_cast<int>(std::min<std::size_t>(view.sea.wakes.size(), kMaxWakes));
    for (int i = 0; i < wakes; ++i) {
        const WakeDraw& w = view.sea.wakes[static_cast<std::size_t>(i)];
        std::copy_n(std::data({w.bow.x, w.bow.y, w.heading.x, w.heading.y}), 4, wakeA + i * 4);
        std::copy_n(std::data({w.speed, w.beam, w.length}), 3, wakeB + i * 3);
    }
    glUniform4fv(p.at("uWakeA"), kMaxWakes, wakeA);
    glUniform3fv(p.at("uWakeB"), kMaxWakes, wakeB);
    glUniform1i(p.at("uWakes"), wakes);
    float shoreA[kMaxShores * 4] = {}, shoreB[kMaxShores * 2] = {};
    auto shores = static_cast<int>(std::min<std::size_t>(view.sea.shores.size(), kMaxShores));
    for (int i = 0; i < shores; ++i) {
        const ShoreDraw& d = view.sea.shores[static_cast<std::size_t>(i)];
        std::copy_n(std::data({d.centre.x, d.centre.y, d.row0.x, d.row0.y}), 4, shoreA + i * 4);
        std::copy_n(std::data({d.row1.x, d.row1.y}), 2, shoreB + i * 2);
    }
    glUniform4fv(p.at("uShoreA"), kMaxShores, shoreA);
    glUniform2fv(p.at("uShoreB"), kMaxShores, shoreB);
    glUniform1i(p.at("uShores"), shores);
}

void SceneRenderer::drawSea(const CameraView& view, const RenderList& list, gl::Counters& counters) {
    SeaGrid& g = seas_[static_cast<int>(view.sea.detail)];
    // The blocks in view that may show foam first, then the rest: two draws, each of one kind.
    seaBlocks(view.sea, view.viewProj, seaBlocks_);
    seaOrder_.clear();
    std::size_t foamy = 0;
    if (seaBlocks_.size() + 1 == g.mesh.blockStart.size()) {
        for (std::uint8_t kind : {kSeaFoam, kSeaPlain}) {
            for (std::size_t b = 0; b < seaBlocks_.size(); ++b) {
                if (seaBlocks_[b] == kind) {
                    seaOrder_.insert(
                        seaOrder_.end(),
                        g.mesh.indices.begin() + static_cast<std::ptrdiff_t>(g.mesh.blockStart[b]),
                        g.mesh.indices.begin() + static_cast<std::ptrdiff_t>(g.mesh.blockStart[b + 1]));
                }
            }
            if (kind == kSeaFoam) {
                foamy = seaOrder_.size();
            }
        }
    }
    if (seaOrder_.empty()) {
        return;
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.frameIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(seaOrder_.size() * sizeof(std::uint16_t)),
                 seaOrder_.data(), GL_STREAM_DRAW);
    const std::pair<GLsizei, std::size_t> parts[] = {{static_cast<GLsizei>(foamy), 0},
                                                     {static_cast<GLsizei>(seaOrder_.size() - foamy), foamy}};
    for (int foam = 1; foam >= 0; --foam) {
        auto [count, first] = parts[1 - foam];
        if (count > 0) {
            seaUniforms(sea_[foam][shadowMap_ != nullptr], view, list, foam == 1);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint16_t)));
            counters.draw(GL_TRIANGLES, count);
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Gives the shadow texture the asked size and attaches it to a framebuffer with depth only.
// Returns whether that framebuffer can be used. Needs shadowTexture_ bound to unit 1, and may
// leave its own framebuffer bound.
bool SceneRenderer::shadowTarget(int size) {
    // The size is remembered even when the framebuffer turns out incomplete, so a size that failed
    // is not tried again every frame; asking for another size does try again.
    if (size == shadowSize_) {
        return shadowFbo_ != 0;
    }
    shadowSize_ = size;
    glActiveTexture(GL_TEXTURE1);
    // Null data allocates storage without filling it; drawShadowMap clears the depths before use.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glActiveTexture(GL_TEXTURE0);
    if (!shadowFbo_) {
        glGenFramebuffers(1, &shadowFbo_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // With no colour attachment, drawing and reading colour are both switched off for this
    // framebuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Deleting the bound framebuffer makes GL fall back to framebuffer 0; draw binds the
        // caller's one again.
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    return shadowFbo_ != 0;
}

// Renders the casters' depths as seen from the sun. On success the shadow framebuffer, the map's
// viewport and disabled culling are left behind; draw and drawView set these again before the view
// itself is drawn.
bool SceneRenderer::drawShadowMap(const ShadowMapDraw& map, gl::Counters& counters) {
    if (map.size <= 0 || !shadowTarget(map.size)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, map.size, map.size);
    // The scissor test is on throughout draw, so the box has to cover the map, or both the clear
    // and the casters would be cut to the last view's rectangle.
    glScissor(0, 0, map.size, map.size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Keeps the depth nearest to the sun in each texel, the first surface that stops its light.
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces: sails and flags are open shells. Pushed away from the sun by their slope, so that a
    // lit face does not find itself in front of itself.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.at("uViewProj"), 1, GL_FALSE, map.viewProj.m);
    drawInstances(map.casters, map.batches, -1, counters);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void SceneRenderer::setShadowLookup(Program& p, const ShadowMapDraw* map) {
    if (!map) {
        return;
    }
    // From the sun's clip space (-1..1) to the map's coordinates (0..1).
    Mat4 toMap;
    for (int i = 0; i < 3; ++i) {
        toMap.at(i, i) = 0.5f;
        toMap.at(i, 3) = 0.5f;
    }
    Mat4 m = toMap * map->viewProj;
    glUniformMatrix4fv(p.at("uShadowMat"), 1, GL_FALSE, m.m);
    glUniform1f(p.at("uShadowTexel"), 1.0f / static_cast<float>(map->size));
    glUniform1f(p.at("uShadowNormal"), map->texel * 1.5f);
}

void SceneRenderer::drawShadows(const CameraView& view, const Lighting& light, gl::Counters& counters) {
    if (view.shadows.empty()) {
        return;
    }
    shadowData_.clear();
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ShadowDraw& d : view.shadows) {
        for (const auto& c : kCorners) {
            Vec2 out = d.axisA * c[0] + d.axisB * c[1];
            Vec2 at = Vec2{d.centre.x, d.centre.z} + out;
            float y = d.centre.y + d.slope.x * out.x + d.slope.y * out.y;
            shadowData_.insert(shadowData_.end(),
                               {at.x, y, at.y, c[0], c[1], d.strength, d.boxy ? 1.0f : 0.0f});
        }
    }
    glUseProgram(shadow_.id);
    setLighting(shadow_, view, light);
    glUniformMatrix4fv(shadow_.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Pulled towards the eye so the ground under a blob does not cut through it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData_.size() * sizeof(float)),
                 shadowData_.data(), GL_STREAM_DRAW);
    auto count = static_cast<GLsizei>(view.shadows.size() * 6);
    glDrawArrays(GL_TRIANGLES, 0, count);
    counters.draw(GL_TRIANGLES, count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Draws the blended particles first and the additive ones over them, with depth tested but not
// written, so that solid things hide particles and particles do not hide each other.
void SceneRenderer::drawParticles(const CameraView& view, const Lighting& light, gl::Counters& counters) {
    if (view.blended.empty() && view.additive.empty()) {
        return;
    }
    glUseProgram(particles_.id);
    setLighting(particles_, view, light);
    glUniformMatrix4fv(particles_.at("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    uniform3(particles_.at("uRight"), view.rotation * Vec3::right());
    uniform3(particles_.at("uUp"), view.rotation * Vec3::up());
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawBillboards(view.blended, counters);
    // Adds the particle's colour, scaled by its alpha, to what is there, so the order within this
    // list does not matter. The blended list is drawn in the order given. The target's alpha stays
    // as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    drawBillboards(view.additive, counters);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Expands each billboard into two triangles of six vertices with 10 floats each, the 3, 2, 4, 1
// layout that init declared for particleVao_. Program, uniforms and blending come from
// drawParticles, where either list may be empty, hence the early return.
void SceneRenderer::drawBillboards(const std::vector<BillboardDraw>& billboards, gl::Counters& counters) {
    if (billboards.empty()) {
        return;
    }
    particleData_.clear();
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const BillboardDraw& b : billboards) {
        for (const auto& c : kCorners) {
            particleData_.insert(particleData_.end(), {b.position.x, b.position.y, b.position.z, c[0], c[1],
                                                       b.color.r, b.color.g, b.color.b, b.color.a, b.size});
        }
    }
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    auto count = static_cast<GLsizei>(billboards.size() * 6);
    glDrawArrays(GL_TRIANGLES, 0, count);
    counters.draw(GL_TRIANGLES, count);
}

} // namespace sw
