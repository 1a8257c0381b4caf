#pragma once
// Builds low-poly, flat-shaded meshes in code, so the game needs no asset files. Every shape is added
// with a colour and a placement (position, rotation, scale) inside the mesh being built; faces get
// their own normals.
//
// Winding: the world is left-handed (x right, y up, z forward), so a front face lists its corners
// clockwise as seen from outside, and its normal is cross(b - a, c - a). The renderer culls back faces
// (glFrontFace(GL_CW) after Mat4::view's z flip). Every shape here comes out with outward faces; a
// placement with a negative scale mirrors the shape and the builder keeps the faces outward.

#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"

namespace sw {

struct Place {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale = Vec3::one();
};

class MeshBuilder {
public:
    // A box of full extents `size` centred on the placement.
    MeshBuilder& box(Vec3 size, Color color, Place at = {});
    // A cylinder along local y, `height` tall, centred; `segments` sides.
    MeshBuilder& cylinder(float radius, float height, int segments, Color color, Place at = {});
    // A cone along local y, base at -height/2, tip at +height/2.
    MeshBuilder& cone(float radius, float height, int segments, Color color, Place at = {});
    // A low-poly sphere (an icosphere of `detail` subdivisions, 0..3).
    MeshBuilder& sphere(float radius, int detail, Color color, Place at = {});
    // A surface of revolution about local y through the (radius, y) profile points, bottom to top.
    // Each ring may have its own colour (colors.size() == profile.size()) or all take colors[0].
    MeshBuilder& lathe(const std::vector<Vec2>& profile, int segments, const std::vector<Color>& colors,
                       Place at = {});
    // A flat polygon outline in the local x-y plane (counter-clockwise), extruded `depth` along z,
    // centred on z = 0. The outline may be concave if it is simple (ear clipping).
    MeshBuilder& extrude(const std::vector<Vec2>& outline, float depth, Color color, Place at = {});
    // One triangle or a quad (a, b, c, d in order), clockwise seen from its front; both faces when
    // twoSided.
    MeshBuilder& triangle(Vec3 a, Vec3 b, Vec3 c, Color color, bool twoSided = false);
    MeshBuilder& quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, bool twoSided = false);
    // Appends another mesh under a placement.
    MeshBuilder& add(const Mesh& other, Place at = {});

    MeshRef build() const;
    Mesh buildMesh() const;

private:
    void face(Vec3 a, Vec3 b, Vec3 c, Color color);
    std::vector<Vertex> vertices_;
};

} // namespace sw
