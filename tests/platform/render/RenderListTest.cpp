// What the renderer's front end decides to draw, read from its lists without any graphics API: which
// meshes each camera sees and in what order, how they batch, which sea each view gets, and how the
// UI's quads batch without breaking the painter's order. Also the quality a driver gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Effects.h"
#include "platform/MeshBuilder.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderList.h"
#include "platform/ui/UiDrawList.h"
#include "support/Harness.h"

namespace sw {
namespace {

MeshRef box(Color c = Color::white()) {
    return MeshBuilder().box({1, 1, 1}, c).build();
}

GameObject& meshAt(Scene& scene, const std::string& name, MeshRef mesh, Vec3 at, Material m = {}) {
    GameObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<MeshRenderer>(std::move(mesh), m);
    return o;
}

// A main camera at the origin looking along +z, and a small top view (a minimap) drawn after it.
void twoViews(Scene& scene) {
    scene.createObject("Sky").addComponent<Environment>();
    GameObject& minimap = scene.createObject("Minimap");
    minimap.transform().setPosition({0, 60, 10});
    minimap.transform().setRotation(Quat::euler(90, 0, 0));
    minimap.addComponent<Camera>(CameraDesc{.projection = Projection::Orthographic,
                                            .orthographicHalfHeight = 13,
                                            .nearPlane = 1,
                                            .farPlane = 200,
                                            .viewport = {0.8f, 0, 0.18f, 0.32f},
                                            .depth = 10,
                                            .clear = Clear::Color,
                                            .fog = false});
    GameObject& main = scene.createObject("Main");
    // Blind to the minimap's own layer.
    main.addComponent<Camera>(CameraDesc{.fieldOfView = 60, .farPlane = 300, .cullMask = 1});
}

const CameraView& view(const RenderList& list, bool ortho) {
    auto it = std::find_if(list.cameras.begin(), list.cameras.end(),
                           [&](const CameraView& v) { return v.ortho == ortho; });
    EXPECT_NE(it, list.cameras.end());
    return *it;
}

TEST(RenderList, CamerasInDepthOrderEachWithTheSeaItsSizeNeeds) {
    test::Harness h(test::Harness::bare());
    h.loadFixture(twoViews);
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_FALSE(list.cameras[0].ortho) << "depth 0 draws before depth 10";
    EXPECT_TRUE(list.cameras[1].ortho);
    EXPECT_EQ(list.cameras[0].sea.detail, SeaDetail::Fine);
    EXPECT_EQ(list.cameras[1].sea.detail, SeaDetail::Coarse) << "a 230-pixel view gets a few cells of sea";
    EXPECT_FALSE(list.cameras[1].sea.glints);
    // The sea's grid stays on whole cells, so the waves do not swim as the camera moves.
    for (const CameraView& v : list.cameras) {
        float cell = v.sea.size * seaFinestCell(v.sea.detail);
        EXPECT_NEAR(std::remainder(v.sea.origin.x, cell), 0, 1e-3f);
        EXPECT_NEAR(std::remainder(v.sea.origin.y, cell), 0, 1e-3f);
    }
}

// A kept view whose picture goes on as it stands gathers nothing; one due a redraw, and every live
// view, is gathered whole. Only kept views are asked, once their viewport and view are set.
TEST(RenderList, AKeptViewIsGatheredOnlyWhenItsPictureIsDrawnAgain) {
    test::Harness h(test::Harness::bare());
    h.loadFixture([](Scene& scene) {
        twoViews(scene);
        meshAt(scene, "Crate", box(), {0, 0, 10});
    });
    h.object("Minimap").getComponent<Camera>()->desc().refreshRate = 5;
    for (bool redraw : {false, true}) {
        SCOPED_TRACE(redraw ? "redrawn" : "copied");
        std::vector<bool> askedOrtho;
        RenderTarget target{1280, 720, 1};
        target.redrawsPicture = [&](const CameraView& v, double seconds) {
            askedOrtho.push_back(v.ortho);
            EXPECT_GT(v.rect.w, 0);
            EXPECT_DOUBLE_EQ(seconds, 2.5);
            return redraw;
        };
        RenderList list;
        buildRenderList(h.scene(), 2.5, target, list);
        EXPECT_EQ(askedOrtho, std::vector<bool>{true}) << "only the kept view is asked";
        const CameraView& kept = view(list, true);
        EXPECT_EQ(kept.pictureOnly, !redraw);
        EXPECT_EQ(kept.opaque.empty(), !redraw);
        EXPECT_EQ(kept.sea.visible, redraw);
        EXPECT_FALSE(view(list, false).opaque.empty()) << "the live view is gathered whole";
    }
}

// Drives its body at a fixed velocity every frame, as a helm holding thrust does.
class Thrust : public Component {
public:
    explicit Thrust(Vec3 v) : v_(v) {}
    void onFrame() override { gameObject().getComponent<Rigidbody>()->setVelocity(v_); }

private:
    Vec3 v_;
};

// A hull half in the water sailing along +x, one at anchor, one driven along +x into a quay that stops
// it, a rock on a 1 m high shore, a plain box, and an island body scaled (4, 2) across the water.
void footprints(Scene& scene) {
    twoViews(scene);
    struct Hull {
        const char* name;
        float x, speed;
    };
    for (Hull hull : {Hull{"Sailing", -3, 2}, Hull{"Anchored", 3, 0}, Hull{"Aground", -7, 2}}) {
        GameObject& ship = scene.createObject(hull.name);
        ship.transform().setPosition({hull.x, 0, hull.name[1] == 'g' ? 25.0f : 15.0f});
        ship.addComponent<Rigidbody>(RigidbodyDesc{.constraints = FreezePositionY, .useGravity = false});
        ship.addComponent<Collider>(ColliderDesc{.size = {1, 1, 3}});
        ship.addComponent<Thrust>(Vec3{hull.speed, 0, 0});
        ship.createChild("Hull")
            .addComponent<MeshRenderer>(MeshBuilder().box({1, 1, 3}, Color::white()).build())
            .setFootprint({.shadow = true, .wake = true});
    }
    GameObject& quay = scene.createObject("Quay");
    quay.transform().setPosition({-5, 0, 25});
    quay.addComponent<Collider>(ColliderDesc{.size = {1, 2, 6}});
    meshAt(scene, "Rock", box(), {0, 1.5f, 20}).getComponent<MeshRenderer>()->setFootprint({.shadow = true});
    meshAt(scene, "Crate", box(), {2, 0, 20});
    GameObject& island = meshAt(scene, "Island", box(), {10, 0, 40});
    island.transform().setLocalScale({4, 1, 2});
    island.getComponent<MeshRenderer>()->setFootprint({.shore = 0.9f});
}

TEST(RenderList, CastersGetBlobShadowsWakesFollowMovingHullsAndBeachesSurf) {
    test::Harness h(test::Harness::bare());
    h.loadFixture(footprints);
    // Long enough for the hull driven at the quay to meet it and stand there.
    h.step(45);
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    const CameraView& main = view(list, false);
    ASSERT_EQ(main.shadows.size(), 4u) << "the three hulls and the rock; not the crate nor the island";
    EXPECT_TRUE(view(list, true).shadows.empty()) << "no shadows in a chart-like top view";
    std::vector<float> heights;
    for (const ShadowDraw& s : main.shadows) {
        heights.push_back(s.centre.y);
        EXPECT_GT(std::min(s.axisA.length(), s.axisB.length()), 0.5f) << "at least the caster's own size";
    }
    std::sort(heights.begin(), heights.end());
    // Hulls reach below the water: their shadows lie on it, just over the highest crest; the rock's on
    // the ground it stands on.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(heights[static_cast<std::size_t>(k)], 0.21f, 1e-3f);
    }
    EXPECT_NEAR(heights[3], 1.03f, 1e-3f);

    // The hull held against the quay is still asked for 2 m/s, but goes nowhere: no wake.
    ASSERT_EQ(main.sea.wakes.size(), 1u) << "only the hull that moves";
    const WakeDraw& w = main.sea.wakes[0];
    EXPECT_NEAR(w.heading.x, 1, 1e-4f);
    float sailing = h.object("Sailing").transform().position().x;
    EXPECT_NEAR(w.bow.x, sailing + 1.5f, 1e-3f) << "half the hull ahead of its centre";
    EXPECT_NEAR(w.speed, 2, 1e-3f);
    EXPECT_LT(h.object("Aground").transform().position().x, -5.5f) << "stopped by the quay";

    ASSERT_EQ(main.sea.shores.size(), 1u);
    const ShoreDraw& beach = main.sea.shores[0];
    // The waterline, 0.9 of the body's units out along each of its axes, maps onto the unit circle.
    for (Vec2 onWater : {Vec2{10 + 3.6f, 40}, Vec2{10, 40 - 1.8f}, Vec2{10 - 3.6f, 40}}) {
        Vec2 d = onWater - beach.centre;
        Vec2 q{beach.row0.x * d.x + beach.row0.y * d.y, beach.row1.x * d.x + beach.row1.y * d.y};
        EXPECT_NEAR(q.length(), 1, 1e-4f);
    }

    buildRenderList(h.scene(), 0, {1280, 720, 1, ShadowKind::Off}, list);
    EXPECT_TRUE(view(list, false).shadows.empty()) << "the quality setting turns them off";
    EXPECT_EQ(view(list, false).sea.wakes.size(), 1u) << "foam is not a shadow";
}

TEST(RenderList, AViewWithANearClearanceLeavesOutWhatLiesWithinItAndTheBlobsOfWhatReachesIntoIt) {
    test::Harness h(test::Harness::bare());
    h.loadFixture([](Scene& scene) {
        scene.createObject("Sky").addComponent<Environment>();
        GameObject& eye = scene.createObject("Bow");
        eye.transform().setPosition({0, 0.5f, 0});
        eye.addComponent<Camera>(CameraDesc{.fieldOfView = 48, .nearPlane = 0.1f, .nearClearance = 2.5f});
        // A rock round the lens, a hull alongside that reaches into the clearance, a ship well ahead.
        struct Part {
            const char* name;
            Vec3 at, size;
        };
        for (Part p :
             {Part{"Rock", {0.2f, 0.4f, 0.3f}, {1.2f, 1.2f, 1.2f}},
              Part{"Hull", {1.2f, 0.3f, 2.5f}, {0.8f, 0.8f, 3}}, Part{"Ahead", {0, 0.3f, 9}, {1, 1, 3}}}) {
            meshAt(scene, p.name, MeshBuilder().box(p.size, Color::white()).build(), p.at)
                .getComponent<MeshRenderer>()
                ->setFootprint({.shadow = true});
        }
    });
    RenderList list;
    auto drawn = [&](float z) {
        return std::count_if(list.cameras[0].opaque.begin(), list.cameras[0].opaque.end(),
                             [z](const MeshDraw& d) { return std::fabs(d.model.at(2, 3) - z) < 1e-3f; });
    };
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    ASSERT_EQ(list.cameras.size(), 1u);
    EXPECT_EQ(list.cameras[0].clearance, 2.5f);
    EXPECT_EQ(drawn(0.3f), 0) << "the rock lies wholly within the clearance";
    EXPECT_EQ(drawn(2.5f), 1) << "the hull reaches beyond it: the renderer cuts it at the clearance";
    EXPECT_EQ(drawn(9), 1);
    ASSERT_EQ(list.cameras[0].shadows.size(), 1u) << "only the ship ahead keeps its blob";
    EXPECT_NEAR(list.cameras[0].shadows[0].centre.z, 9, 0.6f);

    // Without a clearance, all three and their blobs.
    h.object("Bow").getComponent<Camera>()->desc().nearClearance = 0;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    EXPECT_EQ(drawn(0.3f), 1);
    EXPECT_EQ(list.cameras[0].shadows.size(), 3u);
}

// A hill of ground 2 m high and 8 m across its foot with a post reaching a metre into it, as a palm
// reaches into its island; and hulls at sea: afloat, heeled 40 degrees, rolled onto their side, going
// under and gone under.
void groundAndHulls(Scene& scene) {
    twoViews(scene);
    GameObject& hill =
        meshAt(scene, "Hill", MeshBuilder().cone(4, 2, 24, Color::white(), {.position = {0, 1, 0}}).build(),
               {0, 0, 20});
    hill.getComponent<MeshRenderer>()->setFootprint({.ground = true});
    meshAt(scene, "Post", MeshBuilder().box({0.6f, 4, 0.6f}, Color::white()).build(), {1.5f, 1, 20})
        .getComponent<MeshRenderer>()
        ->setFootprint({.shadow = true});
    struct Hull {
        const char* name;
        float x, y, roll;
    };
    for (Hull hull : {Hull{"Afloat", -8, 0.2f, 0}, Hull{"Heeled", -4, 0.2f, 40}, Hull{"Rolled", 4, -0.2f, 80},
                      Hull{"GoingUnder", 8, -0.4f, 0}, Hull{"Sunk", 12, -1, 0}}) {
        GameObject& o = meshAt(scene, hull.name, MeshBuilder().box({1.2f, 1, 3}, Color::white()).build(),
                               {hull.x, hull.y, 14});
        o.transform().setRotation(Quat::euler(0, 30, hull.roll));
        o.getComponent<MeshRenderer>()->setFootprint({.shadow = true});
    }
}

// The blob whose centre lies nearest `near` on the water, or null.
const ShadowDraw* blobNear(const CameraView& v, Vec2 near, float within = 2.5f) {
    const ShadowDraw* best = nullptr;
    for (const ShadowDraw& s : v.shadows) {
        float d = (Vec2{s.centre.x, s.centre.z} - near).length();
        if (d < within && (!best || d < (Vec2{best->centre.x, best->centre.z} - near).length())) {
            best = &s;
        }
    }
    return best;
}

TEST(RenderList, BlobsLieOnTheGroundTheirCastersStandInAndFadeWithAHullThatRollsOverOrGoesUnder) {
    test::Harness h(test::Harness::bare());
    h.loadFixture(groundAndHulls);
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    const CameraView& main = view(list, false);

    // The post's blob lies on the hill's slope, not on the water inside the hill, and tilts with it.
    const ShadowDraw* post = blobNear(main, {1.5f, 20});
    ASSERT_TRUE(post);
    Vec2 out = Vec2{post->centre.x, post->centre.z} - Vec2{0, 20};
    float r = out.length();
    ASSERT_LT(r, 3.5f);
    EXPECT_NEAR(post->centre.y, 2 * (1 - r / 4) + 0.03f, 0.03f) << "just over the hill where it lies";
    EXPECT_NEAR(post->slope.x, -0.5f * out.x / r, 0.05f) << "rising towards the top";
    EXPECT_NEAR(post->slope.y, -0.5f * out.y / r, 0.05f);

    // A hull afloat lies over the crests at full strength; heeled, fainter; on its side or under the
    // water, none at all (a sinking hull beside the aiming view drew a long wedge across the sea).
    const ShadowDraw* afloat = blobNear(main, {-8, 14});
    const ShadowDraw* heeled = blobNear(main, {-4, 14});
    const ShadowDraw* goingUnder = blobNear(main, {8, 14});
    ASSERT_TRUE(afloat && heeled && goingUnder);
    EXPECT_NEAR(afloat->centre.y, 0.21f, 1e-3f);
    EXPECT_EQ(afloat->slope, Vec2{});
    EXPECT_GT(heeled->strength, 0.1f);
    EXPECT_LT(heeled->strength, afloat->strength);
    EXPECT_GT(goingUnder->strength, 0);
    EXPECT_LT(goingUnder->strength, afloat->strength) << "only a hand's breadth still over the water";
    EXPECT_FALSE(blobNear(main, {4, 14})) << "rolled onto its side";
    EXPECT_FALSE(blobNear(main, {12, 14})) << "gone under";
    EXPECT_EQ(main.shadows.size(), 4u);

    // The hill's heights are kept between builds while it stays, worked out anew when it moves, and
    // dropped when it goes.
    ASSERT_EQ(list.grounds.size(), 1u);
    float before = post->centre.y;
    h.object("Hill").transform().setPosition({0, 0.5f, 20});
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    ASSERT_EQ(list.grounds.size(), 1u);
    post = blobNear(view(list, false), {1.5f, 20});
    ASSERT_TRUE(post);
    EXPECT_NEAR(post->centre.y, before + 0.5f, 0.03f);
    h.object("Hill").setActive(false);
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    EXPECT_TRUE(list.grounds.empty());
    post = blobNear(view(list, false), {1.5f, 20});
    ASSERT_TRUE(post);
    EXPECT_NEAR(post->centre.y, 0.21f, 1e-3f) << "with no ground under it, on the water";
}

// Where world point `p` falls on the sun's map, in texels from its corner.
Vec2 onMap(const ShadowMapDraw& map, Vec3 p) {
    Vec3 c = map.viewProj.transformPoint(p);
    float n = static_cast<float>(map.size);
    return {(c.x * 0.5f + 0.5f) * n, (c.y * 0.5f + 0.5f) * n};
}

TEST(RenderList, TheSunsMapCoversTheWaterInViewKeepsItsTexelsInPlaceAndTakesOnlyOpaqueLitCasters) {
    test::Harness h(test::Harness::bare());
    h.loadFixture([](Scene& scene) {
        footprints(scene);
        meshAt(scene, "FarBehind", box(), {0, 0, -70});
        meshAt(scene, "Glass", box(), {-2, 1, 12}, {.color = Color{1, 1, 1, 0.5f}});
        meshAt(scene, "Lamp", box(), {2, 1, 12}, {.unlit = true});
    });
    // The play scene's view: 4.2 m over the water, looking 23 degrees down.
    auto place = [&](Vec3 at, float yaw) {
        h.object("Main").transform().setPosition(at);
        h.object("Main").transform().setRotation(Quat::euler(23, yaw, 0));
    };
    place({0, 4.2f, 0}, 0);
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1, ShadowKind::Map}, list);
    const CameraView& main = view(list, false);
    const ShadowMapDraw& map = main.shadowMap;
    ASSERT_TRUE(map.active);
    EXPECT_FALSE(view(list, true).shadowMap.active) << "no shadows in a chart-like top view";
    EXPECT_TRUE(main.shadows.empty()) << "no blobs under the map";
    EXPECT_EQ(map.casters.size(), 6u) << "the three hulls, the rock, the crate and the island; not what lies "
                                         "far behind, nor the glass, nor the lamp";
    std::size_t batched = 0;
    for (const MeshBatch& b : map.batches) {
        batched += b.count;
    }
    EXPECT_EQ(batched, map.casters.size());
    EXPECT_LT(map.texel, 0.06f) << "fine enough for a palm's trunk";

    // Every point of the water in view within 40 m lies on the map, clear of its fading border.
    const float n = static_cast<float>(map.size);
    for (float sx = -1; sx <= 1; sx += 0.25f) {
        for (float sy = -1; sy <= 1; sy += 0.25f) {
            Vec3 ray = main.rotation * Vec3{sx * main.tanX, sy * main.tanY, 1};
            if (ray.y >= 0) {
                continue;
            }
            Vec3 hit = main.position + ray * (main.position.y / -ray.y);
            if (Vec2{hit.x, hit.z}.length() > 40) {
                continue;
            }
            Vec2 t = onMap(map, hit);
            EXPECT_TRUE(std::fabs(t.x / n - 0.5f) < 0.42f && std::fabs(t.y / n - 0.5f) < 0.42f)
                << "screen (" << sx << ", " << sy << ") sees the water at " << hit.x << ", " << hit.z;
        }
    }

    // Sailing on a little and turning: the map keeps its span and every point of the world stays on
    // the same spot of its texel, so shadow edges do not crawl.
    const ShadowMapDraw before = map;
    for (auto [at, yaw] :
         {std::pair{Vec3{0.37f, 4.2f, 0.61f}, 0.0f}, std::pair{Vec3{-5.13f, 4.2f, 2.9f}, 30.0f}}) {
        place(at, yaw);
        buildRenderList(h.scene(), 0, {1280, 720, 1, ShadowKind::Map}, list);
        const ShadowMapDraw& after = view(list, false).shadowMap;
        EXPECT_FLOAT_EQ(after.texel, before.texel);
        for (Vec3 p : {Vec3{0, 0, 15}, Vec3{3.3f, 1.2f, 20.7f}, Vec3{-8, 0, 30}}) {
            Vec2 d = onMap(after, p) - onMap(before, p);
            EXPECT_NEAR(std::remainder(d.x, 1.0f), 0, 2e-2f) << d.x;
            EXPECT_NEAR(std::remainder(d.y, 1.0f), 0, 2e-2f) << d.y;
        }
    }
}

TEST(RenderList, SceneryFarOffOrInASmallViewDrawsItsDistantMesh) {
    test::Harness h(test::Harness::bare());
    MeshRef full = box(), distant = MeshBuilder().box({1, 1, 1}, Color::white()).box({0.2f, 2, 0.2f}, Color::white()).build();
    h.loadFixture([&](Scene& scene) {
        twoViews(scene);
        // A 1 m box 12 m ahead spans about 100 pixels of a 720-pixel-high 60-degree view; 60 m ahead, 20.
        for (auto [name, z] : {std::pair{"Near", 12.0f}, std::pair{"Far", 60.0f}}) {
            meshAt(scene, name, full, {0, 0, z}).getComponent<MeshRenderer>()->setDistantMesh(distant, 50);
        }
        meshAt(scene, "Plain", full, {2, 0, 60});
    });
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    auto drawnAs = [](const CameraView& v, float z, float x = 0) {
        for (const MeshDraw& d : v.opaque) {
            if (std::fabs(d.model.at(2, 3) - z) < 1e-3f && std::fabs(d.model.at(0, 3) - x) < 1e-3f) {
                return d.mesh;
            }
        }
        return MeshRef{};
    };
    const CameraView& main = view(list, false);
    EXPECT_EQ(drawnAs(main, 12), full);
    EXPECT_EQ(drawnAs(main, 60), distant);
    EXPECT_EQ(drawnAs(main, 60, 2), full) << "without a distant mesh, the mesh itself";
    EXPECT_EQ(drawnAs(view(list, true), 12), distant) << "the minimap shows it some 20 pixels across";
    // On a screen twice as tall the far one spans twice the pixels, still too few.
    buildRenderList(h.scene(), 0, {2560, 1440, 1}, list);
    EXPECT_EQ(drawnAs(view(list, false), 60), distant);
}

TEST(RenderList, EachViewKeepsOnlyWhatItCanShowAndBatchesMeshesBuiltAlike) {
    test::Harness h(test::Harness::bare());
    h.loadFixture([](Scene& scene) {
        twoViews(scene);
        // Five palms built one by one, as the islands build theirs: one batch.
        for (int i = 0; i < 5; ++i) {
            meshAt(scene, "Palm" + std::to_string(i), box(Color::rgb8(40, 160, 60)),
                   {static_cast<float>(i) * 2 - 4, 0, 12});
        }
        meshAt(scene, "Behind", box(), {0, 0, -10});
        meshAt(scene, "FarOff", box(), {60, 0, 140});
        meshAt(scene, "Marker", box(), {0, 0, 30}).getComponent<MeshRenderer>()->setLayerMask(2);
        meshAt(scene, "NearGlass", box(), {0, 1, 8}, {.color = Color{1, 1, 1, 0.5f}});
        meshAt(scene, "FarGlass", box(), {0, 1, 28}, {.color = Color{1, 1, 1, 0.5f}});
        // Two pixels across in the main view, under one in the top view (its 26 m on 230 pixels).
        GameObject& pebble = meshAt(scene, "Pebble", box(), {1, 0, 10});
        pebble.transform().setLocalScale({0.02f, 0.02f, 0.02f});
    });
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);

    const CameraView& main = view(list, false);
    // Palms, FarOff and the pebble (the marker is on a layer the camera does not see).
    EXPECT_EQ(main.opaque.size(), 7u);
    EXPECT_EQ(main.culled, 1) << "only the box behind the camera";
    auto palms = std::count_if(main.batches.begin(), main.batches.end(), [](const MeshBatch& b) { return b.count == 5; });
    EXPECT_EQ(palms, 1) << "the five palms as one batch";
    EXPECT_EQ(main.batches.size(), 2u) << "the palms, the white boxes";
    ASSERT_EQ(main.translucent.size(), 2u);
    EXPECT_GT(main.translucent[0].distance, main.translucent[1].distance) << "translucent: farthest first";

    const CameraView& top = view(list, true);
    // The palms and the near glass lie in its 26 m square around (0, 10); the far box, the box behind,
    // the marker, the far glass and the pebble too small to show do not.
    EXPECT_EQ(top.opaque.size(), 5u);
    EXPECT_EQ(top.translucent.size(), 1u);
    EXPECT_EQ(top.culled, 5);
}

TEST(RenderList, ParticlesSortedFarthestFirstAndAdditiveOnesApart) {
    test::Harness h(test::Harness::bare());
    h.loadFixture([](Scene& scene) {
        scene.createObject("Main").addComponent<Camera>();
        for (float z : {5.0f, 15.0f}) {
            GameObject& smoke = scene.createObject("Smoke");
            smoke.transform().setPosition({0, 0, z});
            smoke.addComponent<ParticleSystem>(ParticleDesc{.burst = 3, .lifetime = 5, .speed = 0, .playOnStart = true});
        }
        GameObject& flash = scene.createObject("Flash");
        flash.transform().setPosition({0, 0, 8});
        flash.addComponent<ParticleSystem>(
            ParticleDesc{.burst = 2, .lifetime = 5, .speed = 0, .additive = true, .playOnStart = true});
    });
    h.step();
    RenderList list;
    buildRenderList(h.scene(), 0, {640, 360, 1}, list);
    ASSERT_EQ(list.cameras.size(), 1u);
    const CameraView& v = list.cameras[0];
    ASSERT_EQ(v.blended.size(), 6u);
    EXPECT_EQ(v.additive.size(), 2u);
    EXPECT_NEAR(v.blended.front().position.z, 15, 1e-3f);
    EXPECT_NEAR(v.blended.back().position.z, 5, 1e-3f);
}

TEST(RenderList, TheFineSeaIsFinestAtItsCentreAndCoversTheSameSquare) {
    for (SeaDetail d : {SeaDetail::Fine, SeaDetail::Coarse}) {
        EXPECT_FLOAT_EQ(seaWarp(d, -0.5f), -0.5f);
        EXPECT_FLOAT_EQ(seaWarp(d, 0.5f), 0.5f);
        EXPECT_FLOAT_EQ(seaWarp(d, 0), 0);
        float first = seaWarp(d, 1.0f / static_cast<float>(seaCells(d)));
        EXPECT_NEAR(first, seaFinestCell(d), 1e-3f) << "the cell at the centre is the finest";
        float last = 0.5f - seaWarp(d, 0.5f - 1.0f / static_cast<float>(seaCells(d)));
        EXPECT_GE(last + 1e-5f, first) << "no cell is finer than the centre's";
    }
    EXPECT_LE(2 * (seaCells(SeaDetail::Fine) + 1) * (seaCells(SeaDetail::Fine) + 1), 0x10000)
        << "16-bit indices, two vertices a point";
}

// Flat shading takes each triangle's light from its last corner: that vertex must end no other triangle
// and must know the triangle's other two corners, and the triangles must tile the grid's square once.
TEST(RenderList, EverySeaTriangleEndsOnAVertexOfItsOwnThatKnowsItsFacet) {
    for (SeaDetail d : {SeaDetail::Fine, SeaDetail::Coarse}) {
        SCOPED_TRACE(d == SeaDetail::Fine ? "fine" : "coarse");
        SeaMesh mesh;
        buildSeaMesh(d, mesh);
        const int cells = seaCells(d);
        ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>(cells * cells * 6));
        ASSERT_EQ(mesh.vertices.size(),
                  static_cast<std::size_t>(2 * (cells + 1) * (cells + 1) * kSeaVertexFloats));
        const int blocks = (cells + kSeaBlockCells - 1) / kSeaBlockCells;
        ASSERT_EQ(mesh.blockStart.size(), static_cast<std::size_t>(blocks * blocks + 1));
        EXPECT_EQ(mesh.blockStart.back(), mesh.indices.size());
        auto point = [&](std::uint16_t v, int at = 0) {
            const float* f = &mesh.vertices[static_cast<std::size_t>(v) * kSeaVertexFloats + at];
            return Vec2{f[0], f[1]};
        };
        std::vector<int> ends(mesh.vertices.size() / kSeaVertexFloats, 0);
        double area = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const std::uint16_t a = mesh.indices[t], b = mesh.indices[t + 1], last = mesh.indices[t + 2];
            ++ends[last];
            // The last corner carries the other two, in order.
            EXPECT_EQ(point(last, 2).x, point(a).x);
            EXPECT_EQ(point(last, 2).y, point(a).y);
            EXPECT_EQ(point(last, 4).x, point(b).x);
            EXPECT_EQ(point(last, 4).y, point(b).y);
            Vec2 u = point(a) - point(last), w = point(b) - point(last);
            double twice = std::fabs(static_cast<double>(u.x) * w.y - static_cast<double>(u.y) * w.x);
            EXPECT_GT(twice, 0) << "triangle " << t / 3 << " has no area";
            area += twice / 2;
        }
        EXPECT_EQ(*std::max_element(ends.begin(), ends.end()), 1) << "two triangles end on one vertex";
        EXPECT_NEAR(area, 1.0, 1e-4) << "the triangles cover the grid's square";
    }
}

float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

TEST(RenderList, OnlyTheSeasBlocksNearABeachOrAWakePayForFoam) {
    // Foam shows where a grid corner lies within 1.5 of a beach's frame, or in a wake's reach astern
    // and its arms' spread (widening from the bow's spray); every block with such a corner must be
    // marked, and most of the sea not.
    struct Case {
        const char* what;
        std::vector<ShoreDraw> shores;
        std::vector<WakeDraw> wakes;
        bool glints = true;
    };
    const ShoreDraw round{{20, -12}, {0.1f, 0}, {0, 0.1f}};
    const ShoreDraw long_{{-24, 10}, {0.2f, 0.05f}, {-0.02f, 0.06f}};
    const WakeDraw wake{{10, 30}, {0.6f, 0.8f}, 4, 1.5f, 5};
    const Case cases[] = {
        {"calm open sea", {}, {}},
        {"a round beach", {round}, {}},
        {"a long, turned beach", {long_}, {}},
        {"a ship under way", {}, {wake}},
        {"all at once", {round, long_}, {wake}},
        {"a top view shows no foam", {round}, {wake}, false},
    };
    for (const Case& c : cases) {
        SeaDraw sea;
        sea.detail = SeaDetail::Fine;
        sea.origin = {4, -6};
        sea.size = 160;
        sea.glints = c.glints;
        sea.shores = c.shores;
        sea.wakes = c.wakes;
        // Seen from high above, every block is in view.
        Mat4 overhead = Mat4::orthographic(400, 1, 1, 2000) * Mat4::view({0, 1000, 0}, lookRotation({0, -1, 0}, {0, 0, 1}));
        std::vector<std::uint8_t> marked;
        seaBlocks(sea, overhead, marked);
        const int cells = seaCells(sea.detail), blocks = (cells + kSeaBlockCells - 1) / kSeaBlockCells;
        ASSERT_EQ(marked.size(), static_cast<std::size_t>(blocks * blocks)) << c.what;
        auto foamy = [&](Vec2 p) {
            for (const ShoreDraw& d : sea.shores) {
                Vec2 q{dot2(d.row0, p - d.centre), dot2(d.row1, p - d.centre)};
                if (q.length() <= 1.5f) {
                    return true;
                }
            }
            for (const WakeDraw& w : sea.wakes) {
                Vec2 d = p - w.bow;
                float back = -dot2(d, w.heading), side = std::fabs(d.x * w.heading.y - d.y * w.heading.x);
                float reach = w.length + 3 + w.speed * 2;
                if (back >= -w.beam && back <= reach &&
                    side <= w.beam * 0.75f + std::max(back, 0.0f) * 0.325f + 0.12f) {
                    return true;
                }
            }
            return false;
        };
        int needed = 0;
        for (int z = 0; z <= cells; ++z) {
            for (int x = 0; x <= cells; ++x) {
                auto at = [&](int i) { return seaWarp(sea.detail, static_cast<float>(i) / cells - 0.5f); };
                Vec2 p = sea.origin + Vec2{at(x), at(z)} * sea.size;
                if (!c.glints || !foamy(p)) {
                    continue;
                }
                ++needed;
                // Every block whose triangles share this corner.
                for (int bz : {(z - 1) / kSeaBlockCells, std::min(z, cells - 1) / kSeaBlockCells}) {
                    for (int bx : {(x - 1) / kSeaBlockCells, std::min(x, cells - 1) / kSeaBlockCells}) {
                        if (bz >= 0 && bx >= 0 && z > 0 && x > 0) {
                            EXPECT_EQ(marked[static_cast<std::size_t>(bz * blocks + bx)], kSeaFoam)
                                << c.what << ": block " << bx << "," << bz << " holds foam at " << p.x << "," << p.y;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(std::count(marked.begin(), marked.end(), kSeaHidden), 0) << c.what;
        auto count = std::count(marked.begin(), marked.end(), kSeaFoam);
        EXPECT_EQ(count > 0, needed > 0) << c.what;
        EXPECT_LT(count, static_cast<long>(marked.size() / 2)) << c.what << ": most of the sea has no foam";
    }
}

TEST(RenderList, TheSeasBlocksOutsideTheViewAreLeftOut) {
    SeaDraw sea;
    sea.size = 160;
    // Ten metres up at the grid's centre, looking north and down at the water 30 m ahead.
    Vec3 eye{0, 10, 0};
    Mat4 viewProj = Mat4::perspective(50, 16.0f / 9.0f, 0.3f, 400) *
                    Mat4::view(eye, lookRotation(Vec3{0, 0, 30} - eye));
    std::vector<std::uint8_t> blocks;
    seaBlocks(sea, viewProj, blocks);
    const int cells = seaCells(sea.detail), side = (cells + kSeaBlockCells - 1) / kSeaBlockCells;
    auto blockAt = [&](float x, float z) {
        // The block holding a point on the water, found through the grid's spacing.
        auto index = [&](float w) {
            int i = 0;
            while (i < cells && seaWarp(sea.detail, static_cast<float>(i + 1) / cells - 0.5f) * sea.size < w) {
                ++i;
            }
            return i / kSeaBlockCells;
        };
        return blocks[static_cast<std::size_t>(index(z) * side + index(x))];
    };
    EXPECT_NE(blockAt(0, 30), kSeaHidden) << "where the camera looks";
    EXPECT_NE(blockAt(0, 12), kSeaHidden) << "just ahead, at the bottom of the screen";
    EXPECT_EQ(blockAt(0, -40), kSeaHidden) << "behind the camera";
    EXPECT_EQ(blockAt(-75, 5), kSeaHidden) << "far out to the side";
    EXPECT_GT(std::count(blocks.begin(), blocks.end(), kSeaHidden), static_cast<long>(blocks.size() / 3));
}

UiQuad quadAt(UiPrimitive p, Rect r, float rotation = 0, Vec2 pivot = {-1, -1}) {
    UiQuad q;
    q.primitive = p;
    q.rect = r;
    q.rotation = rotation;
    q.pivot = pivot.x < 0 ? r.centre() : pivot;
    return q;
}

TEST(UiDrawList, BatchesMergeOnlyWhereThePaintersOrderAllows) {
    const UiGroups byPrimitive = {0, 1, 2, 3, 4, 5, 6};
    const UiPrimitive S = UiPrimitive::Shape, G = UiPrimitive::Glyph, P = UiPrimitive::Pictogram;
    struct Case {
        const char* what;
        std::vector<UiQuad> quads;
        std::size_t batches;
    };
    const Rect a{0, 0, 50, 50}, b{200, 0, 50, 50}, c{10, 10, 20, 20};
    const std::vector<Case> cases = {
        {"two buttons apart, each with a label: the buttons together, then the labels",
         {quadAt(S, a), quadAt(G, c), quadAt(S, b), quadAt(G, {210, 10, 20, 20})},
         2},
        {"a label on a panel, under another panel",
         {quadAt(S, a), quadAt(G, c), quadAt(S, {5, 5, 50, 50})},
         3},
        {"shapes overlapping each other only", {quadAt(S, a), quadAt(S, c), quadAt(S, b)}, 1},
        {"a glyph clear of a panel",
         {quadAt(S, a), quadAt(G, {200, 0, 40, 10}), quadAt(S, {180, 30, 50, 50})},
         2},
        {"the same glyph turned down into the panel drawn after it",
         {quadAt(S, a), quadAt(G, {200, 0, 40, 10}, 90, {200, 5}), quadAt(S, {180, 30, 50, 50})},
         3},
        {"labels on a panel and over a picture on another: one run of labels across two layers",
         {quadAt(S, a), quadAt(G, c), quadAt(S, b), quadAt(P, {210, 10, 30, 30}),
          quadAt(G, {215, 15, 20, 20})},
         3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        UiDrawList list;
        list.quads = k.quads;
        batchUiDraws(list, byPrimitive);
        EXPECT_EQ(list.batches.size(), k.batches);
        // Every quad drawn once, and any two that overlap in their first order.
        ASSERT_EQ(list.order.size(), list.quads.size());
        std::vector<std::size_t> at(list.quads.size());
        for (std::size_t n = 0; n < list.order.size(); ++n) {
            at[list.order[n]] = n;
        }
        for (std::size_t i = 0; i < list.quads.size(); ++i) {
            for (std::size_t j = i + 1; j < list.quads.size(); ++j) {
                const Rect &p = list.quads[i].rect, &q = list.quads[j].rect;
                if (p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h) {
                    EXPECT_LT(at[i], at[j]) << i << " and " << j;
                }
            }
        }
    }
}

TEST(Quality, ChosenFromTheDriverAndTheCommandLine) {
    struct Case {
        const char* renderer;
        QualityRequest request;
        int samples;
        float scaleAt2400x1080;
        // The window asks for a depth buffer to draw the 3D views onto.
        bool windowDepth;
    };
    const float phone = std::sqrt(2.1e6f / (2400.0f * 1080.0f));
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", {}, 0, 1, true},
        {"softpipe", {}, 0, 1, true},
        {"AMD Radeon RX 6600 (radeonsi, navi23)", {}, 4, 1, true},
        {"Adreno (TM) 740", {}, 4, phone, true},
        {"Mali-G78", {.level = QualityLevel::High}, 4, 1, false},
        {"llvmpipe", {.level = QualityLevel::High}, 4, 1, false},
        {"AMD Radeon", {.level = QualityLevel::Low}, 0, std::sqrt(0.93e6f / (2400.0f * 1080.0f)), true},
        {"llvmpipe", {.renderScale = 0.5f}, 0, 0.5f, false},
        {"llvmpipe", {.renderScale = 0.01f}, 0, kMinRenderScale, false},
        {"llvmpipe", {.renderScale = 3.0f}, 0, 1, true},
        {"llvmpipe", {.renderScale = std::nanf("")}, 0, 1, true},
        {"Adreno (TM) 740", {.renderScale = 0.8f, .samples = 0}, 0, 0.8f, false},
        // A browser that fell back to software, as its WebGL names itself with the unmasked renderer.
        {"WebKit WebGL (ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver))",
         {}, 0, phone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        Quality q = chooseQuality(c.renderer, c.request);
        EXPECT_EQ(q.samples, c.samples);
        EXPECT_NEAR(renderScaleFor(q, 2400, 1080), c.scaleAt2400x1080, 1e-3f);
        EXPECT_FLOAT_EQ(renderScaleFor(q, 320, 180), c.request.renderScale ? c.scaleAt2400x1080 : 1.0f)
            << "a small window is never scaled down by a pixel budget";
        EXPECT_EQ(windowDepthWanted(c.request), c.windowDepth);
    }
    EXPECT_FALSE(chooseQuality("llvmpipe (LLVM 15.0.6, 256 bits)", {}).mediumPrecision)
        << "a software rasteriser runs medium precision slower than high";
    EXPECT_TRUE(chooseQuality("Adreno (TM) 740", {}).mediumPrecision);
    EXPECT_FLOAT_EQ(chooseQuality("llvmpipe (LLVM 15.0.6, 256 bits)", {}).firstPaceStep, 0.7f)
        << "a software rasteriser's first steps cost more than they save";
    EXPECT_EQ(chooseQuality("Adreno (TM) 740", {}).firstPaceStep, 1.0f);
    EXPECT_EQ(qualityNamed("medium"), QualityLevel::Medium);
    EXPECT_EQ(qualityNamed("ultra"), std::nullopt);
}

} // namespace
} // namespace sw
