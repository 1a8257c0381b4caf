// The enemy fleet: the spawner's timeline, the helm's bands, the gunnery on both difficulties, the
// sinking and the crates.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "chart/Map.h"
#include "core/Difficulty.h"
#include "core/ProfileKeys.h"
#include "enemies/EnemyBoatMovement.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemySpawner.h"
#include "scenes/game/Templates.h"
#include "ship/ShipFixture.h"

namespace sw {
namespace {

// Builds the ship's scene with water the enemies can steer on and a working spawner. The "Sea"
// object must come from buildShipFixture, as its pointer is used unchecked. loadFixture registers
// this builder as "Fixture", so a later load of that name runs it afresh.
void buildEnemyFixture(Scene& s) {
    test::buildShipFixture(s);
    s.find("Sea")->addComponent<NavMeshSurface>(-40, 40, kEnemyAgentRadius);
    GameObject& spawner = s.createObject("EnemySpawner");
    spawner.addComponent<EnemySpawner>().enemyTemplate = enemyTemplate(cratesTemplate());
}

// Each test starts with a new harness and scene, but the fleet's count, its slot names, the aiming
// flag and the chart's list belong to classes and not to the scene. Tests that depend on them
// therefore set them first.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override { h.loadFixture(buildEnemyFixture); }
    Player& ship() { return test::shipOf(h); }
    // Looked up on each call, so it finds the present spawner even after a test has loaded the
    // scene again.
    EnemySpawner& spawner() { return *h.object("EnemySpawner").getComponent<EnemySpawner>(); }
    // An enemy launched by hand, `d` units east of the ship, bow pointing at it.
    GameObject& enemyAt(float d, const char* name = "Enemy0") {
        Vec3 ship = h.object("Player").transform().position();
        // A yaw of -90 degrees turns the bow from north (+z) to west (-x), where the ship lies
        // when the enemy stands `d` units along +x.
        GameObject& e = h.scene().instantiate(enemyTemplate(cratesTemplate()), ship + Vec3{d, 0, 0},
                                              Quat::euler(0, -90, 0));
        // The slot list and the chart know a ship by its name: "Enemy0" here is what a sinking
        // later frees in slot 0 and leaves in Map::sunkShip.
        e.setName(name);
        return e;
    }
    EnemyBoatMovement& helm(GameObject& e) { return *e.getComponent<EnemyBoatMovement>(); }
    NavMeshAgent& agent(GameObject& e) { return *e.getComponent<NavMeshAgent>(); }
    test::Harness h{test::Harness::bare()};
};

// What an enemy 8 units off does to the idle ship in its first seconds on one difficulty: the hull each
// hit took off and the game time of each hit.
struct Volley {
    // The two lists run in step: hits[k] fell at game time at[k].
    std::vector<float> hits;
    std::vector<double> at;
};

// Each call has its own harness and the same scene without a spawner, so one enemy does all the
// shooting and two calls differ in the difficulty alone. The result holds fewer than `count` hits
// if the time runs out, so callers check the size before they index.
Volley firstHits(Difficulty difficulty, int count) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) {
        test::buildShipFixture(s);
        s.find("Sea")->addComponent<NavMeshSurface>(-40, 40, kEnemyAgentRadius);
    });
    // Stored before the enemy exists, so no part of its gunnery runs under another difficulty.
    storeDifficulty(h.runtime().prefs(), difficulty);
    h.step();
    Vec3 ship = h.object("Player").transform().position();
    GameObject& enemy =
        h.scene().instantiate(enemyTemplate(cratesTemplate()), ship + Vec3{8, 0, 0}, Quat::euler(0, -90, 0));
    // The fixture's hull stands lower than the game's: its gun sight looks at that height.
    enemy.find("GunSight")->transform().setLocalPosition({0, 0.2f, 1.6f});
    Volley v;
    float before = Player::currentHealth();
    // At most 1200 frames, 20 seconds at 60 a second. Three hits need two reloads after the first
    // shot, 7 seconds on the gentle game, so the limit ends a run whose shots miss.
    for (int frame = 0; frame < 60 * 20 && static_cast<int>(v.hits.size()) < count; ++frame) {
        h.step();
        // A hit is read as a drop in the hull between two frames, so its time is that of the frame
        // which saw it.
        if (float now = Player::currentHealth(); now < before) {
            v.hits.push_back(before - now);
            v.at.push_back(h.runtime().time().time());
            before = now;
        }
    }
    return v;
}

TEST(EnemyGunnery, TheStandardGameKeepsTheRulesAndTheGentleOneHalvesTheSameHitsAndReloadsInThreeAndAHalf) {
    Volley standard = firstHits(Difficulty::Standard, 3);
    Volley gentle = firstHits(Difficulty::Gentle, 3);
    ASSERT_EQ(standard.hits.size(), 3u);
    ASSERT_EQ(gentle.hits.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("hit " + std::to_string(k));
        EXPECT_GE(standard.hits[k], 25);
        EXPECT_LE(standard.hits[k], 49);
        EXPECT_EQ(standard.hits[k], std::floor(standard.hits[k])) << "a whole number";
        // Exact equality is fair here: half of a whole number has an exact float, as 37 gives
        // 18.5.
        EXPECT_EQ(gentle.hits[k], standard.hits[k] / 2) << "the same draw, half the hit";
    }
    EXPECT_EQ(gentle.at[0], standard.at[0]) << "the first shot comes as soon";
    // The gaps start at the second hit. Both ends of a gap are read at whole frames, hence the
    // tolerance of a frame and a half, 0.025 seconds.
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_NEAR(standard.at[k] - standard.at[k - 1], 2.0, 1.5 / 60);
        EXPECT_NEAR(gentle.at[k] - gentle.at[k - 1], 3.5, 1.5 / 60);
    }
}

TEST_F(EnemyTest, TheSpawnerLaunchesTwoShipsAtTenSecondsAndCountsOnlyThisScenesShips) {
    // A count carried over from an earlier play scene must not hold the fleet back.
    EnemySpawner::amountOfEnemies = 2;
    // Builds the scene again with the stale count in place, so the zero below must come from the
    // new scene's start.
    h.load("Fixture");
    EXPECT_EQ(EnemySpawner::amountOfEnemies, 0);
    // "sunk" in a slot means the slot is free, so a new fleet has two places to fill.
    EXPECT_EQ(EnemySpawner::enemyBoatNames, (std::vector<std::string>{"sunk", "sunk"}));
    EXPECT_EQ(Map::enemies.size(), 10u);
    h.advance(9.9);
    EXPECT_EQ(h.scene().find("Enemy0"), nullptr);
    h.advance(0.2);
    ASSERT_NE(h.scene().find("Enemy0"), nullptr);
    ASSERT_NE(h.scene().find("Enemy1"), nullptr);
    EXPECT_EQ(Map::enemies[0].get(), h.scene().find("Enemy0"));
    EXPECT_EQ(Map::enemies[1].get(), h.scene().find("Enemy1"));
    EXPECT_EQ(EnemySpawner::amountOfEnemies, 2);
    // The frame step's own launch found no free slot: it made nothing and left the flag clear.
    EXPECT_FALSE(spawner().spawningEnemy);
    // The log line is written even by a launch that makes no ship: two launches filled the slots
    // and the third found none, which gives three lines.
    int launches = 0;
    for (const auto& line : h.runtime().log().lines()) {
        launches += line.text == "spawning new enemy";
    }
    EXPECT_EQ(launches, 3);
}

TEST_F(EnemyTest, ALaunchTakesTheFirstFreeSlot) {
    h.step();
    // No ship stands behind these names. A slot is taken or free by its text alone, and its index
    // gives the new ship's name, so slot 1 yields "Enemy1".
    EnemySpawner::enemyBoatNames = {"Enemy0", "sunk"};
    spawner().SpawnEnemy();
    EXPECT_NE(h.scene().find("Enemy1"), nullptr);
    EXPECT_EQ(EnemySpawner::enemyBoatNames[1], "Enemy1");
    EnemySpawner::enemyBoatNames = {"sunk", "Enemy1"};
    spawner().SpawnEnemy();
    EXPECT_EQ(EnemySpawner::enemyBoatNames[0], "Enemy0");
}

// Each case places a fresh enemy at one distance, sets its flags by hand and reads what a single
// frame makes of them.
TEST_F(EnemyTest, TheHelmsBandsAtTheirExactBoundaries) {
    h.step();
    struct Case {
        const char* name;
        float d;
        bool chasedBefore;
        bool stopped;
        bool chasing;
        bool newDestination;
    };
    const Case cases[] = {
        {"just inside 10: stops and faces", 9.99f, false, true, false, false},
        {"exactly 10: runs on", 10, false, false, false, false},
        {"12: chases", 12, false, false, true, false},
        {"exactly 15: runs on", 15, false, false, false, false},
        {"exactly 20 after a chase: keeps its course", 20, true, false, false, false},
        {"beyond 20 after a chase: a new destination", 20.01f, true, false, false, true},
    };
    // Frozen, so that nothing moves off the boundaries while the bands are read.
    h.runtime().time().setTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& e = enemyAt(c.d);
        // The first frame starts the new enemy and already applies its band: at 9.99 it stops the
        // agent. The flags are therefore set after it, so that the next frame has to decide anew.
        h.step();
        helm(e).hasChased = c.chasedBefore;
        agent(e).setStopped(false);
        Vec3 destinationBefore = helm(e).targetVector;
        // Starts as true so that a band which clears the flag can be told from one which leaves it
        // alone.
        EnemyCombat::aimingAtPlayer = true;
        h.step();
        EXPECT_EQ(agent(e).isStopped(), c.stopped);
        // The flag is set in the chase band, survives from an earlier chase, and falls when a new
        // destination is taken. After a chase, 20 keeps it true and 20.01 clears it.
        EXPECT_EQ(helm(e).hasChased, c.chasing || (c.chasedBefore && !c.newDestination));
        EXPECT_EQ(!(helm(e).targetVector == destinationBefore), c.newDestination);
        // The far band clears the aiming flag; the chase band leaves it alone.
        if (!c.stopped) {
            EXPECT_EQ(EnemyCombat::aimingAtPlayer, c.chasing);
        }
        if (c.chasing) {
            EXPECT_EQ(agent(e).destination(), h.object("Player").transform().position());
        }
        destroy(e);
        h.step();
    }
}

// The table above clears the stop before its chase case. Here the stop made at 9 units is left
// standing, and the chase band at 12 notes the chase without releasing it.
TEST_F(EnemyTest, AStoppedShipStaysStoppedInTheChaseBand) {
    h.runtime().time().setTimeScale(0);
    GameObject& e = enemyAt(9);
    h.step(2);
    EXPECT_TRUE(agent(e).isStopped());
    e.transform().setPosition(h.object("Player").transform().position() + Vec3{12, 0, 0});
    h.step();
    EXPECT_TRUE(agent(e).isStopped());
    EXPECT_TRUE(helm(e).hasChased);
}

TEST_F(EnemyTest, AShipInTheCloseBandTurnsItsBowToThePlayerAtOneRadianPerSecond) {
    GameObject& e = enemyAt(8);
    e.transform().setRotation(Quat::euler(0, 0, 0)); // bow north, the player to the west
    h.step();
    float before = e.transform().eulerAngles().y;
    h.advance(0.5);
    // The remainder takes the short way round the circle: from 0 to 331.4 degrees the plain
    // difference is 331.4, and the remainder is -28.6, which is half a second at one radian per
    // second.
    float turned = std::fabs(std::remainder(e.transform().eulerAngles().y - before, 360.0f));
    EXPECT_NEAR(turned, 0.5f * kRadToDeg, 2.0f);
    // The quarter turn needs about 1.6 seconds at this rate, so after 3.5 in all the bow has
    // settled on west, 270 degrees.
    h.advance(3);
    EXPECT_NEAR(e.transform().eulerAngles().y, 270, 0.5f);
}

TEST_F(EnemyTest, ASunkShipLeavesCratesAtFourSecondsAndGoesAtFiveAndCountsOneKill) {
    GameObject& e = enemyAt(30);
    h.step();
    auto& gun = *e.getComponent<EnemyCombat>();
    // A ship launched by hand was never counted by the spawner, so the count is set here for the
    // sinking to lower from 2 to 1.
    EnemySpawner::amountOfEnemies = 2;
    gun.TakeDamage(50);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kKillStats, 0), 0);
    gun.TakeDamage(50);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kKillStats, 0), 1);
    EXPECT_EQ(EnemySpawner::amountOfEnemies, 1);
    EXPECT_TRUE(helm(e).sunk);
    EXPECT_TRUE(gun.lSunk);
    // The kill and the fleet count change inside TakeDamage, and are checked before this frame;
    // the slot name and the chart's note are checked after it.
    h.step();
    EXPECT_EQ(EnemySpawner::enemyBoatNames[0], "sunk");
    EXPECT_EQ(Map::sunkShip, "Enemy0");
    // A hit during the sinking lowers the health and counts nothing more.
    gun.TakeDamage(50);
    EXPECT_EQ(gun.health, -50);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kKillStats, 0), 1);
    EXPECT_EQ(EnemySpawner::amountOfEnemies, 1);

    // The handle turns false once the ship is destroyed, so it can still be asked when the plain
    // reference `e` no longer may be used.
    Ref<GameObject> ship(e);
    // The waits bracket both events: about 3.8 and 4.1 seconds around the crates, then 4.9 and 5.1
    // around the ship's removal.
    h.advance(3.8);
    EXPECT_EQ(h.scene().find("Crates(Clone)"), nullptr);
    // Taken while the ship is still there, just before the crates appear, to compare with where
    // they come up.
    Vec3 at = e.transform().position();
    h.advance(0.3);
    GameObject* crates = h.scene().find("Crates(Clone)");
    ASSERT_NE(crates, nullptr);
    EXPECT_NEAR(distance(crates->transform().position(), at), 0, 1e-3f);
    EXPECT_TRUE(ship);
    h.advance(0.8);
    EXPECT_TRUE(ship);
    h.advance(0.2);
    EXPECT_FALSE(ship);
    EXPECT_NE(h.scene().find("Crates(Clone)"), nullptr) << "the crates outlive the ship";
}

TEST_F(EnemyTest, CratesComeToTheSurfaceThreeSecondsAfterTheyAppear) {
    h.step();
    GameObject& crates = h.scene().instantiate(cratesTemplate(), {5, 0, 5}, Quat::identity());
    Animator& anim = *crates.find("Model")->getComponent<Animator>();
    h.advance(2.9);
    EXPECT_FALSE(anim.getBool("OnSurface"));
    h.advance(0.2);
    EXPECT_TRUE(anim.getBool("OnSurface"));
}

TEST_F(EnemyTest, AWanderingShipTakesANewDestinationOnExactArrival) {
    GameObject& e = enemyAt(35);
    h.step();
    Vec3 first = helm(e).targetVector;
    // Put the destination a short way off, reachable in about a second.
    helm(e).targetVector = e.transform().position() + Vec3{0, 0, 3};
    // The helm's target and the agent's destination are set to the same point, so that reaching
    // the one is arriving at the other.
    agent(e).setDestination(helm(e).targetVector);
    Vec3 goal = helm(e).targetVector;
    h.advance(2);
    EXPECT_FALSE(helm(e).targetVector == goal);
    // Checked against the first target too, so that falling back to the old course does not pass
    // for a new destination.
    EXPECT_FALSE(helm(e).targetVector == first);
}

} // namespace
} // namespace sw
