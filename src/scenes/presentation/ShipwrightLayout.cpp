#include "scenes/presentation/ShipwrightLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Runtime.h"

namespace sw {

namespace {

// Under the top row (the back button's touch area ends 104 units under the safe area's top).
constexpr float kBarTop = 104;
constexpr float kBarHeight = 96;
// The tab bar's widest, and where the panels start under its drawn tabs.
constexpr float kBarMaxWidth = 780;
constexpr float kPanelTop = kBarTop + 84;
constexpr float kSide = 20;
constexpr float kPad = 18;
// The foot of a panel that its hint line keeps for itself.
constexpr float kHintSpace = 46;
// How much of its strip the circle the ship turns in spans.
constexpr float kShowcaseFill = 0.7f;

struct Grid {
    int columns = 1;
    int rows = 1;
    Vec2 size;
};

// Three columns at most, and balanced rows: as few columns as keep that many rows (four cards: 2 by 2).
Grid gridFor(int cards, Vec2 card) {
    Grid g;
    int columns = std::clamp(cards, 1, 3);
    g.rows = (cards + columns - 1) / columns;
    g.columns = (cards + g.rows - 1) / g.rows;
    g.size = {g.columns * card.x + (g.columns - 1) * ShipwrightLayout::kCardGap,
              g.rows * card.y + (g.rows - 1) * ShipwrightLayout::kCardGap};
    return g;
}

int activeChildren(const GameObject& o) {
    int n = 0;
    for (const GameObject* c : o.transform().children()) {
        n += c->activeSelf() ? 1 : 0;
    }
    return n;
}

// Turns the camera, without roll, so that `world` shows at `point` of the canvas.
void aim(Camera& camera, Vec2 canvasSize, Vec3 world, Vec2 point) {
    float tanY = std::tan(camera.desc().fieldOfView * kDegToRad * 0.5f);
    float aspect = canvasSize.x / canvasSize.y;
    // The direction, in the camera's own axes, that shows at the point.
    Vec3 c =
        Vec3{(2 * point.x / canvasSize.x - 1) * tanY * aspect, (1 - 2 * point.y / canvasSize.y) * tanY, 1}
            .normalized();
    Vec3 d = (world - camera.transform().position()).normalized();
    // Pitch first (about the camera's right axis), so that c climbs or sinks to d's height.
    float rho = std::sqrt(c.y * c.y + c.z * c.z);
    float beta = std::atan2(c.z, c.y);
    float pitch = std::acos(std::clamp(d.y / rho, -1.0f, 1.0f)) - beta;
    float other = -std::acos(std::clamp(d.y / rho, -1.0f, 1.0f)) - beta;
    if (std::fabs(other) < std::fabs(pitch)) {
        pitch = other;
    }
    Vec3 v{c.x, c.y * std::cos(pitch) - c.z * std::sin(pitch), c.y * std::sin(pitch) + c.z * std::cos(pitch)};
    // Then yaw, so that it swings round to d.
    float yaw = std::atan2(d.x, d.z) - std::atan2(v.x, v.z);
    camera.transform().setRotation(Quat::euler(pitch * kRadToDeg, yaw * kRadToDeg, 0));
}

} // namespace

void ShipwrightLayout::fit() {
    Ui& ui = runtime().ui();
    Vec2 size = ui.canvasSize();
    Rect safe = ui.safeArea();
    float left = safe.x + kSide;
    float top = safe.y + kPanelTop;
    float height = std::max(safe.y + safe.h - 10 - top, 0.0f);

    // The card that puts the sails' three columns in the width the ship leaves, at most the full card.
    float room = safe.w - 2 * kSide - kCardGap - kShowcaseMin - 2 * kPad;
    float area = height - kPad - kHintSpace;
    Vec2 card{std::clamp((room - 2 * kCardGap) / 3, kCardMin.x, kCardMax.x),
              std::clamp((area - kCardGap) / 2, kCardMin.y, kCardMax.y)};
    std::vector<Grid> grids;
    float widest = 0;
    for (const Ref<GameObject>& p : panels) {
        const GameObject* panel = p.get();
        int cards =
            panel && panel->transform().childCount() > 0 ? activeChildren(panel->transform().child(0)) : 0;
        grids.push_back(gridFor(cards, card));
        widest = std::max(widest, grids.back().size.x);
    }
    float width = widest + 2 * kPad;

    for (std::size_t k = 0; k < panels.size(); ++k) {
        GameObject* panel = panels[k].get();
        auto* rect = panel ? panel->getComponent<RectTransform>() : nullptr;
        if (!rect || panel->transform().childCount() == 0) {
            continue;
        }
        rect->desc = RectDesc{.anchorMin = {0, 0},
                              .anchorMax = {0, 0},
                              .pivot = {0, 0},
                              .position = {left, top},
                              .size = {width, height}};
        GameObject& items = panel->transform().child(0);
        const Grid& g = grids[k];
        if (auto* list = items.getComponent<RectTransform>()) {
            // A single row sits in the middle of the room above the hint.
            list->desc = RectDesc{.anchorMin = {0.5f, 0},
                                  .anchorMax = {0.5f, 0},
                                  .pivot = {0.5f, 0},
                                  .position = {0, kPad + std::max(0.0f, (area - g.size.y) * 0.5f)},
                                  .size = g.size};
        }
        if (auto* grid = items.getComponent<GridLayout>()) {
            grid->columns = g.columns;
            grid->cellSize = card;
            grid->spacing = {kCardGap, kCardGap};
            grid->padding = {0, 0};
        }
    }
    if (GameObject* bar = tabBar.get()) {
        if (auto* rect = bar->getComponent<RectTransform>()) {
            float w = std::min(width, kBarMaxWidth);
            rect->desc = RectDesc{.anchorMin = {0, 0},
                                  .anchorMax = {0, 0},
                                  .pivot = {0, 0},
                                  .position = {left + (width - w) * 0.5f, safe.y + kBarTop},
                                  .size = {w, kBarHeight}};
        }
    }

    float showcaseLeft = left + width + kCardGap;
    showcase_ = {showcaseLeft, safe.y + kBarTop, std::max(safe.x + safe.w - kSide - showcaseLeft, 0.0f),
                 top + height - (safe.y + kBarTop)};
    Camera* eye = camera.get();
    const GameObject* boat = ship.get();
    if (eye && boat && size.x > 0 && size.y > 0 && showcase_.w > 0 && showcase_.h > 0) {
        frame(*eye, *boat, size);
    }
}

void ShipwrightLayout::frame(Camera& eye, const GameObject& boat, Vec2 canvasSize) {
    if (!measured_) {
        eyeFrom_ = eye.transform().position();
        sweep_ = sweepOf(boat);
        measured_ = true;
    }
    Vec3 middle = boat.transform().position() + Vec3{0, (sweep_.low + sweep_.high) * 0.5f, 0};
    // Near enough that the circle the ship turns in spans most of the strip's width, or its height.
    float tanY = std::tan(eye.desc().fieldOfView * 0.5f * 3.14159265f / 180);
    float unitsPerWorld = canvasSize.y * 0.5f / tanY;
    float across = std::max(2 * sweep_.radius, 0.1f);
    float tall = std::max(sweep_.high - sweep_.low, 0.1f) + sweep_.radius * 0.6f;
    // Off the view's middle by an angle, a thing draws wider by the square of its secant.
    float offAxis = (2 * showcase_.centre().x / canvasSize.x - 1) * tanY * canvasSize.x / canvasSize.y;
    float distance =
        std::max(across * unitsPerWorld * (1 + offAxis * offAxis) / (kShowcaseFill * showcase_.w),
                 tall * unitsPerWorld / (kShowcaseFill * showcase_.h));
    Vec3 back = eyeFrom_ - middle;
    float built = back.length();
    if (built > 1e-3f) {
        distance = std::clamp(distance, built * 0.6f, built * 1.5f);
        eye.transform().setPosition(middle + back * (distance / built));
    }
    aim(eye, canvasSize, middle, showcase_.centre());
}

} // namespace sw
