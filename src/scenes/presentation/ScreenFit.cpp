#include "scenes/presentation/ScreenFit.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "scenes/presentation/Overlay.h"

namespace sw {

void ScreenFit::keepInside(GameObject& o) {
    if (auto* rect = o.getComponent<RectTransform>()) {
        held_.push_back({rect, rect->desc.position});
    }
}

void ScreenFit::fit() {
    Ui& ui = runtime().ui();
    Vec2 size = ui.canvasSize();
    Rect safe = ui.safeArea();
    float right = size.x - safe.x - safe.w, bottom = size.y - safe.y - safe.h;
    for (const Held& h : held_) {
        if (RectTransform* rect = h.rect.get()) {
            // An anchor at 0 takes the left (top) inset, at 1 the right (bottom) one, between them a share.
            Vec2 a = rect->desc.anchorMin;
            rect->desc.position = {h.built.x + safe.x * (1 - a.x) - right * a.x,
                                   h.built.y + safe.y * (1 - a.y) - bottom * a.y};
        }
    }
    portrait_ = size.x < size.y;
    overlay::show(portraitHint, portrait_);
}

} // namespace sw
