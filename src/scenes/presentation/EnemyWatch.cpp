/*
 * Turns enemy positions and health into marks on the canvas. Each frame runs down the cue and hit
 * timers, finds the camera on screen and the ship, then walks the slots, where index k ties
 * together the marks, the enemy registry and the last health seen. A slot without a gun component
 * or with a sunk enemy hides its marks; otherwise it goes through the hit test, the bar, the cue
 * and the edge arrow in turn.
 */
#include "scenes/presentation/EnemyWatch.h"

#include <algorithm>
#include <cmath>

#include "chart/Map.h"
#include "enemies/EnemyBoatMovement.h"
#include "enemies/EnemyCombat.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "scenes/presentation/KeepClear.h"
#include "scenes/presentation/Overlay.h"
#include "scenes/presentation/ScreenPoint.h"
#include "platform/Time.h"

namespace sw {

void EnemyWatch::onStart() {
    // One entry per slot, indexed alongside marks in onFrame, so marks must not grow after this.
    lastHealth_.assign(marks.size(), fullHealth);
    hideAll();
    overlay::show(cue, false);
    overlay::show(hitMarker, false);
}

void EnemyWatch::hideAll() {
    for (const Marks& m : marks) {
        overlay::show(m.bar, false);
        overlay::show(m.arrow, false);
    }
}

void EnemyWatch::onFrame() {
    float dt = time().unscaledDeltaTime();
    cueLeft_ = std::max(0.0f, cueLeft_ - dt);
    hitLeft_ = std::max(0.0f, hitLeft_ - dt);
    overlay::show(cue, cueLeft_ > 0);
    overlay::show(hitMarker, hitLeft_ > 0);
    const Camera* camera = viewOnScreen(cameras);
    GameObject* ship = Map::player.get();
    // The timers have already run above, so the cue and hit marker still expire while there is no
    // view.
    if (!camera || !ship) {
        hideAll();
        return;
    }
    Vec2 canvasSize = runtime().ui().canvasSize();
    Vec3 shipAt = ship->transform().position();
    std::vector<Rect> keepOut;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const Marks& m = marks[k];
        GameObject* enemy = k < Map::enemies.size() ? Map::enemies[k].get() : nullptr;
        auto* gun = enemy ? enemy->getComponent<EnemyCombat>() : nullptr;
        if (!gun || gun->lSunk) {
            overlay::show(m.bar, false);
            overlay::show(m.arrow, false);
            lastHealth_[k] = gun ? gun->health : fullHealth;
            continue;
        }
        Vec3 at = enemy->transform().position();
        ScreenPoint over = toCanvas(*camera, canvasSize, at + Vec3{0, barLift, 0});
        // A hit is any fall in health since the last frame looked at. With the enemy behind the
        // camera its projected point is no use, so the marker goes to the middle of the canvas.
        if (gun->health < lastHealth_[k]) {
            hitLeft_ = hitSeconds;
            overlay::placeAt(hitMarker, over.inFront ? over.canvas : canvasSize * 0.5f);
            overlay::show(hitMarker, true);
        }
        lastHealth_[k] = gun->health;

        float away = distance(at, shipAt);
        bool visible = over.inFront && onCanvas(over.canvas, canvasSize);
        bool damaged = gun->health < fullHealth;
        overlay::show(m.bar, visible && damaged && away <= barRange);
        if (visible) {
            overlay::placeAt(m.bar, over.canvas);
            if (Slider* s = m.health.get()) {
                s->maxValue = fullHealth;
                s->value = std::max(gun->health, 0.0f);
            }
        }

        auto* helm = enemy->getComponent<EnemyBoatMovement>();
        // Once hasChased is set, the arrow stays available beyond chaseRange, whereas the cue
        // depends on distance alone.
        bool chasing = away < chaseRange || (helm && helm->hasChased);
        if (away < chaseRange && !cueGiven_) {
            cueGiven_ = true;
            cueLeft_ = cueSeconds;
            overlay::show(cue, true);
        }
        // Projected again without barLift: the bar's point can leave the top of the canvas while
        // the hull is still in view.
        ScreenPoint hull = toCanvas(*camera, canvasSize, at);
        bool inView = hull.inFront && onCanvas(hull.canvas, canvasSize);
        overlay::show(m.arrow, chasing && !inView);
        if (chasing && !inView) {
            Vec2 tip = edgePoint(hull.direction, canvasSize, edgeInset);
            Vec2 d = hull.direction;
            // The arrow's reach from its middle once turned along d.
            Vec2 half{};
            if (const GameObject* a = m.arrow.get()) {
                if (const auto* rect = a->getComponent<RectTransform>()) {
                    Vec2 s = rect->desc.size * 0.5f;
                    // Half extents of the turned arrow's bounding box. For a 40 by 60 arrow, s is
                    // (20, 30); pointing right, d is (1, 0) and half becomes (30, 20).
                    half = {s.x * std::fabs(d.y) + s.y * std::fabs(d.x),
                            s.x * std::fabs(d.x) + s.y * std::fabs(d.y)};
                }
            }
            // Gathered only when a first arrow needs it, then shared by the later slots of the
            // same frame.
            if (keepOut.empty()) {
                keepOut = controlRects(keepClearOf, canvasSize);
            }
            tip = keepClear(tip, half, keepOut, runtime().ui().safeArea());
            // Canvas y grows downwards, hence the minus: d = (0, -1) gives 0 degrees, the sprite's
            // own upward pose, and d = (1, 0) gives 90.
            overlay::placeAt(m.arrow, tip, std::atan2(d.x, -d.y) / kDegToRad);
        }
    }
}

} // namespace sw
