// The play scene's marks that follow the game's own state: the voyage beacon, the reload sweep on FIRE
// and the purse kept in view while a deck panel is open.
#include <gtest/gtest.h>

#include "chart/Map.h"
#include "platform/Render.h"
#include "scenes/presentation/DeckPurse.h"
#include "scenes/presentation/HoldNotes.h"
#include "scenes/presentation/ReloadSweep.h"
#include "scenes/presentation/VoyageBeacon.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "trade/Inventory.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

// Drives the loaded play scene through its own HUD buttons and reads the marks back from the scene
// objects, so a press, the game state and the mark's look are checked as one path. Where playing
// an event out would take long, the test writes the static state itself (Voyage::voyageComplete,
// Player::coins) and steps a frame or two for the mark to follow. The fixed seed keeps the chart
// and the voyage the same from run to run.
TEST(PlayMarksTest, TheBeaconStandsOverTheWaypointThenOverTheOutpostAndOnlyTheMinimapSeesItsRing) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    GameObject& beacon = h.object("VoyageBeacon");
    auto& look = *beacon.getComponent<VoyageBeacon>();
    EXPECT_EQ(look.goal(), VoyageBeacon::Goal::None);
    EXPECT_FALSE(h.object("VoyageBeacon/Marks").activeInHierarchy()) << "no voyage, no beacon";
    EXPECT_FALSE(h.object("Canvas/HUD/Danger/BeaconPin").activeInHierarchy());

    h.press("Canvas/HUD/VoyageButton");
    h.press("Canvas/VoyagePanel/AcceptButton");
    h.press("Canvas/VoyagePanel/Close");
    h.step(2);
    Map& chart = *h.object("Chart").getComponent<Map>();
    // A missing waypoint ends the test here, before the next line dereferences it.
    ASSERT_TRUE(chart.iMapWaypoint);
    Vec3 mark = chart.iMapWaypoint->transform().localPosition();
    ASSERT_EQ(look.goal(), VoyageBeacon::Goal::Waypoint);
    // The chart is drawn at five times world scale and its y runs along world z, so a waypoint at
    // chart (50, 100) wants the beacon at x 10, z 20.
    EXPECT_NEAR(beacon.transform().position().x, mark.x / 5, 1e-3f);
    EXPECT_NEAR(beacon.transform().position().z, mark.y / 5, 1e-3f);
    EXPECT_TRUE(h.object("VoyageBeacon/Marks").activeInHierarchy());
    EXPECT_TRUE(h.object("Canvas/HUD/Danger/BeaconPin").activeInHierarchy());

    // A camera draws a mesh when their masks share a bit. The ring has to share one with the
    // minimap's camera and none with the other two, or it would show up in the view over the sea.
    unsigned ring = h.object("VoyageBeacon/Marks/MinimapMark").getComponent<MeshRenderer>()->layerMask();
    EXPECT_NE(ring & h.object("MinimapCamera").getComponent<Camera>()->desc().cullMask, 0u);
    EXPECT_EQ(ring & h.object("MainCamera").getComponent<Camera>()->desc().cullMask, 0u);
    EXPECT_EQ(ring & h.object("Player/CannonCamera").getComponent<Camera>()->desc().cullMask, 0u);

    // The waypoint gone with the voyage complete: the beacon moves to the outpost.
    h.scene().destroy(*chart.iMapWaypoint);
    // Stands in for sailing to the waypoint; with it set and the waypoint destroyed, the goal has
    // two frames to change.
    Voyage::voyageComplete = true;
    h.step(2);
    ASSERT_EQ(look.goal(), VoyageBeacon::Goal::Outpost);
    EXPECT_NEAR(distance(beacon.transform().position(), Map::outpost->transform().position()), 0, 0.01f);
}

TEST(PlayMarksTest, TheReloadSweepFollowsTheReloadInGameTime) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    auto& sweep = *h.object("Canvas/HUD/FireButton/Reload").getComponent<ReloadSweep>();
    auto& face = *h.object("Canvas/HUD/FireButton/Reload").getComponent<Image>();
    EXPECT_EQ(sweep.remaining(), 0);
    EXPECT_EQ(face.color.a, 0) << "nothing over a ready cannon";
    h.press("Canvas/HUD/FireButton");
    EXPECT_GT(sweep.remaining(), 0.9f);
    EXPECT_GT(face.color.a, 0);
    h.advance(1.0);
    // One second leaves about half, so a whole reload takes about two; the tolerance of 0.05
    // allows a tenth of a second either way.
    EXPECT_NEAR(sweep.remaining(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(face.fill, sweep.remaining());
    // Frozen play (a deck panel open) freezes the reload and its sweep.
    h.press("Canvas/HUD/MapButton");
    float held = sweep.remaining();
    // Sixty frames are about a second. A sweep that kept running behind the panel would lose about
    // half its range here.
    h.step(60);
    EXPECT_FLOAT_EQ(sweep.remaining(), held);
    h.press("Canvas/MapPanel/Close");
    // Brings the unfrozen time to about 2.1 seconds, just past the whole reload; the frames spent
    // in the panel do not count.
    h.advance(1.1);
    EXPECT_FALSE(h.object("Player").getComponent<Player>()->shotCannonBall);
    EXPECT_EQ(sweep.remaining(), 0);
    EXPECT_EQ(face.color.a, 0);
}

TEST(PlayMarksTest, ADeckPanelKeepsTheBalanceInViewAndASaleRisesAsPlusN) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    // Asks for the state in the hierarchy, so a child under a hidden parent counts as hidden too.
    auto shown = [&](const char* path) {
        return h.object(std::string("Canvas/DeckPurse/") + path).activeInHierarchy();
    };
    EXPECT_FALSE(shown("Coins")) << "the HUD shows the balance itself";
    h.press("Canvas/HUD/MapButton");
    EXPECT_TRUE(shown("Coins"));
    EXPECT_FALSE(shown("Health")) << "health only with the hold";
    h.press("Canvas/MapPanel/Close");
    h.press("Canvas/HUD/InventoryButton");
    EXPECT_TRUE(shown("Coins"));
    EXPECT_TRUE(shown("Health"));
    EXPECT_FALSE(shown("Gain"));
    // What a sale does to the balance, seen from the purse.
    Player::coins += 140;
    h.step();
    EXPECT_EQ(h.text("Canvas/DeckPurse/Coins/Amount"), std::to_string(Player::coins));
    ASSERT_TRUE(shown("Gain"));
    EXPECT_EQ(h.text("Canvas/DeckPurse/Gain"), "+140");
    float start = h.object("Canvas/DeckPurse/Gain").getComponent<RectTransform>()->desc.position.y;
    h.step(30);
    // Canvas y grows downwards, so rising means a smaller y.
    EXPECT_LT(h.object("Canvas/DeckPurse/Gain").getComponent<RectTransform>()->desc.position.y, start)
        << "rises";
    // The purse is still open after these frames, so the gain has to go by itself and not with the
    // panel.
    h.step(60);
    EXPECT_FALSE(shown("Gain"));
    h.press("Canvas/InventoryPanel/Close");
    EXPECT_FALSE(shown("Coins"));
}

// The cargo panel says so while the hold is empty, and a chest pressed away from the outpost (which
// only marks it for a later sale) says where it sells; at the outpost the market takes it without a word.
TEST(PlayMarksTest, TheHoldSaysWhenItIsEmptyAndAChestPressedAwayFromTheOutpostSaysWhereItSells) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    ASSERT_FALSE(OutpostStore::nearStore) << "the ship starts at the pier's end, out of the market's reach";
    auto shown = [&](const char* path) {
        return h.object(std::string("Canvas/InventoryPanel/") + path).activeInHierarchy();
    };
    h.press("Canvas/HUD/InventoryButton");
    EXPECT_TRUE(shown("EmptyHold"));
    EXPECT_EQ(h.text("Canvas/InventoryPanel/EmptyHold/Words"), HoldNotes::kEmptyWords);
    EXPECT_TRUE(shown("Hint"));
    EXPECT_FALSE(shown("SellNote"));

    Inventory::addItems("chest");
    Inventory::addItems("plank");
    h.step();
    GameObject& grid = h.object("Canvas/InventoryPanel/ItemGrid");
    ASSERT_EQ(grid.transform().childCount(), 2);
    EXPECT_FALSE(shown("EmptyHold"));
    std::string chest = "Canvas/InventoryPanel/ItemGrid/" + grid.transform().child(0).name();
    std::string plank = "Canvas/InventoryPanel/ItemGrid/" + grid.transform().child(1).name();

    // A plank mends the hull wherever it is used: nothing to say.
    h.press(plank);
    h.step();
    EXPECT_FALSE(shown("SellNote"));
    h.press(chest);
    EXPECT_TRUE(shown("SellNote"));
    EXPECT_FALSE(shown("Hint")) << "the note takes the hint's place";
    EXPECT_EQ(h.text("Canvas/InventoryPanel/SellNote/Words"), HoldNotes::kSellWords);
    EXPECT_EQ(grid.transform().childCount(), 1) << "the chest stays in the hold";
    // It goes after a moment although play stands still, and again with the panel.
    h.step(90);
    EXPECT_TRUE(shown("SellNote"));
    h.step(90);
    EXPECT_FALSE(shown("SellNote"));
    EXPECT_TRUE(shown("Hint"));
    h.press(chest);
    EXPECT_TRUE(shown("SellNote"));
    h.press("Canvas/InventoryPanel/Close");
    h.press("Canvas/HUD/InventoryButton");
    EXPECT_FALSE(shown("SellNote"));

    // At the outpost the market counts the marked chest and takes it from the hold; one pressed there is
    // taken at once, without a word.
    h.press("Canvas/InventoryPanel/Close");
    Vec3 outpost = h.object("Outpost").transform().position();
    h.object("Player").transform().setPosition(outpost + Vec3{3.3f, 0, 3.3f});
    Inventory::addItems("chest");
    h.step(2);
    ASSERT_TRUE(OutpostStore::nearStore);
    h.press("Canvas/HUD/InventoryButton");
    ASSERT_EQ(grid.transform().childCount(), 1);
    EXPECT_FALSE(shown("EmptyHold"));
    h.press("Canvas/InventoryPanel/ItemGrid/" + grid.transform().child(0).name());
    EXPECT_FALSE(shown("SellNote"));
    h.step();
    EXPECT_TRUE(shown("EmptyHold"));
}

} // namespace
} // namespace sw
