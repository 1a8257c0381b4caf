// The shipwright scene through its real buttons: the catalogue a first run shows, buying, choosing,
// the tabs, and the three "Darkblue" items.
#include <gtest/gtest.h>

#include <string>

#include "core/ProfileKeys.h"
#include "platform/Render.h"
#include "shipwright/Store.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Plays the shipwright scene through pointer events and compares labels, tints, panels and saved
// preferences. A test may seed the profile, calls open to load the scene, then presses buttons
// whose canvas paths are put together from a tab and a colour. Buying and choosing are two presses
// of the same button: the first takes the coins and records ownership, the second saves the choice
// and moves the highlight. Preferences outlive the scene, which lets a test open it again as a
// later visit.
constexpr Color kHighlight{142 / 255.0f, 68 / 255.0f, 173 / 255.0f, 100 / 255.0f};
// Same alpha as the highlight, so only the colour channels tell a chosen item from the others.
constexpr Color kNormal{1, 1, 1, 100 / 255.0f};

// The catalogue as a player reads it: tab, item, price, owned on a first run.
struct Row {
    // The panel's name, which goes straight into the item's path, so it must match the scene's
    // spelling.
    const char* tab;
    const char* item;
    int price;
    bool ownedAtFirst;
    const char* ownedKey;
};
const Row kCatalogue[] = {
    {"Sails", "White", 0, true, "Whitesails"},
    {"Sails", "Turquoise", 100, false, "Turquoisesails"},
    {"Sails", "Blue", 150, false, "Bluesails"},
    {"Sails", "Red", 200, false, "Redsails"},
    {"Sails", "Purple", 250, false, "Purplesails"},
    {"Sails", "Darkblue", 300, false, "Darkbluesails"},
    {"Cannons", "Grey", 0, true, "Greycannon"},
    {"Cannons", "Darkblue", 150, false, "Darkbluecannon"},
    {"Cannons", "Gold", 300, false, "Goldcannon"},
    {"Hulls", "Brown", 0, true, "Brownhull"},
    {"Hulls", "Lightbrown", 100, false, "Lightbrownhull"},
    {"Hulls", "Darkbrown", 200, false, "Darkbrownhull"},
    {"Hulls", "Darkblue", 300, false, "Darkbluehull"},
};

class StoreTest : public ::testing::Test {
protected:
    // A negative amount leaves the saved balance alone, which gives 200 on a fresh profile and the
    // remaining coins on a second visit. Zero is a real balance and is written. The write comes
    // before the load so the scene starts from it.
    void open(int coins = -1) {
        if (coins >= 0) {
            prefs().setInt(keys::kCoin, coins);
        }
        h.load("Store");
        h.step();
    }
    Prefs& prefs() { return h.runtime().prefs(); }

    // For example, "Sails" and "Red" give "Canvas/Sails/Items/Red".
    static std::string item(const char* tab, const char* colour) {
        return std::string("Canvas/") + tab + "/Items/" + colour;
    }
    std::string buttonText(const char* tab, const char* colour) {
        return h.text(item(tab, colour) + "/Button/Face/Caption");
    }
    std::string priceText(const char* tab, const char* colour) {
        return h.text(item(tab, colour) + "/PriceTag/Price/Amount");
    }
    bool priceShown(const char* tab, const char* colour) {
        // activeSelf is the object's own switch, not that of its parents, so prices can be checked
        // on tabs that are closed.
        return h.object(item(tab, colour) + "/PriceTag/Price").activeSelf();
    }
    Color tint(const char* tab, const char* colour) {
        return h.object(item(tab, colour)).getComponent<Image>()->color;
    }
    // This clicks at the button's centre, so open the item's tab first, as the tests here do. It
    // also steps two frames, one for the press and one for the release.
    void press(const char* tab, const char* colour) { h.press(item(tab, colour) + "/Button"); }
    std::string coinLabel() { return h.text("Canvas/Purse/CoinText"); }

    test::Harness h;
};

TEST_F(StoreTest, FirstRunOwnsTheThreeStartingColoursAndHighlightsTheWhiteSail) {
    open();
    // The balance is one value: a fresh profile holds the ship's 200 coins here too.
    EXPECT_EQ(coinLabel(), "200");
    for (const Row& r : kCatalogue) {
        SCOPED_TRACE(std::string(r.tab) + "/" + r.item);
        if (r.ownedAtFirst) {
            // Even the chosen white sail reads SELECT. The caption tells only whether an item is
            // owned, and the tint tells whether it is chosen.
            EXPECT_EQ(buttonText(r.tab, r.item), "SELECT");
            EXPECT_FALSE(priceShown(r.tab, r.item));
        } else {
            EXPECT_EQ(buttonText(r.tab, r.item), "BUY");
            EXPECT_TRUE(priceShown(r.tab, r.item));
            EXPECT_EQ(priceText(r.tab, r.item), std::to_string(r.price) + " Coins");
        }
    }
    EXPECT_EQ(tint("Sails", "White"), kHighlight);
    for (const char* other : {"Turquoise", "Blue", "Red", "Purple", "Darkblue"}) {
        EXPECT_EQ(tint("Sails", other), kNormal) << other;
    }
    EXPECT_TRUE(h.object("Canvas/Sails").activeSelf());
    EXPECT_FALSE(h.object("Canvas/Cannons").activeSelf());
    EXPECT_FALSE(h.object("Canvas/Hulls").activeSelf());
    EXPECT_TRUE(h.object("Canvas/Tabs/SailsButtonBackground").activeSelf());
    EXPECT_FALSE(h.object("Canvas/Tabs/CannonsButtonBackground").activeSelf());
}

TEST_F(StoreTest, TooFewCoinsBuyNothingAndWriteNothing) {
    // One coin short of the 100 that Turquoise costs.
    open(99);
    press("Sails", "Turquoise");
    EXPECT_EQ(coinLabel(), "99");
    EXPECT_EQ(prefs().getInt(keys::kCoin, -1), 99);
    // The fallback of -1 separates a key that was never written from a stored 0, so this proves
    // that the refused purchase left no trace. The "none" fallback below does the same for the
    // choice.
    EXPECT_EQ(prefs().getInt(keys::kTurquoisesails, -1), -1);
    EXPECT_EQ(buttonText("Sails", "Turquoise"), "BUY");
    EXPECT_TRUE(priceShown("Sails", "Turquoise"));
    EXPECT_EQ(prefs().getString(keys::kSail, "none"), "none");
}

TEST_F(StoreTest, ExactPriceBuysAndASecondPressChooses) {
    // Exactly the price: 100 - 100 leaves 0, so a rule that asked for more coins than the price
    // would fail here.
    open(100);
    press("Sails", "Turquoise");
    EXPECT_EQ(coinLabel(), "0");
    EXPECT_EQ(prefs().getInt(keys::kCoin, -1), 0);
    EXPECT_EQ(prefs().getInt(keys::kTurquoisesails, 0), 1);
    EXPECT_EQ(buttonText("Sails", "Turquoise"), "SELECT");
    EXPECT_FALSE(priceShown("Sails", "Turquoise"));
    // Bought, not yet chosen: the white sail stays the chosen one.
    EXPECT_EQ(prefs().getString(keys::kSail, "none"), "none");
    EXPECT_EQ(tint("Sails", "White"), kHighlight);
    EXPECT_EQ(tint("Sails", "Turquoise"), kNormal);

    // With no coins left, this press can succeed only because choosing an owned item is free.
    press("Sails", "Turquoise");
    EXPECT_EQ(prefs().getString(keys::kSail, ""), "Turquoise");
    EXPECT_EQ(h.scene().find("Shipwright")->getComponent<Store>()->currentSailColor, "Turquoise");
    EXPECT_EQ(tint("Sails", "Turquoise"), kHighlight);
    EXPECT_EQ(tint("Sails", "White"), kNormal);
    EXPECT_EQ(coinLabel(), "0");

    // Choosing the chosen item again keeps it chosen and highlighted.
    press("Sails", "Turquoise");
    EXPECT_EQ(prefs().getString(keys::kSail, ""), "Turquoise");
    EXPECT_EQ(tint("Sails", "Turquoise"), kHighlight);
    EXPECT_EQ(tint("Sails", "White"), kNormal);
}

TEST_F(StoreTest, TabsShowOnePanelAndHighlightItsChosenItem) {
    // Choice and ownership are both saved before the scene loads, so the Hulls tab has something
    // other than its default to highlight.
    prefs().setString(keys::kHull, "Darkbrown");
    prefs().setInt(keys::kDarkbrownhull, 1);
    open();
    struct Case {
        const char* button;
        const char* tab;
        const char* chosen;
    };
    // Sails is open from the start, so it comes last, where showing it again takes a real switch.
    // That order also leaves tabOpen at 0 for the final check.
    for (const Case& c : {Case{"Canvas/Tabs/CannonsButton", "Cannons", "Grey"},
                          Case{"Canvas/Tabs/HullsButton", "Hulls", "Darkbrown"},
                          Case{"Canvas/Tabs/SailsButton", "Sails", "White"}}) {
        SCOPED_TRACE(c.tab);
        h.press(c.button);
        for (const char* tab : {"Sails", "Cannons", "Hulls"}) {
            // Hides the fixture's open() inside this loop; true for the one tab that was just
            // pressed.
            bool open = std::string(tab) == c.tab;
            EXPECT_EQ(h.object(std::string("Canvas/") + tab).activeSelf(), open) << tab;
            EXPECT_EQ(h.object(std::string("Canvas/Tabs/") + tab + "ButtonBackground").activeSelf(), open)
                << tab;
        }
        // No cannon or sail choice was saved, so Grey and White are highlighted as defaults, while
        // Darkbrown comes from the profile.
        EXPECT_EQ(tint(c.tab, c.chosen), kHighlight);
    }
    EXPECT_EQ(tint("Hulls", "Brown"), kNormal);
    EXPECT_EQ(h.scene().find("Shipwright")->getComponent<Store>()->tabOpen, 0);
}

TEST_F(StoreTest, EachPartHasItsOwnDarkblueItem) {
    // The coins run 1000 - 300 = 700 for the sail, then 700 - 150 = 550 for the cannon.
    open(1000);
    press("Sails", "Darkblue");
    EXPECT_EQ(coinLabel(), "700");
    EXPECT_EQ(prefs().getInt(keys::kDarkbluesails, 0), 1);
    // The three items share a name but not an ownership key, so buying the sail must leave the
    // other two keys unwritten.
    EXPECT_EQ(prefs().getInt(keys::kDarkbluecannon, -1), -1);
    EXPECT_EQ(prefs().getInt(keys::kDarkbluehull, -1), -1);

    h.press("Canvas/Tabs/CannonsButton");
    EXPECT_EQ(buttonText("Cannons", "Darkblue"), "BUY");
    press("Cannons", "Darkblue");
    EXPECT_EQ(coinLabel(), "550");
    press("Cannons", "Darkblue");
    EXPECT_EQ(prefs().getString(keys::kCannon, ""), "Darkblue");
    // The sail was pressed only once, so it is owned but not chosen, and choosing the cannon must
    // not change that.
    EXPECT_EQ(prefs().getString(keys::kSail, "none"), "none");

    h.press("Canvas/Tabs/HullsButton");
    EXPECT_EQ(buttonText("Hulls", "Darkblue"), "BUY");
    EXPECT_EQ(priceText("Hulls", "Darkblue"), "300 Coins");
    EXPECT_EQ(prefs().getInt(keys::kDarkbluehull, -1), -1);
}

TEST_F(StoreTest, OwnershipAndChoicesComeBackOnTheNextVisit) {
    // Red takes 200 and Lightbrown 100, which leaves the 100 expected on return. The second press
    // of each item chooses it and costs nothing.
    open(400);
    press("Sails", "Red");
    press("Sails", "Red");
    h.press("Canvas/Tabs/HullsButton");
    press("Hulls", "Lightbrown");
    press("Hulls", "Lightbrown");
    h.press("Canvas/BackButton");
    // Without really leaving for the menu, the checks below would not show a new visit, so the
    // test stops here if that fails.
    ASSERT_EQ(h.runtime().scenes().activeName(), "Menu");

    // No amount is passed, so the balance has to come from the profile.
    open();
    EXPECT_EQ(coinLabel(), "100");
    EXPECT_EQ(buttonText("Sails", "Red"), "SELECT");
    EXPECT_EQ(buttonText("Hulls", "Lightbrown"), "SELECT");
    EXPECT_FALSE(priceShown("Hulls", "Lightbrown"));
    EXPECT_EQ(buttonText("Hulls", "Darkbrown"), "BUY");
    EXPECT_EQ(tint("Sails", "Red"), kHighlight);
    EXPECT_EQ(tint("Sails", "White"), kNormal);
    h.press("Canvas/Tabs/HullsButton");
    EXPECT_EQ(tint("Hulls", "Lightbrown"), kHighlight);
}

} // namespace
} // namespace sw
