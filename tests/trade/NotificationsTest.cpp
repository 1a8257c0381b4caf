// The notice banners: each shows on its flag; every showing starts a routine that hides all four
// banners three game seconds later.
#include <gtest/gtest.h>

#include <string>

#include "trade/Notifications.h"
#include "trade/PlayFixture.h"

namespace sw {
namespace {

// Pairs the static flag that asks for a banner with the path of the object it shows.
struct Banner {
    bool* flag;
    const char* path;
};
// Tests pick the accepted banner as entry 0 and the chest banner as entry 1, so the order matters.
const Banner kBanners[] = {
    {&Notifications::displayVAN, "Canvas/Banners/VoyageAccepted"},
    {&Notifications::displayCFN, "Canvas/Banners/ChestFound"},
    {&Notifications::displayVCN, "Canvas/Banners/VoyageCompleted"},
    {&Notifications::displaySLN, "Canvas/Banners/ShipwreckLooted"},
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture([](Scene& s) { test::buildPlayFixture(s); });
        h.step();
    }
    bool shown(const Banner& b) { return h.object(b.path).activeSelf(); }
    int shownCount() {
        int n = 0;
        for (const Banner& b : kBanners) {
            // A bool adds as 0 or 1.
            n += shown(b);
        }
        return n;
    }
    // Steps frames until the game clock reaches `t` seconds after `start`.
    void until(double start, double t) { h.advance(start + t - h.runtime().time().time()); }
    double now() { return h.runtime().time().time(); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(NotificationsTest, EachFlagShowsItsOwnBannerForThreeGameSeconds) {
    for (const Banner& b : kBanners) {
        SCOPED_TRACE(b.path);
        // Also shows that the previous round's banner has gone before the next is raised.
        EXPECT_EQ(shownCount(), 0);
        *b.flag = true;
        *b.flag = true;
        h.step();
        double start = now();
        EXPECT_FALSE(*b.flag);
        EXPECT_TRUE(shown(b));
        EXPECT_EQ(shownCount(), 1);
        // The checks at 2.95 and 3.05 lie about three frames either side of three seconds, so the
        // exact frame of hiding does not matter.
        until(start, 2.95);
        EXPECT_TRUE(shown(b));
        until(start, 3.05);
        EXPECT_FALSE(shown(b));
    }
}

TEST_F(NotificationsTest, TheFirstRoutineToEndHidesEveryBannerShownSinceItStarted) {
    Notifications::displayCFN = true;
    h.step();
    double start = now();
    // The chest banner goes up at 0 s and the looted one at about 2 s. The chest routine ends at 3
    // s and takes both down.
    until(start, 2);
    Notifications::displaySLN = true;
    h.step();
    until(start, 2.95);
    EXPECT_EQ(shownCount(), 2);
    until(start, 3.05);
    EXPECT_EQ(shownCount(), 0) << "the chest routine hides the looted banner after about a second";

    // The looted banner's own routine still runs and ends at 5 s, hiding what is up by then.
    until(start, 4);
    Notifications::displayVAN = true;
    h.step();
    until(start, 4.95);
    EXPECT_TRUE(shown(kBanners[0]));
    // The accepted banner's own routine would end only at about 7 s, so it is the looted banner's
    // routine that hides it after one second.
    until(start, 5.05);
    EXPECT_FALSE(shown(kBanners[0]));
}

TEST_F(NotificationsTest, AllFourFlagsInOneFrameShowTogetherAndHideTogether) {
    // Taken as a baseline, since the scene may have calls of its own waiting; the check below asks
    // for at least four more.
    std::size_t pending = h.runtime().pendingCalls();
    for (const Banner& b : kBanners) {
        *b.flag = true;
    }
    h.step();
    double start = now();
    EXPECT_EQ(shownCount(), 4);
    EXPECT_GE(h.runtime().pendingCalls(), pending + 4) << "one hiding routine per banner shown";
    until(start, 2.95);
    EXPECT_EQ(shownCount(), 4);
    until(start, 3.05);
    EXPECT_EQ(shownCount(), 0);
}

TEST_F(NotificationsTest, WhilePlayIsFrozenABannerStaysUpAndItsThreeSecondsWait) {
    h.runtime().time().setTimeScale(0);
    Notifications::displayCFN = true;
    h.step();
    EXPECT_TRUE(shown(kBanners[1])) << "the banner shows at once at time scale 0";
    // Runs 3600 frames, a minute of real time, while the game clock stands still. It uses step
    // because advance waits for game time and would run on to its frame limit.
    h.step(60 * 60);
    EXPECT_TRUE(shown(kBanners[1]));
    h.runtime().time().setTimeScale(1);
    // Only game time since the clock resumed counts: 2.9 s is still short of three, and the
    // further 0.2 s passes it.
    h.advance(2.9);
    EXPECT_TRUE(shown(kBanners[1]));
    h.advance(0.2);
    EXPECT_FALSE(shown(kBanners[1]));
}

} // namespace
} // namespace sw
