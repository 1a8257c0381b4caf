// Voyages: the offer, its acceptance, the progress and the completion, and a fresh offer after a sale.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "trade/Notifications.h"
#include "trade/PlayFixture.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

// The helpers look their objects up by name on each call, so a test reads the state left by the
// latest step or press.
class VoyageTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture([](Scene& s) { test::buildPlayFixture(s); });
        // The step lets the loaded scene run once before a test reads the offer text.
        h.step();
    }
    Voyage& voyage() { return *h.object("Voyage").getComponent<Voyage>(); }
    std::string offer() { return h.text("Canvas/VoyagePanel/VoyageText"); }
    std::string progress() { return h.text("Canvas/VoyagePanel/Progress/ChestAmountText"); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(VoyageTest, AnOfferIsAcceptedOnceCountsUpAndTurnsCompleteWhenEnoughChestsAreFound) {
    // The amount varies, so the expected texts below are built from n instead of being fixed
    // strings.
    int n = voyage().voyageChestAmount;
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 4);
    std::string sn = std::to_string(n);
    EXPECT_EQ(offer(), "Go to " + sn + " islands and find " + sn + " chests");
    EXPECT_EQ(progress(), "0 / " + sn);
    EXPECT_FALSE(Voyage::voyageAccepted);

    h.press("Canvas/HUD/VoyageButton");
    // Checks the whole parent chain, since the button can be pressed only while the panel around
    // it is open too.
    ASSERT_TRUE(h.object("Canvas/VoyagePanel/AcceptButton").activeInHierarchy());
    h.press("Canvas/VoyagePanel/AcceptButton");
    EXPECT_TRUE(Voyage::voyageAccepted);
    EXPECT_TRUE(Voyage::voyageActive);
    EXPECT_FALSE(h.object("Canvas/VoyagePanel/AcceptButton").activeSelf());
    EXPECT_TRUE(h.object("Canvas/Banners/VoyageAccepted").activeSelf());
    // The button is hidden by now, so the handler is called directly. No step runs before the
    // check, so a flag raised by this call would still be seen.
    voyage().acceptButtonDown();
    EXPECT_FALSE(Notifications::displayVAN) << "a voyage under way cannot be accepted again";
    h.press("Canvas/VoyagePanel/Close");

    // Sets the counter by hand in place of sailing; the panel text follows at the next step. With
    // n = 3 this shows "2 / 3" and the voyage stays open, while the third chest completes it.
    Voyage::chestsCollected = n - 1;
    h.step();
    EXPECT_EQ(progress(), std::to_string(n - 1) + " / " + sn);
    EXPECT_FALSE(Voyage::voyageComplete);
    EXPECT_EQ(offer(), "Go to " + sn + " islands and find " + sn + " chests");

    Voyage::chestsCollected = n;
    h.step();
    EXPECT_TRUE(Voyage::voyageComplete);
    EXPECT_EQ(offer(), "Go to the outpost and sell you chests");
    EXPECT_EQ(progress(), sn + " / " + sn);
}

TEST_F(VoyageTest, EveryVoyageAsksForTwoToFourChests) {
    std::set<int> asked;
    for (int k = 0; k < 300; ++k) {
        // Raising this flag stands in for a sale: the next step must clear it and leave an amount
        // for a new offer.
        Voyage::chestsSold = true;
        h.step();
        EXPECT_FALSE(Voyage::chestsSold);
        asked.insert(voyage().voyageChestAmount);
    }
    // Comparing whole sets fails both on an amount outside 2 to 4 and on one that never came up in
    // 300 offers.
    EXPECT_EQ(asked, (std::set<int>{2, 3, 4}));
}

} // namespace
} // namespace sw
