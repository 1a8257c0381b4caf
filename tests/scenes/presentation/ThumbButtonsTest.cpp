// The thumb buttons say what they can do: FIRE counts its cannonballs and looks empty at none, AIM is
// lit while the aiming view is on and says how to leave it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Ui.h"
#include "scenes/presentation/AimIndicator.h"
#include "scenes/presentation/FireReadiness.h"
#include "ship/Player.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Loads the play scene and checks two HUD buttons against the player's state, which the tests
// change by pressing the buttons or by setting the ammunition directly. Each test builds its own
// scene, takes the button's resting colour first and later demands exactly that colour back. The
// player pointer is borrowed from the scene held by the harness.
struct Play {
    test::Harness h{{.seed = 3}};
    Player* player = nullptr;
    Play() {
        h.load("Game");
        h.step(2);
        player = h.object("Player").getComponent<Player>();
    }
    Color face(const char* button) {
        return h.object(std::string("Canvas/HUD/") + button).getComponent<Image>()->color;
    }
};

TEST(ThumbButtonsTest, FireCountsItsCannonballsAndAtNoneLooksEmptyAndShakesItsCountAtAPress) {
    Play p;
    const Color loaded = p.face("FireButton");
    auto* readiness = p.h.object("Canvas/HUD/FireButton").getComponent<FireReadiness>();
    auto& badge = p.h.object("Canvas/HUD/FireButton/Ammo");
    // The count is checked before each shot, so it runs from 5 down to 1. The 2.1 seconds outlast
    // the two-second reload; with a shorter wait the next press would be refused and the count
    // would not drop.
    for (int shot = 5; shot > 0; --shot) {
        EXPECT_EQ(p.h.text("Canvas/HUD/FireButton/Ammo/Count"), std::to_string(shot));
        EXPECT_FALSE(readiness->empty());
        EXPECT_EQ(p.face("FireButton"), loaded);
        p.h.press("Canvas/HUD/FireButton");
        p.h.advance(2.1);
    }
    ASSERT_EQ(p.player->ammo, 0);
    EXPECT_EQ(p.h.text("Canvas/HUD/FireButton/Ammo/Count"), "0");
    EXPECT_TRUE(readiness->empty());
    Color empty = p.face("FireButton");
    // Grey means the channels nearly agree: (0.40, 0.40, 0.35) gives 0 + 0.05 and passes, while a
    // clear red does not.
    EXPECT_LT(std::fabs(empty.r - empty.g) + std::fabs(empty.g - empty.b), 0.1f) << "grey";
    EXPECT_LT(empty.r, loaded.r * 0.6f) << "no longer the red of a loaded gun";
    EXPECT_NE(badge.getComponent<Image>()->color,
              p.h.object("Canvas/HUD/AimButton").getComponent<Image>()->color)
        << "the empty count stands out";

    // A press on the empty gun fires nothing, and the count shakes its head.
    Vec2 rest = badge.getComponent<RectTransform>()->desc.position;
    int shots = p.player->cannonBall->playCount();
    p.h.press("Canvas/HUD/FireButton");
    EXPECT_EQ(p.player->cannonBall->playCount(), shots);
    // The shake must show as soon as the press is done, and a second later the badge must be back
    // at exactly its old x, with no drift left over.
    EXPECT_NE(badge.getComponent<RectTransform>()->desc.position.x, rest.x);
    p.h.advance(1);
    EXPECT_EQ(badge.getComponent<RectTransform>()->desc.position.x, rest.x);

    // Cannonballs from a crate: ready again.
    p.player->ammo = 5;
    // The ammunition was set on the player with no call to the button, so one frame must be enough
    // for the button to notice it.
    p.h.step();
    EXPECT_FALSE(readiness->empty());
    EXPECT_EQ(p.face("FireButton"), loaded);
    EXPECT_EQ(p.h.text("Canvas/HUD/FireButton/Ammo/Count"), "5");
}

TEST(ThumbButtonsTest, AimIsLitWhileAimingWithAHintHowToLeaveAndNotOtherwise) {
    Play p;
    auto* light = p.h.object("Canvas/HUD/AimButton").getComponent<AimIndicator>();
    // Taken before the first press, because leaving the aiming view must restore this very colour.
    const Color unlit = p.face("AimButton");
    auto hint = [&] { return p.h.object("Canvas/HUD/AimHint").activeInHierarchy(); };
    EXPECT_FALSE(light->lit());
    EXPECT_FALSE(hint());
    p.h.press("Canvas/HUD/AimButton");
    ASSERT_TRUE(p.player->aiming);
    EXPECT_TRUE(light->lit());
    EXPECT_NE(p.face("AimButton"), unlit);
    EXPECT_TRUE(hint());
    EXPECT_EQ(p.h.text("Canvas/HUD/AimHint/Words"), AimIndicator::kLeaveWords);
    p.h.press("Canvas/HUD/AimButton");
    ASSERT_FALSE(p.player->aiming);
    EXPECT_FALSE(light->lit());
    EXPECT_EQ(p.face("AimButton"), unlit);
    EXPECT_FALSE(hint());
}

} // namespace
} // namespace sw
