/*
 * Each frame repaints a button from the ship's aiming flag, choosing between the lit colours and
 * the unlit looks that onStart captured, so leaving the aim restores the scene's own look exactly.
 */
#include "scenes/presentation/AimIndicator.h"

#include "platform/GameObject.h"
#include "scenes/presentation/Overlay.h"
#include "ship/Player.h"

namespace sw {

void AimIndicator::onStart() {
    if (const Image* face = gameObject().getComponent<Image>()) {
        face_ = face->color;
        outline_ = face->outlineColor;
        outlineWidth_ = face->outline;
    }
    if (const Image* i = icon.get()) {
        icon_ = i->color;
    }
    if (const Text* t = caption.get()) {
        caption_ = t->color;
        captionShadow_ = t->shadow;
    }
    // Must stay after the captures: painting first while already aiming would store the lit
    // colours as the unlit ones.
    onFrame();
}

void AimIndicator::onFrame() {
    const Player* p = player.get();
    lit_ = p && p->aiming && !p->sunk;
    if (Image* face = gameObject().getComponent<Image>()) {
        face->color = lit_ ? litFace : face_;
        face->outlineColor = lit_ ? litOutline : outline_;
        face->outline = lit_ ? outlineWidth_ + 2 : outlineWidth_;
    }
    if (Image* i = icon.get()) {
        i->color = lit_ ? litMarks : icon_;
    }
    if (Text* t = caption.get()) {
        t->color = lit_ ? litMarks : caption_;
        // Dark on amber needs no shadow.
        t->shadow = !lit_ && captionShadow_;
    }
    const GameObject* other = givesWayTo.get();
    // With no other hint set, or an inactive one, being lit is enough to show this.
    overlay::show(hint, lit_ && !(other && other->activeInHierarchy()));
}

} // namespace sw
