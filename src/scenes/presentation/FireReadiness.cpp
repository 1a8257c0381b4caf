/*
 * Shows on a button whether the ship has ammunition left. onStart captures the loaded colours, the
 * badge's resting place and the button's click count, then calls onFrame for the first paint. Each
 * frame picks colours from those captures and compares the click count with the last one seen to
 * detect a press, which starts a shake if the gun is empty.
 */
#include "scenes/presentation/FireReadiness.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "ship/Player.h"

namespace sw {

namespace {

Color greyed(Color c) {
    // The weights add up to 1, so brightness is kept: white stays white and pure red becomes a
    // grey of 0.3. Only alpha is cut.
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Color{grey, grey, grey, c.a * 0.7f};
}

} // namespace

void FireReadiness::onStart() {
    if (const Image* face = gameObject().getComponent<Image>()) {
        face_ = face->color;
    }
    if (const Image* i = icon.get()) {
        iconColor_ = i->color;
    }
    if (const Text* t = caption.get()) {
        captionColor_ = t->color;
    }
    if (const Image* b = badge.get()) {
        if (const auto* rect = b->gameObject().getComponent<RectTransform>()) {
            badgeAt_ = rect->desc.position;
        }
    }
    if (const Button* button = gameObject().getComponent<Button>()) {
        clicks_ = button->clicks();
    }
    onFrame();
}

void FireReadiness::onFrame() {
    const Player* p = player.get();
    int ammo = p ? p->ammo : 0;
    empty_ = ammo < 1;
    if (Text* t = count.get()) {
        t->text = std::to_string(ammo);
    }
    if (Image* face = gameObject().getComponent<Image>()) {
        face->color = empty_ ? emptyFace : face_;
    }
    if (Image* i = icon.get()) {
        i->color = empty_ ? greyed(iconColor_) : iconColor_;
    }
    if (Text* t = caption.get()) {
        t->color = empty_ ? greyed(captionColor_) : captionColor_;
    }
    if (Image* b = badge.get()) {
        b->color = empty_ ? badgeEmpty : badgeLoaded;
    }
    // A press on the empty gun: the badge shakes its head.
    const Button* button = gameObject().getComponent<Button>();
    int clicks = button ? button->clicks() : 0;
    if (clicks > clicks_ && empty_) {
        shakeLeft_ = shakeSeconds;
    }
    // Updated while loaded too, so earlier presses cannot set off a shake once the ammunition runs
    // out.
    clicks_ = clicks;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - time().unscaledDeltaTime());
    if (Image* b = badge.get()) {
        if (auto* rect = b->gameObject().getComponent<RectTransform>()) {
            float fade = shakeSeconds > 0 ? shakeLeft_ / shakeSeconds : 0;
            // Offset from the stored resting place, not the current position, so the badge cannot
            // creep and ends exactly at home. With 0.2 of 0.4 seconds left, fade is 0.5 and the
            // swing at most 4.5 units.
            rect->desc.position = badgeAt_ + Vec2{9 * fade * std::sin(shakeLeft_ * 60), 0};
        }
    }
}

} // namespace sw
