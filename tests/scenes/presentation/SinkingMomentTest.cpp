// The sinking of the player's ship, in order: she rolls over and goes down in view, the crosshair and
// the red flash stop, a sting sounds and only then the sunk panel fades in, saying what went down.
#include <gtest/gtest.h>

#include <string>

#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "scenes/presentation/HitFlash.h"
#include "scenes/presentation/SinkingMoment.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "trade/Inventory.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

TEST(SinkingMomentTest, TheLostLineNamesWhatWentDownAndKeepsTheCoins) {
    using Cargo = SinkingMoment::Cargo;
    struct Case {
        Cargo cargo;
        const char* words;
    };
    const Case cases[] = {
        {{}, "Nothing else was lost.\nYour coins are safe."},
        {{.chests = 1}, "Lost with her: 1 chest.\nYour coins are safe."},
        {{.chests = 2, .planks = 1}, "Lost with her: 2 chests and 1 plank.\nYour coins are safe."},
        {{.chests = 3, .planks = 2, .voyage = true, .found = 1, .asked = 4},
         "Lost with her: 3 chests, 2 planks and the voyage (1 of 4 chests).\nYour coins are safe."},
        {{.planks = 1, .voyage = true, .found = 0, .asked = 2},
         "Lost with her: 1 plank and the voyage (0 of 2 chests).\nYour coins are safe."},
        {{.chests = 3, .voyage = true, .voyageComplete = true, .found = 3, .asked = 3},
         "Lost with her: 3 chests and your finished voyage.\nYour coins are safe."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SinkingMoment::lostWords(c.cargo), c.words);
    }
}

TEST(SinkingMomentTest, SheGoesDownInViewThenThePanelFadesInOverHerWithTheStingAndNothingAimsOrFlashes) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    auto* player = h.object("Player").getComponent<Player>();
    // A chest and a plank in the hold, a voyage under way with one chest found; aiming.
    Inventory::addItems("chest");
    h.step();
    Inventory::addItems("plank");
    h.step();
    Voyage::voyageAccepted = Voyage::voyageActive = true;
    Voyage::chestsCollected = 1;
    h.press("Canvas/HUD/AimButton");
    ASSERT_TRUE(player->aiming);
    const int asked = h.object("Voyage").getComponent<Voyage>()->voyageChestAmount;

    auto panelAlpha = [&] { return h.object("Canvas/SunkPanel").getComponent<Image>()->color.a; };
    auto title = [&] { return h.object("Canvas/SunkPanel/Title").getComponent<Text>()->color.a; };
    auto* model = &h.object("Player/Model");
    auto* flash = h.object("Canvas/HitFlash").getComponent<HitFlash>();
    auto* sting = h.object("MainCamera/Sting").getComponent<AudioSource>();
    auto* sinkView = h.object("MainCamera/SinkView").getComponent<Camera>();
    const float panelBase = panelAlpha();
    EXPECT_FALSE(sinkView->enabled());

    player->TakeDamage(1000);
    h.step();
    // The rules have shown the panel and stopped the ship; the look holds the panel back.
    EXPECT_TRUE(h.object("Canvas/SunkPanel").activeInHierarchy());
    EXPECT_EQ(panelAlpha(), 0);
    EXPECT_EQ(title(), 0);
    EXPECT_TRUE(h.object("Canvas/Crosshair").activeSelf()) << "as the ship left it";
    EXPECT_EQ(h.object("Canvas/Crosshair").getComponent<Image>()->color.a, 0) << "but unseen";
    EXPECT_TRUE(sinkView->enabled()) << "the sinking is seen from behind, not from the bow";
    EXPECT_GT(flash->strength(), 0.3f) << "the hit that sank her glows";
    EXPECT_EQ(
        h.text("Canvas/SunkPanel/Lost"),
        SinkingMoment::lostWords({.chests = 1, .planks = 1, .voyage = true, .found = 1, .asked = asked}));

    h.advance(1.1);
    EXPECT_LT(model->transform().localPosition().y, -0.1f) << "going down";
    EXPECT_GT(std::fabs(model->transform().localRotation().z), 0.1f) << "rolling over";
    EXPECT_EQ(panelAlpha(), 0) << "the panel waits while she goes";
    EXPECT_TRUE(sting->played().empty());
    EXPECT_EQ(flash->strength(), 0);
    // Shots at the wreck raise no more glow.
    player->TakeDamage(30);
    h.step();
    EXPECT_EQ(flash->strength(), 0);

    h.advance(0.5);
    EXPECT_EQ(sting->played().size(), 1u) << "as the panel starts to come up";
    EXPECT_GT(panelAlpha(), 0);
    EXPECT_LT(panelAlpha(), panelBase);
    h.advance(1);
    EXPECT_FLOAT_EQ(panelAlpha(), panelBase);
    EXPECT_FLOAT_EQ(title(), 1);
    EXPECT_EQ(sting->played().size(), 1u) << "once";
    EXPECT_LT(model->transform().localPosition().y, -1.0f) << "half under by now";
}

} // namespace
} // namespace sw
