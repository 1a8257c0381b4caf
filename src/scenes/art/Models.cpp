#include "scenes/art/Models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/MeshBuilder.h"
#include "scenes/art/Palette.h"

namespace sw::art {

namespace {

// Lays an outline drawn in x-y (y = forward) flat on the deck plane: y becomes +z, the extrusion depth
// runs vertically.
const Quat kFlat = Quat::euler(90, 0, 0);
// Turns a y-axis cylinder to run along z (barrels) or x (spars).
const Quat kAlongZ = Quat::euler(90, 0, 0);
const Quat kAlongX = Quat::euler(0, 0, 90);

std::vector<Vec2> hullOutline(float width, float length) {
    float w = width * 0.5f;
    float stern = -length * 0.45f;
    float bow = length * 0.55f;
    return {{-w * 0.85f, stern}, {w * 0.85f, stern}, {w, stern * 0.3f}, {w * 0.95f, bow * 0.35f},
            {w * 0.6f, bow * 0.75f}, {0, bow}, {-w * 0.6f, bow * 0.75f}, {-w * 0.95f, bow * 0.35f},
            {-w, stern * 0.3f}};
}

std::vector<Vec2> scaled(const std::vector<Vec2>& outline, float sx, float sy) {
    std::vector<Vec2> out;
    for (Vec2 p : outline) {
        out.push_back({p.x * sx, p.y * sy});
    }
    return out;
}

// A billowing sail between two yards, as a strip of two-sided quads.
void sail(MeshBuilder& b, float halfTop, float halfBottom, float top, float bottom, float z, float belly, Color c) {
    const int rows = 3;
    for (int r = 0; r < rows; ++r) {
        float t0 = static_cast<float>(r) / rows;
        float t1 = static_cast<float>(r + 1) / rows;
        auto rowY = [&](float t) { return top + (bottom - top) * t; };
        auto rowHalf = [&](float t) { return halfTop + (halfBottom - halfTop) * t; };
        auto rowZ = [&](float t) { return z + belly * std::sin(t * kPi); };
        const int cols = 2;
        for (int k = 0; k < cols; ++k) {
            float u0 = -1 + 2.0f * static_cast<float>(k) / cols;
            float u1 = -1 + 2.0f * static_cast<float>(k + 1) / cols;
            auto at = [&](float u, float t) {
                return Vec3{u * rowHalf(t), rowY(t), rowZ(t) + belly * 0.5f * (1 - u * u)};
            };
            b.quad(at(u0, t0), at(u1, t0), at(u1, t1), at(u0, t1), c, true);
        }
    }
}

} // namespace

MeshRef shipHull() {
    static const MeshRef mesh = [] {
        auto outline = hullOutline(1.1f, 2.4f);
        MeshBuilder b;
        b.extrude(outline, 0.42f, Color::white(), {.position = {0, 0.12f, 0}, .rotation = kFlat});
        b.extrude(scaled(outline, 0.78f, 0.9f), 0.3f, Color::white(), {.position = {0, -0.2f, 0}, .rotation = kFlat});
        return b.build();
    }();
    return mesh;
}

MeshRef shipTrim() {
    static const MeshRef mesh = [] {
        auto outline = hullOutline(1.1f, 2.4f);
        MeshBuilder b;
        // Deck, gunwale and keel.
        b.extrude(scaled(outline, 0.9f, 0.93f), 0.05f, kWoodLight, {.position = {0, 0.34f, 0}, .rotation = kFlat});
        b.extrude(scaled(outline, 1.04f, 1.02f), 0.07f, kWoodDark, {.position = {0, 0.31f, 0}, .rotation = kFlat});
        b.box({0.12f, 0.16f, 2.0f}, kWoodDark, {.position = {0, -0.38f, 0.05f}});
        // Stern cabin with its roof.
        b.box({0.86f, 0.34f, 0.5f}, kWood, {.position = {0, 0.52f, -0.78f}});
        b.box({0.94f, 0.06f, 0.58f}, kWoodDark, {.position = {0, 0.71f, -0.78f}});
        // Mast and yards.
        b.cylinder(0.05f, 2.3f, 8, kWoodDark, {.position = {0, 1.5f, 0.1f}});
        b.cylinder(0.035f, 1.35f, 6, kWoodDark, {.position = {0, 2.08f, 0.16f}, .rotation = kAlongX});
        b.cylinder(0.035f, 1.45f, 6, kWoodDark, {.position = {0, 0.98f, 0.2f}, .rotation = kAlongX});
        // Crow's nest.
        b.cylinder(0.16f, 0.1f, 8, kWood, {.position = {0, 2.3f, 0.1f}});
        // Cannon carriage.
        b.box({0.3f, 0.12f, 0.36f}, kWoodDark, {.position = {0, 0.41f, 0.82f}});
        return b.build();
    }();
    return mesh;
}

MeshRef shipMainSail() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        sail(b, 0.64f, 0.7f, 2.04f, 1.02f, 0.19f, 0.22f, Color::white());
        return b.build();
    }();
    return mesh;
}

MeshRef shipJib() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        b.triangle({0, 2.2f, 0.16f}, {0, 0.5f, 1.22f}, {0, 0.62f, 0.36f}, Color::white(), true);
        return b.build();
    }();
    return mesh;
}

MeshRef shipCannon() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        b.cylinder(0.075f, 0.56f, 10, Color::white(), {.position = {0, 0.5f, 0.9f}, .rotation = kAlongZ});
        b.cylinder(0.095f, 0.07f, 10, Color::white(), {.position = {0, 0.5f, 1.17f}, .rotation = kAlongZ});
        b.sphere(0.09f, 1, Color::white(), {.position = {0, 0.5f, 0.62f}});
        return b.build();
    }();
    return mesh;
}

MeshRef shipFlag() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        b.triangle({0, 2.7f, 0.1f}, {0, 2.48f, 0.1f}, {0, 2.59f, -0.42f}, kFlagRed, true);
        b.cylinder(0.02f, 0.35f, 5, kWoodDark, {.position = {0, 2.6f, 0.1f}});
        return b.build();
    }();
    return mesh;
}

MeshRef ghostShip() {
    static const MeshRef mesh = [] {
        struct Part {
            MeshRef mesh;
            Color color;
        };
        MeshBuilder b;
        for (const Part& part :
             {Part{shipHull(), kWood}, Part{shipTrim(), Color::white()}, Part{shipMainSail(), kSailWhite},
              Part{shipJib(), kSailWhite}, Part{shipCannon(), kIron}, Part{shipFlag(), Color::white()}}) {
            Mesh washed = *part.mesh;
            for (Vertex& v : washed.vertices) {
                v.color = lerp(v.color * part.color, kGhostPale, kGhostWash).withAlpha(1);
            }
            b.add(washed);
        }
        return b.build();
    }();
    return mesh;
}

MeshRef enemyShip() {
    static const MeshRef mesh = [] {
        auto outline = hullOutline(1.3f, 2.8f);
        MeshBuilder b;
        b.extrude(outline, 0.46f, kEnemyHull, {.position = {0, 0.12f, 0}, .rotation = kFlat});
        b.extrude(scaled(outline, 1.03f, 1.01f), 0.08f, kEnemyTrim, {.position = {0, 0.24f, 0}, .rotation = kFlat});
        b.extrude(scaled(outline, 0.78f, 0.9f), 0.32f, kEnemyHull, {.position = {0, -0.22f, 0}, .rotation = kFlat});
        b.extrude(scaled(outline, 0.9f, 0.93f), 0.05f, kWood, {.position = {0, 0.37f, 0}, .rotation = kFlat});
        b.box({1.0f, 0.4f, 0.6f}, kEnemyHull, {.position = {0, 0.58f, -0.9f}});
        b.box({1.08f, 0.06f, 0.68f}, kEnemyTrim, {.position = {0, 0.8f, -0.9f}});
        // Two masts with red sails.
        for (float z : {0.45f, -0.35f}) {
            float h = z > 0 ? 2.5f : 2.1f;
            b.cylinder(0.055f, h, 8, kWoodDark, {.position = {0, 0.35f + h * 0.5f, z}});
            b.cylinder(0.035f, 1.3f, 6, kWoodDark, {.position = {0, 0.3f + h * 0.9f, z + 0.05f}, .rotation = kAlongX});
            sail(b, 0.6f, 0.68f, 0.3f + h * 0.9f, 0.95f, z + 0.08f, 0.2f, kEnemySail);
        }
        // Black pennant and two guns at the bow.
        b.triangle({0, 3.0f, 0.45f}, {0, 2.74f, 0.45f}, {0, 2.87f, -0.1f}, Color::rgb8(24, 24, 28), true);
        for (float x : {-0.22f, 0.22f}) {
            b.cylinder(0.07f, 0.5f, 8, kIron, {.position = {x, 0.5f, 1.1f}, .rotation = kAlongZ});
        }
        return b.build();
    }();
    return mesh;
}

MeshRef islandBody() {
    static const MeshRef mesh = [] {
        // Built around y, then turned so that y becomes the body's z (its height axis). Heights are a third
        // of the world's, since the body is scaled by 3 along z.
        const Quat yToZ = Quat::euler(90, 0, 0);
        MeshBuilder b;
        // The beach meets the water just outside the collider (radius 0.8), so a ship run ashore touches
        // the sand rather than sailing into it; the sea's surf and shallows ring it (kIslandShore).
        b.lathe({{0.95f, -0.06f}, {0.86f, 0.008f}, {0.78f, 0.04f}, {0.66f, 0.07f}},
                14, {kSandWet, kSandWet, kSand, kSand}, {.rotation = yToZ});
        b.lathe({{0.62f, 0.075f}, {0.5f, 0.13f}, {0.3f, 0.2f}, {0.0f, 0.235f}},
                14, {kGrassDark, kGrass, kGrass, kGrass}, {.rotation = yToZ});
        return b.build();
    }();
    return mesh;
}

MeshRef rock() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        b.sphere(0.62f, 1, kRock, {.position = {0, 0.25f, 0}, .scale = {1.0f, 1.5f, 0.85f}});
        b.sphere(0.38f, 0, kRockDark, {.position = {0.42f, 0.0f, 0.2f}, .scale = {1.0f, 1.3f, 1.0f}});
        return b.build();
    }();
    return mesh;
}

namespace {

// A palm; the distant one keeps its silhouette with a four-sided trunk and no coconuts, at half the
// triangles.
MeshRef buildPalm(bool distant) {
    MeshBuilder b;
    // A trunk that bends as it rises, from well inside the island to the crown.
    Vec3 at{0, -1.0f, 0};
    const int segments = 6;
    const int sides = distant ? 4 : 6;
    for (int k = 0; k < segments; ++k) {
        float t = static_cast<float>(k) / segments;
        float len = 0.6f;
        float lean = 4 + 5 * t;
        Vec3 next = at + Vec3{0.07f * t, len, 0};
        Color c = k % 2 == 0 ? kPalmTrunk : Color::rgb8(170, 130, 86);
        Place place{.position = (at + next) * 0.5f, .rotation = Quat::euler(0, 0, -lean)};
        float radius = (0.1f - 0.04f * t) * (distant ? 1.15f : 1.0f), half = len * 0.51f;
        if (k + 1 < segments) {
            // Open rings: each one's ends lie inside its neighbours (or the island), where caps
            // would only cost triangles.
            b.lathe({{radius, -half}, {radius, half}}, sides, {c}, place);
        } else {
            b.cylinder(radius, half * 2, sides, c, place);
        }
        at = next;
    }
    // Fronds: long drooping leaves around the crown.
    const int leaves = 7;
    for (int k = 0; k < leaves; ++k) {
        float yaw = 360.0f * static_cast<float>(k) / leaves + 12;
        Quat turn = Quat::euler(0, yaw, 0);
        Vec3 root = at;
        Vec3 mid = at + turn * Vec3{0, 0.22f, 0.55f};
        Vec3 tip = at + turn * Vec3{0, -0.25f, 1.05f};
        Vec3 side = turn * Vec3{0.2f, 0, 0};
        Color c = k % 2 == 0 ? kPalmLeaf : kPalmLeafLight;
        b.triangle(root, mid + side, mid - side, c, true);
        b.triangle(mid + side, tip, mid - side, c, true);
    }
    for (int k = 0; k < (distant ? 0 : 3); ++k) {
        Quat turn = Quat::euler(0, 120.0f * static_cast<float>(k), 0);
        b.sphere(0.09f, 0, kCoconut, {.position = at + turn * Vec3{0, -0.1f, 0.12f}});
    }
    return b.build();
}

} // namespace

MeshRef palm() {
    static const MeshRef mesh = buildPalm(false);
    return mesh;
}

MeshRef distantPalm() {
    static const MeshRef mesh = buildPalm(true);
    return mesh;
}

MeshRef wreck() {
    static const MeshRef mesh = [] {
        auto outline = hullOutline(1.2f, 2.6f);
        MeshBuilder b;
        // The hull lies on its side, mostly under water; a broken mast and a torn sail stick out.
        Quat list = Quat::euler(-12, 0, 32);
        b.extrude(outline, 0.5f, kWetWood, {.position = {0, -0.35f, 0}, .rotation = list * kFlat});
        b.extrude(scaled(outline, 0.9f, 0.92f), 0.06f, kWoodDark,
                  {.position = list * Vec3{0, -0.08f, 0}, .rotation = list * kFlat});
        b.cylinder(0.06f, 1.4f, 6, kWoodDark, {.position = {-0.35f, 0.35f, 0.15f}, .rotation = Quat::euler(0, 0, 38)});
        b.triangle({-0.55f, 0.6f, 0.2f}, {-0.95f, 0.1f, 0.35f}, {-0.3f, 0.15f, -0.25f}, Color::rgb8(220, 212, 190), true);
        b.cylinder(0.16f, 0.36f, 8, kWood, {.position = {0.7f, 0.02f, -0.6f}, .rotation = Quat::euler(70, 20, 0)});
        b.box({0.36f, 0.3f, 0.36f}, kWoodLight, {.position = {0.5f, 0.0f, 0.9f}, .rotation = Quat::euler(10, 30, 15)});
        return b.build();
    }();
    return mesh;
}

MeshRef crates() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        auto crate = [&](Vec3 at, float size, float yaw) {
            Quat r = Quat::euler(0, yaw, 0);
            b.box({size, size, size}, kWood, {.position = at, .rotation = r});
            // Dark bands round the crate.
            b.box({size * 1.04f, size * 0.14f, size * 1.04f}, kWoodDark, {.position = at + Vec3{0, size * 0.3f, 0}, .rotation = r});
            b.box({size * 1.04f, size * 0.14f, size * 1.04f}, kWoodDark, {.position = at - Vec3{0, size * 0.3f, 0}, .rotation = r});
        };
        crate({0, 0.12f, 0}, 0.62f, 8);
        crate({0.55f, 0.02f, 0.25f}, 0.42f, 35);
        b.cylinder(0.22f, 0.55f, 10, kWoodLight, {.position = {-0.5f, 0.05f, 0.2f}, .rotation = Quat::euler(90, 60, 0)});
        b.cylinder(0.23f, 0.06f, 10, kIron, {.position = {-0.5f, 0.05f, 0.2f}, .rotation = Quat::euler(90, 60, 0)});
        b.box({0.18f, 0.05f, 0.18f}, kGold, {.position = {0.02f, 0.45f, 0.02f}});
        return b.build();
    }();
    return mesh;
}

MeshRef edgeBuoys(float length, float spacing) {
    MeshBuilder b;
    const int count = std::max(1, static_cast<int>(std::lround(length / spacing)));
    const float step = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // Half a step in from each end, so that rows laid end to end keep the spacing.
        Vec3 at{-length * 0.5f + step * (static_cast<float>(i) + 0.5f), 0, 0};
        // Red and white by turns: a row that reads as a boundary from across the sea.
        Color body = i % 2 == 0 ? kFlagRed : kSailWhite;
        b.cylinder(0.36f, 0.5f, 6, body, {.position = at + Vec3{0, -0.1f, 0}});
        b.cone(0.32f, 0.7f, 6, body, {.position = at + Vec3{0, 0.4f, 0}});
    }
    return b.build();
}

MeshRef outpost() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        // A sandy islet with a trading hut, a pier into the sea, barrels and a flag.
        b.lathe({{3.5f, -0.2f}, {3.2f, 0.05f}, {2.8f, 0.2f}, {2.2f, 0.3f}}, 16, {kSandWet, kSandWet, kSand, kSand});
        b.lathe({{2.1f, 0.3f}, {1.6f, 0.42f}, {0.0f, 0.5f}}, 16, {kGrassDark, kGrass, kGrass});
        // Hut on stilts.
        for (float x : {-0.8f, 0.8f}) {
            for (float z : {-0.7f, 0.7f}) {
                b.cylinder(0.08f, 0.6f, 6, kWoodDark, {.position = {x, 0.6f, z}});
            }
        }
        b.box({1.9f, 0.12f, 1.7f}, kWoodDark, {.position = {0, 0.9f, 0}});
        b.box({1.6f, 1.1f, 1.4f}, kWoodLight, {.position = {0, 1.5f, 0}});
        b.box({0.45f, 0.7f, 0.06f}, kWoodDark, {.position = {0, 1.3f, 0.72f}});
        b.box({0.35f, 0.3f, 0.06f}, kLagoon, {.position = {-0.5f, 1.6f, 0.72f}});
        b.cone(1.45f, 0.9f, 4, kRoof, {.position = {0, 2.5f, 0}, .rotation = Quat::euler(0, 45, 0)});
        // Pier towards the south-east, where the ship moors.
        Quat pierTurn = Quat::euler(0, kPierTurn, 0);
        for (int k = 0; k < 15; ++k) {
            Vec3 at = pierTurn * Vec3{0, 0, 2.4f + 0.7f * static_cast<float>(k)};
            b.box({1.0f, 0.08f, 0.66f}, k % 2 == 0 ? kWood : kWoodLight, {.position = at + Vec3{0, 0.42f, 0}, .rotation = pierTurn});
            for (float side : {-0.45f, 0.45f}) {
                b.cylinder(0.06f, 1.0f, 6, kWoodDark, {.position = at + pierTurn * Vec3{side, 0, 0}});
            }
        }
        // Barrels, a flag pole and a lantern.
        b.cylinder(0.2f, 0.45f, 10, kWood, {.position = {1.3f, 0.55f, 1.1f}});
        b.cylinder(0.2f, 0.45f, 10, kWoodDark, {.position = {1.55f, 0.55f, 0.7f}});
        b.cylinder(0.04f, 2.6f, 6, kWoodDark, {.position = {-1.4f, 1.6f, -0.9f}});
        b.quad({-1.4f, 2.85f, -0.9f}, {-1.4f, 2.85f, -1.75f}, {-1.4f, 2.35f, -1.75f}, {-1.4f, 2.35f, -0.9f},
               Color::rgb8(40, 120, 210), true);
        b.sphere(0.12f, 1, kLantern, {.position = {0.9f, 1.9f, 0.85f}});
        return b.build();
    }();
    return mesh;
}

MeshRef beacon() {
    static const MeshRef mesh = [] {
        // A tall soft column: white, fading out towards its top, open at both ends.
        MeshBuilder b;
        std::vector<Vec2> profile{{1.3f, 0}, {1.1f, 6}, {0.9f, 18}, {0.7f, 36}};
        std::vector<Color> colors{Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.3f},
                                  Color{1, 1, 1, 0}};
        b.lathe(profile, 16, colors);
        return b.build();
    }();
    return mesh;
}

MeshRef chartArrow() {
    static const MeshRef mesh = [] {
        // Flat, lying on the sea, pointing along +z, seen from above: a dark rim under a white arrow.
        MeshBuilder b;
        auto arrow = [&b](float s, float y, Color c) {
            Vec3 tip{0, y, 1.5f * s}, left{-1.1f * s, y, -1.1f * s}, notch{0, y, -0.5f * s},
                right{1.1f * s, y, -1.1f * s};
            b.triangle(tip, right, notch, c, true);
            b.triangle(tip, notch, left, c, true);
        };
        arrow(1.3f, 0, Color::rgb8(20, 24, 34));
        arrow(1.0f, 0.05f, Color::white());
        return b.build();
    }();
    return mesh;
}

MeshRef chartRing() {
    static const MeshRef mesh = [] {
        MeshBuilder b;
        b.cylinder(2.2f, 0.1f, 20, Color::rgb8(20, 24, 34));
        b.cylinder(1.8f, 0.1f, 20, Color::white(), {.position = {0, 0.05f, 0}});
        b.cylinder(0.9f, 0.1f, 20, Color::rgb8(20, 24, 34), {.position = {0, 0.1f, 0}});
        return b.build();
    }();
    return mesh;
}

MeshRef chartAnchor() {
    static const MeshRef mesh = [] {
        const Color dark = Color::rgb8(20, 24, 34);
        MeshBuilder b;
        b.cylinder(1.9f, 0.1f, 24, dark);
        b.cylinder(1.65f, 0.1f, 24, Color::white(), {.position = {0, 0.05f, 0}});
        // The anchor, flat on the disc: ring, stock, shank and the arms curving up to their flukes.
        const float y = 0.1f;
        b.cylinder(0.26f, 0.1f, 12, dark, {.position = {0, y, 0.95f}});
        b.cylinder(0.12f, 0.1f, 10, Color::white(), {.position = {0, y + 0.02f, 0.95f}});
        b.box({1.0f, 0.1f, 0.16f}, dark, {.position = {0, y, 0.5f}});
        b.box({0.18f, 0.1f, 1.6f}, dark, {.position = {0, y, -0.1f}});
        const int pieces = 7;
        const float radius = 0.78f, low = -0.2f;
        for (int k = 0; k < pieces; ++k) {
            // From one side round the bottom to the other, the middle piece under the shank.
            float a = (200.0f + 140.0f * (static_cast<float>(k) + 0.5f) / pieces) * kDegToRad;
            Vec3 at{radius * std::cos(a), y, low + radius * std::sin(a)};
            float along = 90 - a / kDegToRad;
            b.box({0.36f, 0.1f, 0.16f}, dark, {.position = at, .rotation = Quat::euler(0, along, 0)});
        }
        for (float side : {-1.0f, 1.0f}) {
            float a = (side < 0 ? 200.0f : 340.0f) * kDegToRad;
            Vec3 tip{radius * std::cos(a), y, low + radius * std::sin(a)};
            b.triangle(tip + Vec3{0, 0, 0.34f}, tip + Vec3{-0.2f * side, 0, -0.08f},
                       tip + Vec3{0.2f * side, 0, -0.08f}, dark, true);
        }
        return b.build();
    }();
    return mesh;
}

} // namespace sw::art
