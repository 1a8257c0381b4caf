// Where cannon shots are seen to land: on the water at the end of the ray that met nothing, on land, on
// a hull; after the ball's flight, the player's shots and the enemies' alike.
#include <gtest/gtest.h>

#include "chart/Map.h"
#include "enemies/EnemyCombat.h"
#include "platform/Effects.h"
#include "platform/Physics.h"
#include "scenes/presentation/ShotMarks.h"
#include "ship/Player.h"
#include "support/Harness.h"

namespace sw {
namespace {

TEST(ShotMarksTest, ARayLandsOnWhatItMeetsFirstOrOnTheWaterAtTheEndOfItsRange) {
    test::Harness h;
    h.loadFixture([](Scene& s) {
        auto solid = [&](const char* name, const char* tag, Vec3 at, GameObject* parent = nullptr) {
            GameObject& o = parent ? parent->createChild(name) : s.createObject(name);
            o.setTag(tag);
            o.transform().setPosition(at);
            o.addComponent<Collider>(ColliderDesc{.size = {2, 2, 2}});
            return &o;
        };
        solid("Island", "Land", {0, 0, 10});
        GameObject& enemy = s.createObject("Enemy");
        enemy.setTag("EnemyBoat");
        solid("Hull", "Untagged", {10, 0, 10}, &enemy);
        solid("Player", "Player", {-10, 0, 10});
        solid("Wall", "Untagged", {20, 0, 10});
    });
    struct Case {
        const char* what;
        float x;
        ShotMarks::Landing kind;
        Vec3 at;
    };
    // Rays along +z at deck height from x, 20 units long.
    const Case cases[] = {
        {"open water", 30, ShotMarks::Landing::Water, {30, 0.1f, 20}},
        {"an island", 0, ShotMarks::Landing::Land, {0, 0.5f, 9}},
        {"an enemy's hull", 10, ShotMarks::Landing::Hull, {10, 0.5f, 9}},
        {"the player's hull", -10, ShotMarks::Landing::Hull, {-10, 0.5f, 9}},
        {"a wall at the sea's edge: the water at its foot", 20, ShotMarks::Landing::Water, {20, 0.1f, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotMarks::Landed l = ShotMarks::landing(h.runtime().physics(), {c.x, 0.5f, 0}, {0, 0, 1}, 20);
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_LT(distance(l.at, c.at), 1e-3f);
        EXPECT_NEAR(l.distance, c.at.z, 1e-3f);
    }
}

// Some part of a mark's effect is still in the air.
bool busy(GameObject& mark) {
    if (!mark.getComponent<ParticleSystem>()->particles().empty()) {
        return true;
    }
    for (GameObject* part : mark.transform().children()) {
        if (auto* p = part->getComponent<ParticleSystem>(); p && !p->particles().empty()) {
            return true;
        }
    }
    return false;
}

// Seed 1's sea leaves open water ahead of the pier.
struct Fight {
    test::Harness h{{.seed = 1}};
    GameObject* ship = nullptr;
    ShotMarks* marks = nullptr;
    Fight() {
        h.load("Game");
        h.step(2);
        ship = &h.object("Player");
        marks = h.object("MainCamera").getComponent<ShotMarks>();
    }
    Vec3 gun() { return h.object("Player/CannonCamera").transform().position(); }
    Vec3 ahead() { return h.object("Player/CannonCamera").transform().forward(); }
    // The k-th mark object of a name (each kind has a few, used in turn).
    GameObject& mark(const char* name, int k) {
        int n = 0;
        for (const auto& o : h.scene().objects()) {
            if (o->name() == name && n++ == k) {
                return *o;
            }
        }
        return *ship;
    }
};

TEST(ShotMarksTest, AShotIntoOpenWaterSplashesAtTheEndOfItsRangeOnceTheBallHasFlown) {
    Fight f;
    // From the pier the bow looks out over open water.
    Vec3 end = f.gun() + f.ahead() * 20;
    f.h.press("Canvas/HUD/FireButton");
    EXPECT_EQ(f.marks->shown(ShotMarks::Landing::Water), 0) << "the ball is still flying";
    f.h.advance(0.5);
    EXPECT_EQ(f.marks->shown(ShotMarks::Landing::Water), 0);
    f.h.advance(0.3);
    ASSERT_EQ(f.marks->shown(ShotMarks::Landing::Water), 1) << "20 units at 30 a second";
    GameObject& splash = f.mark("ShotSplash", 0);
    EXPECT_LT(flatDistance(splash.transform().position(), end), 0.5f);
    EXPECT_NEAR(splash.transform().position().y, 0.1f, 1e-3f) << "on the water";
    EXPECT_TRUE(busy(splash));
    EXPECT_EQ(splash.getComponent<AudioSource>()->played().size(), 1u);
    EXPECT_EQ(f.marks->shown(ShotMarks::Landing::Hull) + f.marks->shown(ShotMarks::Landing::Land), 0);
}

TEST(ShotMarksTest, AHitOnAnEnemySparksAtItsHullAndTheirShotsMarkWhereTheyLandToo) {
    Fight f;
    f.h.advance(10.5);
    GameObject* enemy = f.h.scene().find("Enemy0");
    ASSERT_TRUE(enemy);
    auto* gun = enemy->getComponent<EnemyCombat>();
    // Broadside on, nine units off the bow.
    Vec3 at = f.gun() + f.ahead() * 9;
    enemy->transform().setPosition({at.x, 0, at.z});
    enemy->transform().setRotation(Quat::euler(0, f.ship->transform().rotation().yaw() + 90, 0));
    f.h.step();
    int sparks = f.marks->shown(ShotMarks::Landing::Hull);
    f.h.press("Canvas/HUD/FireButton");
    EXPECT_EQ(gun->health, 50) << "the rules' hit, at once";
    EXPECT_TRUE(f.h.object("Canvas/HUD/Danger/HitMarker").activeInHierarchy());
    f.h.advance(0.4);
    EXPECT_GE(f.marks->shown(ShotMarks::Landing::Hull), sparks + 1);
    bool byTheHull = false;
    for (int k = 0; k < ShotMarks::kPoolSize; ++k) {
        GameObject& spark = f.mark("ShotOnHull", k);
        byTheHull |=
            distance(spark.transform().position(), enemy->transform().position()) < 1.5f && busy(spark);
    }
    EXPECT_TRUE(byTheHull);

    // Turned to face the ship, the enemy fires: where its ray ends, a mark of what it met follows
    // within its flight.
    int shots = gun->cannonBall->playCount();
    for (int frame = 0; frame < 5 * 60 && gun->cannonBall->playCount() == shots; ++frame) {
        Vec3 toShip = f.ship->transform().position() - enemy->transform().position();
        enemy->transform().setRotation(lookRotation(Vec3{toShip.x, 0, toShip.z}));
        f.h.step();
    }
    ASSERT_GT(gun->cannonBall->playCount(), shots);
    GameObject& sight = *gun->raycastObject;
    ShotMarks::Landed expected = ShotMarks::landing(f.h.runtime().physics(), sight.transform().position(),
                                                    sight.transform().forward(), 20);
    f.h.advance(0.8);
    const char* names[] = {"ShotSplash", "ShotOnLand", "ShotOnHull"};
    bool marked = false;
    for (int k = 0; k < ShotMarks::kPoolSize; ++k) {
        GameObject& m = f.mark(names[static_cast<int>(expected.kind)], k);
        marked |= distance(m.transform().position(), expected.at) < 0.5f && busy(m);
    }
    EXPECT_TRUE(marked);
}

} // namespace
} // namespace sw
