#pragma once
// What one frame of the 3D views draws, worked out without any graphics API: for every enabled camera
// by depth, its viewport and projection, the meshes it can see (culled, and sorted so that meshes
// drawn alike sit together), its translucent meshes back to front, its sea and its particles, plus the
// scene's light and air. buildRenderList() fills it from a scene; a backend (render/gl/) only draws it.
// Later passes (shadows, wakes, clouds) are more fields of CameraView or RenderList.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"

namespace sw {

class Scene;

// A viewport in target pixels, origin bottom-left as graphics APIs have it.
struct PixelRect {
    int x = 0, y = 0, w = 1, h = 1;
};

// The viewport of a camera's ViewRect (fractions, origin top-left) on a `width` x `height` target;
// never empty.
PixelRect viewportPixels(float x, float y, float w, float h, int width, int height);

// The sun, the sky and the air of the scene (its first Environment, or the defaults).
struct Lighting {
    Vec3 sunDirection;
    Color sunColor, skyAmbient, skyTop, horizon, fogColor, seaDeep, seaShallow;
    float fogStart = 40, fogEnd = 140;
};

// One mesh to draw with its own placement and material.
struct MeshDraw {
    MeshRef mesh;
    Mat4 model;
    Color color = Color::white();
    bool unlit = false;
    // The placement mirrors (a negative scale): front faces wind the other way.
    bool mirrors = false;
    // From the camera, for sorting translucent meshes.
    float distance = 0;
};

// What makes two meshes the same to draw: their shape key, or the mesh itself without one.
std::uint64_t shapeOf(const Mesh& mesh);

// A run of MeshDraws that share a shape, lighting and winding, so a backend can draw them as one.
struct MeshBatch {
    std::size_t first = 0, count = 0;
};

// The sea's grid: fine near the camera for a view across the water, a few cells for a small view.
enum class SeaDetail { Fine, Coarse };

// Foam behind a moving hull: where its bow cuts the water, its heading, how fast it goes, its beam.
struct WakeDraw {
    Vec2 bow;
    Vec2 heading;
    float speed = 0;
    float beam = 1;
    float length = 2;
};

// Surf around a beach: its centre on the water and the map from the water to the beach's own frame,
// in which the waterline is the unit circle (rows of a 2x2 matrix).
struct ShoreDraw {
    Vec2 centre;
    Vec2 row0, row1;
};

// The most wakes and beaches one sea shades (the nearest the camera).
inline constexpr int kMaxWakes = 6;
inline constexpr int kMaxShores = 8;

struct SeaDraw {
    bool visible = false;
    SeaDetail detail = SeaDetail::Fine;
    // The grid's centre on the water (in whole cells of the finest spacing) and its side in metres.
    Vec2 origin{};
    float size = 0;
    // Sun glints and the sky's reflection: for a view across the water, not a chart-like top view.
    bool glints = true;
    std::vector<WakeDraw> wakes;
    std::vector<ShoreDraw> shores;
};

// A soft dark patch on the surface under a mesh: its centre and its two half-axes on the ground, and
// the ground's rise per metre along world x and z (a blob on a slope of an island tilts with it).
struct ShadowDraw {
    Vec3 centre;
    Vec2 axisA, axisB;
    Vec2 slope;
    float strength = 0.4f;
    bool boxy = false;
};

// The ground the blobs lie on: the heights of one mesh whose footprint says it is ground, on a grid of
// points over the water, worked out once for the mesh and its placement and kept while both stay.
struct GroundGrid {
    MeshRef mesh;
    Mat4 model;
    // The grid's first point on the water, the metres between points, and the points along each side.
    Vec2 origin;
    float cell = 1;
    int points = 0;
    // Row by row from -z; kNoGround where the mesh does not cover the point.
    std::vector<float> heights;
    bool used = false;
    // The surface's height at a point on the water, between grid points; kNoGround off the mesh.
    float heightAt(Vec2 p) const;
};
inline constexpr float kNoGround = -100;

// `grid` for `mesh` placed by `model`: its highest surface at each point.
void rasterGround(MeshRef mesh, const Mat4& model, GroundGrid& grid);

// The sun's shadow map of a view: an orthographic view along the sun over the play area around the
// camera, whose depths the lit meshes and the sea compare themselves against.
struct ShadowMapDraw {
    bool active = false;
    // World to the sun's clip space (x and y across the map, z its depth from the sun).
    Mat4 viewProj;
    // Texels along each side, and the metres one texel spans.
    int size = 0;
    float texel = 0;
    // What casts into it, batched as the opaque meshes are.
    std::vector<MeshDraw> casters;
    std::vector<MeshBatch> batches;
};

// The shadow map's texels along each side.
inline constexpr int kShadowMapSize = 2048;

// The sun's view over the ground around (`centre`, on the water) within `radius` metres, casters up to
// `top` metres high, and `size` texels a side: fixed in its orientation and its span, its middle on
// whole texels, so that as the camera moves the shadows' edges stay where they are.
Mat4 sunView(Vec3 sunDirection, Vec2 centre, float radius, float top, int size, float& texel);

struct BillboardDraw {
    Vec3 position;
    float size = 0;
    Color color;
};

struct CameraView {
    // The camera's handle (its slot and generation): the same camera from frame to frame.
    std::uint64_t camera = 0;
    PixelRect rect;
    Vec3 position;
    Quat rotation;
    Mat4 viewProj;
    bool ortho = false;
    // Fog applies (perspective views that ask for it).
    bool fog = true;
    // Meshes are not drawn within this distance of the camera (CameraDesc::nearClearance).
    float clearance = 0;
    float tanX = 1, tanY = 1;
    Clear clear = Clear::Sky;
    Color clearColor = Color::black();
    // A border of `frameBorder` pixels around the viewport, when frameColor.a > 0.
    Color frameColor = Color::clear();
    int frameBorder = 0;
    // Opaque meshes, grouped into batches; translucent ones farthest first, each on its own.
    std::vector<MeshDraw> opaque;
    std::vector<MeshBatch> batches;
    std::vector<MeshDraw> translucent;
    SeaDraw sea;
    // Blob shadows, drawn in one pass after the sea.
    std::vector<ShadowDraw> shadows;
    // Or the sun's shadow map, drawn before the view.
    ShadowMapDraw shadowMap;
    // Blended particles farthest first, then additive ones (order free).
    std::vector<BillboardDraw> blended, additive;
    // What culling left out (for tests and figures).
    int culled = 0;
    // A kept view (CameraDesc::refreshRate): its picture's redraws a second, and the pixels its picture
    // reaches past the viewport on every side, which its viewProj and culling take in.
    float refreshRate = 0;
    int keptMargin = 0;
    // A kept view whose picture is copied as it stands this frame: nothing was gathered for it.
    bool pictureOnly = false;
};

struct RenderList {
    Lighting light;
    // Drives the waves.
    double seconds = 0;
    std::vector<CameraView> cameras;
    // The ground under the scene's blobs, kept from one build to the next while it stays in place.
    std::vector<GroundGrid> grounds;
    std::size_t meshDraws() const;
};

// Options for building the list: how big the target is and how big the UI draws.
struct RenderTarget {
    int width = 1;
    int height = 1;
    // Sizes the frames of corner views.
    float uiScale = 1;
    // Blob shadows under the meshes whose footprint asks for one, or the sun's shadow map.
    ShadowKind shadows = ShadowKind::Blob;
    // Whether a kept view's picture is drawn again this frame, asked once its camera and viewport
    // are set (the backend keeps the pictures); when not, the view is gathered as pictureOnly. None:
    // every view is gathered whole.
    std::function<bool(const CameraView&, double seconds)> redrawsPicture;
};

// Fills `out` (reusing its storage) with what `scene` shows this frame.
void buildRenderList(const Scene& scene, double seconds, const RenderTarget& target, RenderList& out);

// The sea grid's cells per side at each detail, and its finest spacing as a fraction of its size.
int seaCells(SeaDetail detail);
float seaFinestCell(SeaDetail detail);
// Where grid coordinate g (-0.5..0.5 along one side) lies on the water, in fractions of the grid's
// size: the fine grid's cells grow from the centre outwards.
float seaWarp(SeaDetail detail, float g);
// The sea's grid is drawn in square blocks of this many cells a side.
inline constexpr int kSeaBlockCells = 8;
// The sea's grid as it is drawn, flat-shaded: each triangle's flat values come from its last corner,
// so every grid point is two vertices (2 (z (cells + 1) + x) and the one after it) and each triangle ends
// on a vertex of its own. A vertex is kSeaVertexFloats floats: its point on the grid (as seaWarp places
// it, -0.5..0.5 a side), then the points of the other two corners of the triangle that ends on it.
// Triangles come in blocks of kSeaBlockCells cells a side, row by row from -z; block b's indices run
// from blockStart[b] to blockStart[b + 1]. Empty where the grid would not fit 16-bit indices.
inline constexpr int kSeaVertexFloats = 6;
struct SeaMesh {
    std::vector<float> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::size_t> blockStart;
};
void buildSeaMesh(SeaDetail detail, SeaMesh& out);
// What each block of a sea's grid needs, row by row from -z: nothing (it lies outside the view), plain
// water, or foam as well (surf, shallows or a wake may show in it: only those blocks pay for foam; a
// sea without glints, a chart-like top view, shows none).
enum SeaBlock : std::uint8_t { kSeaHidden, kSeaPlain, kSeaFoam };
void seaBlocks(const SeaDraw& sea, const Mat4& viewProj, std::vector<std::uint8_t>& out);

} // namespace sw
