// The shipwright's and the menu's looks: an unaffordable BUY greyed, the fitted item marked FITTED in
// place of its SELECT, and the showpiece ships wearing the chosen colours as they change.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ProfileKeys.h"
#include "platform/Render.h"
#include "scenes/UiKit.h"
#include "scenes/presentation/ShipwrightLook.h"
#include "shipwright/Store.h"
#include "support/Harness.h"

namespace sw {
namespace {

Color sailColour(std::string_view name) {
    for (const Store::Livery& l : Store::livery()) {
        if (l.part == ShipPart::Sail && name == l.colour) {
            return l.color;
        }
    }
    return Color::clear();
}

TEST(ShowpieceTest, TheShipwrightGreysWhatTheBalanceCannotPayAndMarksTheChosenItem) {
    test::Harness h;
    h.runtime().prefs().setInt(keys::kCoin, 160);
    h.load("Store");
    h.step(3);
    const auto& look = *h.object("Shipwright").getComponent<ShipwrightLook>();
    // In catalogue order: White (owned), Turquoise 100, Blue 150, Red 200, Purple 250, Dark blue 300.
    const bool greyed[] = {false, false, false, true, true, true};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(look.greyed(k), greyed[k]) << Store::catalogue()[static_cast<std::size_t>(k)].colour;
    }
    for (const char* control :
         {"Canvas/BackButton", "Canvas/Tabs/SailsButton", "Canvas/Sails/Items/Red/Button"}) {
        const Rect& r = h.object(control).getComponent<RectTransform>()->rect();
        EXPECT_GE(std::min(r.w, r.h), kit::kMinTouch) << control << ": a thumb's width to touch";
    }
    EXPECT_TRUE(h.object("Canvas/Sails/Items/White/Chosen").activeInHierarchy());
    EXPECT_FALSE(h.object("Canvas/Sails/Items/Purple/Chosen").activeInHierarchy());
    // The fitted item offers no SELECT: its badge stands in its place, and a press there still reaches
    // the button, which chooses it again as before.
    EXPECT_FALSE(h.object("Canvas/Sails/Items/White/Button/Face").activeInHierarchy());
    EXPECT_TRUE(h.object("Canvas/Sails/Items/Purple/Button/Face").activeInHierarchy());
    ASSERT_EQ(h.runtime().prefs().getString(keys::kSail, ""), "");
    h.press("Canvas/Sails/Items/White/Button");
    EXPECT_EQ(h.runtime().prefs().getString(keys::kSail, ""), "White");

    // A greyed BUY still does nothing when pressed; one that can be paid for is bought, and the balance
    // left greys what it no longer pays for.
    h.press("Canvas/Sails/Items/Red/Button");
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), 160);
    h.press("Canvas/Sails/Items/Blue/Button");
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), 10);
    h.step();
    EXPECT_TRUE(look.greyed(1)) << "Turquoise at 100 with 10 left";
    EXPECT_FALSE(look.greyed(2)) << "Blue is owned now: SELECT";

    // Choosing it moves the mark and dresses the showcase ship at once.
    h.press("Canvas/Sails/Items/Blue/Button");
    h.step();
    EXPECT_TRUE(h.object("Canvas/Sails/Items/Blue/Chosen").activeInHierarchy());
    EXPECT_FALSE(h.object("Canvas/Sails/Items/White/Chosen").activeInHierarchy());
    EXPECT_FALSE(h.object("Canvas/Sails/Items/Blue/Button/Face").activeInHierarchy());
    EXPECT_TRUE(h.object("Canvas/Sails/Items/White/Button/Face").activeInHierarchy());
    EXPECT_EQ(h.object("ShowcaseShip/Model/MainSail").getComponent<MeshRenderer>()->material().color,
              sailColour("Blue"));
}

TEST(ShowpieceTest, TheMenuShipWearsTheChosenColours) {
    test::Harness h;
    h.runtime().prefs().setString(keys::kSail, "Red");
    h.load("Menu");
    h.step(2);
    EXPECT_EQ(h.object("Ship/Model/MainSail").getComponent<MeshRenderer>()->material().color,
              sailColour("Red"));
    EXPECT_EQ(h.object("Ship/Model/Jib").getComponent<MeshRenderer>()->material().color, sailColour("Red"));
}

} // namespace
} // namespace sw
