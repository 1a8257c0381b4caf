#include "scenes/presentation/PressedFace.h"

#include "platform/GameObject.h"

namespace sw {

void PressedFace::onStart() {
    if (const Image* img = gameObject().getComponent<Image>()) {
        rest_ = img->color;
    }
}

void PressedFace::onFrame() {
    Image* img = gameObject().getComponent<Image>();
    const Button* b = button.get();
    if (!img || !b) {
        return;
    }
    // Whoever else sets the face's colour while it is not pressed (a shop's greying) is kept.
    if (!pressedLast_) {
        rest_ = img->color;
    }
    pressedLast_ = b->pressed();
    img->color = pressedLast_ ? rest_ * b->pressedTint : rest_;
}

} // namespace sw
