// The main menu, its statistics, settings and help panels, and the shipwright's three tabs on screens from
// 4:3 to 21:9, with and without a notch: every button a tap reaches is thumb-sized, inside the safe area
// and clear of every other; a panel's buttons, and the shipwright's cards with what is on them, lie
// inside their panel, their words inside their rectangles; the shipwright's ship shows beside the
// catalogue whichever way it has turned. On a portrait screen the turn hint covers every scene and
// nothing under it takes a tap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Paths.h"
#include "platform/Render.h"
#include "platform/ui/Font.h"
#include "scenes/UiKit.h"
#include "scenes/presentation/ScreenPoint.h"
#include "scenes/presentation/ShipwrightLayout.h"
#include "scenes/presentation/Showcase.h"
#include "support/Harness.h"
#include "support/ScreenRules.h"

namespace sw {
namespace {

using test::inside;
using test::rectOf;

struct View {
    const char* name;
    const char* scene;
    // Pressed first, or null.
    const char* open;
    // The panel the view's own buttons lie in, or null.
    const char* panel;
    // How many buttons a tap reaches (0: whatever the panel holds).
    std::size_t buttons;
    // Every shown text of the panel (or of the whole canvas) fits its rectangle on one line.
    bool wordsFit = false;
    // Shown before the view is looked at, or null (what shows only now and then).
    const char* shown = nullptr;
};

const View kViews[] = {
    {"main menu", "Menu", nullptr, nullptr, 6, true},
    // With a voyage recorded, the button to watch it shows above the daily voyage's.
    {"main menu, a voyage to watch", "Menu", nullptr, nullptr, 7, true, "Canvas/Replay"},
    {"statistics", "Menu", "Canvas/Main/StatsButton", "Canvas/Statistics/Panel", 1},
    {"settings", "Menu", "Canvas/Main/SettingsButton", "Canvas/SettingsPanel/Panel", 0},
    {"how to play", "Menu", "Canvas/Main/HelpButton", "Canvas/Help/Panel", 1},
    // The close mark, the ranked try and practice.
    {"daily voyage", "Menu", "Canvas/DailyButton", "Canvas/Daily/Panel", 3, true},
    // The back button and the three tabs, then the cards' buttons.
    {"shipwright, sails", "Store", nullptr, "Canvas/Sails", 4 + 6},
    {"shipwright, cannons", "Store", "Canvas/Tabs/CannonsButton", "Canvas/Cannons", 4 + 3},
    {"shipwright, hulls", "Store", "Canvas/Tabs/HullsButton", "Canvas/Hulls", 4 + 4},
};

bool under(const GameObject& o, const std::string& path) {
    return o.path().rfind(path + "/", 0) == 0;
}

float textWidth(const FontAtlas& font, const Text& text) {
    const FontFace& face = text.bold ? font.bold : font.regular;
    float w = 0;
    const GlyphBox* prev = nullptr;
    for (std::size_t i = 0; i < text.text.size();) {
        const GlyphBox& g = face.glyph(nextCodepoint(text.text, i));
        w += g.advance + (prev ? face.kern(*prev, g) : 0);
        prev = &g;
    }
    return w * text.fontSize / face.bakedHeight;
}

// The UI font to measure words with; none in a build without the window backends, which hold the
// font's bake.
std::shared_ptr<const FontAtlas> measuringFont() {
#ifdef SALTWIND_WINDOW
    FontLoad font = loadFont(fontFolders());
    EXPECT_TRUE(font.atlas) << font.error;
    return font.atlas;
#else
    return nullptr;
#endif
}

// Every shown text under `root` sits on one line inside its own rectangle (unmeasured without a font).
void expectWordsFit(const FontAtlas* font, GameObject& root) {
    if (!font) {
        return;
    }
    std::vector<GameObject*> open{&root};
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        for (GameObject* c : o->transform().children()) {
            open.push_back(c);
        }
        const Text* t = o->getComponent<Text>();
        if (t && o->activeInHierarchy()) {
            EXPECT_LE(textWidth(*font, *t), o->getComponent<RectTransform>()->rect().w + 0.5f)
                << o->path() << " \"" << t->text << "\"";
        }
    }
}

// The ship on the slipway, at any heading, shows inside the strip right of the catalogue.
void expectShipBeside(test::Harness& h, const Rect& catalogue) {
    const auto& layout = *h.object("Canvas").getComponent<ShipwrightLayout>();
    Ui& ui = h.runtime().ui();
    Rect strip = layout.showcase();
    EXPECT_GE(strip.x, catalogue.x + catalogue.w);
    EXPECT_TRUE(inside(strip, ui.safeArea()));
    GameObject& ship = h.object("ShowcaseShip");
    Vec3 root = ship.transform().position();
    // The circle the ship's parts sweep as it turns, from its keel to its masthead.
    ShipSweep sweep = sweepOf(ship);
    ASSERT_GT(sweep.radius, 1.0f);
    const Camera& eye = *h.object("MainCamera").getComponent<Camera>();
    for (int a = 0; a < 16; ++a) {
        float turn = 6.2831853f * static_cast<float>(a) / 16;
        for (float y : {sweep.low, sweep.high}) {
            Vec3 p = root + Vec3{sweep.radius * std::cos(turn), y, sweep.radius * std::sin(turn)};
            ScreenPoint s = toCanvas(eye, ui.canvasSize(), p);
            ASSERT_TRUE(s.inFront);
            EXPECT_TRUE(strip.contains(s.canvas)) << "at " << s.canvas.x << ", " << s.canvas.y;
        }
    }
}

TEST(ScreenLayoutTest, ButtonsAreThumbSizedInsideTheSafeAreaAndApartAndPanelsHoldWhatIsTheirs) {
    std::shared_ptr<const FontAtlas> font = measuringFont();
    for (const test::Screen& screen : test::kScreens) {
        for (const View& view : kViews) {
            SCOPED_TRACE(std::string(screen.name) + ", " + view.name);
            test::Harness h;
            test::loadOn(h, screen, view.scene);
            h.step(2);
            if (view.shown) {
                h.object(view.shown).setActive(true);
                h.step();
            }
            if (view.open) {
                h.press(view.open);
                h.step();
            }
            Ui& ui = h.runtime().ui();
            std::vector<Button*> targets = ui.focusTargets();
            if (view.buttons > 0) {
                EXPECT_EQ(targets.size(), view.buttons);
            } else {
                EXPECT_GE(targets.size(), 2u);
            }
            test::Placed placed;
            for (Button* b : targets) {
                const Rect& r = b->gameObject().getComponent<RectTransform>()->rect();
                placed.emplace_back(b->gameObject().path(), r);
                EXPECT_GE(std::min(r.w, r.h), kit::kMinTouch) << b->gameObject().path();
            }
            test::expectApartInside(placed, ui.safeArea());
            if (view.wordsFit) {
                expectWordsFit(font.get(), h.object(view.panel ? view.panel : "Canvas"));
            }
            if (!view.panel) {
                continue;
            }
            GameObject& panel = h.object(view.panel);
            Rect area = rectOf(h, view.panel);
            EXPECT_TRUE(inside(area, ui.safeArea()));
            for (Button* b : targets) {
                if (under(b->gameObject(), view.panel)) {
                    EXPECT_TRUE(inside(b->gameObject().getComponent<RectTransform>()->rect(), area))
                        << b->gameObject().path();
                }
            }
            if (std::string(view.scene) != "Store") {
                continue;
            }
            // Each card inside the panel, and its price, button, badge and name inside the card.
            for (GameObject* card : panel.find("Items")->transform().children()) {
                Rect c = card->getComponent<RectTransform>()->rect();
                EXPECT_TRUE(inside(c, area)) << card->name();
                for (const char* name : {"PriceTag", "Button", "Chosen", "Name", "Swatch"}) {
                    GameObject& part = *card->find(name);
                    if (part.activeInHierarchy()) {
                        EXPECT_TRUE(inside(part.getComponent<RectTransform>()->rect(), c)) << part.path();
                    }
                }
            }
            expectWordsFit(font.get(), panel);
            expectWordsFit(font.get(), h.object("Canvas/Tabs"));
            expectShipBeside(h, area);
        }
    }
}

TEST(ScreenLayoutTest, APortraitScreenShowsTheTurnHintOverEverySceneAndNothingUnderItTakesATap) {
    // A phone held upright, or a desktop window drawn out tall: the game cannot tell them apart.
    std::vector<View> views(std::begin(kViews), std::end(kViews));
    views.push_back({"play", "Game", nullptr, nullptr, 0});
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        test::Harness h;
        h.load(view.scene);
        h.step(2);
        if (view.open) {
            h.press(view.open);
        }
        h.runtime().input().setScreenSize({1080, 2400});
        h.step(2);
        GameObject& hint = h.object("Canvas/PortraitHint");
        EXPECT_TRUE(hint.activeInHierarchy());
        Ui& ui = h.runtime().ui();
        // What lies past the screen's edge takes no finger anyway.
        Rect screen{0, 0, ui.canvasSize().x, ui.canvasSize().y};
        for (Button* b : ui.focusTargets()) {
            Vec2 c = b->gameObject().getComponent<RectTransform>()->rect().centre();
            EXPECT_FALSE(screen.contains(c)) << b->gameObject().path();
        }
        // Turned back, the view takes taps again.
        h.runtime().input().setScreenSize({2400, 1080});
        h.step(2);
        EXPECT_FALSE(hint.activeInHierarchy());
        EXPECT_FALSE(ui.focusTargets().empty());
    }
}

} // namespace
} // namespace sw
