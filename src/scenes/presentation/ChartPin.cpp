/*
 * Copies a chart transform's local position and roll into its canvas rectangle every frame,
 * negating y and the angle for the canvas.
 */
#include "scenes/presentation/ChartPin.h"

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace sw {

void ChartPin::place() {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) {
        return;
    }
    Vec3 p = transform().localPosition();
    rect->desc.position = {p.x * scale_, -p.y * scale_};
    float clockwise = -transform().localEulerAngles().z;
    RectTransform* turned = rect;
    // A marker without children turns whole even under FirstChild.
    if (turn_ == Turn::FirstChild && transform().childCount() > 0) {
        turned = transform().child(0).getComponent<RectTransform>();
    }
    if (turned) {
        turned->desc.rotation = clockwise;
    }
}

} // namespace sw
