// The danger marks over the view: a health bar over a damaged enemy near enough, an edge arrow towards
// one that chases from out of view, the hit marker and the one "Enemy ship!" cue; all leave with their
// ship.
#include <gtest/gtest.h>

#include "chart/Map.h"
#include "enemies/EnemyCombat.h"
#include "platform/Render.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameParts.h"
#include "scenes/presentation/EnemyWatch.h"
#include "support/Harness.h"

namespace sw {
namespace {

// A camera at the origin looking along +z over a 1280x720 canvas, the ship beside it, one enemy.
void buildWatchFixture(Scene& s) {
    GameObject& eye = s.createObject("Eye");
    eye.transform().setPosition({0, 2, 0});
    auto& camera = eye.addComponent<Camera>(CameraDesc{.fieldOfView = 55});
    GameObject& ship = s.createObject("Player");
    // Map's player and enemies are static and outlast a harness, so each fixture must set them
    // again.
    Map::player = &ship;
    GameObject& enemy = s.createObject("Enemy0");
    enemy.addComponent<EnemyCombat>();
    // Replaces whatever an earlier test left with ten empty slots. Only slot 0 is then filled,
    // which is why EnemyBar1 can stand for an empty slot below.
    Map::enemies.assign(10, Ref<GameObject>());
    Map::enemies[0] = &enemy;
    GameObject& canvas = kit::canvas(s, "Canvas");
    GameObject& hud = kit::group(canvas, "HUD", kit::fill());
    buildDangerMarks(canvas, hud, {&camera});
}

// Loads the fixture and keeps direct pointers to the enemy and its gun. They hold only while that
// object lives; the marks are looked up by name on every call, so they can still be queried after
// the enemy is destroyed.
struct Watch {
    test::Harness h;
    GameObject* enemy = nullptr;
    EnemyCombat* gun = nullptr;
    Watch() {
        h.loadFixture(buildWatchFixture);
        enemy = &h.object("Enemy0");
        gun = enemy->getComponent<EnemyCombat>();
    }
    bool shown(const char* mark) {
        return h.object(std::string("Canvas/HUD/Danger/") + mark).activeInHierarchy();
    }
    Vec2 at(const char* mark) { return h.centreOf(std::string("Canvas/HUD/Danger/") + mark); }
};

TEST(EnemyWatchTest, TheBarShowsOverADamagedEnemyInViewAndNearOnly) {
    struct Case {
        const char* what;
        Vec3 at;
        float health;
        bool bar;
        bool arrow;
    };
    // Positive z is in front of the camera, negative z behind it. Neighbouring rows differ in one
    // thing where they can: the first two in health, the next two in distance (12 against 60), the
    // last two in distance behind (12 against 25).
    const Case cases[] = {
        {"ahead, full health", {0, 0, 12}, 100, false, false},
        {"ahead, damaged", {0, 0, 12}, 50, true, false},
        {"ahead, damaged, far", {0, 0, 60}, 50, false, false},
        {"behind, chasing", {0, 0, -12}, 50, false, true},
        {"behind, out of chase range", {0, 0, -25}, 50, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so no mark or cue carries over from the one before.
        Watch w;
        w.enemy->transform().setPosition(c.at);
        w.gun->health = c.health;
        w.h.step(2);
        EXPECT_EQ(w.shown("EnemyBar0"), c.bar);
        EXPECT_EQ(w.shown("EnemyArrow0"), c.arrow);
        EXPECT_FALSE(w.shown("EnemyBar1")) << "an empty slot shows nothing";
    }
}

TEST(EnemyWatchTest, TheBarSitsOverTheShipAndTheArrowAtTheEdgeTowardsIt) {
    Watch w;
    w.enemy->transform().setPosition({3, 0, 12});
    w.gun->health = 50;
    w.h.step(2);
    // Canvas y grows downwards and the middle of 1280x720 is (640, 360), so a smaller y means
    // higher on the screen.
    Vec2 bar = w.at("EnemyBar0");
    EXPECT_GT(bar.x, 640) << "right of the middle, as the ship is";
    EXPECT_LT(bar.y, 360) << "above the horizon: over the hull";
    EXPECT_FLOAT_EQ(w.h.object("Canvas/HUD/Danger/EnemyBar0/Health").getComponent<Slider>()->fraction(),
                    0.5f);

    // Off to the right, level with the camera: the arrow stands at the right edge, pointing right.
    w.enemy->transform().setPosition({14, 2, 0.5f});
    // At x 14 and z 0.5 the enemy is about 88 degrees off the view axis, well out of view, yet
    // still close enough to chase. Its height of 2 equals the camera's, which keeps the arrow near
    // mid-height.
    w.h.step(2);
    ASSERT_TRUE(w.shown("EnemyArrow0"));
    Vec2 arrow = w.at("EnemyArrow0");
    EXPECT_NEAR(arrow.x, 1280 - 70, 2);
    EXPECT_NEAR(arrow.y, 360, 40);
    EXPECT_NEAR(w.h.object("Canvas/HUD/Danger/EnemyArrow0").getComponent<RectTransform>()->desc.rotation, 90,
                5);
}

TEST(EnemyWatchTest, AHitShowsTheMarkerAndTheCueComesOnceThenEveryMarkLeavesWithTheShip) {
    Watch w;
    // Starts beyond chase range; starting at 12 would use up the cue before the first check.
    w.enemy->transform().setPosition({0, 0, 30});
    w.h.step(2);
    EXPECT_FALSE(w.shown("EnemyCue"));
    w.enemy->transform().setPosition({0, 0, 12});
    w.h.step();
    EXPECT_TRUE(w.shown("EnemyCue")) << "first time in chase range";
    w.gun->TakeDamage(50);
    w.h.step();
    EXPECT_TRUE(w.shown("HitMarker"));
    // The ship stays where it is, so both marks must go by running out of time, not by the enemy
    // leaving.
    w.h.advance(3);
    EXPECT_FALSE(w.shown("EnemyCue"));
    EXPECT_FALSE(w.shown("HitMarker"));
    w.enemy->transform().setPosition({0, 0, 30});
    // This step lets the far position be seen. Without it the enemy would never appear to leave,
    // and coming back into range would not be tested.
    w.h.step();
    w.enemy->transform().setPosition({0, 0, 12});
    w.h.step();
    EXPECT_FALSE(w.shown("EnemyCue")) << "once per play scene";

    // The hit above left the enemy damaged, so its bar is up. Checking that first gives the hidden
    // bar after the destroy its meaning.
    EXPECT_TRUE(w.shown("EnemyBar0"));
    w.h.scene().destroy(*w.enemy);
    w.h.step(2);
    EXPECT_FALSE(w.shown("EnemyBar0"));
    EXPECT_FALSE(w.shown("EnemyArrow0"));
}

} // namespace
} // namespace sw
