/*
 * Finds the saved colour names in the store's livery table each frame, paints the matching colours
 * on the sails, cannon and hull, then applies the turn.
 */
#include "scenes/presentation/LiveryLook.h"

#include <string>

#include "core/ProfileKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "shipwright/Store.h"

namespace sw {

namespace {

// A name with no entry for this part leaves the material's colour as it was.
void paint(const Ref<MeshRenderer>& renderer, ShipPart part, const std::string& colour) {
    MeshRenderer* r = renderer.get();
    if (!r) {
        return;
    }
    for (const Store::Livery& l : Store::livery()) {
        if (l.part == part && colour == l.colour) {
            r->material().color = l.color;
        }
    }
}

} // namespace

void LiveryLook::onFrame() {
    Prefs& profile = prefs();
    std::string sail = profile.getString(keys::kSail, "White");
    for (const Ref<MeshRenderer>& s : sails) {
        paint(s, ShipPart::Sail, sail);
    }
    paint(cannon, ShipPart::Cannon, profile.getString(keys::kCannon, "Grey"));
    paint(hull, ShipPart::Hull, profile.getString(keys::kHull, "Brown"));
    if (degreesPerSecond != 0) {
        // The new turn multiplies from the left, so it goes about the fixed vertical even if the
        // object is tilted. At 30 degrees per second a 0.02 s frame adds 0.6 degrees.
        transform().setRotation(Quat::euler(0, degreesPerSecond * time().unscaledDeltaTime(), 0) *
                                transform().rotation());
    }
}

} // namespace sw
