// The play scene's rumbles: a short one for each shot of the ship's cannon, a stronger one for each hit
// on its hull, none for a mended hull, and none at all while the player has switched them off.
#include <gtest/gtest.h>

#include "scenes/presentation/HapticCues.h"
#include "ship/Player.h"
#include "support/Harness.h"

namespace sw {
namespace {

TEST(HapticCues, AShotRumblesLightlyAHitHeavilyAndTheSwitchSilencesBoth) {
    test::Harness h;
    h.load("Game");
    h.step();
    Haptics& haptics = h.runtime().haptics();
    Player& ship = *h.object("Player").getComponent<Player>();
    EXPECT_TRUE(haptics.played().empty()) << "a fresh hull at the start is no hit";

    h.press("Canvas/HUD/FireButton");
    ASSERT_EQ(haptics.played(), std::vector<Rumble>{HapticCues::kShot});
    EXPECT_GT(HapticCues::kHit.low, HapticCues::kShot.low);
    EXPECT_GT(HapticCues::kHit.milliseconds, HapticCues::kShot.milliseconds);

    ship.TakeDamage(30);
    h.step();
    EXPECT_EQ(haptics.played().back(), HapticCues::kHit);
    Player::healing = true;
    h.step(3);
    EXPECT_EQ(haptics.played().size(), 2u) << "mending is no hit";

    haptics.setEnabled(false);
    h.advance(2.5);
    h.press("Canvas/HUD/FireButton");
    ship.TakeDamage(30);
    h.step();
    EXPECT_EQ(ship.ammo, 3) << "the shot went off";
    EXPECT_EQ(haptics.played().size(), 2u);
}

} // namespace
} // namespace sw
