// The deck panels this piece builds: each starts hidden, is the one the ship shows, and closes with its
// own control.
#include <gtest/gtest.h>

#include <string>

#include "trade/OutpostStore.h"
#include "trade/PlayFixture.h"

namespace sw {
namespace {

// Runs one open and close cycle per table row in a single scene, so each row has to leave the
// screen and the clock as the next row expects them.
TEST(PanelsTest, EachPanelStartsHiddenOpensFromItsDeckButtonAndClosesWithItsOwnControl) {
    test::Harness h(test::Harness::bare());
    h.loadFixture([](Scene& s) {
        // Ship and outpost share one point, so after the step the ship counts as near the store,
        // which the market row depends on.
        test::buildPlayFixture(s, {.ship = {-30, 0, -30}, .outpost = {-30, 0, -30}});
    });
    h.step();
    Player& player = test::playerOf(h);
    struct Case {
        const char* button;
        const char* panel;
        Ref<GameObject> Player::*field;
    };
    // The market has no button of its own: near the store the inventory button opens it too. The
    // inventory row's Close must therefore hide the market as well, or the last row's hidden check
    // would fail.
    const Case cases[] = {
        {"Canvas/HUD/MapButton", "Canvas/MapPanel", &Player::MapUI},
        {"Canvas/HUD/InventoryButton", "Canvas/InventoryPanel", &Player::inventoyUI},
        {"Canvas/HUD/VoyageButton", "Canvas/VoyagePanel", &Player::voyageUI},
        {"Canvas/HUD/InventoryButton", "Canvas/MarketPanel", &Player::storePanel},
    };
    ASSERT_TRUE(OutpostStore::nearStore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        GameObject& panel = h.object(c.panel);
        EXPECT_EQ((player.*c.field).get(), &panel);
        EXPECT_FALSE(panel.activeSelf());
        h.press(c.button);
        EXPECT_TRUE(panel.activeSelf());
        // An open panel stops game time, and closing it must bring the scale back to 1.
        EXPECT_EQ(h.runtime().time().timeScale(), 0);
        h.press(std::string(c.panel) + "/Close");
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_FALSE(h.object("Canvas/InventoryPanel").activeSelf()) << "the market closes with the hold";
        EXPECT_EQ(h.runtime().time().timeScale(), 1);
        EXPECT_TRUE(h.object("Canvas/HUD").activeSelf());
    }
}

} // namespace
} // namespace sw
