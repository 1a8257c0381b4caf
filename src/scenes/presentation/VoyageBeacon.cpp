/*
 * Picks the voyage's goal afresh on each call, moves the beacon there and pins it on the canvas. A
 * chart waypoint wins over the outpost, which counts only while the voyage is complete. The world
 * marks are handled before the pin, so they still work with no pin or no view on screen.
 */
#include "scenes/presentation/VoyageBeacon.h"

#include <algorithm>
#include <cmath>

#include "chart/Map.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "scenes/presentation/KeepClear.h"
#include "scenes/presentation/Overlay.h"
#include "scenes/presentation/ScreenPoint.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

// Colours direct children only. A mesh keeps its own alpha, so a soft column stays soft, while an
// image takes the whole colour.
void tint(GameObject& root, Color c) {
    for (int k = 0; k < root.transform().childCount(); ++k) {
        GameObject& child = root.transform().child(k);
        if (auto* r = child.getComponent<MeshRenderer>()) {
            r->material().color = c.withAlpha(r->material().color.a);
        }
        if (auto* img = child.getComponent<Image>()) {
            img->color = c;
        }
    }
}

} // namespace

void VoyageBeacon::follow() {
    Map* map = chart.get();
    Vec3 at{};
    goal_ = Goal::None;
    if (GameObject* wp = map ? map->iMapWaypoint.get() : nullptr) {
        // The chart stands a world point (x, y, z) at chart (5x, 5z, 5y).
        Vec3 p = wp->transform().localPosition();
        // Undoes the chart's scale: at mapScale 5, a marker at (50, 30) lands at world x 10, z 6.
        // A scale of zero or less counts as 1.
        float k = map->mapScale > 0 ? 1.0f / static_cast<float>(map->mapScale) : 1.0f;
        at = {p.x * k, 0, p.y * k};
        goal_ = Goal::Waypoint;
    } else if (GameObject* outpost = Voyage::voyageComplete ? Map::outpost.get() : nullptr) {
        at = outpost->transform().position();
        at.y = 0;
        goal_ = Goal::Outpost;
    }
    GameObject* drawn = marks.get();
    GameObject* p = pin.get();
    overlay::show(marks, goal_ != Goal::None);
    if (goal_ == Goal::None) {
        overlay::show(pin, false);
        return;
    }
    Color c = goal_ == Goal::Waypoint ? waypointColor : outpostColor;
    transform().setPosition(at);
    if (drawn) {
        tint(*drawn, c);
    }

    const Camera* camera = viewOnScreen(cameras);
    if (!p) {
        return;
    }
    overlay::show(pin, camera != nullptr);
    if (!camera) {
        return;
    }
    Vec2 size = runtime().ui().canvasSize();
    ScreenPoint s = toCanvas(*camera, size, at + Vec3{0, pinLift, 0});
    Vec2 spot = s.canvas;
    // Behind the camera the projected point can't be used, so the direction alone picks the spot
    // on the edge.
    if (!s.inFront || !onCanvas(spot, size, edgeInset)) {
        spot = edgePoint(s.direction, size, edgeInset);
    }
    Vec2 half{};
    if (const auto* rect = p->getComponent<RectTransform>()) {
        half = rect->desc.size * 0.5f;
    }
    // Runs last, since the edge spot may itself lie under a control.
    spot = keepClear(spot, half, controlRects(keepClearOf, size), runtime().ui().safeArea());
    overlay::placeAt(pin, spot);
    tint(*p, c);
}

} // namespace sw
