/*
 * Each frame turns a canvas rectangle measured from the right edge into a camera viewport in
 * fractions of the canvas.
 */
#include "scenes/presentation/CornerView.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Runtime.h"

namespace sw {

float fromRightEdge(const Rect& area) {
    return area.x < 0 ? -area.x : Canvas::kReferenceWidth - area.x;
}

CornerView::CornerView(Rect area, GameObject& hud) : area_(area), hud_(&hud) {
}

void CornerView::fit() {
    auto* camera = gameObject().getComponent<Camera>();
    if (!camera) {
        return;
    }
    Vec2 canvasSize = runtime().ui().canvasSize();
    // On a 1600-wide canvas, an area at x = 1000 is 280 from the right edge, so left is 1320
    // before the shift.
    float left = canvasSize.x - fromRightEdge(area_) + shift.x;
    camera->desc().viewport = {left / canvasSize.x, (area_.y + shift.y) / canvasSize.y,
                               area_.w / canvasSize.x, area_.h / canvasSize.y};
    GameObject* hud = hud_.get();
    camera->setEnabled(!hud || hud->activeInHierarchy());
}

} // namespace sw
