// The window backend drawing through SDL's offscreen driver: pixels of the "RenderFixture" scene where
// each thing must be, materials, corner views, UI, the sea, particles, the sun's shadows and the
// failures a player meets.
#ifdef SALTWIND_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/FrameLoop.h"
#include "app/Paths.h"
#include "platform/Effects.h"
#include "platform/MeshBuilder.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/Window.h"
#include "platform/ui/UiLayerSplit.h"
#include "scenes/art/Pictograms.h"
#include "support/Harness.h"
#include "support/Offscreen.h"
#include "support/RenderFixture.h"

namespace sw {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

using test::Offscreen;

std::string rgb(Color c) {
    return "(" + std::to_string(std::lround(c.r * 255)) + ", " + std::to_string(std::lround(c.g * 255)) +
           ", " + std::to_string(std::lround(c.b * 255)) + ")";
}

::testing::AssertionResult near(Color actual, Color expected, int tolerance) {
    float t = static_cast<float>(tolerance) / 255.0f;
    if (std::fabs(actual.r - expected.r) <= t && std::fabs(actual.g - expected.g) <= t &&
        std::fabs(actual.b - expected.b) <= t) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << rgb(actual) << " is not within " << tolerance << " of " << rgb(expected);
}

// A canvas over the whole screen, for the UI tests' own elements.
GameObject& screenCanvas(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    return canvas;
}

// Where the fixture's parts land on a 640x360 screen (see buildRenderFixture).
constexpr int kLeftBoxX = 184, kRightBoxX = 456, kBoxY = 180;
const Color kClear = Color::rgb8(20, 30, 60);
const Color kRed = Color::rgb8(230, 40, 30);
const Color kCornerClear = Color::rgb8(250, 200, 40);

TEST(Render, FixtureDrawsEveryPartWhereItBelongsWithAndWithoutMultisamplingAndAtAHalfRenderScale) {
    struct Setting {
        int samples;
        float renderScale;
    };
    for (Setting setting : {Setting{0, 0}, Setting{4, 0}, Setting{0, 0.5f}, Setting{4, 0.5f}}) {
        SCOPED_TRACE("samples " + std::to_string(setting.samples) + ", render scale " +
                     std::to_string(setting.renderScale));
        Offscreen screen(setting.samples, kWidth, kHeight, setting.renderScale);
        ASSERT_TRUE(screen.window) << screen.error;
        screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
        Pixels p = screen.frames(2);
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        EXPECT_EQ(screen.window->stats().sceneOnWindow, setting.samples == 0 && setting.renderScale == 0)
            << "only a plain full-size 3D view goes straight onto the window";
        // Where the view is copied onto the window anyway, every step of the pacer saves; a software
        // rasteriser's whole view drawn onto the window skips the steps that cost more than they save.
        EXPECT_EQ(screen.window->firstPaceStep() == 1,
                  !screen.window->stats().sceneOnWindow || !softwareRenderer(screen.window->rendererName()));

        EXPECT_TRUE(near(p.at(5, 5), kClear, 2)) << "main view's clear colour";
        EXPECT_TRUE(near(p.at(kLeftBoxX, kBoxY), kRed, 2)) << "unlit red box in front of the camera";
        Color lit = p.at(kRightBoxX, kBoxY);
        EXPECT_GT(lit.g, 0.4f);
        EXPECT_LT(lit.r, lit.g * 0.6f);
        EXPECT_LT(lit.b, lit.g * 0.6f);
        EXPECT_TRUE(near(p.at(320, kBoxY), kClear, 2)) << "between the boxes";

        // The corner view (top right quarter) clears to its own colour and looks down on the boxes,
        // the red one on its left.
        EXPECT_TRUE(near(p.at(560, 45), kCornerClear, 2));
        EXPECT_TRUE(near(p.at(496, 45), kRed, 2));
        EXPECT_TRUE(near(p.at(470, 45), kClear, 2)) << "left of the corner view";
        EXPECT_TRUE(near(p.at(560, 100), kClear, 2)) << "under the corner view";

        // The rounded dark-blue panel, bottom left, blended over the clear colour.
        Color panel = p.at(60, 290);
        EXPECT_TRUE(near(panel, lerp(kClear, Color{0.06f, 0.13f, 0.27f, 1}, 0.86f), 8));
        EXPECT_TRUE(near(p.at(11, 349), kClear, 6)) << "the panel's corner is rounded off";

        // The panel's label: white glyphs centred in it, none outside it.
        int inside = 0, outside = 0;
        double sumX = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                Color c = p.at(x, y);
                if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) {
                    bool inPanel = x >= 10 && x < 220 && y >= 270 && y < 350;
                    (inPanel ? inside : outside)++;
                    sumX += inPanel ? x : 0;
                }
            }
        }
        EXPECT_GT(inside, 400) << "the label's glyphs";
        EXPECT_EQ(outside, 0);
        EXPECT_NEAR(sumX / std::max(inside, 1), 115, 6) << "centred in the panel";
    }
}

TEST(Render, TintingOneMaterialChangesOnlyItsOwnObject) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
    Pixels before = screen.frames();
    auto* left = screen.harness.object("LeftBox").getComponent<MeshRenderer>();
    auto* right = screen.harness.object("RightBox").getComponent<MeshRenderer>();
    ASSERT_EQ(left->mesh(), right->mesh()) << "the two boxes share one mesh";

    right->material().color = Color::rgb8(40, 60, 240);
    Pixels after = screen.frames();
    Color tinted = after.at(kRightBoxX, kBoxY);
    EXPECT_GT(tinted.b, 0.5f);
    EXPECT_LT(tinted.g, tinted.b * 0.6f);
    EXPECT_EQ(after.at(kLeftBoxX, kBoxY), before.at(kLeftBoxX, kBoxY));
    EXPECT_EQ(after.at(5, 5), before.at(5, 5));
}

TEST(Render, CamerasDrawInDepthOrder) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
    // With the corner view first, the full-screen view paints over it.
    screen.harness.object("CornerCamera").getComponent<Camera>()->desc().depth = -1;
    Pixels p = screen.frames();
    EXPECT_TRUE(near(p.at(560, 45), kClear, 2));
    EXPECT_EQ(screen.window->stats().cameras, 2);

    screen.harness.object("Camera").getComponent<Camera>()->setEnabled(false);
    p = screen.frames();
    EXPECT_EQ(screen.window->stats().cameras, 1);
    EXPECT_TRUE(near(p.at(560, 45), kCornerClear, 2));
    // The second frame also builds the driver's code for what first frames seldom draw, in a corner
    // pixel that no view covers here.
    EXPECT_TRUE(near(p.at(0, kHeight - 1), Color{0.02f, 0.05f, 0.1f, 1}, 2)) << "the window's own clear colour";
}

// A chart-like corner view kept as a picture: drawn again five times a second (every twelfth frame at
// 60 frames a second) and at once when it changes size; in between the picture slides with its camera,
// until the camera has moved past the picture's margin.
TEST(Render, AKeptCornerViewIsRedrawnAtItsRateAndSlidesWithItsCameraInBetween) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
    GameObject& eye = screen.harness.object("CornerCamera");
    eye.getComponent<Camera>()->desc().refreshRate = 5;
    GameObject& box = screen.harness.object("LeftBox");
    Pixels p = screen.frames();
    EXPECT_TRUE(near(p.at(496, 45), kRed, 2)) << "the picture shows the box from the start";
    EXPECT_TRUE(near(p.at(560, 45), kCornerClear, 2));
    const int drawnFully = screen.window->stats().drawCalls;

    // The box moves two metres east (45 pixels): the corner shows it there only from the next picture.
    box.transform().setPosition({-0.2f, 0, 6});
    int frames = 1;
    for (; frames < 30; ++frames) {
        p = screen.frames();
        if (near(p.at(560, 45), kRed, 2)) {
            break;
        }
        EXPECT_TRUE(near(p.at(496, 45), kRed, 2)) << "frame " << frames << " still shows the last picture";
        EXPECT_LT(screen.window->stats().drawCalls, drawnFully) << "a kept frame copies the picture";
    }
    EXPECT_EQ(frames, 12) << "the next picture a fifth of a second after the last";

    // The camera moves 0.4 m east (9 pixels, inside the picture's margin) as the box disappears: the
    // same picture slides west under the viewport. The box spans 533..578 in it.
    box.getComponent<MeshRenderer>()->setEnabled(false);
    eye.transform().setPosition(eye.transform().position() + Vec3{0.4f, 0, 0});
    p = screen.frames();
    EXPECT_TRUE(near(p.at(528, 45), kRed, 2)) << "slid";
    EXPECT_TRUE(near(p.at(574, 45), kCornerClear, 2)) << "slid";
    // A metre further is past the margin: drawn again, the box gone.
    eye.transform().setPosition(eye.transform().position() + Vec3{1, 0, 0});
    p = screen.frames();
    EXPECT_TRUE(near(p.at(528, 45), kCornerClear, 2)) << "drawn again once slid too far";

    // Twice as large (45 pixels a metre, its middle at 480, 90), the box back: drawn again at once.
    box.getComponent<MeshRenderer>()->setEnabled(true);
    eye.getComponent<Camera>()->desc().viewport = {0.5f, 0, 0.5f, 0.5f};
    p = screen.frames();
    EXPECT_TRUE(near(p.at(440, 90), kRed, 2)) << "drawn again at once at its new size";
    EXPECT_TRUE(near(p.at(470, 90), kCornerClear, 2));
}

TEST(Render, OnlyWhatAViewCanSeeCostsADrawCall) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
    // The label, unchanged in the second frame, is drawn into the text atlas then and copied after.
    screen.frames(3);
    // Both boxes in both views, and the UI's two batches (the panel, its label).
    EXPECT_EQ(screen.window->stats().drawCalls, 6);
    // Behind the main camera and outside the corner view's square.
    screen.harness.object("LeftBox").transform().setPosition({-2.2f, 0, -6});
    Pixels p = screen.frames();
    EXPECT_EQ(screen.window->stats().drawCalls, 4);
    EXPECT_TRUE(near(p.at(kLeftBoxX, kBoxY), kClear, 2));
    // Half out of the picture still draws.
    screen.harness.object("LeftBox").transform().setPosition({-5.8f, 0, 6});
    p = screen.frames();
    EXPECT_EQ(screen.window->stats().drawCalls, 5);
    EXPECT_TRUE(near(p.at(2, kBoxY), kRed, 2));
}

// The play scene's aiming view, as its cannon camera is set up there.
CameraDesc aimingView() {
    test::Harness game;
    game.load("Game");
    return game.object("Player/CannonCamera").getComponent<Camera>()->desc();
}

TEST(Render, TheAimingViewDrawsNothingWithinItsNearClearanceBesideAnIsland) {
    CameraDesc aim = aimingView();
    const float clearance = aim.nearClearance;
    EXPECT_GE(clearance, 2.0f) << "a few units: more than the bow's overhang over a shore or a hull";
    // The bow at deck height over the edge of a flat island (its top the plane y = 0, reaching 40 m
    // ahead), inside a rock; both an unlit magenta, the air a plain colour.
    aim.clear = Clear::Color;
    aim.clearColor = kClear;
    aim.drawSea = false;
    aim.fog = false;
    const Color kIsland = Color::rgb8(255, 0, 255);
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([&](Scene& scene) {
        GameObject& bow = scene.createObject("Bow");
        bow.transform().setPosition({0, 0.5f, 0});
        bow.addComponent<Camera>(aim);
        MeshRef slab = MeshBuilder().box({40, 1, 40}, Color::white()).build();
        GameObject& island = scene.createObject("Island");
        island.transform().setPosition({0, -0.5f, 20});
        island.addComponent<MeshRenderer>(slab, Material{.color = kIsland, .unlit = true});
        GameObject& rock = scene.createObject("Rock");
        rock.transform().setPosition({0.3f, 0.4f, 0.2f});
        rock.addComponent<MeshRenderer>(MeshBuilder().box({1.4f, 1.2f, 1.4f}, Color::white()).build(),
                                        Material{.color = kIsland, .unlit = true});
    });
    // How far from the lens each pixel's ray meets the island's top (infinity above the horizon).
    const float tanY = std::tan(aim.fieldOfView * kDegToRad * 0.5f);
    const float tanX = tanY * static_cast<float>(kWidth) / static_cast<float>(kHeight);
    auto reach = [&](int x, int y) {
        float sx = (2 * (static_cast<float>(x) + 0.5f) / kWidth - 1) * tanX;
        float sy = (1 - 2 * (static_cast<float>(y) + 0.5f) / kHeight) * tanY;
        return sy < 0 ? 0.5f / -sy * std::sqrt(1 + sx * sx + sy * sy) : 1e9f;
    };
    struct Count {
        int nearShown = 0, nearPixels = 0, farMissing = 0, farPixels = 0;
    };
    auto count = [&](const Pixels& p) {
        Count c;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                float d = reach(x, y);
                bool island = near(p.at(x, y), kIsland, 8);
                if (d < clearance * 0.98f) {
                    ++c.nearPixels;
                    c.nearShown += island;
                } else if (d > clearance * 4 / 3 * 1.02f && d < 15) {
                    ++c.farPixels;
                    c.farMissing += !island;
                }
            }
        }
        return c;
    };
    Count cut = count(screen.frames(2));
    ASSERT_GT(cut.nearPixels, 5000) << "the ground within the clearance fills the bottom of the view";
    ASSERT_GT(cut.farPixels, 5000);
    EXPECT_EQ(cut.nearShown, 0) << "neither the ground nor the rock is drawn within the clearance";
    EXPECT_EQ(cut.farMissing, 0) << "beyond the band where it thins out, all of the island is drawn";

    // Without the clearance the same view shows the rock round the lens and the ground under it.
    screen.harness.object("Bow").getComponent<Camera>()->desc().nearClearance = 0;
    Count whole = count(screen.frames());
    EXPECT_EQ(whole.nearShown, whole.nearPixels);
    EXPECT_EQ(whole.farMissing, 0);
}

// A scene of one sky camera over the sea, and a flash of particles right in front of it.
void seaScene(Scene& scene) {
    scene.createObject("Sky").addComponent<Environment>();
    GameObject& cam = scene.createObject("Camera");
    cam.transform().setPosition({0, 3, 0});
    cam.transform().setRotation(Quat::euler(8, 0, 0));
    cam.addComponent<Camera>(CameraDesc{.fieldOfView = 60});
    GameObject& flash = scene.createObject("Flash");
    flash.transform().setPosition({0, 3, 4});
    flash.addComponent<ParticleSystem>(ParticleDesc{.burst = 40,
                                                    .lifetime = 5,
                                                    .speed = 0,
                                                    .startSize = 1.2f,
                                                    .endSize = 1.2f,
                                                    .startColor = Color{1, 0.9f, 0.6f, 1},
                                                    .endColor = Color{1, 0.9f, 0.6f, 1},
                                                    .additive = true});
}

TEST(Render, SkyAboveTheHorizonAndMovingWavesBelowIt) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(seaScene);
    Pixels first = screen.frames();
    Color sky = first.at(320, 10);
    EXPECT_GT(sky.b, sky.r + 0.2f) << "blue sky " << rgb(sky);
    Color sea = first.at(100, 340);
    EXPECT_GT(sea.g, sea.r + 0.2f) << "turquoise sea " << rgb(sea);
    EXPECT_GT(sea.b, sea.r + 0.2f) << "turquoise sea " << rgb(sea);

    Pixels later = screen.frames(30);
    int changed = 0;
    for (int y = 250; y < kHeight; y += 4) {
        for (int x = 0; x < kWidth; x += 4) {
            Color a = first.at(x, y), b = later.at(x, y);
            changed += std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 2.0f / 255 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 200) << "the waves move";
    EXPECT_EQ(later.at(320, 10), sky) << "the sky stays";
}

TEST(Render, ParticlesShowAsBillboardsInFrontOfTheCamera) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(seaScene);
    Pixels off = screen.frames();
    auto* flash = screen.harness.object("Flash").getComponent<ParticleSystem>();
    flash->play();
    Pixels on = screen.frames();
    ASSERT_FALSE(flash->particles().empty());
    // The billboards sit where the camera looks; additive light only brightens.
    Color centre = on.at(320, 180), before = off.at(320, 180);
    EXPECT_GT(centre.r, before.r + 0.3f) << rgb(before) << " -> " << rgb(centre);
    EXPECT_TRUE(near(on.at(20, 20), off.at(20, 20), 1)) << "far from the flash";
}

TEST(Render, PressedButtonsLookPressedAndTheKnobFollowsTheStick) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& button = canvas.createChild("Button");
        button.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0},
                                                    .anchorMax = {0, 0},
                                                    .pivot = {0, 0},
                                                    .position = {100, 100},
                                                    .size = {200, 200}});
        button.addComponent<Image>(Color::rgb8(240, 180, 60), Sprite::Rounded, 20);
        button.addComponent<Button>();
        GameObject& stick = canvas.createChild("Stick");
        stick.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0},
                                                   .anchorMax = {0, 0},
                                                   .pivot = {0, 0},
                                                   .position = {700, 100},
                                                   .size = {400, 400}});
        stick.addComponent<Joystick>();
    });
    Pixels idle = screen.frames();
    // Canvas point (200, 200) is pixel (100, 100) at half scale; the stick's centre is (450, 150).
    screen.harness.fingerDown(1, {200, 200});
    screen.harness.fingerDown(2, {900, 300});
    screen.harness.fingerMove(2, {1080, 300});
    Pixels held = screen.frames();
    Color up = idle.at(100, 100), down = held.at(100, 100);
    EXPECT_LT(down.r + down.g + down.b, up.r + up.g + up.b - 0.2f) << rgb(up) << " -> " << rgb(down);
    // The knob has moved right, off the centre.
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    EXPECT_GT(brightness(held.at(530, 150)), brightness(idle.at(530, 150)) + 0.5f);
    EXPECT_GT(brightness(idle.at(450, 150)), brightness(held.at(450, 150)) + 0.5f);
}

TEST(Render, TheFocusedButtonWearsABrightHalo) {
    Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        const std::pair<const char*, float> buttons[] = {{"Left", 100}, {"Right", 600}};
        for (auto [name, x] : buttons) {
            GameObject& button = canvas.createChild(name);
            button.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0},
                                                        .anchorMax = {0, 0},
                                                        .pivot = {0, 0},
                                                        .position = {x, 100},
                                                        .size = {300, 200}});
            button.addComponent<Image>(Color::rgb8(40, 70, 140), Sprite::Rounded, 16);
            button.addComponent<Button>();
        }
    });
    Pixels before = screen.frames();
    screen.runtime().ui().moveFocus({1, 0});
    Pixels after = screen.frames();
    // Just outside the right edge of each button (x = 400 and 900), halfway down.
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    EXPECT_TRUE(near(after.at(402, 200), Color::rgb8(255, 247, 204), 40));
    EXPECT_GT(brightness(after.at(402, 200)), brightness(before.at(402, 200)) + 1.5f);
    EXPECT_TRUE(near(after.at(902, 200), before.at(902, 200), 2)) << "the other button wears none";
    EXPECT_TRUE(near(after.at(250, 200), before.at(250, 200), 2)) << "the button itself looks the same";
}

TEST(Render, RotatedImagesTurnClockwiseAboutTheirPivot) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& arrow = canvas.createChild("Arrow");
        arrow.addComponent<RectTransform>(RectDesc{.size = {400, 400}, .rotation = 90});
        arrow.addComponent<Image>(Color::white(), pictogram::Arrow);
    });
    Pixels p = screen.frames();
    auto brightness = [&](int x, int y) {
        Color c = p.at(x, y);
        return c.r + c.g + c.b;
    };
    // Pointing up unturned, the arrow now points right: its wide base lies to the left of centre.
    EXPECT_GT(brightness(290, 210), 2.0f);
    EXPECT_GT(brightness(290, 150), 2.0f);
    EXPECT_LT(brightness(365, 135), 0.3f);
    EXPECT_LT(brightness(365, 225), 0.3f);
}

TEST(Render, LargeRoundShapesKeepTheirWholeEdgeAllRound) {
    // On a white panel: a disc, a pill, and a stick whose knob casts a soft shadow, each large enough
    // to be drawn as an octagon.
    Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    const Color kDisc = Color::rgb8(240, 200, 40), kPill = Color::rgb8(40, 200, 90);
    screen.harness.loadFixture([&](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& panel = canvas.createChild("Panel");
        panel.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        panel.addComponent<Image>(Color::white());
        GameObject& disc = panel.createChild("Disc");
        disc.addComponent<RectTransform>(RectDesc{.position = {-300, 0}, .size = {400, 400}});
        disc.addComponent<Image>(kDisc, Sprite::Circle);
        GameObject& pill = panel.createChild("Pill");
        pill.addComponent<RectTransform>(RectDesc{.position = {250, 170}, .size = {400, 200}});
        pill.addComponent<Image>(kPill, Sprite::Rect, 100);
        GameObject& stick = panel.createChild("Stick");
        stick.addComponent<RectTransform>(RectDesc{.position = {300, -170}, .size = {400, 400}});
        stick.addComponent<Joystick>();
    });
    Pixels p = screen.frames();
    auto centreOf = [&](std::string_view path) {
        return screen.harness.object(path).getComponent<RectTransform>()->rect().centre();
    };
    const Vec2 disc = centreOf("Canvas/Panel/Disc"), pillEnd = centreOf("Canvas/Panel/Pill") + Vec2{100, 0};
    // The knob's radius is 0.44 of the stick's; its shadow lies 3 pixels lower and blurs 4 either side.
    const Vec2 shadow = centreOf("Canvas/Panel/Stick") + Vec2{0, 3};
    const float knob = 200 * 0.44f;
    constexpr float kPi = 3.14159265f;
    for (int degrees = 0; degrees < 360; degrees += 15) {
        SCOPED_TRACE(degrees);
        const float a = static_cast<float>(degrees) * kPi / 180;
        auto at = [&](Vec2 centre, float r) {
            return p.at(static_cast<int>(std::lround(centre.x + std::cos(a) * r)),
                        static_cast<int>(std::lround(centre.y + std::sin(a) * r)));
        };
        // Lighter at the top, a touch darker at the bottom; just outside, the panel as further out.
        EXPECT_TRUE(near(at(disc, 197), kDisc, 20));
        EXPECT_TRUE(near(at(disc, 203), at(disc, 212), 2));
        if (std::cos(a) > 0.01f) {
            EXPECT_TRUE(near(at(pillEnd, 97), kPill, 20));
            EXPECT_TRUE(near(at(pillEnd, 103), at(pillEnd, 112), 2));
        }
        if (std::sin(a) >= 0) {
            // Below the knob, the shadow's blurred edge.
            EXPECT_LT(at(shadow, knob + 1).r, at(shadow, knob + 12).r - 0.03f);
        }
    }
}

TEST(Render, APictogramTheGameRegistersIsPaintedUprightInItsInks) {
    Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    // The upper left quarter of its square in the main ink, the lower right in the accent.
    screen.harness.runtime().ui().addPictogram(
        Sprite::pictogram(40), [](Vec2 q, const PictogramInk& ink, float) {
            return q.x < 0 && q.y > 0 ? ink.main : q.x > 0 && q.y < 0 ? ink.accent : Color::clear();
        });
    screen.harness.loadFixture([](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& flag = canvas.createChild("Flag");
        flag.addComponent<RectTransform>(RectDesc{.size = {400, 400}});
        auto& image = flag.addComponent<Image>(Color::rgb8(40, 200, 90), Sprite::pictogram(40));
        image.accent = Color::rgb8(240, 200, 40);
        GameObject& unknown = canvas.createChild("Unknown");
        unknown.addComponent<RectTransform>(
            RectDesc{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .size = {200, 200}});
        unknown.addComponent<Image>(Color::white(), Sprite::pictogram(41));
    });
    Pixels p = screen.frames();
    // 400 canvas units are 200 pixels of the 640x360 screen, centred on (320, 180).
    EXPECT_TRUE(near(p.at(270, 130), Color::rgb8(40, 200, 90), 3)) << "upper left: the main ink";
    EXPECT_TRUE(near(p.at(370, 230), Color::rgb8(240, 200, 40), 3)) << "lower right: the accent";
    const Color background = p.at(600, 340);
    EXPECT_TRUE(near(p.at(370, 130), background, 2)) << "upper right: clear";
    EXPECT_TRUE(near(p.at(50, 50), background, 2)) << "a pictogram never registered draws nothing";
}

TEST(Render, PictogramsAreDrawnOnceAndCopiedAfterwardsEvenWhenOneFrameOverfillsTheirAtlas) {
    // Twelve hearts of 300x300 pixels, each its own colour: more than the first picture atlas holds.
    constexpr int kColumns = 4, kRows = 3;
    Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    auto colourOf = [](int i) { return Color::rgb8(200, 20 * i, 40); };
    screen.harness.loadFixture([&](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        for (int i = 0; i < kColumns * kRows; ++i) {
            GameObject& heart = canvas.createChild("Heart" + std::to_string(i));
            heart.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0},
                                                       .anchorMax = {0, 0},
                                                       .position = {160.0f + 320.0f * (i % kColumns),
                                                                    120.0f + 240.0f * (i / kColumns)},
                                                       .size = {300, 300}});
            heart.addComponent<Image>(colourOf(i), pictogram::Heart);
        }
    });
    auto centreOf = [](int i) { return std::pair(160 + 320 * (i % kColumns), 120 + 240 * (i / kColumns)); };
    Pixels first = screen.frames();
    EXPECT_EQ(screen.window->stats().picturesDrawn, kColumns * kRows);
    Pixels second = screen.frames();
    EXPECT_EQ(screen.window->stats().picturesDrawn, 0) << "copied from the atlas, not drawn again";
    for (int i = 0; i < kColumns * kRows; ++i) {
        auto [x, y] = centreOf(i);
        EXPECT_TRUE(near(first.at(x, y), colourOf(i), 6)) << "heart " << i;
        EXPECT_TRUE(near(second.at(x, y), first.at(x, y), 1)) << "heart " << i;
    }
    // A new colour is a new picture; the others stay as they were.
    screen.harness.object("Canvas/Heart5").getComponent<Image>()->color = Color::rgb8(40, 90, 220);
    Pixels recoloured = screen.frames();
    EXPECT_EQ(screen.window->stats().picturesDrawn, 1);
    auto [x5, y5] = centreOf(5);
    EXPECT_TRUE(near(recoloured.at(x5, y5), Color::rgb8(40, 90, 220), 6));
    auto [x6, y6] = centreOf(6);
    EXPECT_TRUE(near(recoloured.at(x6, y6), colourOf(6), 6));
}

TEST(Render, TextThatStaysTheSameIsDrawnIntoItsAtlasOnceAndCopiedAsItLooked) {
    // Twenty-four labels on a panel, more than the first text atlas holds, and one turned label.
    constexpr int kLabels = 24;
    Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([&](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& panel = canvas.createChild("Panel");
        panel.addComponent<RectTransform>(
            RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -20}});
        panel.addComponent<Image>(Color{0.1f, 0.2f, 0.4f, 0.8f}, Sprite::Rounded, 20);
        for (int i = 0; i < kLabels; ++i) {
            GameObject& label = panel.createChild("Label" + std::to_string(i));
            label.addComponent<RectTransform>(
                RectDesc{.anchorMin = {0, 0},
                         .anchorMax = {0, 0},
                         .position = {170.0f + 300.0f * static_cast<float>(i % 4),
                                      60.0f + 100.0f * static_cast<float>(i / 4)},
                         .size = {300, 100}});
            label.addComponent<Text>("Harbour " + std::to_string(i + 1), 48);
        }
        GameObject& turned = panel.createChild("Turned");
        turned.addComponent<RectTransform>(RectDesc{.position = {0, 0}, .size = {300, 100}, .rotation = 20});
        turned.addComponent<Text>("Turned", 40);
    });
    Pixels drawn = screen.frames();
    EXPECT_EQ(screen.window->stats().textsDrawn, 0) << "not yet seen the same twice";
    screen.frames();
    EXPECT_EQ(screen.window->stats().textsDrawn, kLabels)
        << "all but the turned label, the atlas grown to hold them";
    Pixels copied = screen.frames();
    EXPECT_EQ(screen.window->stats().textsDrawn, 0);
    int off = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            EXPECT_TRUE(near(copied.at(x, y), drawn.at(x, y), 20)) << x << ", " << y;
            off += near(copied.at(x, y), drawn.at(x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_LT(off, 200) << "as drawn, but for a few edge pixels' rounding";

    // A label that changes from frame to frame is drawn as it is, until it stays the same.
    Text& ticking = *screen.harness.object("Canvas/Panel/Label5").getComponent<Text>();
    for (const char* words : {"Tick 1", "Tick 2", "Tick 3"}) {
        ticking.text = words;
        Pixels ticked = screen.frames();
        EXPECT_EQ(screen.window->stats().textsDrawn, 0) << words;
        int changed = 0;
        for (int y = 110; y < 210; ++y) {
            for (int x = 370; x < 670; ++x) {
                changed += near(ticked.at(x, y), copied.at(x, y), 8) ? 0 : 1;
            }
        }
        EXPECT_GT(changed, 100) << words << " shows at once";
    }
    screen.frames();
    EXPECT_EQ(screen.window->stats().textsDrawn, 1);
}

TEST(Render, TheStillLayerIsDrawnAgainOnlyWhenSomethingInItChanges) {
    // Asked for: this machine's software rasteriser goes without the layer by default.
    Offscreen screen(0, 640, 360, 0, std::nullopt, true);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& panel = canvas.createChild("Panel");
        panel.addComponent<RectTransform>(RectDesc{.position = {-300, 0}, .size = {500, 300}});
        panel.addComponent<Image>(Color::rgb8(30, 60, 120), Sprite::Rounded, 20);
        GameObject& label = panel.createChild("Label");
        label.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        label.addComponent<Text>("100", 120);
        // A marker that moves every frame, under a badge that does not.
        GameObject& marker = canvas.createChild("Marker");
        marker.addComponent<RectTransform>(RectDesc{.position = {300, 0}, .size = {120, 120}});
        marker.addComponent<Image>(Color::rgb8(230, 40, 30));
        GameObject& badge = canvas.createChild("Badge");
        badge.addComponent<RectTransform>(RectDesc{.position = {300, 0}, .size = {60, 60}});
        badge.addComponent<Image>(Color::rgb8(240, 200, 40));
    });
    auto& marker = screen.harness.object("Canvas/Marker").getComponent<RectTransform>()->desc;
    int step = 0;
    auto frame = [&] {
        marker.position.y = static_cast<float>(step++ % 2 ? 10 : -10);
        return screen.frames();
    };
    for (int i = 0; i < UiLayerSplit::kSteadyFrames + 2; ++i) {
        frame();
    }
    Pixels still = frame();
    EXPECT_FALSE(screen.window->stats().uiLayerDrawn) << "nothing still changed";
    frame();
    EXPECT_FALSE(screen.window->stats().uiLayerDrawn);
    // 640x360 pixels: the badge's middle at (470, 180), the panel's from x = 70 to 320.
    EXPECT_TRUE(near(still.at(470, 180), Color::rgb8(240, 200, 40), 6))
        << "the still badge over the moving marker";
    EXPECT_TRUE(near(still.at(470, 158), Color::rgb8(230, 40, 30), 20)) << "the marker";

    screen.harness.object("Canvas/Panel/Label").getComponent<Text>()->text = "7";
    Pixels changed = frame();
    EXPECT_TRUE(screen.window->stats().uiLayerDrawn) << "a label in it changed its text";
    int differing = 0;
    for (int y = 110; y < 250; ++y) {
        for (int x = 80; x < 310; ++x) {
            differing += near(still.at(x, y), changed.at(x, y), 8) ? 0 : 1;
        }
    }
    EXPECT_GT(differing, 200) << "the new text shows in the same frame";
    frame();
    EXPECT_FALSE(screen.window->stats().uiLayerDrawn)
        << "drawn over the layer until it has been still a while";
}

TEST(Render, AHalfSweepFillsTheRightHalfOfItsDiscAndAGlowOnlyTheEdges) {
    Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture([](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        GameObject& sweep = canvas.createChild("Sweep");
        sweep.addComponent<RectTransform>(RectDesc{.size = {300, 300}});
        sweep.addComponent<Image>(Color::white(), Sprite::Sweep).fill = 0.5f;
        GameObject& glow = canvas.createChild("Glow");
        glow.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        glow.addComponent<Image>(Color::rgb8(230, 40, 30), Sprite::Vignette).outline = 60;
        glow.getComponent<Image>()->catchesPointer = false;
    });
    Pixels p = screen.frames();
    auto brightness = [&](int x, int y) {
        Color c = p.at(x, y);
        return c.r + c.g + c.b;
    };
    EXPECT_GT(brightness(700, 360), 2.5f) << "right of centre: swept";
    EXPECT_LT(brightness(580, 360), 0.6f) << "left of centre: not yet";
    EXPECT_GT(p.at(2, 360).r, 0.5f) << "the glow at the edge";
    EXPECT_LT(p.at(200, 360).r, 0.2f) << "and none inside";
}

TEST(Render, RingsDiamondsAndAShortSliderFillColourOnlyTheirOwnShapes) {
    // Side by side on a dark screen: a ring, a diamond, and a slider whose fill is shorter than it is
    // tall, so that it ends before its rounded end would.
    Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    const Color kRing = Color::rgb8(240, 200, 40), kDiamond = Color::rgb8(40, 200, 90);
    const Color kFill = Color::rgb8(230, 40, 30), kTrack = Color::rgb8(40, 60, 200);
    screen.harness.loadFixture([&](Scene& scene) {
        GameObject& canvas = screenCanvas(scene);
        auto add = [&](const char* name, Vec2 position, Vec2 size) -> GameObject& {
            GameObject& o = canvas.createChild(name);
            o.addComponent<RectTransform>(RectDesc{.position = position, .size = size});
            return o;
        };
        add("Ring", {-400, 0}, {200, 200}).addComponent<Image>(kRing, Sprite::Ring);
        add("Diamond", {0, 0}, {200, 200}).addComponent<Image>(kDiamond, Sprite::Diamond);
        auto& slider = add("Slider", {400, 0}, {400, 40}).addComponent<Slider>();
        slider.fill = kFill;
        slider.background = kTrack;
        slider.value = 0.02f;
    });
    Pixels p = screen.frames();
    // Screen pixels from each element's centre (the canvas is drawn at scale 1).
    auto at = [&](std::string_view path, Vec2 offset) {
        Vec2 c = screen.harness.object(path).getComponent<RectTransform>()->rect().centre() + offset;
        return p.at(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
    };
    const Color background = at("Canvas/Ring", {0, 0});
    struct Case {
        const char* path;
        Vec2 offset;
        bool coloured;
        Color colour;
    };
    // The ring's band runs from 0.7 to 0.98 of its radius; the diamond's corners touch its box's sides;
    // the fill ends 13.4 pixels into the track (its inset of 5.6 and 2% of its 388.8).
    const Case cases[] = {
        {"Canvas/Ring", {84, 0}, true, kRing},        {"Canvas/Ring", {0, -84}, true, kRing},
        {"Canvas/Ring", {40, 40}, false, {}},         {"Canvas/Ring", {0, 60}, false, {}},
        {"Canvas/Diamond", {0, 0}, true, kDiamond},   {"Canvas/Diamond", {90, 0}, true, kDiamond},
        {"Canvas/Diamond", {0, -90}, true, kDiamond}, {"Canvas/Diamond", {60, 60}, false, {}},
        {"Canvas/Slider", {-189, 0}, true, kFill},    {"Canvas/Slider", {-180, 0}, true, kTrack},
        {"Canvas/Slider", {-190, -8}, true, kFill},   {"Canvas/Slider", {-183, 8}, true, kTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.offset.x) + ", " +
                     std::to_string(c.offset.y));
        Color seen = at(c.path, c.offset);
        EXPECT_TRUE(near(seen, c.coloured ? c.colour : background, c.coloured ? 25 : 3));
    }
}

TEST(Render, TinyAndTallWindowsKeepDrawing) {
    Offscreen screen(4, 1, 1);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.load("Demo");
    Pixels p = screen.frames();
    EXPECT_EQ(p.width, 1);
    EXPECT_EQ(p.height, 1);
    EXPECT_GT(screen.runtime().ui().scale(), 0.0f);

    screen.window->resize(1080, 2400);
    p = screen.frames();
    EXPECT_EQ(p.width, 1080);
    EXPECT_EQ(p.height, 2400);
    EXPECT_NEAR(screen.runtime().ui().scale(), 2400.0f / 720, 1e-4f);
    // The sea (the blocks of its 18,432 triangles that a narrow view sees), the UI and most of the
    // demo's sixty meshes still draw in a narrow tall view.
    EXPECT_GT(screen.window->stats().triangles, 12000);
    EXPECT_GT(screen.window->stats().uiQuads, 40);
}

TEST(Render, ScreenshotRunWritesThePngOfTheLastFrame) {
    Offscreen screen(0, 200, 100);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
    auto file =
        std::filesystem::temp_directory_path() / ("saltwind-shot-" + std::to_string(getpid()) + ".png");
    LoopOptions loop;
    loop.frames = 3;
    loop.fixedStep = 1.0 / 60;
    loop.screenshot = file;
    EXPECT_EQ(FrameLoop(screen.runtime(), *screen.window, loop).run(), "");
    EXPECT_EQ(screen.runtime().time().frameCount(), 3u);
    std::ifstream in(file, std::ios::binary);
    std::string header(24, '\0');
    in.read(header.data(), 24);
    ASSERT_TRUE(in) << "no file at " << file;
    EXPECT_EQ(header.substr(1, 3), "PNG");
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 200);
    EXPECT_EQ(be32(20), 100);
    std::filesystem::remove(file);

    loop.screenshot = "/nonexistent-dir/shot.png";
    loop.frames = 1;
    EXPECT_NE(FrameLoop(screen.runtime(), *screen.window, loop).run().find("could not write the screenshot"),
              std::string::npos);
}

TEST(Render, FailuresAPlayerMeetsComeBackAsOneClearLine) {
    WindowOptions noFont;
    noFont.offscreen = true;
    noFont.fontDirs = {"/nonexistent/fonts"};
    Window::Open a = Window::open(noFont);
    EXPECT_FALSE(a.window);
    EXPECT_NE(a.error.find("no UI font found"), std::string::npos) << a.error;
    EXPECT_NE(a.error.find("fonts-dejavu-core"), std::string::npos) << a.error;

    // Without an EGL library there is no OpenGL ES context to be had.
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
    WindowOptions plain;
    plain.offscreen = true;
    plain.fontDirs = fontFolders();
    Window::Open b = Window::open(plain);
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    EXPECT_FALSE(b.window);
    EXPECT_NE(b.error.find("could not create an OpenGL ES 3.0 context"), std::string::npos) << b.error;
    EXPECT_NE(b.error.find("tried"), std::string::npos) << b.error;

    // And the next try, with the library back, works.
    Window::Open c = Window::open(plain);
    EXPECT_TRUE(c.window) << c.error;
}

// The sun's shadow map as a player sees it: a caster darkens the sea where its shadow falls and
// leaves every other pixel (the caster's own lit faces included) as it is without shadows; a kind
// fixed on the command line wins over the player's.
TEST(ShadowMap, ACasterDarkensTheSeaUnderItsShadowAndNothingElse) {
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    test::Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildShadowFixture, "ShadowFixture");
    screen.runtime().renderSettings().shadows = ShadowKind::Off;
    const Pixels off = screen.frames(2);
    // The same frame again, with the map.
    screen.runtime().renderSettings().shadows = ShadowKind::Map;
    screen.window->render(screen.runtime());
    const Pixels map = screen.window->readPixels();
    ASSERT_EQ(map.width, off.width);

    // The camera looks straight down from 12 m with a 60 degree field of view; the shadow lies in the
    // middle, 2 m along x (across the screen) and 1 m along z.
    const float perMetre = static_cast<float>(off.height) / 2 / (12 * std::tan(30 * kDegToRad));
    int shaded = 0, core = 0, changedElsewhere = 0;
    for (int y = 0; y < off.height; ++y) {
        for (int x = 0; x < off.width; ++x) {
            float across = std::fabs(static_cast<float>(x - off.width / 2)) / perMetre;
            float along = std::fabs(static_cast<float>(y - off.height / 2)) / perMetre;
            Color a = off.at(x, y), b = map.at(x, y);
            if (across < 0.8f && along < 0.3f) {
                ++core;
                shaded += brightness(b) < brightness(a) * 0.8f ? 1 : 0;
            } else if (across > 1.3f || along > 0.8f) {
                float most = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                changedElsewhere += most > 2.5f / 255 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(core, 500);
    EXPECT_EQ(shaded, core) << "the water in the shadow's core is at least a fifth darker";
    EXPECT_EQ(changedElsewhere, 0) << "no other pixel changes: no acne on the caster, no stray shadow";

    // A kind the command line fixed wins over the player's.
    test::Offscreen fixed(0, 640, 360, 0, ShadowKind::Off);
    ASSERT_TRUE(fixed.window) << fixed.error;
    fixed.harness.loadFixture(test::buildShadowFixture, "ShadowFixture");
    fixed.runtime().renderSettings().shadows = ShadowKind::Map;
    EXPECT_EQ(fixed.frames(2).rgba, off.rgba);
}

} // namespace
} // namespace sw

#endif
