// The physics contract: what rays and overlaps report, contacts raised once per touch, game time only,
// smooth motion, ships that tip but stay on the sea, and a world that follows what code moved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Pushes "<kind> <other's name>" for every contact hook it receives.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& out) : out_(out) {}
    void onTriggerEnter(GameObject& other) override { out_.push_back("trigger " + other.name()); }
    void onCollisionEnter(GameObject& other) override { out_.push_back("collision " + other.name()); }

private:
    std::vector<std::string>& out_;
};

GameObject& solidBox(Scene& s, const std::string& name, Vec3 at, Vec3 size, GameObject* parent = nullptr,
                     Layer layer = Layer::Default, bool trigger = false) {
    GameObject& o = s.createObject(name, parent);
    o.transform().setPosition(at);
    o.addComponent<Collider>(
        ColliderDesc{.shape = Shape::Box, .size = size, .isTrigger = trigger, .layer = layer});
    return o;
}

// A ship as the game makes them: a dynamic body held at sea level, its hull above the waterline.
GameObject& ship(Scene& s, const std::string& name, Vec3 at, std::vector<std::string>* log = nullptr,
                 std::uint32_t locks = FreezePositionY) {
    GameObject& o = s.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<Rigidbody>(RigidbodyDesc{.constraints = locks});
    o.addComponent<Collider>(ColliderDesc{
        .shape = Shape::Box, .center = {0, 0.4f, 0}, .size = {1, 0.8f, 2}, .layer = Layer::Ship});
    if (log) {
        o.addComponent<ContactLog>(*log);
    }
    return o;
}

Rigidbody& bodyOf(test::Harness& h, std::string_view path) {
    return *h.object(path).getComponent<Rigidbody>();
}

TEST(PhysicsTest, RaysReportTheBodysObjectOrTheCollidersOwnAndContactsReportTriggersAsThemselves) {
    struct Case {
        const char* what;
        bool bodyOnRoot;
        const char* reported;
    };
    for (const Case& c : {Case{"a collider on a child of a rigid body", true, "Root"},
                          Case{"a collider on a child of a root without a body", false, "Hull"}}) {
        SCOPED_TRACE(c.what);
        test::Harness h{test::Harness::bare()};
        h.loadFixture([&](Scene& s) {
            GameObject& root = s.createObject("Root");
            root.transform().setPosition({0, 0, 10});
            root.transform().setRotation(Quat::euler(0, 90, 0));
            if (c.bodyOnRoot) {
                root.addComponent<Rigidbody>(RigidbodyDesc{.isKinematic = true});
            }
            // The hull sits off the root's centre, so a ray down the middle misses it unless the child's
            // placement inside the body is right.
            GameObject& hull = solidBox(s, "Hull", {3, 0, 10}, {1, 1, 1}, &root);
            hull.transform().setLocalScale({1, 2, 1});
        });
        RaycastHit hit;
        ASSERT_TRUE(h.runtime().physics().raycast({3, 0.9f, 0}, Vec3::forward(), 30, hit));
        EXPECT_EQ(hit.object->name(), c.reported);
        EXPECT_EQ(hit.collider->gameObject().name(), "Hull");
        EXPECT_EQ(&hit.collider->reportedObject(), hit.object);
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        EXPECT_FALSE(h.runtime().physics().raycast({0, 0.9f, 0}, Vec3::forward(), 30, hit));
    }

    // The ship sails through a trigger on a wreck's child and into a rock on an island's child.
    std::vector<std::string> log;
    test::Harness h{test::Harness::bare()};
    h.loadFixture([&](Scene& s) {
        GameObject& wreck = s.createObject("Wreck");
        solidBox(s, "Zone", {0, 0, 4}, {3, 3, 1}, &wreck, Layer::Pickup, true);
        GameObject& island = s.createObject("Island");
        solidBox(s, "Rock", {0, 0, 8}, {4, 4, 1}, &island);
        ship(s, "Player", {}, &log);
    });
    for (int i = 0; i < 120; ++i) {
        bodyOf(h, "Player").setVelocity({0, 0, 6});
        h.step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"trigger Zone", "collision Rock"}));
}

TEST(PhysicsTest, RaysReachExactlyTheirLengthAndStopAtTheFirstSolidCollider) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) {
        // Along +x: a trigger, the sea, an inactive box, then two solid boxes.
        solidBox(s, "Zone", {2, 0, 0}, {1, 4, 4}, nullptr, Layer::Pickup, true);
        solidBox(s, "Sea", {3, 0, 0}, {1, 4, 4}, nullptr, Layer::Sea);
        solidBox(s, "Hidden", {4, 0, 0}, {1, 4, 4}).setActive(false);
        solidBox(s, "Near", {6, 0, 0}, {1, 4, 4});
        solidBox(s, "Far", {10, 0, 0}, {1, 4, 4});
        // Along +z: one face 19.9 away, along -z one 20.1 away.
        solidBox(s, "North", {0, 0, 20.4f}, {4, 4, 1});
        solidBox(s, "South", {0, 0, -20.6f}, {4, 4, 1});
        // Along -x: the hull of a unit cube's corners, stretched to reach from -12 to -8.
        auto cube = std::make_shared<Mesh>();
        for (int i = 0; i < 8; ++i) {
            cube->vertices.push_back(
                {.position = {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f}});
        }
        GameObject& rock = s.createObject("Rock");
        rock.transform().setPosition({-10, 0, 0});
        rock.transform().setLocalScale({2, 1, 1});
        rock.addComponent<Collider>(ColliderDesc{.shape = Shape::ConvexHull, .hull = cube});
        // Straight up: a capsule lying along x, 0.5 thick, its underside at 5.5.
        GameObject& spar = s.createObject("Spar");
        spar.transform().setPosition({1, 6, 0});
        spar.addComponent<Collider>(
            ColliderDesc{.shape = Shape::Capsule, .radius = 0.5f, .height = 3, .axis = 0});
    });
    Physics& physics = h.runtime().physics();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {2, 0, 0}, 20, hit));
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

    ASSERT_TRUE(physics.raycast({0, 0, 0}, Vec3::forward(), 20, hit));
    EXPECT_EQ(hit.object->name(), "North");
    EXPECT_NEAR(hit.distance, 19.9f, 1e-3f);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, -Vec3::forward(), 20, hit));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, Vec3::zero(), 20, hit));

    ASSERT_TRUE(physics.raycast({0, 0, 0}, -Vec3::right(), 20, hit));
    EXPECT_EQ(hit.object->name(), "Rock");
    // A hull keeps a thin margin round its points.
    EXPECT_NEAR(hit.distance, 8, 0.02f);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, Vec3::up(), 20, hit));
    EXPECT_EQ(hit.object->name(), "Spar");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // The capsule's rounded end: off its axis by 0.3 past the straight part, the ray meets the cap.
    ASSERT_TRUE(physics.raycast({2.3f, 0, 0}, Vec3::up(), 20, hit));
    EXPECT_NEAR(hit.distance, 6 - std::sqrt(0.25f - 0.09f), 1e-3f);
}

TEST(PhysicsTest, OverlapsCountEveryColliderTheSphereTouchesTriggersAndTheSeaIncluded) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) {
        // The sea's top is the plane y = 0.
        GameObject& sea = s.createObject("Sea");
        sea.addComponent<Collider>(ColliderDesc{
            .shape = Shape::Box, .center = {0, -1, 0}, .size = {80, 2, 80}, .layer = Layer::Sea});
        solidBox(s, "Harbour", {10, 0, 0}, {4, 4, 4}, nullptr, Layer::Default, true);
        solidBox(s, "Pier", {13, 0, 0}, {2, 2, 2});
        GameObject& island = s.createObject("Island");
        island.transform().setPosition({-10, 0, -10});
        island.addComponent<Collider>(ColliderDesc{.shape = Shape::Sphere, .radius = 2});
        // A ship is one body with two colliders: both count.
        GameObject& boat = ship(s, "Boat", {0, 0, 20});
        solidBox(s, "Mast", {0, 2, 20}, {0.2f, 2, 0.2f}, &boat);
    });
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        std::size_t count;
    };
    for (const Case& c :
         {Case{"open water", {0, 2, 0}, 2.5f, 1}, Case{"above the sea", {0, 3, 0}, 2.5f, 0},
          Case{"the harbour trigger", {8, 0.5f, 0}, 1, 2},
          Case{"the harbour and its pier", {11.5f, 0.5f, 0}, 0.7f, 3},
          Case{"in the island's bounding box but off the sphere", {-8.2f, 0.2f, -8.2f}, 0.3f, 1},
          Case{"both colliders of a ship", {0, 1, 20}, 1.5f, 3}}) {
        EXPECT_EQ(h.runtime().physics().overlapSphere(c.centre, c.radius).size(), c.count) << c.what;
    }
    h.object("Harbour").setActive(false);
    EXPECT_EQ(h.runtime().physics().overlapSphere({8, 0.5f, 0}, 1).size(), 1u) << "an inactive trigger";
}

TEST(PhysicsTest, APairRaisesOneEnterPerTouchAndANewOneAfterSeparating) {
    std::vector<std::string> log;
    test::Harness h{test::Harness::bare()};
    h.loadFixture([&](Scene& s) {
        solidBox(s, "Wall", {0, 0, 5}, {10, 4, 1});
        solidBox(s, "Crates", {0, 0, -5}, {2, 2, 2}, nullptr, Layer::Pickup, true);
        // Kept upright, so that the press on the wall is one steady contact.
        ship(s, "Player", {}, &log, FreezePositionY | FreezeRotationX | FreezeRotationZ);
    });
    auto sail = [&](Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            bodyOf(h, "Player").setVelocity(velocity);
            h.step();
        }
    };
    // Pressing against the wall for two seconds is one touch; so is lingering inside the crates' trigger.
    sail({0, 0, 4}, 120);
    EXPECT_EQ(log, std::vector<std::string>{"collision Wall"});
    sail({0, 0, -4}, 120);
    sail({0, 0, 0}, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"collision Wall", "trigger Crates"}));
    // Out of the trigger and back into it, then back to the wall.
    sail({0, 0, 4}, 60);
    sail({0, 0, -4}, 60);
    sail({0, 0, 4}, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"collision Wall", "trigger Crates", "trigger Crates",
                                             "collision Wall"}));
}

TEST(PhysicsTest, NothingMovesAtTimeScaleZeroAndAVelocitySetMeanwhileActsOnResume) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) { ship(s, "Player", {1, 0, 2}); });
    GameObject& player = h.object("Player");
    h.runtime().time().setTimeScale(0);
    bodyOf(h, "Player").setVelocity({3, 0, 0});
    h.step(30);
    EXPECT_EQ(player.transform().position(), (Vec3{1, 0, 2}));
    EXPECT_EQ(bodyOf(h, "Player").velocity(), (Vec3{3, 0, 0}));
    h.runtime().time().setTimeScale(1);
    h.advance(1.0);
    EXPECT_NEAR(player.transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(bodyOf(h, "Player").velocity().x, 3, 1e-3f);
}

TEST(PhysicsTest, BodiesGlideSmoothlyAt30And60And144FramesPerSecond) {
    for (double hz : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(hz);
        test::Harness h{test::Harness::bare()};
        h.loadFixture([](Scene& s) { ship(s, "Player", {}); });
        bodyOf(h, "Player").setVelocity({0, 0, 2});
        double worst = 0;
        for (int i = 0; i < static_cast<int>(hz); ++i) {
            h.step(1, 1.0 / hz);
            // Each frame shows where the body is at that frame's game time, not at the last fixed step.
            double expected = 2 * h.runtime().time().time();
            worst = std::max(worst, std::fabs(h.object("Player").transform().position().z - expected));
        }
        EXPECT_LT(worst, 1e-3);
    }
}

TEST(PhysicsTest, AShipHeldAtSeaLevelIsTippedAndSpunByACollisionButStaysOnTheSea) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) {
        // A pier deck struck with the bow's starboard corner, above the waterline.
        solidBox(s, "Pier", {1.2f, 1.25f, 4}, {2, 1.5f, 2});
        ship(s, "Player", {});
    });
    Transform& t = h.object("Player").transform();
    float tilt = 0;
    float turn = 0;
    for (int i = 0; i < 60; ++i) {
        if (i < 30) {
            bodyOf(h, "Player").setVelocity({0, 0, 8});
        }
        h.step();
        EXPECT_EQ(t.position().y, 0);
        Vec3 up = t.up();
        tilt = std::max(tilt, std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRadToDeg);
        float yaw = t.rotation().yaw();
        turn = std::max(turn, std::min(yaw, 360 - yaw));
    }
    EXPECT_GT(tilt, 1.0f);
    EXPECT_GT(turn, 1.0f);
}

TEST(PhysicsTest, CollidersFollowWhatCodeDidToTheirObjectsBeforeTheNextQuery) {
    // An island is placed after its copy is made and widened in its creation hook, as the spawner does.
    class Widen : public Component {
    public:
        void onCreate() override { transform().child(0).transform().setLocalScale({3, 3, 1}); }
    };
    auto island = makeTemplate("Island", [](GameObject& root) {
        GameObject& body = root.createChild("Body");
        body.transform().setLocalRotation(Quat::euler(-90, 0, 0));
        body.addComponent<Collider>(
            ColliderDesc{.shape = Shape::Cylinder, .radius = 1, .height = 2, .axis = 2});
        root.addComponent<Widen>();
    });
    test::Harness h{test::Harness::bare()};
    h.loadFixture([&](Scene& s) {
        s.instantiate(island, {20, 0, 0}, Quat::identity());
        solidBox(s, "Buoy", {0, 0, 0}, {1, 1, 1});
    });
    Physics& physics = h.runtime().physics();
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.1f).size(), 1u) << "only the buoy is at the origin";
    // Widened three times: 2.8 from the centre lies inside the island, and it stands 2 high.
    EXPECT_EQ(physics.overlapSphere({22.8f, 0, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(physics.overlapSphere({20, 1.5f, 0}, 0.1f).size(), 0u);

    GameObject& buoy = h.object("Buoy");
    buoy.transform().setPosition({0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    buoy.transform().setLocalScale({1, 1, 3});
    ASSERT_TRUE(physics.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    buoy.setActive(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
    buoy.setActive(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
}

TEST(PhysicsTest, LayersThatDoNotCollidePassThroughAndTheSeaMeetsNothing) {
    std::vector<std::string> log;
    test::Harness h{test::Harness::bare()};
    h.loadFixture([&](Scene& s) {
        solidBox(s, "Sea", {0, 0, 3}, {10, 4, 1}, nullptr, Layer::Sea);
        solidBox(s, "Fence", {0, 0, 6}, {10, 4, 1}, nullptr, Layer::Wall);
        solidBox(s, "Wall", {0, 0, 12}, {10, 4, 1}, nullptr, Layer::Wall);
        ship(s, "Player", {}, &log);
    });
    Physics& physics = h.runtime().physics();
    EXPECT_FALSE(physics.layersCollide(Layer::Sea, Layer::Ship));
    physics.setLayersCollide(Layer::Sea, Layer::Ship, true);
    EXPECT_FALSE(physics.layersCollide(Layer::Sea, Layer::Ship));
    physics.setLayersCollide(Layer::Ship, Layer::Wall, false);
    EXPECT_FALSE(physics.layersCollide(Layer::Wall, Layer::Ship));
    for (int i = 0; i < 150; ++i) {
        bodyOf(h, "Player").setVelocity({0, 0, 6});
        h.step();
        if (i == 80) {
            // Walls count again from here: the ship is between the fence and the wall.
            physics.setLayersCollide(Layer::Ship, Layer::Wall, true);
        }
    }
    EXPECT_EQ(log, std::vector<std::string>{"collision Wall"});
    EXPECT_LT(h.object("Player").transform().position().z, 11.0f);
}

TEST(PhysicsTest, ContactHooksMayDestroyObjectsAndLoadAnotherScene) {
    // Sinks both sides of its first collision and leaves the scene.
    class Wrecker : public Component {
    public:
        void onCollisionEnter(GameObject& other) override {
            destroy(other);
            destroy(gameObject());
            scenes().load("Harbour");
        }
    };
    test::Harness h{test::Harness::bare()};
    h.runtime().scenes().add("Harbour", [](Scene& s) { s.createObject("Quay"); });
    h.loadFixture([](Scene& s) {
        // Two ships meet head on: each one's hook destroys the other within one delivery.
        ship(s, "A", {0, 0, -2}).addComponent<Wrecker>();
        ship(s, "B", {0, 0, 2}).addComponent<Wrecker>();
    });
    bodyOf(h, "A").setVelocity({0, 0, 5});
    bodyOf(h, "B").setVelocity({0, 0, -5});
    for (int i = 0; i < 60 && h.runtime().scenes().activeName() != "Harbour"; ++i) {
        h.step();
    }
    EXPECT_EQ(h.runtime().scenes().activeName(), "Harbour");
    h.step(3);
    EXPECT_EQ(h.runtime().physics().overlapSphere({0, 0, 0}, 5).size(), 0u);
}

} // namespace
} // namespace sw
