#include "scenes/presentation/HudLayout.h"

#include "core/PauseMenu.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "scenes/presentation/CornerView.h"

namespace sw {

void HudLayout::fit() {
    Ui& ui = runtime().ui();
    Vec2 size = ui.canvasSize();
    Rect safe = ui.safeArea();
    float right = size.x - safe.x - safe.w, bottom = size.y - safe.y - safe.h;
    if (GameObject* h = hud.get()) {
        if (auto* rect = h->getComponent<RectTransform>()) {
            rect->desc = RectDesc{.anchorMin = {0, 0},
                                  .anchorMax = {1, 1},
                                  .pivot = {0, 0},
                                  .position = {safe.x, safe.y},
                                  .size = {-(safe.x + right), -(safe.y + bottom)}};
        }
    }
    if (CornerView* view = minimap.get()) {
        view->shift = {-right, safe.y};
    }
    if (GameObject* b = banners.get()) {
        if (auto* rect = b->getComponent<RectTransform>()) {
            Vec2 at = safe.w < narrowWidth ? bannersNarrow : bannersTop;
            rect->desc.position = {at.x + (safe.x - right) * 0.5f, at.y + safe.y};
        }
    }
    bool now = size.x < size.y;
    if (now && !portrait_ && !PauseMenu::isPaused) {
        if (Button* pause = pauseButton.get()) {
            pause->click();
        }
    }
    portrait_ = now;
}

} // namespace sw
