/*
 * Fills a given scene with objects at fixed places and in fixed colours, so that tests can work
 * out beforehand which colour belongs at which pixel. One arrangement covers materials, a second
 * camera and canvas text; the other covers a shadow cast on the sea. Neither runs a frame, so the
 * caller has to step and draw before reading pixels.
 */
#include "support/RenderFixture.h"

#include "platform/MeshBuilder.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "scenes/UiKit.h"

namespace sw::test {

// The layout its tests read back: see tests/platform/render/RenderTest.cpp.
void buildRenderFixture(Scene& scene) {
    auto& env = scene.createObject("Sky").addComponent<Environment>();
    env.sunDirection = Vec3{0, -1, 1}.normalized();

    GameObject& camera = scene.createObject("Camera");
    camera.addComponent<Camera>(CameraDesc{.fieldOfView = 60,
                                           .nearPlane = 0.1f,
                                           .farPlane = 100,
                                           .clear = Clear::Color,
                                           .clearColor = Color::rgb8(20, 30, 60),
                                           .drawSea = false,
                                           .fog = false});

    // Two boxes of one shared white mesh: their colours come from their own materials only.
    MeshRef cube = MeshBuilder().box({2, 2, 2}, Color::white()).build();
    GameObject& left = scene.createObject("LeftBox");
    left.transform().setPosition({-2.2f, 0, 6});
    // Unlit, so the sun does not change this colour, while the box on the right is shaded by it.
    left.addComponent<MeshRenderer>(cube, Material{.color = Color::rgb8(230, 40, 30), .unlit = true});
    GameObject& right = scene.createObject("RightBox");
    right.transform().setPosition({2.2f, 0, 6});
    right.addComponent<MeshRenderer>(cube, Material{.color = Color::rgb8(40, 200, 60)});

    // A corner view with a clear colour of its own, drawn after the main view.
    GameObject& corner = scene.createObject("CornerCamera");
    // Looks straight down from above the boxes, with +z as the up direction because the view
    // itself is vertical. A half height of 2 around z = 6 shows z 4 to 8, and the boxes span z 5
    // to 7.
    corner.transform().setPosition({0, 30, 6});
    corner.transform().setRotation(lookRotation({0, -1, 0}, {0, 0, 1}));
    corner.addComponent<Camera>(CameraDesc{.projection = Projection::Orthographic,
                                           .orthographicHalfHeight = 2,
                                           .farPlane = 60,
                                           .viewport = {0.75f, 0.0f, 0.25f, 0.25f},
                                           .depth = 1,
                                           .clear = Clear::Color,
                                           .clearColor = Color::rgb8(250, 200, 40),
                                           .drawSea = false,
                                           .fog = false});

    GameObject& canvasObject = kit::canvas(scene, "Canvas");
    GameObject& panel = kit::group(canvasObject, "Panel", kit::bottomLeft({20, -20}, {420, 160}));
    panel.addComponent<Image>(kit::kPanel, Sprite::Rounded, 20);
    kit::label(panel, "Label", kit::fill(10), "HELLO", 72, Align::Centre, Color::white())
        .getComponent<Text>()
        ->bold = true;
}

void buildShadowFixture(Scene& scene) {
    auto& env = scene.createObject("Sky").addComponent<Environment>();
    // Falling at 45 degrees, light through a point at height y meets the water at x + y. The box
    // spans x -3.5 to -2.5 and y 2.5 to 3.5, so its shadow runs from -3.5 + 2.5 = -1 to -2.5 + 3.5
    // = 1.
    env.sunDirection = Vec3{1, -1, 0}.normalized();

    GameObject& camera = scene.createObject("Camera");
    // From straight above, the box at x = -3 appears well to one side of its shadow, so it does
    // not hide the pixels the shadow falls on.
    camera.transform().setPosition({0, 12, 0});
    camera.transform().setRotation(lookRotation({0, -1, 0}, {0, 0, 1}));
    camera.addComponent<Camera>(
        CameraDesc{.fieldOfView = 60, .nearPlane = 0.5f, .farPlane = 100, .fog = false});

    GameObject& caster = scene.createObject("Caster");
    caster.transform().setPosition({-3, 3, 0});
    caster.addComponent<MeshRenderer>(MeshBuilder().box({1, 1, 1}, Color::rgb8(200, 120, 60)).build())
        .setFootprint({.shadow = true});
}

} // namespace sw::test
