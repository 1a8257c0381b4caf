// The first-voyage guide: each hint shows when its moment comes, beside its control on every screen from
// 4:3 to 21:9 and clear of every other control, the banners, the enemy cue and the crosshair; once per
// profile, across runs, for old profiles too; a tap puts one away, SKIP GUIDE all of them, the settings
// bring them back; and play runs on under them, its random draws untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chart/Map.h"
#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "scenes/UiKit.h"
#include "scenes/game/Templates.h"
#include "scenes/presentation/Guide.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "support/ScreenRules.h"
#include "trade/Inventory.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"

namespace sw {
namespace {

constexpr const char* kCard = "Canvas/Guide/Hint/Card";
constexpr const char* kSkip = "Canvas/Guide/Hint/SkipButton";
const char* const kControls[] = {"Stats",     "PauseButton", "Joystick",        "FireButton",
                                 "AimButton", "MapButton",   "InventoryButton", "VoyageButton"};

Guide& guideOf(test::Harness& h) {
    return *h.object("Guide").getComponent<Guide>();
}
Player& shipOf(test::Harness& h) {
    return *h.object("Player").getComponent<Player>();
}
int seen(test::Harness& h) {
    return h.runtime().prefs().getInt(keys::kGuideSeen, 0);
}
int bit(Guide::Tip tip) {
    return 1 << tip;
}

using test::inside;
using test::kScreens;
using test::overlap;
using test::rectOf;
using test::Screen;

// Steps up to `seconds` until `tip` is on screen; false if it never came.
bool waitFor(test::Harness& h, Guide::Tip tip, double seconds = 6) {
    for (double t = 0; t < seconds; t += test::Harness::kFrame) {
        if (guideOf(h).showing() == tip) {
            return true;
        }
        h.step();
    }
    return guideOf(h).showing() == tip;
}

// Everything the hint on screen must stay clear of, as laid out now: the controls shown (the one it
// points at too), the minimap, the banners shown, the enemy cue and the crosshair while shown.
void expectHintClear(test::Harness& h, const std::string& context) {
    Ui& ui = h.runtime().ui();
    ui.layout();
    std::vector<std::pair<std::string, Rect>> keep;
    for (const char* name : kControls) {
        GameObject& o = h.object(std::string("Canvas/HUD/") + name);
        if (o.activeInHierarchy()) {
            keep.emplace_back(name, o.getComponent<RectTransform>()->rect());
        }
    }
    ViewRect v = h.object("MinimapCamera").getComponent<Camera>()->desc().viewport;
    Vec2 size = ui.canvasSize();
    keep.emplace_back("Minimap", Rect{v.x * size.x, v.y * size.y, v.w * size.x, v.h * size.y});
    for (GameObject* banner : h.object("Canvas/Banners").transform().children()) {
        if (banner->activeInHierarchy()) {
            keep.emplace_back(banner->name(), banner->getComponent<RectTransform>()->rect());
        }
    }
    for (const char* path : {"Canvas/HUD/Danger/EnemyCue", "Canvas/Crosshair"}) {
        if (h.object(path).activeInHierarchy()) {
            keep.emplace_back(path, rectOf(h, path));
        }
    }
    for (const char* button : {kCard, kSkip}) {
        Rect r = rectOf(h, button);
        EXPECT_GE(std::min(r.w, r.h), kit::kMinTouch) << context << ": " << button;
    }
    Rect safe = ui.safeArea();
    for (const char* mark : {"Canvas/Guide/Hint", "Canvas/Guide/Arrow"}) {
        Rect r = rectOf(h, mark);
        EXPECT_TRUE(inside(r, safe)) << context << ": " << mark;
        for (const auto& [name, o] : keep) {
            EXPECT_FALSE(overlap(r, o)) << context << ": " << mark << " over " << name;
        }
    }
}

// An enemy ship `away` units east of the player's ship, in the fleet's first slot.
void enemyNear(test::Harness& h, float away) {
    Vec3 at = h.object("Player").transform().position() + Vec3{away, 0, 0};
    GameObject& e = h.scene().instantiate(enemyTemplate(cratesTemplate()), at, Quat::euler(0, -90, 0));
    e.setName("Enemy0");
    Map::enemies[0] = &e;
}

TEST(GuideTest, EachHintShowsWhenItsMomentComesBesideItsControlAndClearOfEveryOtherOnEveryScreen) {
    struct Case {
        Guide::Tip tip;
        // Brings the hint's moment; afterwards play runs on for a few seconds, checked frame by frame.
        std::function<void(test::Harness&)> bring;
    };
    const Case cases[] = {
        {Guide::Steer, [](test::Harness&) {}},
        {Guide::Reverse,
         [](test::Harness& h) {
             // Pushing forward without getting anywhere, as against a shore.
             shipOf(h).speed = 0;
             h.holdKey(Key::W);
         }},
        {Guide::Beacon,
         [](test::Harness& h) {
             h.press("Canvas/HUD/VoyageButton");
             h.press("Canvas/VoyagePanel/AcceptButton");
             h.press("Canvas/VoyagePanel/Close");
         }},
        {Guide::Enemy,
         [](test::Harness& h) {
             enemyNear(h, 12);
             ASSERT_TRUE(waitFor(h, Guide::Enemy));
             // In the aiming view it points at FIRE, clear of the crosshair.
             h.press("Canvas/HUD/AimButton");
         }},
        {Guide::Mend,
         [](test::Harness& h) {
             Inventory::addItems("plank");
             h.step();
             shipOf(h).TakeDamage(160);
         }},
        {Guide::Crates, [](test::Harness& h) { shipOf(h).TakeDamage(160); }},
        {Guide::Chest,
         [](test::Harness&) {
             Inventory::addItems("chest");
             Notifications::displayCFN = true;
         }},
        {Guide::Coins,
         [](test::Harness& h) {
             // A sale at the outpost: coins come in while the market is open.
             Vec3 outpost = h.object("Outpost").transform().position();
             h.object("Player").transform().setPosition(outpost + Vec3{3.3f, 0, 3.3f});
             h.step(2);
             ASSERT_TRUE(OutpostStore::nearStore);
             h.press("Canvas/HUD/InventoryButton");
             Player::coins += 25;
             h.step();
             h.press("Canvas/InventoryPanel/Close");
         }},
    };
    for (const Screen& screen : kScreens) {
        for (const Case& c : cases) {
            std::string context = std::string(screen.name) + ", " + Guide::kHints[c.tip].words;
            SCOPED_TRACE(context);
            test::Harness h({.seed = 3});
            h.runtime().input().setScreenSize(screen.pixels);
            h.runtime().input().setSafeInsets(screen.safe);
            // Every other hint already seen, so that this one has the screen to itself.
            h.runtime().prefs().setInt(keys::kGuideSeen, Guide::kAllTips & ~bit(c.tip));
            h.load("Game");
            h.step(2);
            c.bring(h);
            ASSERT_TRUE(waitFor(h, c.tip)) << "never shown";
            for (int frame = 0; frame < 240 && guideOf(h).showing() == c.tip; frame += 8) {
                expectHintClear(h, context + " at frame " + std::to_string(frame));
                h.step(8);
            }
            EXPECT_EQ(h.runtime().time().timeScale(), 1) << "play runs on under a hint";
            h.holdKey(Key::W, false);
        }
    }
}

TEST(GuideTest, AHintShowsOncePerProfileAcrossRunsAndAnOldProfileGetsTheWholeGuide) {
    test::Harness h;
    h.load("Game");
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kGuideSeen, -1), -1) << "a fresh profile has no record";
    ASSERT_TRUE(waitFor(h, Guide::Steer));
    EXPECT_TRUE(h.object(kCard).activeInHierarchy());
    EXPECT_EQ(h.text("Canvas/Guide/Hint/Card/Words"), Guide::kHints[Guide::Steer].words);
    // A deck panel over it hides it; closed, the hint is back.
    h.press("Canvas/HUD/VoyageButton");
    EXPECT_FALSE(h.object("Canvas/Guide").activeInHierarchy());
    h.press("Canvas/VoyagePanel/Close");
    EXPECT_TRUE(h.object(kCard).activeInHierarchy());
    EXPECT_EQ(guideOf(h).showing(), Guide::Steer);
    // A tap puts it away for good; the rest of the guide is still to come.
    h.press(kCard);
    EXPECT_EQ(guideOf(h).showing(), Guide::TipCount);
    EXPECT_FALSE(h.object("Canvas/Guide").activeInHierarchy());
    EXPECT_EQ(seen(h), bit(Guide::Steer));
    EXPECT_FALSE(waitFor(h, Guide::Steer, 3)) << "not again in this play";
    Inventory::addItems("chest");
    EXPECT_TRUE(waitFor(h, Guide::Chest));
    // A hint done by the player goes by itself: the hold opened.
    h.press("Canvas/HUD/InventoryButton");
    h.press("Canvas/InventoryPanel/Close");
    EXPECT_EQ(seen(h), bit(Guide::Steer) | bit(Guide::Chest));
    // The main menu commits the profile.
    h.press("Canvas/HUD/PauseButton");
    h.press("Canvas/PausePanel/Panel/MenuButton");

    // The next run of the same profile: the hints seen stay away, the others come.
    test::Harness next({.profile = h.profilePath()});
    next.load("Game");
    EXPECT_FALSE(waitFor(next, Guide::Steer, 3));
    Inventory::addItems("chest");
    EXPECT_FALSE(waitFor(next, Guide::Chest, 2));
    shipOf(next).TakeDamage(160);
    EXPECT_TRUE(waitFor(next, Guide::Crates));

    // A profile from before the guide: coins and statistics, no record of hints.
    test::Harness old;
    old.runtime().prefs().setInt(keys::kCoin, 480);
    old.runtime().prefs().setInt(keys::kKillStats, 12);
    old.load("Game");
    EXPECT_TRUE(waitFor(old, Guide::Steer));
}

// On a phone the hints that name keys speak of the stick alone, until a key is pressed; on a desktop
// they name both.
TEST(GuideTest, OnATouchDeviceTheHintsSpeakOfTheStickUntilAKeyIsPressed) {
    struct Case {
        const char* device;
        bool touchFirst;
        bool keyPressed;
        const char* steer;
        const char* reverse;
    };
    const Case cases[] = {
        {"a phone", true, false, Guide::kSteerByTouch, Guide::kReverseByTouch},
        {"a tablet with a keyboard in use", true, true, Guide::kHints[Guide::Steer].words,
         Guide::kHints[Guide::Reverse].words},
        {"a desktop", false, false, Guide::kHints[Guide::Steer].words, Guide::kHints[Guide::Reverse].words},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.device);
        test::Harness h;
        h.runtime().input().setTouchFirst(k.touchFirst);
        if (k.keyPressed) {
            h.holdKey(Key::Escape);
            h.step();
            h.holdKey(Key::Escape, false);
        }
        h.load("Game");
        ASSERT_TRUE(waitFor(h, Guide::Steer));
        EXPECT_EQ(h.text("Canvas/Guide/Hint/Card/Words"), k.steer);
        h.press(kCard);
        // Pushing the stick forward without getting anywhere, as against a shore.
        shipOf(h).speed = 0;
        h.pushJoystick({0, 1});
        ASSERT_TRUE(waitFor(h, Guide::Reverse, 12));
        EXPECT_EQ(h.text("Canvas/Guide/Hint/Card/Words"), k.reverse);
    }
}

TEST(GuideTest, SkipPutsEveryHintAwayAndTheSettingsBringThemBack) {
    test::Harness h;
    h.load("Game");
    ASSERT_TRUE(waitFor(h, Guide::Steer));
    h.press(kSkip);
    EXPECT_EQ(seen(h), Guide::kAllTips);
    EXPECT_EQ(guideOf(h).showing(), Guide::TipCount);
    // Their moments come, and no hint.
    Inventory::addItems("chest");
    enemyNear(h, 12);
    for (int i = 0; i < 180; ++i) {
        h.step();
        ASSERT_EQ(guideOf(h).showing(), Guide::TipCount);
    }

    // Replayed from the settings over the pause panel: the guide starts again.
    h.press("Canvas/HUD/PauseButton");
    h.press("Canvas/PausePanel/Panel/SettingsButton");
    const std::string replay = "Canvas/PausePanel/SettingsPanel/Panel/Guide/ReplayButton";
    EXPECT_EQ(h.text(replay + "/Caption"), "REPLAY");
    h.press(replay);
    EXPECT_EQ(seen(h), 0);
    EXPECT_EQ(h.text(replay + "/Caption"), "ON");
    h.press("Canvas/PausePanel/SettingsPanel/Panel/Close");
    EXPECT_EQ(guideOf(h).showing(), Guide::TipCount) << "nothing over the pause panel";
    h.press("Canvas/PausePanel/Panel/ResumeButton");
    EXPECT_TRUE(waitFor(h, Guide::Enemy, 1)) << "the most urgent first";
}

TEST(GuideTest, AnUrgentHintPutsACalmerOneAsideAndTheCalmerOneComesBackIfItWasNotRead) {
    test::Harness h;
    h.load("Game");
    ASSERT_TRUE(waitFor(h, Guide::Steer));
    shipOf(h).TakeDamage(160);
    h.step();
    EXPECT_EQ(guideOf(h).showing(), Guide::Crates);
    EXPECT_EQ(seen(h) & bit(Guide::Steer), 0) << "on screen too briefly to count";
    h.press(kCard);
    EXPECT_TRUE(waitFor(h, Guide::Steer, 1));
    // Steering for a moment is what the hint asked: it goes by itself.
    h.pushJoystick({0.8f, 0.8f});
    h.advance(2);
    EXPECT_EQ(guideOf(h).showing(), Guide::TipCount);
    EXPECT_EQ(seen(h), bit(Guide::Steer) | bit(Guide::Crates));
}

TEST(GuideTest, TheGuideDrawsNothingFromTheRandomSource) {
    // The same seed and the same sailing, with the whole guide to come and with none: the next draw of
    // the runtime's random source is the same.
    auto sail = [](int guideSeen) {
        test::Harness h({.seed = 11});
        h.runtime().prefs().setInt(keys::kGuideSeen, guideSeen);
        h.load("Game");
        h.holdKey(Key::W);
        h.advance(4);
        h.holdKey(Key::W, false);
        Inventory::addItems("chest");
        shipOf(h).TakeDamage(160);
        h.advance(3);
        return h.runtime().random().range(0, 1 << 30);
    };
    EXPECT_EQ(sail(0), sail(Guide::kAllTips));
}

} // namespace
} // namespace sw
