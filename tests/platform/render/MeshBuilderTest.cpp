/*
 * Builds small meshes with MeshBuilder and checks their geometry by calculation, without drawing
 * anything. Two helpers carry most of the work: one sums a signed volume, which exposes faces
 * wound inward, and the other compares stored normals with the winding of each triangle. The
 * volume means something only for a closed surface, so the open shapes, such as the mast, the quad
 * and the lone triangle, are checked by vertex counts, colours, bounds or normals instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/MeshBuilder.h"

namespace sw {
namespace {

// Signed volume by the divergence theorem: positive only when every face winds outward.
float signedVolume(const Mesh& m) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. On a
    // closed mesh the parts outside the shape cancel, so the shape need not contain the origin.
    float v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position;
        Vec3 b = m.vertices[m.indices[i + 1]].position;
        Vec3 c = m.vertices[m.indices[i + 2]].position;
        v += dot(a, cross(b, c)) / 6.0f;
    }
    return v;
}

// Each corner carries its face's own unit normal, agreeing with the winding.
void expectFlatNormals(const Mesh& m) {
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vec3 n = cross(b.position - a.position, c.position - a.position).normalized();
        for (const Vertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(v->normal.length(), 1.0f, 1e-4f);
            EXPECT_GT(dot(v->normal, n), 0.999f) << "triangle " << i / 3;
        }
    }
}

// A tolerance of zero means that no volume is expected, only a positive sign.
struct ShapeCase {
    const char* name;
    MeshBuilder builder;
    float volume;
    float tolerance;
};

TEST(MeshBuilder, ClosedShapesWindOutwardWithTheirVolume) {
    const Color red{1, 0, 0, 1};
    // The negative x scale mirrors the box, which would turn its faces inside out unless the
    // builder reverses their winding. The volume grows by |-1 * 2 * 1|, from 6 to 12.
    Place mirrored{.position = {3, 1, -2}, .rotation = Quat::euler(20, 35, 10), .scale = {-1, 2, 1}};
    std::vector<Vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<ShapeCase> cases;
    cases.push_back({"box", MeshBuilder().box({1, 2, 3}, red), 6.0f, 1e-4f});
    cases.push_back({"placed box", MeshBuilder().box({1, 2, 3}, red, mirrored), 12.0f, 1e-3f});
    // A regular n-gon prism: n/2 r^2 sin(2pi/n) h.
    cases.push_back(
        {"cylinder", MeshBuilder().cylinder(1, 2, 8, red), 8 * 0.5f * std::sin(2 * kPi / 8) * 2, 1e-3f});
    cases.push_back(
        {"cone", MeshBuilder().cone(1, 3, 6, red), 6 * 0.5f * std::sin(2 * kPi / 6) * 3 / 3, 1e-3f});
    // Flat facets only approximate the ball's 33.51, hence the wide tolerance.
    cases.push_back({"sphere", MeshBuilder().sphere(2, 3, red), 4.0f / 3 * kPi * 8, 0.3f});
    cases.push_back({"concave extrusion", MeshBuilder().extrude(lShape, 0.5f, red), 4 * 0.5f, 1e-4f});
    // The same L, area 2 + 2 = 4, walked the other way round: extrude must give outward faces for
    // either direction.
    std::vector<Vec2> clockwise(lShape.rbegin(), lShape.rend());
    cases.push_back({"clockwise outline", MeshBuilder().extrude(clockwise, 0.5f, red), 4 * 0.5f, 1e-4f});
    // A hull-like lathe: flat bottom, waist, flat top.
    std::vector<Vec2> hull = {{0, 0}, {1, 0}, {0.5f, 1}, {1, 2}, {0, 2}};
    // Profile points are radius and height. This one starts and ends at radius 0, which closes the
    // surface.
    cases.push_back({"lathe", MeshBuilder().lathe(hull, 32, {red}), 0, 0});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = c.builder.buildMesh();
        ASSERT_FALSE(m.vertices.empty());
        expectFlatNormals(m);
        float v = signedVolume(m);
        if (c.tolerance > 0) {
            EXPECT_NEAR(v, c.volume, c.tolerance);
        } else {
            EXPECT_GT(v, 0.0f);
        }
    }
}

TEST(MeshBuilder, SidesPointAwayFromTheAxisAndCapsAlongIt) {
    Mesh m = MeshBuilder().cylinder(1, 2, 12, Color::white()).buildMesh();
    int up = 0, down = 0, side = 0;
    for (const Vertex& v : m.vertices) {
        if (v.normal.y > 0.99f) {
            ++up;
            EXPECT_NEAR(v.position.y, 1.0f, 1e-5f);
        } else if (v.normal.y < -0.99f) {
            ++down;
            EXPECT_NEAR(v.position.y, -1.0f, 1e-5f);
        } else {
            ++side;
            EXPECT_GT(dot(v.normal, Vec3{v.position.x, 0, v.position.z}), 0.0f);
        }
    }
    // Corners are not shared between triangles: each cap is 12 triangles around a centre, and the
    // side is 12 quads of two triangles, 72 corners.
    EXPECT_EQ(up, 12 * 3);
    EXPECT_EQ(down, 12 * 3);
    EXPECT_EQ(side, 12 * 6);
}

TEST(MeshBuilder, KeepsColoursPlacementsAndAppendedMeshes) {
    std::vector<Color> rings = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
    MeshBuilder mast;
    mast.lathe({{0.2f, 0}, {0.2f, 1}, {0.1f, 2}}, 6, rings);
    Mesh part = mast.buildMesh();
    int green = 0;
    int red = 0;
    for (const Vertex& v : part.vertices) {
        // Bands take the colour of the ring they start from.
        red += v.color == rings[0] ? 1 : 0;
        green += v.color == rings[1] ? 1 : 0;
        EXPECT_NE(v.color, rings[2]) << "the top ring starts no band";
    }
    // Six segments make six quads a band, each with six corners.
    EXPECT_EQ(red, 6 * 6);
    EXPECT_EQ(green, 6 * 6);

    MeshBuilder ship;
    ship.box({1, 1, 1}, Color::white()).add(part, {.position = {0, 5, 0}, .scale = {2, 2, 2}});
    Mesh whole = ship.buildMesh();
    EXPECT_EQ(whole.vertices.size(), 36u + part.vertices.size());
    // The mast's top at height 2 is scaled first and then moved: 2 * 2 + 5 = 9. The bottom is the
    // unit box's, centred on the origin.
    EXPECT_NEAR(whole.boundsMax.y, 9.0f, 1e-5f);
    EXPECT_NEAR(whole.boundsMin.y, -0.5f, 1e-5f);
    expectFlatNormals(whole);
}

TEST(MeshBuilder, QuadsFaceTheSideTheyAreClockwiseFrom) {
    // Seen from -z (a viewer looking along +z), a, b, c, d run clockwise: up-left, up-right, down-right...
    Mesh m = MeshBuilder().quad({-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, Color::white()).buildMesh();
    ASSERT_EQ(m.vertices.size(), 6u);
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.z, -1.0f, 1e-6f);
    }
    // The last argument asks for both sides, so a second triangle follows with the opposite
    // normal; corners 0 and 3 belong to different sides, and their z values, -1 and 1, cancel.
    Mesh both = MeshBuilder().triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, Color::white(), true).buildMesh();
    ASSERT_EQ(both.vertices.size(), 6u);
    EXPECT_NEAR(both.vertices[0].normal.z + both.vertices[3].normal.z, 0.0f, 1e-6f);
}

} // namespace
} // namespace sw
