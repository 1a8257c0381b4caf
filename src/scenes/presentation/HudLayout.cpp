/*
 * Turns the canvas size and safe area into insets and places the display, the minimap and the
 * banners from them. The banners are placed twice: by the safe area first, then bannersOverPanel
 * overwrites that position if a panel is open, so the order matters. The portrait flag carries
 * over between frames, so the pause button is pressed on the turn, not on each frame spent
 * upright.
 */
#include "scenes/presentation/HudLayout.h"

#include <algorithm>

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
            // Anchored to opposite corners, so the size is relative to the canvas: insets of 40
            // left and 20 right give -60, a display 60 narrower.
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
            // Half the difference of the side insets keeps the banners centred on the safe area:
            // 40 left and 20 right moves them 10 right.
            rect->desc.position = {at.x + (safe.x - right) * 0.5f, at.y + safe.y};
            bannersOverPanel(*rect);
        }
    }
    bool now = size.x < size.y;
    if (now && !portrait_ && !PauseMenu::isPaused) {
        if (Button* pause = pauseButton.get()) {
            pause->click();
        }
    }
    // Kept up to date even when nothing was pressed, so a turn made while paused causes no late
    // press once play resumes.
    portrait_ = now;
}

void HudLayout::bannersOverPanel(RectTransform& stack) {
    const GameObject* open = nullptr;
    for (const Ref<GameObject>& p : panels) {
        if (const GameObject* o = p.get(); o && o->activeInHierarchy()) {
            open = o;
            break;
        }
    }
    const RectTransform* frame = open ? open->getComponent<RectTransform>() : nullptr;
    if (!frame) {
        return;
    }
    // Where the panel and its close mark lie this frame, from their own placing (the panel may have been
    // hidden at the last layout).
    Vec2 size = runtime().ui().canvasSize();
    RectTransform panel(frame->desc);
    panel.layout({0, 0, size.x, size.y});
    Rect area = panel.rect();
    float left = area.x + bannersInset, right = area.x + area.w - bannersInset, top = area.y + bannersInset;
    for (const GameObject* child : open->transform().children()) {
        if (child->name() != "Close") {
            continue;
        }
        if (const auto* c = child->getComponent<RectTransform>()) {
            RectTransform mark(c->desc);
            mark.layout(area);
            const Rect& r = mark.rect();
            // Beside the close mark where the panel is wide enough, else under it.
            if (r.x - bannersInset - left >= stack.desc.size.x) {
                right = r.x - bannersInset;
            } else {
                top = std::max(top, r.y + r.h + bannersInset);
            }
        }
    }
    // Centres the stack in the free span: from 300 to 900, a stack 400 wide starts at 400, which
    // on a 1280 canvas is an offset of 400 + 200 - 640 = -40.
    float x = (left + right - stack.desc.size.x) * 0.5f;
    // The stack hangs from its top centre, from the canvas's top centre.
    stack.desc.position = {x + stack.desc.size.x * 0.5f - size.x * 0.5f, top};
}

} // namespace sw
