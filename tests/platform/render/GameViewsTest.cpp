// The play scene drawn offscreen: the main view and the minimap show what they showed at every
// quality, and a fight stays within the draw-call budget of a phone.
#ifdef SALTWIND_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chart/Map.h"
#include "app/Paths.h"
#include "platform/Render.h"
#include "platform/Window.h"
#include "support/Harness.h"
#include "support/Sailing.h"

namespace sw {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct GameScreen {
    explicit GameScreen(QualityRequest quality) {
        WindowOptions o;
        o.fontDirs = fontFolders();
        o.offscreen = true;
        o.width = kWidth;
        o.height = kHeight;
        o.quality = quality;
        Window::Open opened = Window::open(o);
        error = opened.error;
        window = std::move(opened.window);
        if (window) {
            harness.load("Game");
        }
    }
    Pixels frame() {
        window->pumpEvents(harness.runtime());
        harness.step();
        window->render(harness.runtime());
        return window->readPixels();
    }
    test::Harness harness{{.seed = 3}};
    std::unique_ptr<Window> window;
    std::string error;
};

// The mean colour of a rectangle of pixels.
Color mean(const Pixels& p, int x0, int y0, int w, int h) {
    double r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            Color c = p.at(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    }
    double n = static_cast<double>(w) * h;
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

TEST(GameViews, MainViewAndMinimapShowTheSameAtEveryQuality) {
    struct Setting {
        const char* name;
        QualityRequest request;
    };
    const Setting settings[] = {{"multisampled", {.level = QualityLevel::High}},
                                {"medium", {.level = QualityLevel::Medium}},
                                {"half render scale", {.level = QualityLevel::Medium, .renderScale = 0.5f}}};
    std::vector<Pixels> shots;
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        GameScreen screen(s.request);
        ASSERT_TRUE(screen.window) << screen.error;
        screen.frame();
        Pixels p = screen.frame();
        // The main view: sky over the horizon, turquoise sea, the ship's brown hull in the middle.
        Color sky = mean(p, 560, 20, 160, 40);
        EXPECT_GT(sky.b, sky.r + 0.2f);
        Color sea = mean(p, 760, 600, 100, 60);
        EXPECT_GT(sea.g, sea.r + 0.2f);
        EXPECT_GT(sea.b, sea.r + 0.2f);
        Color hull = mean(p, 610, 470, 60, 40);
        EXPECT_GT(hull.r, hull.b + 0.1f);
        // The minimap, top right: its light frame, sea inside it, and the ship's white arrow at its centre.
        Color frame = p.at(1029, 130);
        EXPECT_GT(frame.b, 0.7f);
        Color inside = mean(p, 1180, 30, 60, 40);
        EXPECT_GT(inside.b, inside.r + 0.2f);
        int white = 0;
        for (int y = 110; y < 150; ++y) {
            for (int x = 1125; x < 1165; ++x) {
                Color c = p.at(x, y);
                white += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
            }
        }
        EXPECT_GT(white, 20) << "the ship's arrow";
        shots.push_back(std::move(p));
    }
    // The settings differ in edges only: the same picture, pixel for pixel within a small mean.
    for (std::size_t i = 1; i < shots.size(); ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < shots[0].rgba.size(); ++k) {
            sum += std::abs(static_cast<int>(shots[0].rgba[k]) - static_cast<int>(shots[i].rgba[k]));
        }
        EXPECT_LT(sum / static_cast<double>(shots[0].rgba.size()), 4.0) << settings[i].name;
    }
}

// From above, the hut's roof at the end of the pier is a red square: over it the minimap shows the
// outpost's amber mark, as the chart does, and the main view does not.
TEST(GameViews, TheMinimapShowsTheOutpostsMarkOverTheHut) {
    GameScreen screen({});
    ASSERT_TRUE(screen.window) << screen.error;
    screen.frame();
    Pixels p = screen.frame();
    test::Harness& h = screen.harness;
    const GameObject& eye = h.object("MinimapCamera");
    const CameraDesc& d = eye.getComponent<Camera>()->desc();
    float x0 = d.viewport.x * kWidth, y0 = d.viewport.y * kHeight, side = d.viewport.h * kHeight;
    float perMetre = side / (2 * d.orthographicHalfHeight);
    Vec3 eyeAt = eye.transform().position(), hut = h.object("Outpost").transform().position();
    // A metre and a third east of the hut's middle: on the mark's disc, beside its anchor.
    int px = static_cast<int>(x0 + d.viewport.w * kWidth * 0.5f + (hut.x + 1.3f - eyeAt.x) * perMetre);
    int py = static_cast<int>(y0 + side * 0.5f - (hut.z - eyeAt.z) * perMetre);
    ASSERT_GT(px, x0);
    ASSERT_GT(py, y0);
    Color c = mean(p, px - 1, py - 1, 3, 3);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_NEAR(c.g, 0.7f, 0.12f) << "amber, not the roof's red";
    EXPECT_LT(c.b, 0.4f);
    unsigned seen = h.object("Outpost/MinimapMark").getComponent<MeshRenderer>()->layerMask();
    EXPECT_EQ(seen & h.object("MainCamera").getComponent<Camera>()->desc().cullMask, 0u);
}

TEST(GameViews, AFightTakesAtMostSixtyDrawCallsAFrame) {
    GameScreen screen({});
    ASSERT_TRUE(screen.window) << screen.error;
    test::Harness& h = screen.harness;
    // Until the spawner has launched both ships (each where the sea is clear).
    auto afloat = [] {
        int n = 0;
        for (const auto& slot : Map::enemies) {
            n += static_cast<bool>(slot);
        }
        return n;
    };
    for (int second = 0; second < 120 && afloat() < 2; ++second) {
        h.advance(1);
    }
    ASSERT_EQ(afloat(), 2);
    test::gatherEnemies(h);
    int most = 0, enemies = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 60 == 0) {
            test::gatherEnemies(h);
            enemies = std::max(enemies, afloat());
        }
        screen.frame();
        most = std::max(most, screen.window->stats().drawCalls);
    }
    EXPECT_EQ(enemies, 2) << "a fight with both enemies";
    EXPECT_LE(most, 60);
}

} // namespace
} // namespace sw

#endif
