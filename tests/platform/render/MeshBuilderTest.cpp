/*
 * Checks flat-shaded meshes by geometry instead of stored vertex lists, so a shape may be split
 * into triangles differently and still pass. Tests chain shapes on a MeshBuilder, take the Mesh
 * from buildMesh and measure its volume, normals, colours, bounds or vertex counts. signedVolume
 * and expectFlatNormals complement each other: the first catches faces turned inward, the second
 * normals that disagree with their own triangle. The last two tests pass built meshes to
 * withSharedCorners, which either merges corners while each face keeps its own last one, or
 * returns nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/MeshBuilder.h"

namespace sw {
namespace {

// Signed volume by the divergence theorem: positive only when every face winds outward.
float signedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, and its sixth of a triple product is
    // signed by the winding. On a closed mesh the parts outside the body cancel, so the origin
    // need not lie inside it, as with the box placed at (3, 1, -2).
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
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        // The reference normal comes from positions alone. The 0.999 limit below allows about 2.5
        // degrees between it and the stored one.
        Vec3 n = cross(b.position - a.position, c.position - a.position).normalized();
        for (const Vertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(v->normal.length(), 1.0f, 1e-4f);
            EXPECT_GT(dot(v->normal, n), 0.999f) << "triangle " << i / 3;
        }
    }
}

// A tolerance of 0 means that only the sign of the volume is checked, and the volume field is then
// ignored.
struct ShapeCase {
    const char* name;
    MeshBuilder builder;
    float volume;
    float tolerance;
};

TEST(MeshBuilder, ClosedShapesWindOutwardWithTheirVolume) {
    const Color red{1, 0, 0, 1};
    // The negative x scale mirrors the box, which turns its faces inside out unless the builder
    // reverses their winding. The volume grows by 1 * 2 * 1, from 6 to 12, and must stay positive.
    Place mirrored{.position = {3, 1, -2}, .rotation = Quat::euler(20, 35, 10), .scale = {-1, 2, 1}};
    // Area 2 * 1 + 1 * 2 = 4, with an inward corner at (1, 1); extruded by 0.5 it holds 2.
    std::vector<Vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<ShapeCase> cases;
    cases.push_back({"box", MeshBuilder().box({1, 2, 3}, red), 6.0f, 1e-4f});
    cases.push_back({"placed box", MeshBuilder().box({1, 2, 3}, red, mirrored), 12.0f, 1e-3f});
    // A regular n-gon prism: n/2 r^2 sin(2pi/n) h.
    cases.push_back(
        {"cylinder", MeshBuilder().cylinder(1, 2, 8, red), 8 * 0.5f * std::sin(2 * kPi / 8) * 2, 1e-3f});
    // A third of the prism's volume: 6 * 0.5 * sin(60 degrees) * 3 / 3, about 2.6.
    cases.push_back(
        {"cone", MeshBuilder().cone(1, 3, 6, red), 6 * 0.5f * std::sin(2 * kPi / 6) * 3 / 3, 1e-3f});
    // Flat facets only approximate the ball's 33.5, hence the wide tolerance.
    cases.push_back({"sphere", MeshBuilder().sphere(2, 3, red), 4.0f / 3 * kPi * 8, 0.3f});
    cases.push_back({"concave extrusion", MeshBuilder().extrude(lShape, 0.5f, red), 4 * 0.5f, 1e-4f});
    // The same outline run backwards must give the same positive volume, so callers may list the
    // points either way round.
    std::vector<Vec2> clockwise(lShape.rbegin(), lShape.rend());
    cases.push_back({"clockwise outline", MeshBuilder().extrude(clockwise, 0.5f, red), 4 * 0.5f, 1e-4f});
    // A hull-like lathe: flat bottom, waist, flat top.
    std::vector<Vec2> hull = {{0, 0}, {1, 0}, {0.5f, 1}, {1, 2}, {0, 2}};
    // The profile starts and ends at radius 0, which closes the solid; signedVolume means nothing
    // on an open one.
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
            // Corners of a 12-sided prism sit 15 degrees off their face's middle, so the product
            // is about 0.97, not 1; only its sign matters here.
            EXPECT_GT(dot(v.normal, Vec3{v.position.x, 0, v.position.z}), 0.0f);
        }
    }
    // Corners are not shared: a cap has 12 triangles of three vertices, and the wall has two
    // triangles for each of its 12 sides.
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
    // Six sides, each two triangles of three vertices, make 36 for a band.
    EXPECT_EQ(red, 6 * 6);
    EXPECT_EQ(green, 6 * 6);

    MeshBuilder ship;
    ship.box({1, 1, 1}, Color::white()).add(part, {.position = {0, 5, 0}, .scale = {2, 2, 2}});
    Mesh whole = ship.buildMesh();
    EXPECT_EQ(whole.vertices.size(), 36u + part.vertices.size());
    // Scale applies before position: the mast's top at 2 becomes 2 * 2 + 5 = 9. The lowest point
    // is still the unit box's, at -0.5.
    EXPECT_NEAR(whole.boundsMax.y, 9.0f, 1e-5f);
    EXPECT_NEAR(whole.boundsMin.y, -0.5f, 1e-5f);
    // The added part was scaled by 2, yet its normals must still have unit length.
    expectFlatNormals(whole);
}

TEST(MeshBuilder, QuadsFaceTheSideTheyAreClockwiseFrom) {
    // Seen from -z (a viewer looking along +z), a, b, c, d run clockwise: up-left, up-right, down-right...
    Mesh m = MeshBuilder().quad({-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, Color::white()).buildMesh();
    ASSERT_EQ(m.vertices.size(), 6u);
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.z, -1.0f, 1e-6f);
    }
    // The final true asks for both sides: vertices 0 to 2 form one face, 3 to 5 its reverse, so
    // their normals cancel.
    Mesh both = MeshBuilder().triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, Color::white(), true).buildMesh();
    ASSERT_EQ(both.vertices.size(), 6u);
    EXPECT_NEAR(both.vertices[0].normal.z + both.vertices[3].normal.z, 0.0f, 1e-6f);
}

TEST(MeshBuilder, SharedCornersKeepEveryFaceWithItsOwnLastCorner) {
    struct Case {
        const char* name;
        Mesh mesh;
    };
    const Color red = Color::rgb8(200, 40, 30), sand = Color::rgb8(230, 210, 150);
    const std::vector<Case> cases = {
        {"box", MeshBuilder().box({2, 1, 3}, red).buildMesh()},
        {"cylinder", MeshBuilder().cylinder(1, 2, 12, red).buildMesh()},
        {"sphere", MeshBuilder().sphere(1, 2, sand).buildMesh()},
        {"two shapes, two colours, one placed on the other",
         MeshBuilder().box({1, 1, 1}, red).cone(0.5f, 1, 8, sand, {.position = {0, 1, 0}}).buildMesh()},
        {"a two-sided quad",
         MeshBuilder().quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, red, true).buildMesh()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Mesh& m = k.mesh;
        std::optional<Mesh> shared = withSharedCorners(m);
        ASSERT_TRUE(shared);
        ASSERT_EQ(shared->indices.size(), m.indices.size());
        // Counts how many faces end on each shared vertex.
        std::vector<int> ends(shared->vertices.size(), 0);
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex* was[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                                    &m.vertices[m.indices[i + 2]]};
            const Vertex* now[3] = {&shared->vertices[shared->indices[i]],
                                    &shared->vertices[shared->indices[i + 1]],
                                    &shared->vertices[shared->indices[i + 2]]};
            // The same corners in the same order round, from some corner on.
            bool same = false;
            // Only rotations are tried, so a face with two corners swapped, and thus its winding
            // reversed, matches none.
            for (int turn = 0; turn < 3 && !same; ++turn) {
                same = true;
                for (int c = 0; c < 3; ++c) {
                    same = same && now[c]->position == was[(c + turn) % 3]->position;
                }
            }
            EXPECT_TRUE(same) << "face " << i / 3;
            // Only the last corner has to carry the face's normal and colour, since the other two
            // may belong to neighbouring faces. Any old corner serves for comparison, as all three
            // agree in these meshes.
            EXPECT_EQ(now[2]->normal, was[0]->normal) << "face " << i / 3;
            EXPECT_EQ(now[2]->color, was[0]->color) << "face " << i / 3;
            ++ends[shared->indices[i + 2]];
        }
        // One ending per vertex also means there can never be fewer vertices than faces.
        EXPECT_EQ(*std::max_element(ends.begin(), ends.end()), 1) << "a corner ends two faces";
        EXPECT_LT(shared->vertices.size(), m.vertices.size());
        EXPECT_EQ(shared->boundsMin, m.boundsMin);
        EXPECT_EQ(shared->boundsMax, m.boundsMax);
    }
    // Closed shapes share most of their corners: about one corner a face instead of three.
    EXPECT_LE(withSharedCorners(cases[2].mesh)->vertices.size(), cases[2].mesh.indices.size() / 2);
}

TEST(MeshBuilder, FacesWhoseCornersDifferKeepTheirCorners) {
    Mesh tinted = MeshBuilder().box({1, 1, 1}, Color::white()).buildMesh();
    // Index 4 is the middle corner of the second triangle. With two colours in one face, no single
    // last corner can stand for it, so the result is empty.
    tinted.vertices[tinted.indices[4]].color = Color::rgb8(10, 20, 30);
    EXPECT_FALSE(withSharedCorners(tinted));
    Mesh smooth = MeshBuilder().box({1, 1, 1}, Color::white()).buildMesh();
    // A diagonal normal matches no side of the box, so this corner is sure to differ from the
    // other two of its face.
    smooth.vertices[smooth.indices[0]].normal = Vec3{1, 1, 0}.normalized();
    EXPECT_FALSE(withSharedCorners(smooth));
}

} // namespace
} // namespace sw
