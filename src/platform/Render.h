#pragma once
// What the renderer draws: cameras, mesh renderers with their own materials, lighting.
// These components are plain state; the headless build draws nothing.

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

namespace sw {

// A viewport rectangle in fractions of the screen, origin top-left.
struct ViewRect {
    float x = 0, y = 0, w = 1, h = 1;
};

enum class Projection { Perspective, Orthographic };
enum class Clear { Sky, Color, DepthOnly };

struct CameraDesc {
    Projection projection = Projection::Perspective;
    float fieldOfView = 60;
    // Orthographic: half the view's height in world units.
    float orthographicHalfHeight = 5;
    float nearPlane = 0.3f;
    float farPlane = 400;
    ViewRect viewport{};
    // Lower depth draws first.
    int depth = 0;
    Clear clear = Clear::Sky;
    Color clearColor = Color::black();
    // Draw the sea surface and fog (off for a chart-like top view if wanted).
    bool drawSea = true;
    bool fog = true;
    // A border drawn around a corner view.
    Color frameColor = Color::clear();
    // Particles nearer the camera than this fade out (0: none), so a gun's own smoke does not blind a view
    // from its muzzle.
    float particleFadeNear = 0;
    // Meshes are cut away within this distance of the camera (0: none), and thin out in a fine pattern
    // over a band a third as deep beyond it, so a view from a ship's bow never shows the inside of the
    // rock or the hull it lies against. The sea and particles are not cut; the camera stays where it is.
    float nearClearance = 0;
    // The MeshRenderer layers this camera sees (a renderer shows when layerMask & cullMask is not 0).
    unsigned cullMask = ~0u;
    // What this camera shows moves only as ambience (a slow swing over rolling waves behind a menu):
    // while the player does nothing it may be drawn at a low rate.
    bool backdrop = false;
    // > 0: a chart-like view (an orthographic one) that is kept as a picture and drawn again this many
    // times a second, and at once when its viewport changes size; in between, the picture slides with
    // the camera, so only what moves on the chart lags. Such a view shows no particles.
    float refreshRate = 0;
};

class Camera : public Component {
public:
    explicit Camera(CameraDesc desc = {}) : desc_(desc) {}
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    const CameraDesc& desc() const { return desc_; }
    CameraDesc& desc() { return desc_; }

private:
    CameraDesc desc_;
    bool enabled_ = true;
};

struct Material {
    // Multiplies the vertex colours.
    Color color = Color::white();
    // Unlit: vertex colour times main colour, no sun (flashes, markers).
    bool unlit = false;
};

// How a mesh meets the water and the ground, for the renderer alone (no game rule reads it).
struct Footprint {
    // A soft blob shadow on the surface under it.
    bool shadow = false;
    // The blob is a rounded box rather than an ellipse (a pier, a building).
    bool boxy = false;
    // When size.x > 0, the box the blob lies under in place of the mesh's bounds (one part of a larger
    // mesh): centre and size in the mesh's own frame turned by yaw degrees about its y.
    Vec3 blobCentre{}, blobSize{};
    float blobYaw = 0;
    // How dark the blob is at its middle; 0: the renderer's own choice for its shape.
    float blobStrength = 0;
    // A wake and bow foam behind it while its object (or an ancestor) moves.
    bool wake = false;
    // > 0: the sea foams against it in a ring of this radius, in its own frame's x units (a beach).
    float shore = 0;
    // It is ground (an island): the blobs of what stands on it or near it lie on its surface.
    bool ground = false;
};

class MeshRenderer : public Component {
public:
    explicit MeshRenderer(MeshRef mesh = nullptr, Material material = {})
        : mesh_(std::move(mesh)), material_(material) {}
    const MeshRef& mesh() const { return mesh_; }
    // This renderer's own material: changing it changes this object only.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // Seen only by cameras whose cullMask includes the layer bit (minimap-only markers).
    unsigned layerMask() const { return layerMask_; }
    void setLayerMask(unsigned m) { layerMask_ = m; }
    const Footprint& footprint() const { return footprint_; }
    MeshRenderer& setFootprint(Footprint f) {
        footprint_ = f;
        return *this;
    }
    // A simpler mesh shown in its place wherever the mesh would span fewer than `belowPixels` pixels
    // on screen (scenery in the distance); none by default.
    MeshRenderer& setDistantMesh(MeshRef mesh, float belowPixels) {
        distantMesh_ = std::move(mesh);
        distantBelow_ = belowPixels;
        return *this;
    }
    const MeshRef& distantMesh() const { return distantMesh_; }
    float distantBelow() const { return distantBelow_; }

private:
    MeshRef mesh_;
    MeshRef distantMesh_;
    float distantBelow_ = 0;
    Footprint footprint_;
    Material material_;
    bool enabled_ = true;
    unsigned layerMask_ = 1;
};

// Scene-wide light and air; the renderer reads the first one in the scene.
class Environment : public Component {
public:
    Vec3 sunDirection = Vec3{-0.4f, -1.0f, 0.3f}.normalized();
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    Color skyAmbient{0.55f, 0.68f, 0.8f, 1};
    Color skyTop = Color::rgb8(92, 170, 232);
    Color horizon = Color::rgb8(200, 232, 246);
    Color fogColor = Color::rgb8(188, 226, 240);
    float fogStart = 40;
    float fogEnd = 140;
    Color seaDeep = Color::rgb8(12, 110, 140);
    Color seaShallow = Color::rgb8(40, 190, 200);
    float seaSize = 400;
};

} // namespace sw
