#pragma once
// Small helpers for marks drawn over the view: show or hide one, and pin one to a canvas point.

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace sw::overlay {

// Shows or hides `o` (nothing when it is gone); touches the flag only when it changes.
inline void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get(); g && g->activeSelf() != on) {
        g->setActive(on);
    }
}

// Puts the pivot of `o`'s rectangle on a canvas point (origin top-left), turned `rotation` degrees.
// The point is on the canvas, wherever the parent lies on it (the display sits inside the safe area).
inline void placeAt(const Ref<GameObject>& o, Vec2 canvasPoint, float rotation = 0) {
    if (GameObject* g = o.get()) {
        if (auto* rect = g->getComponent<RectTransform>()) {
            Vec2 origin{};
            if (const GameObject* parent = g->parent()) {
                if (const auto* frame = parent->getComponent<RectTransform>()) {
                    origin = {frame->rect().x, frame->rect().y};
                }
            }
            rect->desc.anchorMin = rect->desc.anchorMax = {0, 0};
            rect->desc.position = canvasPoint - origin;
            rect->desc.rotation = rotation;
        }
    }
}

} // namespace sw::overlay
