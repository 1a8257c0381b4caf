// The play scene's heads-up display on screens from 4:3 to 21:9, with and without a notch: no two
// controls overlap, every one lies inside the safe area and is large enough for a thumb on a phone, its
// text legible there; a portrait screen shows the turn hint over the paused game instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Paths.h"
#include "chart/Map.h"
#include "core/DailyVoyage.h"
#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "platform/Render.h"
#include "platform/Window.h"
#include "platform/ui/Font.h"
#include "scenes/UiKit.h"
#include "scenes/presentation/HudLayout.h"
#include "support/Harness.h"
#include "support/ScreenRules.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"

namespace sw {
namespace {

const char* const kControls[] = {"Stats",     "PauseButton", "Joystick",        "FireButton",
                                 "AimButton", "MapButton",   "InventoryButton", "VoyageButton"};
const char* const kButtons[] = {"PauseButton", "FireButton",      "AimButton",
                                "MapButton",   "InventoryButton", "VoyageButton"};

using test::expectApartInside;
using test::inside;
using test::kScreens;
using test::overlap;
using test::Placed;
using test::rectOf;
using test::Screen;

// "Game" on `screen`, the ship moored at the pier's root, within the market's reach.
void mooredOn(test::Harness& h, const Screen& screen) {
    test::loadOn(h, screen, "Game");
    Vec3 outpost = h.object("Outpost").transform().position();
    h.object("Player").transform().setPosition(outpost + Vec3{3.3f, 0, 3.3f});
    h.step(2);
}

TEST(HudLayoutTest, NoTwoControlsOverlapAndEachIsInsideTheSafeAreaAndLargeEnough) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test::Harness h({.seed = 3});
        test::loadOn(h, screen, "Game");
        h.step(2);
        Ui& ui = h.runtime().ui();
        ui.layout();
        Rect safe = ui.safeArea();
        Placed placed;
        for (const char* name : kControls) {
            placed.emplace_back(name, rectOf(h, std::string("Canvas/HUD/") + name));
        }
        // The minimap's corner view, back in canvas units.
        ViewRect v = h.object("MinimapCamera").getComponent<Camera>()->desc().viewport;
        Vec2 size = ui.canvasSize();
        placed.emplace_back("Minimap", Rect{v.x * size.x, v.y * size.y, v.w * size.x, v.h * size.y});
        expectApartInside(placed, safe);
        for (const char* name : kButtons) {
            const Rect& r = h.object(std::string("Canvas/HUD/") + name).getComponent<RectTransform>()->rect();
            EXPECT_GE(std::min(r.w, r.h), kit::kMinTouch) << name;
        }
        EXPECT_FALSE(h.object("Canvas/PortraitHint").activeInHierarchy());
    }
}

// The panels over the play: each inside the safe area and clear of the purse that shows over it, its
// buttons thumb-sized, inside it and apart. The hold and the market open together at the outpost.
TEST(HudLayoutTest, PanelsFitTheSafeAreaBesideThePurseAndTheirButtonsAreThumbSized) {
    struct Panel {
        const char* open; // the HUD button that opens it, or null: shown directly
        std::vector<const char*> panels;
        std::vector<const char*> buttons;
    };
    const Panel kPanels[] = {
        {"InventoryButton",
         {"InventoryPanel", "MarketPanel", "DeckPurse/Coins", "DeckPurse/Health"},
         {"InventoryPanel/Close", "MarketPanel/Close", "MarketPanel/SellButton"}},
        {"VoyageButton",
         {"VoyagePanel", "DeckPurse/Coins"},
         {"VoyagePanel/Close", "VoyagePanel/AcceptButton"}},
        {"MapButton", {"MapPanel", "DeckPurse/Coins"}, {"MapPanel/Close"}},
        {"PauseButton",
         {"PausePanel/Panel"},
         {"PausePanel/Panel/ResumeButton", "PausePanel/Panel/RestartButton", "PausePanel/Panel/MenuButton",
          "PausePanel/Panel/HelpButton", "PausePanel/Panel/SettingsButton"}},
        {nullptr, {"SunkPanel"}, {"SunkPanel/RestartButton", "SunkPanel/MenuButton"}},
    };
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test::Harness h({.seed = 3});
        mooredOn(h, screen);
        ASSERT_TRUE(OutpostStore::nearStore);
        Ui& ui = h.runtime().ui();
        for (const Panel& p : kPanels) {
            SCOPED_TRACE(p.panels.front());
            GameObject& first = h.object(std::string("Canvas/") + p.panels.front());
            if (p.open) {
                h.press(std::string("Canvas/HUD/") + p.open);
            } else {
                first.setActive(true);
            }
            h.step();
            ui.layout();
            Placed panels, buttons;
            for (const char* name : p.panels) {
                ASSERT_TRUE(h.object(std::string("Canvas/") + name).activeInHierarchy()) << name;
                panels.emplace_back(name, rectOf(h, std::string("Canvas/") + name));
            }
            for (const char* name : p.buttons) {
                Rect r = rectOf(h, std::string("Canvas/") + name);
                buttons.emplace_back(name, r);
                EXPECT_GE(std::min(r.w, r.h), kit::kMinTouch) << name;
            }
            expectApartInside(panels, ui.safeArea());
            // Each button inside its own panel (the hold's and the market's close marks in theirs).
            for (const auto& [name, r] : buttons) {
                std::string path(name);
                std::string owner = path.substr(0, path.rfind('/'));
                Rect panel = rectOf(h, "Canvas/" + owner);
                EXPECT_TRUE(inside(r, panel)) << name;
            }
            expectApartInside(buttons, ui.safeArea());
            if (p.panels.size() > 1 && std::string(p.panels[1]) == "MarketPanel") {
                // Every kind of chest for sale at once: the last line stays clear of the total.
                const auto& lines = h.object("Canvas/MarketPanel/SaleLines").transform().children();
                for (GameObject* line : lines) {
                    line->setActive(true);
                }
                ui.layout();
                Rect total = rectOf(h, "Canvas/MarketPanel/Total");
                for (GameObject* line : lines) {
                    Rect r = line->getComponent<RectTransform>()->rect();
                    EXPECT_LE(r.y + r.h, total.y + 0.5f) << line->name();
                }
            }
            if (p.open) {
                h.press(std::string("Canvas/") + p.buttons.front());
                if (std::string(p.open) == "PauseButton") {
                    h.press("Canvas/PausePanel/Panel/ResumeButton");
                }
            } else {
                first.setActive(false);
            }
            h.step();
        }
    }
}

// The controls' rectangles and the minimap's corner, as laid out.
Placed controlsOf(test::Harness& h) {
    Placed placed;
    for (const char* name : kControls) {
        placed.emplace_back(name, rectOf(h, std::string("Canvas/HUD/") + name));
    }
    ViewRect v = h.object("MinimapCamera").getComponent<Camera>()->desc().viewport;
    Vec2 size = h.runtime().ui().canvasSize();
    placed.emplace_back("Minimap", Rect{v.x * size.x, v.y * size.y, v.w * size.x, v.h * size.y});
    return placed;
}

// `mark` (a mark over the view, shown) inside the safe area and over none of the controls.
void expectClearOfControls(test::Harness& h, const char* mark) {
    Ui& ui = h.runtime().ui();
    ui.layout();
    ASSERT_TRUE(h.object(mark).activeInHierarchy()) << mark;
    Rect r = rectOf(h, mark);
    EXPECT_TRUE(inside(r, ui.safeArea())) << mark;
    for (const auto& [name, control] : controlsOf(h)) {
        EXPECT_FALSE(overlap(r, control)) << mark << " behind " << name;
    }
}

// A daily run's result card, once shown, sits between the purse and the minimap at every screen shape,
// over no control, its close mark and SHARE thumb-sized, apart and inside it.
TEST(HudLayoutTest, TheDailyResultCardKeepsClearOfTheControls) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test::Harness h({.seed = 3});
        DailyVoyage::startRun(DailyVoyage::PracticeRun, 367);
        test::loadOn(h, screen, "Game");
        h.step(2);
        // The count the completing sale raises.
        raiseStat(h.runtime().prefs(), keys::kVoyageStats);
        h.step(2);
        expectClearOfControls(h, "Canvas/HUD/DailyCard");
        Rect card = rectOf(h, "Canvas/HUD/DailyCard");
        Placed buttons;
        for (const char* name : {"Canvas/HUD/DailyCard/Close", "Canvas/HUD/DailyCard/ShareButton"}) {
            Rect r = rectOf(h, name);
            EXPECT_GE(std::min(r.w, r.h), kit::kMinTouch) << name;
            buttons.emplace_back(name, r);
        }
        expectApartInside(buttons, card);
    }
}

// A daily run's clock sits where its card will, clear of every control at every screen shape, and a
// game that is no daily run has none.
TEST(HudLayoutTest, TheDailyClockKeepsClearOfTheControlsAndShowsOnlyInADailyRun) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        for (bool dailyRun : {true, false}) {
            test::Harness h({.seed = 3});
            if (dailyRun) {
                DailyVoyage::startRun(DailyVoyage::PracticeRun, 367);
            }
            test::loadOn(h, screen, "Game");
            h.step(2);
            ASSERT_EQ(h.object("Canvas/HUD/DailyClock").activeInHierarchy(), dailyRun);
            if (dailyRun) {
                expectClearOfControls(h, "Canvas/HUD/DailyClock");
                DailyVoyage::endRun();
            }
        }
    }
}

// The voyage's star pin and an enemy's edge arrow lie under the controls in the display's layers: as
// the goal and the enemy go round the ship, neither ever hides behind a control or the minimap.
TEST(HudLayoutTest, ThePinAndTheEnemyArrowsKeepClearOfTheControls) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test::Harness h({.seed = 3});
        test::loadOn(h, screen, "Game");
        h.step(2);
        h.press("Canvas/HUD/VoyageButton");
        h.press("Canvas/VoyagePanel/AcceptButton");
        h.press("Canvas/VoyagePanel/Close");
        // The first enemy launches ten seconds in.
        GameObject* enemy = nullptr;
        for (int s = 0; s < 30 && !enemy; ++s) {
            h.advance(1);
            enemy = Map::enemies.empty() ? nullptr : Map::enemies[0].get();
        }
        ASSERT_TRUE(enemy);
        GameObject& ship = h.object("Player");
        for (int yaw = 0; yaw < 360; yaw += 15) {
            SCOPED_TRACE(yaw);
            ship.transform().setRotation(Quat::euler(0, static_cast<float>(yaw), 0));
            // The enemy chases from out of view: beside, behind or under the view's lower edge.
            float round = static_cast<float>(yaw * 7 % 360);
            enemy->transform().setPosition(ship.transform().position() +
                                           Quat::euler(0, round, 0) * Vec3{0, 0, 9});
            h.step(20);
            expectClearOfControls(h, "Canvas/HUD/Danger/BeaconPin");
            if (h.object("Canvas/HUD/Danger/EnemyArrow0").activeInHierarchy()) {
                expectClearOfControls(h, "Canvas/HUD/Danger/EnemyArrow0");
            }
        }
    }
}

// Banners raised while a deck panel is open show inside that panel, clear of its close mark: over the
// hold and the market together, inside the market; and the chart's close mark stays clear of its
// compass.
TEST(HudLayoutTest, BannersStayInsideThePanelTheySitOverAndTheChartsCloseMarkClearOfItsCompass) {
    struct Open {
        const char* button;
        const char* panel; // the one the banners sit inside
    };
    const Open kOpen[] = {
        {"InventoryButton", "MarketPanel"}, {"MapButton", "MapPanel"}, {"VoyageButton", "VoyagePanel"}};
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test::Harness h({.seed = 3});
        mooredOn(h, screen);
        Ui& ui = h.runtime().ui();
        for (const Open& o : kOpen) {
            SCOPED_TRACE(o.panel);
            h.press(std::string("Canvas/HUD/") + o.button);
            Notifications::displayVAN = Notifications::displayCFN = Notifications::displayVCN =
                Notifications::displaySLN = true;
            h.step();
            ui.layout();
            std::string panel = std::string("Canvas/") + o.panel;
            Rect area = rectOf(h, panel), close = rectOf(h, panel + "/Close");
            for (GameObject* b : h.object("Canvas/Banners").transform().children()) {
                ASSERT_TRUE(b->activeInHierarchy()) << b->name();
                Rect r = b->getComponent<RectTransform>()->rect();
                EXPECT_TRUE(inside(r, area)) << b->name();
                EXPECT_FALSE(overlap(r, close)) << b->name();
            }
            if (std::string(o.panel) == "MapPanel") {
                EXPECT_FALSE(overlap(rectOf(h, "Canvas/MapPanel/MapBackground/Compass"), close));
            }
            h.press(panel + "/Close");
            // The banners' wait runs in game time: let them go before the next panel.
            h.advance(3.5);
        }
    }
}

TEST(HudLayoutTest, ThumbSizedAndLegibleOnA65InchPhone) {
    // 2400x1080 on 6.5 inches: 16 pixels to the millimetre, 1.5 pixels to the canvas unit.
    const float pxPerMm = 2632.0f / (6.5f * 25.4f), pxPerUnit = 1080.0f / 720.0f;
    EXPECT_GE(kit::kMinTouch * pxPerUnit / pxPerMm, 8.9f) << "millimetres";
#ifdef SALTWIND_WINDOW
    // The font's cap height comes from its bake, which only the window backends hold.
    FontLoad font = loadFont(fontFolders());
    ASSERT_TRUE(font.atlas) << font.error;
    const FontFace& face = font.atlas->bold;
    const GlyphBox& h = face.glyph('H');
    float capPerSize = (h.y1 - h.y0 - 2 * font.atlas->spread) / face.bakedHeight;
    EXPECT_GE(kit::kHudText * pxPerUnit * capPerSize / pxPerMm, 2.5f) << "cap height in millimetres";
#endif

    // Every caption and number over the 3D view is set at that size.
    test::Harness game({.seed = 3});
    game.load("Game");
    game.step();
    int texts = 0;
    std::vector<GameObject*> open{&game.object("Canvas/HUD")};
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        for (int k = 0; k < o->transform().childCount(); ++k) {
            open.push_back(&o->transform().child(k));
        }
        if (const Text* t = o->getComponent<Text>(); t && o->activeInHierarchy()) {
            ++texts;
            EXPECT_GE(t->fontSize, kit::kHudText) << o->name() << " \"" << t->text << "\"";
        }
    }
    EXPECT_GE(texts, 7);
}

TEST(HudLayoutTest, APortraitScreenPausesThePlayUnderTheTurnHint) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    ASSERT_FALSE(PauseMenu::isPaused);
    h.runtime().input().setScreenSize({1080, 2400});
    h.step(2);
    EXPECT_TRUE(h.object("Canvas/PortraitHint").activeInHierarchy());
    EXPECT_TRUE(PauseMenu::isPaused);
    EXPECT_EQ(h.runtime().time().timeScale(), 0);
    // Turned back: the hint goes, the pause panel stays for the player to resume from.
    h.runtime().input().setScreenSize({2400, 1080});
    h.step(2);
    EXPECT_FALSE(h.object("Canvas/PortraitHint").activeInHierarchy());
    EXPECT_TRUE(h.object("Canvas/PausePanel").activeInHierarchy());
}

} // namespace
} // namespace sw
