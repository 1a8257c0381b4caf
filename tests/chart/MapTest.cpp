// The chart: markers at five chart units per world unit, the outpost and waypoint tests made on them,
// the voyage waypoints, the enemy markers and the minimap camera.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "chart/Map.h"
#include "platform/Render.h"
#include "trade/Inventory.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"
#include "trade/PlayFixture.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

// The roll of a marker in degrees, in (-180, 180].
float roll(const GameObject& marker) {
    float z = marker.transform().localEulerAngles().z;
    // For example, 315 becomes -45, while 180 stays 180.
    return z > 180 ? z - 360 : z;
}

// Runs the chart in a small fixture world. Tests that imitate a later play set the class-wide
// values before load(), because the chart sizes its marker list from the island count at that
// time.
class MapTest : public ::testing::Test {
protected:
    void load(test::PlayWorld world) {
        h.loadFixture([world](Scene& s) { test::buildPlayFixture(s, world); });
        // One step after loading, so the markers exist when a test first looks at them.
        h.step();
    }
    Map& chart() { return test::chartOf(h); }
    Vec3 local(const Ref<GameObject>& marker) { return marker->transform().localPosition(); }
    // Registers a ship by hand under the name and slot the chart knows it by. The slot must
    // already exist in Map::enemies, and the marker appears with a later step.
    GameObject& enemy(int slot, Vec3 at, float heading = 0) {
        GameObject& ship = h.scene().createObject("Enemy" + std::to_string(slot));
        ship.setTag("EnemyBoat");
        ship.transform().setPosition(at);
        ship.transform().setRotation(Quat::euler(0, heading, 0));
        Map::enemies[static_cast<std::size_t>(slot)] = &ship;
        return ship;
    }
    // Goes through the panel as a player does and closes it again; the first waypoint has been
    // drawn by the time it returns.
    void acceptVoyage() {
        h.press("Canvas/HUD/VoyageButton");
        h.press("Canvas/VoyagePanel/AcceptButton");
        h.press("Canvas/VoyagePanel/Close");
    }
    // Counts the item objects in the inventory grid, so it shows what reached the panel and not
    // just a counter.
    int holdSize() { return h.object("Canvas/InventoryPanel/ItemGrid").transform().childCount(); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(MapTest, MarkersStandAtFiveTimesTheWorldWithHeightAsTheThirdComponent) {
    // A later play: eight islands were placed before this one, so the list ends in empty slots.
    IslandSpawner::islandsAmount = 8;
    load({.ship = {10, 0, -6},
          .outpost = {-30, 0.5f, 28},
          .islands = {{0, {20, 0, 20}}, {3, {-12, 0, 4}}, {7, {33, 1, -35}}}});
    Map& map = chart();
    // World x becomes chart x, world z becomes chart y and the height becomes chart z, each times
    // five: (10, 0, -6) gives (50, -30, 0).
    expectNear(local(map.mapPlayerClone), {50, -30, 0}, "ship");
    expectNear(local(map.iMapOutpost), {-150, 140, 2.5f}, "outpost");
    EXPECT_EQ(map.mapPlayerClone->parent(), &h.object("Canvas/MapPanel/MapBackground"));

    // Eight from earlier plays plus the three placed now. The markers are packed from the front in
    // slot order, so slots 0, 3 and 7 become entries 0, 1 and 2.
    ASSERT_EQ(map.mapIslands.size(), 11u);
    expectNear(local(map.mapIslands[0]), {100, 100, 0}, "island of slot 0");
    expectNear(local(map.mapIslands[1]), {-60, 20, 0}, "island of slot 3");
    expectNear(local(map.mapIslands[2]), {165, -175, 5}, "island of slot 7");
    for (std::size_t k = 3; k < map.mapIslands.size(); ++k) {
        EXPECT_FALSE(map.mapIslands[k].wasSet()) << "slot " << k;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        // The markers lie flat on the chart: they may be turned about z alone.
        Vec3 angles = map.mapIslands[k]->transform().localEulerAngles();
        EXPECT_NEAR(angles.x, 0, 1e-3);
        EXPECT_NEAR(angles.y, 0, 1e-3);
        EXPECT_NEAR(angles.z, std::round(angles.z), 1e-2) << "a whole number of degrees";
    }
}

TEST_F(MapTest, ShipAndEnemyMarkersFollowTheirShipsAndTurnAgainstTheirHeadings) {
    load({});
    enemy(1, {5, 0, 5}, 30);
    h.step();
    Map& map = chart();
    // Slot 0 has no ship, so it has no marker, and the ship in slot 1 does not move up into it.
    EXPECT_FALSE(map.mapEnemyClone[0].wasSet());
    ASSERT_TRUE(map.mapEnemyClone[1]);

    struct Case {
        Vec3 ship;
        float heading;
        Vec3 enemy;
        float enemyHeading;
    };
    const Case cases[] = {
        {{4, 0, 8}, 90, {-7, 0, 2}, 180},
        {{-20, 0, -1}, 315, {12, 0, -30}, 45},
        {{0, 0, 0}, 0, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        test::placeShip(h, c.ship, c.heading);
        Transform& e = Map::enemies[1]->transform();
        e.setPosition(c.enemy);
        e.setRotation(Quat::euler(0, c.enemyHeading, 0));
        h.step();
        expectNear(local(map.mapPlayerClone), {c.ship.x * 5, c.ship.z * 5, 0}, "ship");
        expectNear(local(map.mapEnemyClone[1]), {c.enemy.x * 5, c.enemy.z * 5, 0}, "enemy");
        // The roll is the heading negated and brought into roll()'s range: 90 gives -90, and 315
        // gives 45.
        float want = c.heading > 180 ? 360 - c.heading : -c.heading;
        EXPECT_NEAR(roll(*map.mapPlayerClone), want, 1e-2) << c.heading;
        float wantEnemy = c.enemyHeading > 180 ? 360 - c.enemyHeading : -c.enemyHeading;
        // Both sides are taken to 0 up to 360 first, because a heading of 180 asks for -180 while
        // roll() reports 180. Those are the same turn.
        EXPECT_NEAR(std::fmod(roll(*map.mapEnemyClone[1]) + 360, 360), std::fmod(wantEnemy + 360, 360), 1e-2);
    }
}

TEST_F(MapTest, TheShipIsAtTheOutpostOnlyStrictlyWithinTwentyFiveChartUnits) {
    struct Case {
        Vec3 ship;
        bool near;
        const char* what;
    };
    // The outpost is at (20, 0, 20). A ship at x = 24.998 is 4.998 world units away, which makes
    // 24.99 chart units, and at x = 25 it is exactly 25 and outside.
    const Case cases[] = {
        {{24.998f, 0, 20}, true, "24.99 chart units"},
        {{25, 0, 20}, false, "exactly 25 chart units"},
        {{20, 0, 15.001f}, true, "24.995 chart units along world z"},
        // The height counts too: 4 world units across and 3 up make 25 chart units.
        {{24, 3, 20}, false, "25 chart units with the height"},
        {{20, 0, 20}, true, "on the outpost"},
    };
    load({.ship = {0, 0, 0}, .outpost = {20, 0, 20}});
    for (const Case& c : cases) {
        test::placeShip(h, c.ship);
        // Two steps, so that the ship's marker has followed before the flag is read.
        h.step(2);
        EXPECT_EQ(OutpostStore::nearStore, c.near) << c.what;
        // Sails far away after each case, so a flag left over from one case cannot make the next
        // one pass.
        test::placeShip(h, {-30, 0, -30});
        h.step(2);
        EXPECT_FALSE(OutpostStore::nearStore);
    }
}

TEST_F(MapTest, AWaypointIsReachedWithinFiveWorldUnitsAndTheNextComesOneSecondLater) {
    load({.ship = {-30, 0, -30}, .islands = {{2, {10, 0, 10}}}});
    Map& map = chart();
    // The ship sails for a few frames without a voyage first, so the waypoint can be shown to come
    // from accepting it.
    h.step(5);
    EXPECT_FALSE(map.iMapWaypoint.wasSet()) << "no waypoint before the voyage is accepted";
    acceptVoyage();
    ASSERT_TRUE(map.iMapWaypoint);
    expectNear(local(map.iMapWaypoint), {50, 50, 0}, "waypoint on the island");

    // Five world units from the island are exactly 25 chart units, and the limit itself does not
    // count. At 4.9 units, 24.5 on the chart, the ship has arrived.
    test::placeShip(h, {15, 0, 10});
    h.step(3);
    EXPECT_TRUE(map.iMapWaypoint) << "5.0 world units is not there yet";
    EXPECT_EQ(Voyage::chestsCollected, 0);

    test::placeShip(h, {14.9f, 0, 10});
    h.step(3);
    EXPECT_FALSE(map.iMapWaypoint);
    EXPECT_EQ(Voyage::chestsCollected, 1);
    EXPECT_EQ(holdSize(), 1) << "the chest arrives in the hold";
    EXPECT_TRUE(h.object("Canvas/Banners/ChestFound").activeSelf());
    EXPECT_TRUE(h.runtime().log().contains("waypointset 2"));

    // The ship has to leave first: the next waypoint falls on the same island and would otherwise
    // be reached as soon as it appeared.
    test::placeShip(h, {-30, 0, -30});
    h.advance(0.8);
    EXPECT_FALSE(map.iMapWaypoint) << "the next waypoint waits a game second";
    // Together the two waits make 1.1 seconds, so the one-second mark falls between the two
    // checks.
    h.advance(0.3);
    ASSERT_TRUE(map.iMapWaypoint) << "the only island is drawn again";
    // This time the ship comes in along world z, again 4.9 units away, so both axes of the
    // distance are tried.
    test::placeShip(h, {10, 0, 14.9f});
    h.step(3);
    EXPECT_EQ(Voyage::chestsCollected, 2);
}

TEST_F(MapTest, TheChestThatCompletesTheVoyageEndsTheWaypoints) {
    load({.ship = {-30, 0, -30}, .islands = {{0, {10, 0, 10}}, {1, {-10, 0, 25}}}});
    Map& map = chart();
    Voyage& voyage = *h.object("Voyage").getComponent<Voyage>();
    acceptVoyage();
    // Leaves one chest to find whether the voyage asked for 2, 3 or 4, so the next arrival
    // completes it.
    Voyage::chestsCollected = voyage.voyageChestAmount - 1;
    Vec3 w = local(map.iMapWaypoint);
    // Turns chart units back into world units: chart x over five is world x, and chart y over five
    // is world z. This works for whichever island was drawn.
    test::placeShip(h, {w.x / 5, 0, w.y / 5});
    // The arrival comes in the second step; the voyage sees the count by the step after.
    h.step(3);
    EXPECT_EQ(Voyage::chestsCollected, voyage.voyageChestAmount);
    EXPECT_TRUE(Voyage::voyageComplete);
    // Three seconds are well past the one-second wait, so a waypoint still to come would have
    // appeared and the ship, lying on an island, might have found another chest.
    h.advance(3);
    EXPECT_FALSE(map.iMapWaypoint) << "no waypoint once the voyage is complete";
    EXPECT_EQ(Voyage::chestsCollected, voyage.voyageChestAmount);
}

TEST_F(MapTest, WaypointsAreDrawnOnlyOnIslandMarkers) {
    // A later play: twelve slots, two islands, the rest empty.
    IslandSpawner::islandsAmount = 10;
    load({.ship = {-30, 0, -30}, .islands = {{4, {10, 0, 10}}, {9, {-20, 0, 30}}}});
    Map& map = chart();
    // Ten slots from earlier plays plus two islands, so a draw over the whole list would mostly
    // hit empty slots.
    ASSERT_EQ(map.mapIslands.size(), 12u);
    acceptVoyage();
    // The x value is enough to tell the islands apart: 50 for one and -100 for the other.
    std::set<float> drawn;
    // With an even choice between two islands, 60 draws that miss one of them are practically
    // impossible.
    for (int k = 0; k < 60; ++k) {
        ASSERT_TRUE(map.iMapWaypoint);
        Vec3 w = local(map.iMapWaypoint);
        bool onIsland =
            distance(w, local(map.mapIslands[0])) < 1e-3 || distance(w, local(map.mapIslands[1])) < 1e-3;
        EXPECT_TRUE(onIsland) << w.x << ", " << w.y;
        drawn.insert(w.x);
        // The old waypoint has to go before the flag is set, so that the one seen in the next
        // round comes from a new draw.
        destroy(*map.iMapWaypoint);
        // The sale of a completed voyage lets the chart draw afresh.
        Map::soldItems = true;
        h.step();
    }
    EXPECT_EQ(drawn.size(), 2u) << "both islands come up";
}

TEST_F(MapTest, WithoutAnyIslandMarkerNoWaypointIsDrawnAndPlayGoesOn) {
    struct Case {
        int islandsBefore;
        const char* what;
    };
    for (const Case& c : {Case{0, "an empty marker list"}, Case{6, "a list of empty slots"}}) {
        SCOPED_TRACE(c.what);
        IslandSpawner::islandsAmount = c.islandsBefore;
        load({.ship = {-30, 0, -30}, .islands = {}});
        // With no island in this play, the list has just the earlier plays' slots: none at all, or
        // six empty ones.
        EXPECT_EQ(chart().mapIslands.size(), static_cast<std::size_t>(c.islandsBefore));
        acceptVoyage();
        h.step(30);
        EXPECT_FALSE(chart().iMapWaypoint.wasSet());
        EXPECT_FALSE(chart().waypointSet);
        // Class-wide flags outlive the scene. Left set, they would make the accept button do
        // nothing in the second round.
        Voyage::voyageAccepted = Voyage::voyageActive = false;
    }
}

TEST_F(MapTest, ASunkShipsMarkerIsRemovedEverySecondAndRemadeWhileItsShipStillFloats) {
    load({});
    GameObject& sinking = enemy(0, {8, 0, 8});
    h.step();
    Map& map = chart();
    ASSERT_TRUE(map.mapEnemyClone[0]);

    // The sunk ship is known by its object name, which enemy() built from the slot, while the ship
    // itself is still there.
    Map::sunkShip = "Enemy0";
    // Keeps a reference to each marker that appears, so the test can count them and later ask
    // whether the old ones are gone.
    std::vector<Ref<GameObject>> markers{map.mapEnemyClone[0]};
    int gaps = 0;
    // 185 frames are a little over three seconds at 60 frames a second: time for three one-second
    // checks, but not for a fourth.
    for (int frame = 0; frame < 60 * 3 + 5; ++frame) {
        h.step();
        // An empty reference is a frame after a removal. A reference unlike the last one kept
        // means that a new marker was made.
        if (!map.mapEnemyClone[0]) {
            ++gaps;
        } else if (!(map.mapEnemyClone[0] == markers.back())) {
            markers.push_back(map.mapEnemyClone[0]);
        }
    }
    // The first marker plus three replacements. Just the last is still alive, so the loop below
    // leaves it out.
    EXPECT_EQ(markers.size(), 4u) << "three checks, each followed by a new marker";
    EXPECT_EQ(gaps, 3) << "one frame without a marker per check";
    for (std::size_t k = 0; k + 1 < markers.size(); ++k) {
        EXPECT_FALSE(markers[k]) << "marker " << k;
    }

    destroy(sinking);
    // Long enough for at least one more check. With no ship left to follow, the removed marker is
    // not made again, even over the further two seconds.
    h.advance(1.5);
    EXPECT_FALSE(map.mapEnemyClone[0]) << "once the ship is gone its marker goes for good";
    h.advance(2);
    EXPECT_FALSE(map.mapEnemyClone[0]);
}

TEST_F(MapTest, ALaterPlayStillRemovesTheMarkerOfTheNameThatSankLast) {
    // Set before loading, as if an earlier play had left it behind: the name is class-wide and
    // outlives the scene.
    Map::sunkShip = "Enemy1";
    load({});
    enemy(1, {-8, 0, 3});
    enemy(0, {8, 0, 3});
    h.step();
    Map& map = chart();
    // Both references are taken before the check runs, so each tells whether that very marker
    // survived, whatever its slot holds later.
    Ref<GameObject> first = map.mapEnemyClone[1];
    Ref<GameObject> other = map.mapEnemyClone[0];
    ASSERT_TRUE(first);
    // Just over one second lets exactly one check pass and leaves time for the new marker.
    h.advance(1.1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(map.mapEnemyClone[1]) << "made again in the next frame step";
    expectNear(local(map.mapEnemyClone[1]), {-40, 15, 0}, "the new marker stands on its ship");
    EXPECT_TRUE(other) << "the other slot's marker stays";
}

TEST_F(MapTest, TheMinimapCameraStandsOverTheShipInTheTopRightCorner) {
    load({.ship = {3, 0, 4}});
    GameObject& eye = h.object("MinimapCamera");
    // The rotation and height at the start are the measure for later: the camera may follow the
    // ship across the sea, but must neither turn with it nor change height.
    Quat turn = eye.transform().rotation();
    float height = eye.transform().position().y;
    EXPECT_GT(height, 10);
    EXPECT_NEAR((turn * Vec3::forward()).y, -1, 1e-4) << "it looks straight down";

    test::placeShip(h, {12, 0, -7}, 135);
    h.step();
    expectNear(eye.transform().position(), {12, height, -7}, "over the ship");
    EXPECT_EQ(eye.transform().rotation(), turn) << "north stays up while the ship turns";

    auto* camera = eye.getComponent<Camera>();
    EXPECT_EQ(camera->desc().projection, Projection::Orthographic);
    struct Case {
        Vec2 screen;
        float canvasWidth;
    };
    // The canvas keeps a height of 720 units and its width follows the screen's shape: 2400 by
    // 1080 gives 2400 / 1080 * 720 = 1600.
    for (const Case& c : {Case{{1280, 720}, 1280}, Case{{2400, 1080}, 1600}, Case{{960, 720}, 960}}) {
        h.runtime().input().setScreenSize(c.screen);
        h.step();
        const ViewRect& v = camera->desc().viewport;
        // The viewport is in fractions of the screen. On a canvas 1280 wide it runs from 1030 /
        // 1280 to 1260 / 1280, so the view is 230 units wide whatever the screen's shape.
        EXPECT_NEAR(v.x, (c.canvasWidth - 250) / c.canvasWidth, 1e-4) << c.canvasWidth;
        EXPECT_NEAR(v.x + v.w, (c.canvasWidth - 20) / c.canvasWidth, 1e-4) << "20 units from the right edge";
        EXPECT_NEAR(v.y, 18.0f / 720, 1e-4);
        EXPECT_NEAR(v.h, 230.0f / 720, 1e-4);
    }

    // The corner view goes with the heads-up display while a deck panel is open.
    EXPECT_TRUE(camera->enabled());
    h.press("Canvas/HUD/MapButton");
    EXPECT_FALSE(camera->enabled());
    h.press("Canvas/MapPanel/Close");
    EXPECT_TRUE(camera->enabled());
}

} // namespace
} // namespace sw
